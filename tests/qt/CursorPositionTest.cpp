// The cursor position on the real page: real key presses and clicks move the widget's
// line, column and selection length (columns in UTF-16 units, so a character beyond
// U+FFFF counts two), a burst of moves in one frame gives one report, and the modified
// side of the diff editor reports too.
#include "tests/qt/WidgetTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>
#include <QWebEngineView>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

struct TCursor {
    int Line, Column, Selection;
    friend bool operator==(const TCursor&, const TCursor&) = default;
};

void PrintTo(const TCursor& c, std::ostream* os) { *os << "Ln " << c.Line << ", Col " << c.Column << " (" << c.Selection << " selected)"; }

class CursorPositionTest : public WidgetTest {
protected:
    TCursor Cursor() const { return {fEditor->cursorLine(), fEditor->cursorColumn(), fEditor->selectionLength()}; }

    /// Waits until the widget reports `expected`; on failure, shows what it reports.
    ::testing::AssertionResult Reports(const TCursor& expected) const {
        if (WaitFor([&] { return Cursor() == expected; }, 20)) return ::testing::AssertionSuccess();
        std::ostringstream seen;
        PrintTo(Cursor(), &seen);
        return ::testing::AssertionFailure() << "the widget reports " << seen.str();
    }

    TKestroEditorWidget& Shown(const QString& text) {
        fEditor = &Create();
        fEditor->setContent(text);
        EXPECT_TRUE(PageShows(*fEditor, QStringLiteral("editor.getValue()"), text.toStdU16String()));
        fEditor->view()->setFocus();
        EXPECT_EQ(Evaluate(*fEditor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
        return *fEditor;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(fEditor->view()->focusProxy(), key, modifiers);
    }

    /// Clicks into the text just after the start of `column` on `line` (a point the page
    /// gives for that position).
    void Click(int line, int column) const {
        const QVariantMap at = Evaluate(*fEditor, QStringLiteral("(function () {"
                                                                 " var p = editor.getScrolledVisiblePosition({ lineNumber: %1, column: %2 });"
                                                                 " return { x: p.left, y: p.top + p.height / 2 }; })()")
                                                      .arg(line)
                                                      .arg(column))
                                   .toMap();
        const QPoint point(qRound(at.value(QStringLiteral("x")).toDouble()) + 1, qRound(at.value(QStringLiteral("y")).toDouble()));
        QTest::mouseClick(fEditor->view()->focusProxy(), Qt::LeftButton, Qt::NoModifier, point);
    }

private:
    TKestroEditorWidget* fEditor = nullptr;
};

TEST_F(CursorPositionTest, KeysAndClicksMoveTheReportedPositionInUtf16Units) {
    // Line 2 holds U+1F600, a surrogate pair: two columns.
    TKestroEditorWidget& editor = Shown(QStringLiteral("ab\ncd\U0001F600ef\n"));
    QSignalSpy moves(&editor, &TKestroEditorWidget::cursorPositionChanged);
    QSignalSpy selections(&editor, &TKestroEditorWidget::selectionLengthChanged);

    Key(Qt::Key_End);
    EXPECT_TRUE(Reports({1, 3, 0}));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last().at(0).toInt(), 1);
    EXPECT_EQ(moves.last().at(1).toInt(), 3);

    Key(Qt::Key_Down);
    EXPECT_TRUE(Reports({2, 3, 0}));
    Key(Qt::Key_Right);
    EXPECT_TRUE(Reports({2, 5, 0})) << "the cursor steps over both halves of the pair";
    Key(Qt::Key_End);
    EXPECT_TRUE(Reports({2, 7, 0}));
    EXPECT_TRUE(selections.isEmpty()) << "nothing was selected yet";

    for (int i = 0; i < 3; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(Reports({2, 3, 4})) << "f, e and the pair are selected";
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last().at(0).toInt(), 4);

    Click(1, 2);
    EXPECT_TRUE(Reports({1, 2, 0}));
    Click(2, 5);
    EXPECT_TRUE(Reports({2, 5, 0}));
    EXPECT_EQ(selections.last().at(0).toInt(), 0);

    // A new text is a new model, with the cursor at its start.
    editor.setContent(QStringLiteral("new"));
    EXPECT_TRUE(Reports({1, 1, 0}));
}

TEST_F(CursorPositionTest, ABurstOfMovesInOneFrameGivesOneReport) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("0123456789\n0123456789\n"));
    Key(Qt::Key_End);
    ASSERT_TRUE(Reports({1, 11, 0}));
    QSignalSpy moves(&editor, &TKestroEditorWidget::cursorPositionChanged);

    // Forty moves in one task of the page, then the last one.
    ASSERT_EQ(Evaluate(editor, QStringLiteral("for (var i = 0; i < 40; i++) editor.setPosition({ lineNumber: 1 + i % 2, column: 1 + i % 10 });"
                                              " editor.setPosition({ lineNumber: 2, column: 4 }); true")),
              QVariant(true));
    EXPECT_TRUE(Reports({2, 4, 0}));
    QTest::qWait(300);  // later frames bring nothing more
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 2);
    EXPECT_EQ(moves.at(0).at(1).toInt(), 4);
}

TEST_F(CursorPositionTest, TheModifiedSideOfTheDiffEditorReports) {
    const QString file = WriteFile("main.cpp", "int a;\nint bb;\n");
    const QString original = WriteFile("original.cpp", "int a;\n");
    TKestroEditorWidget& editor = Shown(QString());
    ASSERT_TRUE(editor.openFile(file));
    ASSERT_TRUE(editor.compareFile(original));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("diffeditor.getModifiedEditor().getValue()"), u"int a;\nint bb;\n"));
    ASSERT_EQ(Evaluate(editor, QStringLiteral("var m = diffeditor.getModifiedEditor(); m.focus(); m.setPosition({ lineNumber: 2, column: 1 }); m.hasTextFocus()")),
              QVariant(true));
    EXPECT_TRUE(Reports({2, 1, 0}));
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(Reports({2, 8, 7}));
}

}  // namespace
}  // namespace KestroQtTest
