// The widget's programming slots, properties and signals on the real page: host keys that
// reach a QShortcut and a menu's QAction while the editor has the focus (also after the
// renderer is killed), pageReady, modifiedChanged, documentChanged, and refusals that
// say why and change nothing.
#include "tests/qt/WidgetTestSupport.h"

#include "component/KestroEditor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <csignal>
#include <sys/types.h>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

// Fixture for tests that drive the widget inside a real top-level window. A test calls InWindow()
// first, which builds the window and waits for the page, and calls Focus() before it sends keys.
// The page runs apart from the widget, so results are either polled with WaitFor or read after
// sync().
class ProgrammingWidgetTest : public WidgetTest {
protected:
    // Owns the editor too, as its Qt parent, so the reference from InWindow() is valid only until
    // Window is reset or the fixture is destroyed.
    std::unique_ptr<QMainWindow> Window;

    // The widget in a main window with a menu, as an application holds it.
    TKestroEditorWidget& InWindow() {
        Window = std::make_unique<QMainWindow>();
        auto* editor = new TKestroEditorWidget(Window.get());
        Window->setCentralWidget(editor);
        Window->resize(900, 600);
        Window->show();
        // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns
        // a value. After a timeout the test therefore goes on with a page that is not ready.
        EXPECT_TRUE(WaitFor([&] { return editor->isPageReady(); })) << "no pageReady";
        return *editor;
    }
    static void Focus(TKestroEditorWidget& editor) {
        editor.window()->activateWindow();
        editor.focusEditor();
        // Focus reaches the page asynchronously, so the page itself is asked until its text area
        // has it. Keys sent earlier could miss the editor.
        EXPECT_TRUE(WaitFor([&] { return Evaluate(editor, QStringLiteral("editor.hasTextFocus()")) == QVariant(true); }, 20));
    }
    static void Key(TKestroEditorWidget& editor, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // QWebEngineView takes input through its focus proxy, not through the view itself. The
        // proxy is looked up on each call, so no pointer to it is kept across a renderer restart.
        QTest::keyClick(editor.view()->focusProxy(), key, modifiers);
    }
};

