// The example window and its files on disk, with real keys: a save over a file another
// program changed or removed since it was opened or saved asks first and says which, a
// document whose file was removed has unsaved changes (its tab's "*", the title, a
// question before it closes), and a reload keeps the cursor where the new text has it.
#include "tests/qt/ExampleTestSupport.h"

#include "DocumentTabs.h"

#include <QStatusBar>

#include <filesystem>
#include <fstream>

namespace KestroQtTest {
namespace {

using KestroExample::TEditorWindow;

class ExampleDiskTest : public ExampleTest {
protected:
    /// The tabs' labels joined by spaces, the one on show in brackets.
    QString Labels() const {
        QStringList labels;
        const KestroExample::TDocumentTabs& tabs = fWindow->Tabs();
        for (int i = 0; i < tabs.count(); ++i)
            labels << (i == tabs.currentIndex() ? QStringLiteral("[%1]").arg(tabs.tabText(i)) : tabs.tabText(i));
        return labels.join(u' ');
    }
};

TEST_F(ExampleDiskTest, ASaveOverAFileChangedOnDiskAsksFirstAndDoesWhatTheAnswerSays) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    {
        // Another program appends a line; the person keeps the text as it is.
        TBoxAnswer keep(QMessageBox::No);
        std::ofstream(path.toStdString(), std::ios::app) << "int outside;\n";
        ASSERT_TRUE(WaitFor([&] { return keep.Shown; }, 20)) << "no notice of the change";
    }
    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));

    struct TAnswer {
        QMessageBox::StandardButton Button;
        std::string File;  // on disk after the answer
        bool Modified;
    };
    const TAnswer answers[] = {
        {QMessageBox::Cancel, "int x;\nint outside;\n", true},
        {QMessageBox::Save, "int x;\ny", false},
    };
    for (const TAnswer& answer : answers) {
        SCOPED_TRACE(answer.File);
        TBoxAnswers boxes({answer.Button});
        QTest::keyClick(&Keys(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return !boxes.Texts.isEmpty(); }, 20)) << "Ctrl+S wrote over the change on disk without asking";
        EXPECT_TRUE(boxes.Texts[0].contains(QStringLiteral("changed \u201Cmain.cpp\u201D on disk"))) << boxes.Texts[0].toStdString();
        EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), answer.File);
        EXPECT_EQ(window.isWindowModified(), answer.Modified);
        EXPECT_EQ(boxes.Texts.size(), 1) << boxes.Texts.join(u'|').toStdString();
    }

    // The file is the document's own again: the next save asks nothing, also after the
    // notice of its own write.
    TypeAtEnd(QStringLiteral("z"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
    QTest::qWait(400);
    TBoxAnswers none({});
    QTest::keyClick(&Keys(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\nyz");
    EXPECT_TRUE(none.Texts.isEmpty()) << none.Texts.join(u'|').toStdString();
}

TEST_F(ExampleDiskTest, ADocumentWhoseFileWasRemovedHasUnsavedChangesUntilSavedAgain) {
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(a));
    ASSERT_TRUE(window.OpenPath(b));

    // The file on show goes and comes back as it was: the "*" comes and goes with it.
    std::filesystem::remove(b.toStdString());
    ASSERT_TRUE(WaitFor([&] { return Labels() == QStringLiteral("a.cpp [b.cpp*]"); }, 20)) << Labels().toStdString();
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("b.cpp was removed from disk; save to keep the text."));
    WriteFile("b.cpp", "int b;\n");
    ASSERT_TRUE(WaitFor([&] { return Labels() == QStringLiteral("a.cpp [b.cpp]"); }, 20)) << Labels().toStdString();
    EXPECT_FALSE(window.isWindowModified());

    // Both go, the file of the tab set aside too.
    std::filesystem::remove(b.toStdString());
    std::filesystem::remove(a.toStdString());
    ASSERT_TRUE(WaitFor([&] { return Labels() == QStringLiteral("a.cpp* [b.cpp*]"); }, 20)) << Labels().toStdString();

    // Ctrl+W asks; Cancel keeps the tab, Discard closes it, and its message goes with it.
    {
        TBoxAnswers cancel({QMessageBox::Cancel});
        QTest::keyClick(&Keys(), Qt::Key_W, Qt::ControlModifier);
        ASSERT_EQ(cancel.Texts.size(), 1) << "Ctrl+W closed a document whose file is gone without asking";
        EXPECT_TRUE(cancel.Texts[0].startsWith(QStringLiteral("\u201Cb.cpp\u201D has unsaved changes."))) << cancel.Texts[0].toStdString();
    }
    EXPECT_EQ(Labels(), QStringLiteral("a.cpp* [b.cpp*]"));
    {
        TBoxAnswers discard({QMessageBox::Discard});
        QTest::keyClick(&Keys(), Qt::Key_W, Qt::ControlModifier);
        ASSERT_EQ(discard.Texts.size(), 1);
    }
    ASSERT_EQ(Labels(), QStringLiteral("[a.cpp*]"));
    EXPECT_FALSE(std::filesystem::exists(b.toStdString())) << "discarding does not write";
    EXPECT_FALSE(window.statusBar()->currentMessage().contains(QStringLiteral("b.cpp"))) << "the closed tab's message stayed";

    // Closing the window asks, and saving says the file is gone before it writes it again.
    {
        TBoxAnswers save({QMessageBox::Save, QMessageBox::Save});
        EXPECT_TRUE(window.close());
        ASSERT_EQ(save.Texts.size(), 2) << save.Texts.join(u'|').toStdString();
        EXPECT_TRUE(save.Texts[0].startsWith(QStringLiteral("\u201Ca.cpp\u201D has unsaved changes."))) << save.Texts[0].toStdString();
        EXPECT_TRUE(save.Texts[1].startsWith(QStringLiteral("\u201Ca.cpp\u201D was removed from disk"))) << save.Texts[1].toStdString();
    }
    EXPECT_EQ(KestroTest::ReadBytes(a.toStdString()), "int a;\n");
}

TEST_F(ExampleDiskTest, AReloadKeepsTheCursorWhereTheNewTextHasItAndSaysReloaded) {
    const QString path = WriteFile("main.cpp", "one\ntwo\nthree\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    struct TCase {
        int Line;
        int Column;
        const char* File;  // written by another program
        int KeptLine;
        int KeptColumn;
    };
    const TCase cases[] = {
        {3, 4, "one\ntwo\nthree and more\n", 3, 4},  // the line is there: the cursor stays
        {3, 15, "one\nxy\n", 3, 1},                    // the text is shorter: its last place
        {1, 4, "o\r\nxy\r\nz\r\n", 1, 2},              // the line is shorter: its end (before the CR)
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.File);
        ASSERT_TRUE(window.Editor().setCursorPosition(row.Line, row.Column));
        ASSERT_TRUE(WaitFor([&] { return window.Editor().cursorLine() == row.Line; }, 20));
        TBoxAnswer reload(QMessageBox::Yes);
        WriteBytes("main.cpp", row.File);
        ASSERT_TRUE(WaitFor([&] { return reload.Shown; }, 20)) << "no notice of the change";
        ASSERT_TRUE(WaitFor([&] { return window.Editor().content() == QString::fromLatin1(row.File); }));
        EXPECT_TRUE(CursorAt(row.KeptLine, row.KeptColumn));
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Reloaded main.cpp"));
        EXPECT_FALSE(window.isWindowModified());
    }
}

}  // namespace
}  // namespace KestroQtTest
