// The example editor's window on the real page: dropped files open, the title marks
// unsaved changes, a question comes before they are dropped, failures say what and
// why, outside changes offer a reload, Find and Go to Line reach the page, and the
// status bar follows the events.
#include "tests/qt/WidgetTestSupport.h"

#include "EditorWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/types.h>

namespace KestroQtTest {
namespace {

using KestroExample::TEditorWindow;

// Answers the next message box with `answer` and keeps what it said.
class TBoxAnswer {
public:
    explicit TBoxAnswer(QMessageBox::StandardButton answer) {
        QObject::connect(&fPoll, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            Text = box->text();
            Informative = box->informativeText();
            Shown = true;
            fPoll.stop();
            if (QAbstractButton* button = box->button(answer)) button->click();
            else box->reject();
        });
        fPoll.start(20);
    }
    QString Text;
    QString Informative;
    bool Shown = false;

private:
    QTimer fPoll;
};

class ExampleWindowTest : public WidgetTest {
protected:
    TEditorWindow& Window() {
        fWindow = std::make_unique<TEditorWindow>();
        fWindow->resize(1000, 700);
        fWindow->show();
        EXPECT_TRUE(WaitFor([this] { return fWindow->Editor().engine().IsPageReady(); }));
        EXPECT_TRUE(WaitFor([this] { return Evaluate(fWindow->Editor(), QStringLiteral("editor != null")) == QVariant(true); }));
        return *fWindow;
    }

    /// The window's menu command whose text (without the & marks) is `text`.
    QAction& Command(const QString& text) const {
        for (QAction* action : fWindow->findChildren<QAction*>())
            if (action->text().remove(u'&') == text) return *action;
        ADD_FAILURE() << "no command " << text.toStdString();
        static QAction none;
        return none;
    }

    /// Types `text` at the end of the document with real keys.
    void TypeAtEnd(const QString& text) const {
        KestroQt::TKestroEditorWidget& editor = fWindow->Editor();
        editor.view()->setFocus();
        ASSERT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
        QTest::keyClick(editor.view()->focusProxy(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor.view()->focusProxy(), text);
    }

    /// The texts of the status bar's fields, joined by " | ".
    QString StatusFields() const {
        QStringList texts;
        for (QLabel* label : fWindow->statusBar()->findChildren<QLabel*>()) texts << label->text();
        return texts.join(QStringLiteral(" | "));
    }

private:
    std::unique_ptr<TEditorWindow> fWindow;
};

TEST_F(ExampleWindowTest, AFileDroppedOnThePageOpens) {
    const QString path = WriteFile("dropped.cpp", "int dropped;\n");
    TEditorWindow& window = Window();
    QWidget* target = window.Editor().view()->focusProxy();
    ASSERT_NE(target, nullptr);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    EXPECT_EQ(window.Editor().fileName(), path);
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"int dropped;\n"));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("dropped.cpp")));
}

TEST_F(ExampleWindowTest, TitleMarksUnsavedChangesUntilSaved) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    EXPECT_FALSE(window.isWindowModified());

    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));

    Command(QStringLiteral("Save")).trigger();
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\ny");
}

TEST_F(ExampleWindowTest, UnsavedChangesAreDroppedOnlyWhenThePersonSaysSo) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));

    {
        TBoxAnswer cancel(QMessageBox::Cancel);
        Command(QStringLiteral("New")).trigger();
        EXPECT_TRUE(cancel.Shown);
        EXPECT_TRUE(cancel.Text.contains(QStringLiteral("main.cpp")));
    }
    EXPECT_EQ(window.Editor().fileName(), path);
    EXPECT_EQ(window.Editor().content(), QStringLiteral("int x;\ny"));

    {
        TBoxAnswer discard(QMessageBox::Discard);
        Command(QStringLiteral("Close")).trigger();
        EXPECT_TRUE(discard.Shown);
    }
    EXPECT_EQ(window.Editor().fileName(), QString());
    EXPECT_EQ(window.Editor().content(), QString());
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\n") << "discarding does not write";
}