TEST_F(ProgrammingWidgetTest, HostKeysReachTheWindowsShortcutsWhileTheEditorHasTheFocus) {
    TKestroEditorWidget& editor = InWindow();
    int undoShortcut = 0;
    int compare = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), Window.get());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++undoShortcut; });
    QAction* action = Window->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Compare"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QObject::connect(action, &QAction::triggered, [&] { ++compare; });

    editor.setContent(QStringLiteral("word word\n"));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"word word\n"));
    Focus(editor);
    // The cursor is still at the start of the text, so the typed letters land before "word word".
    QTest::keyClicks(editor.view()->focusProxy(), QStringLiteral("typed"));
    ASSERT_TRUE(WaitFor([&] { return editor.content() == QStringLiteral("typedword word\n"); }, 20));

    // Without host keys the view keeps an editing key such as Ctrl+Z for the editor.
    Key(editor, Qt::Key_Z, Qt::ControlModifier);
    // One Ctrl+Z takes back the whole typed run, and the window's shortcut for the same key must
    // not have fired.
    ASSERT_TRUE(WaitFor([&] { return editor.content() == QStringLiteral("word word\n"); }, 20));
    EXPECT_EQ(undoShortcut, 0);

    // One unknown name refuses the whole list: Ctrl+Z is valid here, yet hostKeys() stays empty.
    EXPECT_FALSE(editor.setHostKeys({QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+Nothing")}));
    EXPECT_TRUE(editor.hostKeys().isEmpty());
    // Names are accepted in any of these spellings and come back normalized in the order given,
    // "ctrl+z" as "Ctrl+Z".
    ASSERT_TRUE(editor.setHostKeys({QStringLiteral("ctrl+z"), QStringLiteral("Ctrl+D")}));
    EXPECT_EQ(editor.hostKeys(), (QStringList{QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+D")}));
    ASSERT_TRUE(editor.sync());
    // The host keys are set once, before the loop, so the second round also shows that they
    // outlive the renderer.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "on the page" : "on the page after its renderer was killed");
        Focus(editor);
        Key(editor, Qt::Key_Z, Qt::ControlModifier);
        Key(editor, Qt::Key_D, Qt::ControlModifier);
        // The counters are never reset: both must be 1 after the first round and 2 after the
        // second.
        EXPECT_TRUE(WaitFor([&] { return undoShortcut == round + 1 && compare == round + 1; }, 20))
            << undoShortcut << " undo shortcuts, " << compare << " compare actions";
        ASSERT_TRUE(editor.sync());
        EXPECT_EQ(editor.content(), QStringLiteral("word word\n")) << "the editor took a host key";
        if (round == 1) break;
        // Created after the first pageReady and before the kill, so it counts only the signal of
        // the restored page.
        QSignalSpy ready(&editor, &TKestroEditorWidget::pageReady);
        const qint64 pid = editor.view()->page()->renderProcessPid();
        // Must hold before the kill: kill() with pid 0 would signal the test's own process group.
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        // Waits for the loss to be noticed first; otherwise the old page's ready state could be
        // taken for the restored one.
        ASSERT_TRUE(WaitFor([&] { return !editor.isPageReady(); }, 30));
        ASSERT_TRUE(WaitFor([&] { return ready.count() == 1; }, 60)) << "no pageReady after the restore";
        EXPECT_TRUE(editor.isPageReady());
    }
}

TEST_F(ProgrammingWidgetTest, TheSavePointTheChangesAndTheActionsAsSignals) {
    TKestroEditorWidget& editor = InWindow();
    const QString path = WriteFile("document.txt", "first\n");
    QSignalSpy modified(&editor, &TKestroEditorWidget::modifiedChanged);
    QString copy;
    int events = 0;
    QObject::connect(&editor, &TKestroEditorWidget::documentChanged,
                     [&](const QList<KestroQt::TTextChange>& changes, qulonglong, bool) {
                         ++events;
                         // Changes are applied in the order delivered, so each offset has to fit
                         // the copy as the previous changes left it.
                         for (const KestroQt::TTextChange& change : changes) copy.replace(change.offset, change.removedLength, change.text);
                     });
    ASSERT_TRUE(editor.openFile(path));
    // Starts the copy from the opened text, whatever was signalled during openFile(). From here
    // only documentChanged keeps it up to date.
    copy = editor.content();
    EXPECT_FALSE(editor.isModified());

    ASSERT_TRUE(editor.replaceRange(0, 5, QStringLiteral("second")));
    EXPECT_EQ(editor.content(), QStringLiteral("second\n"));
    EXPECT_TRUE(editor.isModified());
    ASSERT_TRUE(editor.replaceLineRange(2, 1, 2, 1, QStringLiteral("third")));
    ASSERT_TRUE(editor.sync());
    EXPECT_EQ(copy, QStringLiteral("second\nthird"));
    EXPECT_GT(events, 0);
    // One undo for each of the two edits.
    editor.undo();
    editor.undo();
    ASSERT_TRUE(editor.sync());
    EXPECT_EQ(editor.content(), QStringLiteral("first\n"));
    EXPECT_FALSE(editor.isModified()) << "undone back to the text as opened";
    // At least one change to modified and one back; the last signal must carry false.
    ASSERT_GE(modified.count(), 2);
    EXPECT_EQ(modified.last().at(0).toBool(), false);

    // Refusals say why and change nothing.
    EXPECT_FALSE(editor.replaceRange(99, 0, QStringLiteral("x")));
    EXPECT_FALSE(editor.replaceRange(-1, 0, QStringLiteral("x")));
    EXPECT_FALSE(editor.setCursorPosition(9, 1));
    EXPECT_FALSE(editor.runAction(QStringLiteral("no.such.action")));
    EXPECT_FALSE(editor.addEditorAction(QString(), QStringLiteral("Label")));
    EXPECT_EQ(editor.content(), QStringLiteral("first\n"));

    QSignalSpy triggered(&editor, &TKestroEditorWidget::actionTriggered);
    ASSERT_TRUE(editor.addEditorAction(QStringLiteral("app.hello"), QStringLiteral("Hello"), QStringLiteral("Ctrl+Shift+H"), true));
    ASSERT_TRUE(editor.runAction(QStringLiteral("app.hello")));
    ASSERT_TRUE(WaitFor([&] { return triggered.count() == 1; }, 20));
    EXPECT_EQ(triggered.at(0).at(0).toString(), QStringLiteral("app.hello"));
    EXPECT_TRUE(editor.removeEditorAction(QStringLiteral("app.hello")));

    // Cut and paste through the view and the clipboard, as the keys do.
    ASSERT_TRUE(editor.setSelection(1, 1, 1, 6));
    Focus(editor);
    editor.cut();
    ASSERT_TRUE(WaitFor([&] { return editor.content() == QStringLiteral("\n"); }, 20));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first"));
    ASSERT_TRUE(editor.setCursorPosition(2, 1));
    editor.paste();

    ASSERT_TRUE(WaitFor([&] { return editor.content() == QStringLiteral("\nfirst"); }, 20));
}

TEST_F(ProgrammingWidgetTest, AnEditWhoseRangeThePageChangedFirstIsRefusedWithTheReason) {
    TKestroEditorWidget& editor = InWindow();
    editor.setContent(QStringLiteral("call foo(1);"));
    ASSERT_TRUE(editor.sync());
    QSignalSpy refused(&editor, &TKestroEditorWidget::editRefused);
    QSignalSpy changed(&editor, &TKestroEditorWidget::contentChanged);
    // A change inside "foo" made in the page (as the user's key would be) runs before the
    // application's edit, which content() does not hold yet: the edit cannot be placed.
    editor.view()->page()->runJavaScript(QStringLiteral(
        "editor.executeEdits('test', [{ range: new monaco.Range(1, 7, 1, 7), text: 'my_' }]);"));
    // Offset 5, length 3 is "foo" in the widget's text, so the call succeeds. The page has by then
    // put "my_" at column 7, between "f" and "oo", so the refusal can only arrive later, through
    // editRefused.
    ASSERT_TRUE(editor.replaceRange(5, 3, QStringLiteral("bar")));
    EXPECT_EQ(editor.content(), QStringLiteral("call bar(1);")) << "content() holds the edit at once";
    ASSERT_TRUE(WaitFor([&] { return refused.count() == 1; }, 20));
    EXPECT_TRUE(refused.at(0).at(0).toString().contains(QStringLiteral("changed in the editor"))) << refused.at(0).at(0).toString().toStdString();
    // After the refusal content() gives up "bar" and takes over the page's text.
    ASSERT_TRUE(editor.sync());
    EXPECT_EQ(editor.content(), QStringLiteral("call fmy_oo(1);")) << "the page's text, which the user sees";
    EXPECT_EQ(Evaluate(editor, QStringLiteral("editor.getValue()")), QVariant(QStringLiteral("call fmy_oo(1);")));
    EXPECT_FALSE(changed.isEmpty());
}

}  // namespace
}  // namespace KestroQtTest
