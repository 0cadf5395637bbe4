// The example window's tabs on the real page, with real keys and clicks: File > Open
// opens a new tab, Ctrl+Tab and Ctrl+Shift+Tab go round the tabs, a tab's "*" follows
// its own unsaved changes, Ctrl+W and the close buttons ask before a modified tab goes,
// closing the window asks once for every modified tab, saving writes the file of the
// tab on show only, and the session's files come back at the next start.
#include "tests/qt/ExampleTestSupport.h"

#include "DocumentTabs.h"
#include "Session.h"
#include "TextEncoding.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <filesystem>

namespace KestroQtTest {
namespace {

using KestroExample::TEditorWindow;

class ExampleTabsTest : public ExampleTest {
protected:
    KestroExample::TDocumentTabs& Tabs() const { return fWindow->Tabs(); }

    /// The tabs' labels, in order, the one on show in brackets.
    QStringList Labels() const {
        QStringList labels;
        for (int i = 0; i < Tabs().count(); ++i)
            labels << (i == Tabs().currentIndex() ? QStringLiteral("[%1]").arg(Tabs().tabText(i)) : Tabs().tabText(i));
        return labels;
    }

    /// Opens `path` with File > Open: types its path into the dialog and clicks Open. The
    /// name's completer is taken off first: its popup, filled from a thread, can come up
    /// after the typing and take the click. The dialog weighs its Open button when the name
    /// changes, against a model of the folders that it fills from a thread too, so under
    /// load a first try can find the button off: the name is typed again and Open clicked
    /// again. A dialog still open after that is turned down, so that the test fails rather
    /// than waits for ever.
    void OpenWithDialog(const QString& path) const {
        QTimer poll;
        int tries = 0;
        bool turnedDown = false;
        QElapsedTimer sinceTry;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            auto* buttons = dialog != nullptr ? dialog->findChild<QDialogButtonBox*>() : nullptr;
            if (name == nullptr || buttons == nullptr || (tries > 0 && sinceTry.elapsed() < 500)) return;
            if (tries == 20) {
                turnedDown = true;
                dialog->reject();
                return;
            }
            ++tries;
            sinceTry.start();
            name->setCompleter(nullptr);
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, path);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        poll.start(20);
        Command(QStringLiteral("Open\u2026")).trigger();
        EXPECT_GT(tries, 0) << "no file dialog";
        EXPECT_FALSE(turnedDown) << "the dialog's Open did not open " << path.toStdString();
    }

    /// Each document's text, for messages.
    std::string Texts() const {
        std::string texts;
        for (const qulonglong document : fWindow->Editor().documents())
            texts += " | " + fWindow->Editor().documentContent(document).toStdString();
        return texts;
    }

    /// Presses the close button of the tab at `index`.
    void ClickClose(int index) const {
        QWidget* button = Tabs().tabButton(index, QTabBar::RightSide);
        if (button == nullptr) button = Tabs().tabButton(index, QTabBar::LeftSide);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void ClickTab(int index) const { QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(index).center()); }

    /// Waits until the page shows `text` in the editor.
    ::testing::AssertionResult Shows(const char16_t* text) const {
        return PageShows(fWindow->Editor(), QStringLiteral("editor.getValue()"), text);
    }
};

TEST_F(ExampleTabsTest, FileOpenOpensANewTabAndCtrlTabGoesRoundTheTabs) {
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    const QString c = WriteFile("c.cpp", "int c;\n");
    TEditorWindow& window = Window();
    OpenWithDialog(a);  // into the new document the window starts with
    EXPECT_EQ(Labels(), QStringList{QStringLiteral("[a.cpp]")});
    OpenWithDialog(b);
    OpenWithDialog(c);
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("a.cpp"), QStringLiteral("b.cpp"), QStringLiteral("[c.cpp]")}));
    EXPECT_EQ(window.Editor().fileName(), c);
    EXPECT_TRUE(Shows(u"int c;\n"));
    EXPECT_EQ(Tabs().tabToolTip(2), c);

    struct TStep {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QString Shown;
        const char16_t* Text;
    };
    const TStep steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, a, u"int a;\n"},  // round from the last tab to the first
        {Qt::Key_Tab, Qt::ControlModifier, b, u"int b;\n"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, a, u"int a;\n"},  // Shift+Tab, as keyboards send it
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, c, u"int c;\n"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Shown.toStdString());
        QTest::keyClick(&Keys(), step.Key, step.Modifiers);
        ASSERT_TRUE(WaitFor([&] { return window.Editor().fileName() == step.Shown; }, 20)) << window.Editor().fileName().toStdString();
        EXPECT_TRUE(Shows(step.Text));
        EXPECT_EQ(Tabs().tabToolTip(Tabs().currentIndex()), step.Shown);
        EXPECT_TRUE(window.windowTitle().startsWith(QFileInfo(step.Shown).fileName())) << window.windowTitle().toStdString();
    }

    // A click on a tab shows its document; a file open already shows its tab again.
    ClickTab(1);
    EXPECT_EQ(window.Editor().fileName(), b);
    EXPECT_TRUE(Shows(u"int b;\n"));
    ASSERT_TRUE(window.OpenPath(a));
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("[a.cpp]"), QStringLiteral("b.cpp"), QStringLiteral("c.cpp")}));
    // New opens a tab of its own.
    Command(QStringLiteral("New")).trigger();
    EXPECT_EQ(Labels().value(3), QStringLiteral("[Untitled]"));
    EXPECT_TRUE(Shows(u""));
}