TEST_F(ExampleWindowTest, FailuresSayWhatFailedAndWhy) {
    const QString undecodable = WriteFile("latin1.txt", "caf\xe9\n");
    TEditorWindow& window = Window();
    struct TCase {
        std::function<bool()> Run;
        QString What;
        QString Why;
    };
    const QString missingFolder = QString::fromStdString((Folder / "no-such-folder" / "x.cpp").string());
    const TCase cases[] = {
        {[&] { return window.OpenPath(QString::fromStdString((Folder / "missing.cpp").string())); },
         QStringLiteral("Could not open"), QStringLiteral("does not exist")},
        {[&] { return window.OpenPath(undecodable); }, QStringLiteral("Could not open"), QStringLiteral("byte offset 3")},
        {[&] { return window.OpenPath(QString::fromStdString(Folder.Path().string())); }, QStringLiteral("Could not open"),
         QStringLiteral("folder")},
        {[&] { return window.SaveTo(missingFolder); }, QStringLiteral("Could not save"), QStringLiteral("No such file or directory")},
        {[&] { return window.ComparePath(undecodable); }, QStringLiteral("Could not compare"), QStringLiteral("save it first")},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.What.toStdString() + " / " + row.Why.toStdString());
        TBoxAnswer ok(QMessageBox::Ok);
        EXPECT_FALSE(row.Run());
        ASSERT_TRUE(ok.Shown);
        EXPECT_TRUE(ok.Text.startsWith(row.What)) << ok.Text.toStdString();
        EXPECT_TRUE(ok.Informative.contains(row.Why)) << ok.Informative.toStdString();
    }
}

TEST_F(ExampleWindowTest, AChangeOnDiskOffersAReload) {
    const QString path = WriteFile("main.cpp", "int before;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));

    TBoxAnswer reload(QMessageBox::Yes);
    std::ofstream(path.toStdString(), std::ios::trunc) << "int after;\n";
    ASSERT_TRUE(WaitFor([&] { return reload.Shown; }, 20)) << "no notice of the change";
    EXPECT_TRUE(reload.Text.contains(QStringLiteral("changed")));
    ASSERT_TRUE(WaitFor([&] { return window.Editor().content() == QStringLiteral("int after;\n"); }));
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"int after;\n"));
    EXPECT_FALSE(window.isWindowModified());
}

TEST_F(ExampleWindowTest, FindAndGoToLineOpenThePagesOwnWidgets) {
    const QString path = WriteFile("main.cpp", "one\ntwo\nthree\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));

    Command(QStringLiteral("Find\u2026")).trigger();
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("String(document.querySelector('.find-widget.visible') != null)"), u"true"));

    Command(QStringLiteral("Go to Line\u2026")).trigger();
    EXPECT_TRUE(PageShows(window.Editor(),
                          QStringLiteral("String(Array.from(document.querySelectorAll('.quick-input-widget')).some(function (w) {"
                                         " return getComputedStyle(w).display !== 'none'; }))"),
                          u"true"));
}

TEST_F(ExampleWindowTest, StatusBarFollowsTheEvents) {
    const QString path = WriteFile("main.cpp", "abc\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    ASSERT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral("Language: cpp")); })) << StatusFields().toStdString();

    window.Editor().view()->setFocus();
    ASSERT_EQ(Evaluate(window.Editor(), QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
    QTest::keyClick(window.Editor().view()->focusProxy(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral("Selection: 4 characters")); })) << StatusFields().toStdString();
    EXPECT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral("Key: Ctrl+A (65)")); })) << StatusFields().toStdString();

    Command(QStringLiteral("python")).trigger();
    EXPECT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral("Language: python")); })) << StatusFields().toStdString();
    EXPECT_EQ(window.Editor().language(), QStringLiteral("python"));

    QTest::mouseMove(window.Editor().view()->focusProxy(), QPoint(120, 80));
    EXPECT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral("Pointer: 120, 80")); })) << StatusFields().toStdString();
}

