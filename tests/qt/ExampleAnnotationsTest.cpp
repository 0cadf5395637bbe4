// The example editor's annotations on the real page, with real keys: bookmarks set with
// Ctrl+F2 and visited with F2 and Shift+F2, a compare's differences visited with F7 and
// Shift+F7 and counted in the status bar, the window's own C++ completions, and the
// trailing-whitespace check.
#include "tests/qt/WidgetTestSupport.h"

#include "Differences.h"
#include "EditorWindow.h"
#include "WhitespaceProblems.h"

#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include <memory>

namespace KestroQtTest {
namespace {

using KestroExample::TEditorWindow;

// Owns the window of one test. Window() must come first, because the other helpers dereference
// fWindow; a second call would destroy the first window and leave references to it dangling.
class ExampleAnnotationsTest : public WidgetTest {
protected:
    ExampleAnnotationsTest() {
        // QSettings::setPath affects only QSettings objects made after it, so it runs in the
        // constructor, before Window() can create a window.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((Folder / "settings").string()));
    }
    TEditorWindow& Window() {
        fWindow = std::make_unique<TEditorWindow>();
        fWindow->SetQuiet(true);
        fWindow->resize(1000, 700);
        fWindow->show();
        // Later steps evaluate scripts and press keys in the page, so it has to be ready. This is
        // an EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(WaitFor([this] { return fWindow->Editor().engine().IsPageReady(); }));
        return *fWindow;
    }
    // A web view takes its input through a child widget, its focus proxy, so key events must go
    // there and not to the view. Focus is taken again on each call.
    QWidget& Keys() const {
        fWindow->activateWindow();
        fWindow->Editor().view()->setFocus();
        return *fWindow->Editor().view()->focusProxy();
    }
    // Puts the cursor of the editor the user types in on `line` and the keyboard there.
    void CursorTo(int line) const {
        KestroQt::TKestroEditorWidget& editor = fWindow->Editor();
        ASSERT_EQ(Evaluate(editor, QStringLiteral("var e = editor || diffeditor.getModifiedEditor(); e.focus();"
                                                  " e.setPosition({ lineNumber: %1, column: 1 }); e.hasTextFocus()")
                                       .arg(line)),
                  QVariant(true));
        // The page moves its cursor first and the widget learns of it later. Waiting here keeps
        // the two in step before a test presses a key.
        ASSERT_TRUE(WaitFor([&] { return editor.cursorLine() == line; }, 20));
    }
    // Asks the page itself, so the answer does not depend on the widget's last report.
    int PageCursorLine() const {
        return Evaluate(fWindow->Editor(), QStringLiteral("(editor || diffeditor.getModifiedEditor()).getPosition().lineNumber")).toInt();
    }

private:
    std::unique_ptr<TEditorWindow> fWindow;
};

TEST_F(ExampleAnnotationsTest, CtrlF2SetsBookmarksAndF2AndShiftF2VisitThemRoundTheDocument) {
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(WriteFile("main.cpp", "a\nb\nc\nd\ne\n")));
    CursorTo(2);
    QTest::keyClick(&Keys(), Qt::Key_F2, Qt::ControlModifier);
    CursorTo(4);
    QTest::keyClick(&Keys(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return window.Editor().markLines(QStringLiteral("bookmark")) == QList<int>({2, 4}); }, 20));
    CursorTo(1);
    std::vector<int> visited;
    for (const auto modifiers : {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier}) {
        const int before = PageCursorLine();
        QTest::keyClick(&Keys(), Qt::Key_F2, modifiers);
        // Waiting for a change of line works only because, with two bookmarks, each step leaves
        // the line it started on.
        ASSERT_TRUE(WaitFor([&] { return window.Editor().cursorLine() != before; }, 20)) << "from line " << before;
        visited.push_back(PageCursorLine());
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 4, 2, 4, 2}));
    // Ctrl+F2 again takes the bookmark away.
    QTest::keyClick(&Keys(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return window.Editor().markLines(QStringLiteral("bookmark")) == QList<int>({4}); }, 20));
}