TEST_F(ExampleTabsTest, FileOpenOpensEachFileChosenInATabOfItsOwn) {
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    const QString c = WriteFile("c.cpp", "int c;\n");
    TEditorWindow& window = Window();
    OpenWithDialog(QStringLiteral("\"%1\" \"%2\" \"%3\"").arg(a, b, c));
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("a.cpp"), QStringLiteral("b.cpp"), QStringLiteral("[c.cpp]")}));
    EXPECT_EQ(window.Editor().documentContent(window.Editor().documents().value(0)), QStringLiteral("int a;\n"));
    EXPECT_EQ(window.Editor().documentContent(window.Editor().documents().value(1)), QStringLiteral("int b;\n"));
    EXPECT_TRUE(Shows(u"int c;\n"));
}

TEST_F(ExampleTabsTest, CtrlWAndTheCloseButtonsAskBeforeAModifiedTabGoes) {
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(a));
    ASSERT_TRUE(window.OpenPath(b));
    TypeAtEnd(QStringLiteral("x"));
    ASSERT_TRUE(WaitFor([&] { return Labels() == QStringList{QStringLiteral("a.cpp"), QStringLiteral("[b.cpp*]")}; }))
        << Labels().join(u' ').toStdString() << Texts();
    EXPECT_TRUE(window.isWindowModified());

    {
        TBoxAnswer cancel(QMessageBox::Cancel);
        QTest::keyClick(&Keys(), Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return cancel.Shown; }, 20)) << "Ctrl+W closed a modified tab without asking";
        EXPECT_TRUE(cancel.Text.contains(QStringLiteral("b.cpp"))) << cancel.Text.toStdString();
    }
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("a.cpp"), QStringLiteral("[b.cpp*]")}));
    EXPECT_EQ(window.Editor().content(), QStringLiteral("int b;\nx"));

    // Set aside, the tab keeps its "*"; the title follows the tab on show.
    ClickTab(0);
    ASSERT_TRUE(WaitFor([&] { return window.Editor().fileName() == a; }));
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("[a.cpp]"), QStringLiteral("b.cpp*")}));
    EXPECT_FALSE(window.isWindowModified());

    // The close button of the modified tab set aside asks about it, not the one on show.
    {
        TBoxAnswer discard(QMessageBox::Discard);
        ClickClose(1);
        EXPECT_TRUE(discard.Shown);
        EXPECT_TRUE(discard.Text.contains(QStringLiteral("b.cpp"))) << discard.Text.toStdString();
    }
    EXPECT_EQ(Labels(), QStringList{QStringLiteral("[a.cpp]")});
    EXPECT_EQ(KestroTest::ReadBytes(b.toStdString()), "int b;\n") << "discarding does not write";

    // An unmodified tab closes at once; the last one leaves a new document.
    {
        TBoxAnswer none(QMessageBox::Cancel);
        QTest::keyClick(&Keys(), Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return window.Editor().fileName().isEmpty(); }, 20));
        EXPECT_FALSE(none.Shown);
    }
    EXPECT_EQ(Labels(), QStringList{QStringLiteral("[Untitled]")});
    EXPECT_TRUE(Shows(u""));
}