TEST_F(ExampleWindowTest, ViewChoicesHoldAcrossTheDiffView) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    const QString original = WriteFile("original.cpp", "int y;\n");
    TEditorWindow& window = Window();
    Command(QStringLiteral("vs")).trigger();
    Command(QStringLiteral("Read Only")).trigger();
    Command(QStringLiteral("Inline Compare")).trigger();
    ASSERT_TRUE(window.OpenPath(path));
    ASSERT_TRUE(window.ComparePath(original));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("original.cpp")));

    KestroQt::TKestroEditorWidget& editor = window.Editor();
    // A new diff editor starts dark, editable and side by side; the window's choices apply again.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(Array.from(document.querySelectorAll('style')).some(function (s) {"
                                                 " return /--vscode-editor-background:\\s*#fffffe/.test(s.textContent); }))"),
                          u"true"));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(diffeditor.getModifiedEditor().getOption(monaco.editor.EditorOption.readOnly))"),
                          u"true"));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(diffeditor.getOriginalEditor().getLayoutInfo().width < 50)"), u"true"));
    EXPECT_TRUE(editor.inlineCompare());
}

// Kills the editor's renderer process by its own id.
void KillRenderer(KestroQt::TKestroEditorWidget& editor) {
    QPointer<QWebEngineView> view(editor.view());
    ASSERT_TRUE(WaitFor([&] { return view && view->page()->renderProcessPid() > 0; }, 30));
    ASSERT_EQ(::kill(static_cast<pid_t>(view->page()->renderProcessPid()), SIGKILL), 0);
}

TEST_F(ExampleWindowTest, AfterACrashTheStatusBarSaysSoAndClosingRightAfterTypingAsks) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    QStringList messages;
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [&](const QString& text) { messages << text; });
    ASSERT_TRUE(window.OpenPath(path));
    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));

    QElapsedTimer killed;
    killed.start();
    KillRenderer(window.Editor());
    ASSERT_TRUE(WaitFor([&] { return messages.filter(QStringLiteral("is back")).size() == 1; })) << messages.join(u'\n').toStdString();
    std::fprintf(stderr, "[figure] killed renderer to \"is back\": %lld ms\n", static_cast<long long>(killed.elapsed()));
    EXPECT_EQ(messages.filter(QStringLiteral("The editor page was lost (The editor page's renderer process was killed.)")).size(), 1)
        << messages.join(u'\n').toStdString();
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"int x;\ny"));

    // Saved, then one key and Close at once: the question comes, as the key is unsaved.
    Command(QStringLiteral("Save")).trigger();
    ASSERT_FALSE(window.isWindowModified());
    TypeAtEnd(QStringLiteral("z"));
    {
        TBoxAnswer cancel(QMessageBox::Cancel);
        Command(QStringLiteral("Close")).trigger();
        EXPECT_TRUE(cancel.Shown) << "closing right after typing dropped the key without asking";
        EXPECT_EQ(cancel.Informative, QStringLiteral("Save them before going on?"));
    }
    EXPECT_EQ(window.Editor().content(), QStringLiteral("int x;\nyz"));
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\ny");
}

TEST_F(ExampleWindowTest, AfterThreeLossesTheWindowSaysSoAndTheDocumentStillSaves) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    int restored = 0;
    QObject::connect(&window.Editor(), &KestroQt::TKestroEditorWidget::pageRestored, [&] { ++restored; });
    ASSERT_TRUE(window.OpenPath(path));
    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
    for (int kill = 0; kill < 3; ++kill) {
        KillRenderer(window.Editor());
        if (kill < 2) ASSERT_TRUE(WaitFor([&] { return restored > kill; }));
    }
    ASSERT_TRUE(WaitFor([&] { return window.statusBar()->currentMessage().contains(QStringLiteral("is not loaded any more")); }))
        << window.statusBar()->currentMessage().toStdString();

    ASSERT_TRUE(window.Save());
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\ny");
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("its last edits may be missing")))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_FALSE(window.isWindowModified());
}

}  // namespace
}  // namespace KestroQtTest