TEST_F(ExampleAnnotationsTest, F7AndShiftF7VisitTheDifferencesAndTheStatusBarCountsThem) {
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(WriteFile("now.cpp", "one\nTWO\nthree\nfour\nFIVE\n")));
    auto* field = window.findChild<QToolButton*>(QStringLiteral("differences"));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isVisible());
    ASSERT_TRUE(window.ComparePath(WriteFile("before.cpp", "one\ntwo\nthree\nfour\nfive\n")));
    EXPECT_TRUE(field->isVisible());
    ASSERT_TRUE(WaitFor([&] { return field->text() == QStringLiteral("2 differences") || field->text() == QStringLiteral("Difference 1 of 2"); }, 20))
        << field->text().toStdString();
    CursorTo(1);
    QTest::keyClick(&Keys(), Qt::Key_F7);
    ASSERT_TRUE(WaitFor([&] { return field->text() == QStringLiteral("Difference 1 of 2"); }, 20)) << field->text().toStdString();
    EXPECT_EQ(PageCursorLine(), 2);
    QTest::keyClick(&Keys(), Qt::Key_F7);
    ASSERT_TRUE(WaitFor([&] { return field->text() == QStringLiteral("Difference 2 of 2"); }, 20)) << field->text().toStdString();
    EXPECT_EQ(PageCursorLine(), 5);
    QTest::keyClick(&Keys(), Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return field->text() == QStringLiteral("Difference 1 of 2"); }, 20)) << field->text().toStdString();
    // Back in the single editor, the field goes.
    ASSERT_TRUE(window.OpenPath(WriteFile("other.cpp", "x\n")));
    EXPECT_FALSE(field->isVisible());
    // A second argument of 0 stands for no current difference, so the text gives only the count,
    // with a singular for 1.
    EXPECT_EQ(KestroExample::TDifferences::Text(0, 0), QStringLiteral("No differences"));
    EXPECT_EQ(KestroExample::TDifferences::Text(1, 0), QStringLiteral("1 difference"));
}

TEST_F(ExampleAnnotationsTest, TheWindowsOwnCompletionsOfferCppSnippets) {
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(WriteFile("main.cpp", "int main() {\n    fo\n}\n")));
    // Column 7 is just after "fo", behind four spaces of indentation.
    ASSERT_EQ(Evaluate(window.Editor(), QStringLiteral("editor.focus(); editor.setPosition({ lineNumber: 2, column: 7 }); editor.hasTextFocus()")),
              QVariant(true));
    QTest::keyClick(&Keys(), Qt::Key_Space, Qt::ControlModifier);
    const QString labels = QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.suggest-widget.visible .monaco-list-row .label-name'),"
                                          " function (e) { return e.textContent; }).join()");
    // The comma comes from join(), so the first label must be exactly "for" with another after it;
    // a longer word beginning with "for" would not match.
    ASSERT_TRUE(WaitFor([&] { return Evaluate(window.Editor(), labels).toString().startsWith(QStringLiteral("for,")); }, 20))
        << Evaluate(window.Editor(), labels).toString().toStdString();
    QTest::keyClick(&Keys(), Qt::Key_Return);
    // The accepted snippet replaces the typed "fo" and keeps the indentation.
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getModel().getLineContent(2)"), u"    for (int i = 0; i < count; ++i) {"));
}

TEST_F(ExampleAnnotationsTest, TrailingWhitespaceIsShownAsAProblem) {
    EXPECT_EQ(KestroExample::TWhitespaceProblems::Findings(QStringLiteral("a \r\nb\n\t\nc  ")).size(), 3);
    const auto findings = KestroExample::TWhitespaceProblems::Findings(QStringLiteral("ok\nx \t\n"));
    ASSERT_EQ(findings.size(), 1);
    // The space and the tab after "x" fill columns 2 and 3, and the end column lies one past them,
    // at 4.
    EXPECT_EQ(findings[0].range, (KestroQt::TTextRange{2, 2, 2, 4}));
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(WriteFile("main.cpp", "int a;  \nint b;\n")));
    const QString markers = QStringLiteral("JSON.stringify(monaco.editor.getModelMarkers({ owner: 'whitespace' }).map(function (m) {"
                                           " return [m.startLineNumber, m.startColumn, m.endColumn]; }))");
    EXPECT_TRUE(PageShows(window.Editor(), markers, u"[[1,7,9]]"));
}

}  // namespace
}  // namespace KestroQtTest