TEST_F(ExampleTabsTest, SavingTheTabOnShowWritesOnlyItsFile) {
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(a));
    TypeAtEnd(QStringLiteral("1"));
    ASSERT_TRUE(window.OpenPath(b));
    TypeAtEnd(QStringLiteral("2"));
    ASSERT_TRUE(WaitFor([&] { return Labels() == QStringList{QStringLiteral("a.cpp*"), QStringLiteral("[b.cpp*]")}; }))
        << Labels().join(u' ').toStdString() << Texts();

    Command(QStringLiteral("Save")).trigger();
    EXPECT_EQ(KestroTest::ReadBytes(b.toStdString()), "int b;\n2");
    EXPECT_EQ(KestroTest::ReadBytes(a.toStdString()), "int a;\n") << "the tab set aside was saved too";
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("a.cpp*"), QStringLiteral("[b.cpp]")}));
    EXPECT_FALSE(window.isWindowModified());

    QTest::keyClick(&Keys(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return window.Editor().fileName() == a; }, 20));
    EXPECT_TRUE(window.isWindowModified());
    Command(QStringLiteral("Save")).trigger();
    EXPECT_EQ(KestroTest::ReadBytes(a.toStdString()), "int a;\n1");
    EXPECT_EQ(KestroTest::ReadBytes(b.toStdString()), "int b;\n2");
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("[a.cpp]"), QStringLiteral("b.cpp")}));
}

TEST_F(ExampleTabsTest, ClosingTheWindowAsksOnceForEveryModifiedTab) {
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    const QString c = WriteFile("c.cpp", "int c;\n");
    TEditorWindow& window = Window();
    for (const QString& path : {a, b, c}) ASSERT_TRUE(window.OpenPath(path));
    TypeAtEnd(QStringLiteral("3"));
    ClickTab(0);
    TypeAtEnd(QStringLiteral("1"));
    ASSERT_TRUE(WaitFor([&] { return Labels().join(u' ') == QStringLiteral("[a.cpp*] b.cpp c.cpp*"); })) << Labels().join(u' ').toStdString() << Texts();

    {
        TBoxAnswer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(window.close());
        ASSERT_TRUE(cancel.Shown);
        EXPECT_EQ(cancel.Text, QStringLiteral("2 documents have unsaved changes: \u201Ca.cpp\u201D, \u201Cc.cpp\u201D."));
    }
    EXPECT_TRUE(window.isVisible());

    // Save All: one question, each modified file written in turn.
    int questions = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        ++questions;
        box->button(QMessageBox::Save)->click();
    });
    poll.start(20);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(KestroTest::ReadBytes(a.toStdString()), "int a;\n1");
    EXPECT_EQ(KestroTest::ReadBytes(b.toStdString()), "int b;\n");
    EXPECT_EQ(KestroTest::ReadBytes(c.toStdString()), "int c;\n3");
}

// A Windows-1252 file with the euro sign (0x80) and an e with an acute accent.
const std::string Windows1252File = "caf\xe9 \x80\r\n";

TEST_F(ExampleTabsTest, TheSessionComesBackAtTheNextStart) {
    if (!KestroExample::CanUseWindows1252()) GTEST_SKIP() << "this Qt converts no Windows-1252";
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString latin = WriteBytes("latin1.txt", Windows1252File);
    const QString gone = WriteFile("gone.cpp", "int gone;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(a));
    {
        TBoxAnswer open(QMessageBox::Open);
        ASSERT_TRUE(window.OpenPath(latin));
    }
    ASSERT_TRUE(window.OpenPath(gone));
    Command(QStringLiteral("New")).trigger();  // a new document is no file of the session
    ClickTab(1);
    ASSERT_TRUE(WaitFor([&] { return window.Editor().fileName() == latin; }));

    TEditorWindow& again = Restart();
    std::filesystem::remove(gone.toStdString());
    {
        TBoxAnswer none(QMessageBox::Cancel);
        again.RestoreSession();
        EXPECT_FALSE(none.Shown) << none.Text.toStdString();
    }
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("a.cpp"), QStringLiteral("[latin1.txt]")}));
    EXPECT_EQ(again.Encoding(), KestroExample::TTextEncoding::Windows1252);
    EXPECT_TRUE(Shows(u"caf\u00e9 \u20ac\r\n"));
    EXPECT_FALSE(again.isWindowModified());
    EXPECT_EQ(again.statusBar()->currentMessage(), QStringLiteral("Not reopened from the last session: gone.cpp no longer exists."));
    EXPECT_EQ(again.statusBar()->toolTip(), gone);

    // Each tab saves in its own encoding.
    TypeAtEnd(QStringLiteral("x"));
    ASSERT_TRUE(WaitFor([&] { return again.isWindowModified(); }));
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(KestroTest::ReadBytes(latin.toStdString()), Windows1252File + "x");
    ClickTab(0);
    ASSERT_TRUE(WaitFor([&] { return again.Editor().fileName() == a; }));
    EXPECT_EQ(again.Encoding(), KestroExample::TTextEncoding::Utf8);
    EXPECT_TRUE(Shows(u"int a;\n"));
}

// Each tab comes back with its cursor and its bookmarks, also when it was not shown between
// two starts.
TEST_F(ExampleTabsTest, TheSessionKeepsEachTabsCursorAndBookmarks) {
    const QString a = WriteFile("a.cpp", "1\n2\n3\n4\n5\n");
    const QString b = WriteFile("b.cpp", "x\nyy\nzzz\n");
    TEditorWindow& window = Window();
    KestroQt::TKestroEditorWidget* editor = &window.Editor();
    const QString bookmark = QStringLiteral("bookmark");
    ASSERT_TRUE(window.OpenPath(a));
    ASSERT_TRUE(editor->toggleMark(bookmark, 2));
    ASSERT_TRUE(editor->toggleMark(bookmark, 5));
    ASSERT_TRUE(editor->setCursorPosition(4, 2));
    ASSERT_TRUE(WaitFor([&] { return editor->cursorLine() == 4 && editor->cursorColumn() == 2; }, 20));
    ASSERT_TRUE(window.OpenPath(b));
    ASSERT_TRUE(editor->toggleMark(bookmark, 1));
    ASSERT_TRUE(editor->setCursorPosition(3, 3));
    ASSERT_TRUE(WaitFor([&] { return editor->cursorLine() == 3 && editor->cursorColumn() == 3; }, 20));
    ClickTab(0);
    ASSERT_TRUE(WaitFor([&] { return editor->fileName() == a; }));

    // Three starts; b is shown in the last one only.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        TEditorWindow& again = Restart();
        editor = &again.Editor();
        again.RestoreSession();
        ASSERT_EQ(Labels(), (QStringList{QStringLiteral("[a.cpp]"), QStringLiteral("b.cpp")}));
        EXPECT_TRUE(CursorAt(4, 2));
        EXPECT_EQ(editor->markLines(bookmark), (QList<int>{2, 5}));
    }
    ClickTab(1);
    ASSERT_TRUE(WaitFor([&] { return editor->fileName() == b; }));
    EXPECT_TRUE(CursorAt(3, 3));
    EXPECT_EQ(editor->markLines(bookmark), QList<int>{1});
}

// What is kept of a session, and what is left out of one that was written by hand or by
// another version.
TEST(ExampleSession, KeepsFilesEncodingsAndTheOneOnShow) {
    KestroTest::TTemporaryFolder folder;
    QSettings settings(QString::fromStdString((folder / "session.ini").string()), QSettings::IniFormat);
    using KestroExample::TSession;
    using KestroExample::TTextEncoding;
    const TSession session{{{QStringLiteral("/a.cpp"), TTextEncoding::Utf8, 3, 5, {2, 9}},
                            {QStringLiteral("/b.txt"), TTextEncoding::Windows1252, 1, 1, {}},
                            {QStringLiteral("/c.txt"), TTextEncoding::Utf16BE, 40, 2, {40}}},
                           1};
    session.Save(settings);
    EXPECT_EQ(TSession::Load(settings), session);

    // Entries without a path or with an encoding not known here go; "shown" follows its file.
    settings.setValue(QStringLiteral("session/files/2/encoding"), QStringLiteral("EBCDIC"));  // QSettings counts from 1
    settings.setValue(QStringLiteral("session/shown"), 2);
    const TSession read = TSession::Load(settings);
    EXPECT_EQ(read.Files, (QList<KestroExample::TSessionFile>{session.Files[0], session.Files[2]}));
    EXPECT_EQ(read.Shown, 1);
    settings.setValue(QStringLiteral("session/shown"), 1);
    EXPECT_EQ(TSession::Load(settings).Shown, -1) << "the file on show was left out";

    // A cursor that names no place is at the start; bookmarks that name no line go.
    settings.setValue(QStringLiteral("session/files/1/line"), 0);
    settings.setValue(QStringLiteral("session/files/1/column"), QStringLiteral("x"));
    settings.setValue(QStringLiteral("session/files/1/bookmarks"), QStringLiteral("7, x,3,3,-1,0"));
    const KestroExample::TSessionFile first = TSession::Load(settings).Files.value(0);
    EXPECT_EQ(first.Line, 1);
    EXPECT_EQ(first.Column, 1);
    EXPECT_EQ(first.Bookmarks, (QList<int>{3, 7}));

    // A shorter session replaces a longer one whole.
    const TSession shorter{{{QStringLiteral("/d.cpp"), TTextEncoding::Utf8Bom, 2, 1, {1}}}, 0};
    shorter.Save(settings);
    EXPECT_EQ(TSession::Load(settings), shorter);
    TSession{}.Save(settings);
    EXPECT_EQ(TSession::Load(settings), TSession{});
}

}  // namespace
}  // namespace KestroQtTest
