// The example editor's window on the real page: dropped files open, the title marks
// unsaved changes, a question comes before they are dropped, failures say what and
// why, outside changes offer a reload, Find and Go to Line reach the page, the status
// bar shows what an editor shows and the event log the events, overwrite mode, files
// in Windows-1252 open and save back byte for byte, and the view choices and recent
// files are kept between runs (in a temporary settings folder).
#include "tests/qt/ExampleTestSupport.h"

#include "DocumentTabs.h"
#include "EditorWindow.h"
#include "EventLog.h"
#include "RecentFiles.h"
#include "TextEncoding.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/types.h>

namespace KestroQtTest {
namespace {

using KestroExample::TEditorWindow;

// Drives a real example window by menu commands, synthesized input events and direct calls, then
// compares what the widget holds, what script in the page reports and what bytes lie on disk. The
// fixture adds readers for the window's menus and status bar and a way to focus either kind of
// editor; the ExampleTextEncoding tests call the conversion functions without a window. Page edits
// reach the widget later, so a test waits for the modified mark or the text before it relies on
// them. An answer to a modal box has to exist before the call that raises the box, because its
// timer runs inside that box's event loop.
class ExampleWindowTest : public ExampleTest {
protected:
    /// The entries of File > Open Recent that show, as the menu shows them when it opens,
    /// with " [off]" after those that cannot be chosen.
    QStringList RecentEntries() const {
        // Titles are compared without their & marks, so a changed mnemonic does not matter. If two
        // menus bore this title, the last one found would be used.
        QMenu* menu = nullptr;
        for (QMenu* candidate : fWindow->findChildren<QMenu*>())
            if (candidate->title().remove(u'&') == QStringLiteral("Open Recent")) menu = candidate;
        if (menu == nullptr) {
            ADD_FAILURE() << "no Open Recent menu";
            return {};
        }
        // Emitting the signal by hand runs the slots connected to it before the next line, without
        // a popup that would take the focus. The entries read below are therefore as fresh as
        // those of a menu just opened, which matters when a listed file was deleted after the menu
        // was last filled.
        emit menu->aboutToShow();
        QStringList shown;
        // An action without data has an invalid QVariant, so separators and other actions that
        // carry no data drop out here, and entries hidden at the moment do too.
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->data().isValid())
                shown << action->text().remove(u'&') + (action->isEnabled() ? QString() : QStringLiteral(" [off]"));
        return shown;
    }

    /// The texts of the status bar's fields, joined by " | ".
    QString StatusFields() const {
        QStringList texts;
        // The order of the fields is the order in which findChildren meets the labels, so adding
        // or moving a label changes the strings the tests compare. A temporary message from
        // showMessage is not a label and does not appear here; tests read it through
        // currentMessage().
        for (QLabel* label : fWindow->statusBar()->findChildren<QLabel*>()) texts << label->text();
        return texts.join(QStringLiteral(" | "));
    }

    /// Waits until the Language menu offers the languages by the names the page gave.
    bool LanguagesNamed() const {
        // One name, "C++", stands for the whole list: the test goes on as soon as some action of
        // the window bears exactly that text.
        return WaitFor([this] {
            for (QAction* action : fWindow->findChildren<QAction*>())
                if (action->text() == QStringLiteral("C++")) return true;
            return false;
        });
    }

    /// Puts the keyboard in the editor (the single editor or the diff's modified side).
    void FocusEditor() const {
        // Two focuses are needed: Qt's, so that key events go to the web view, and the page's, so
        // that the script editor receives them. The typeof test keeps the script from throwing
        // where no `editor` variable exists; a null `editor` falls through to the diff's modified
        // side. Unlike Keys(), this tries once. A failed ASSERT returns from this helper only, and
        // the calling test carries on.
        KestroQt::TKestroEditorWidget& editor = fWindow->Editor();
        editor.view()->setFocus();
        ASSERT_EQ(Evaluate(editor, QStringLiteral("var e = (typeof editor !== 'undefined' && editor) || diffeditor.getModifiedEditor();"
                                                  " e.focus(); e.hasTextFocus()")),
                  QVariant(true));
    }
};

TEST_F(ExampleWindowTest, AFileDroppedOnThePageOpens) {
    const QString path = WriteFile("dropped.cpp", "int dropped;\n");
    TEditorWindow& window = Window();
    // The focus proxy is the child widget that takes the view's input, so the events go there, as
    // the key presses in these tests do.
    QWidget* target = window.Editor().view()->focusProxy();
    ASSERT_NE(target, nullptr);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The drag has to enter before it can drop, and the drop is sent by hand whatever the first
    // event's outcome, hence the check of isAccepted() between them. Both events hold only a
    // pointer to `mime`, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    // sendEvent returns after the handlers have run, so the file name is checked at once. The page
    // gets its text later, so that check waits.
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
    // The key goes to the page's process and the change is reported back from there, so the mark
    // comes a moment after typing. Saving before it came would not show that a reported edit is
    // what gets written.
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));

    Command(QStringLiteral("Save")).trigger();
    // Checked without a wait: the save has to be finished and the mark cleared by the time
    // trigger() returns. Ctrl+End put the "y" after the last line break, so the file ends without
    // one.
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
        // The block limits the life of the answer. Its timer runs until it meets a box, so if none
        // came here and it lived on, it could press Cancel on the question meant for the next
        // answer.
        TBoxAnswer cancel(QMessageBox::Cancel);
        Command(QStringLiteral("Close")).trigger();
        EXPECT_TRUE(cancel.Shown);
        EXPECT_TRUE(cancel.Text.contains(QStringLiteral("main.cpp")));
    }
    // Cancel has to leave both the file name and the unsaved "y" in place; checking the name alone
    // would miss a document that was reloaded from disk.
    EXPECT_EQ(window.Editor().fileName(), path);
    EXPECT_EQ(window.Editor().content(), QStringLiteral("int x;\ny"));

    {
        TBoxAnswer discard(QMessageBox::Discard);
        Command(QStringLiteral("Close")).trigger();
        EXPECT_TRUE(discard.Shown);
    }
    // A null QString equals an empty one, so these two checks accept either form of a document
    // with no name and no text.
    EXPECT_EQ(window.Editor().fileName(), QString());
    EXPECT_EQ(window.Editor().content(), QString());
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\n") << "discarding does not write";
}

TEST_F(ExampleWindowTest, FailuresSayWhatFailedAndWhy) {
    // Counting from zero, c, a and f are bytes 0 to 2 and 0xE9 is byte 3. In UTF-8 it opens a
    // three-byte character, but a line break follows instead of a continuation byte, so the read
    // stops at offset 3, the number one of the rows expects.
    const QString undecodable = WriteFile("latin1.txt", "caf\xe9\n");
    TEditorWindow& window = Window();
    // Run has to return false and raise a box. What is the start of the box's text, Why a piece of
    // its informative text, so the rest of the wording can change freely.
    struct TCase {
        std::function<bool()> Run;
        QString What;
        QString Why;
    };
    const QString missingFolder = QString::fromStdString((Folder / "no-such-folder" / "x.cpp").string());
    // The rows share one window and run in order. Each is meant to fail, so none should leave a
    // document behind that would make the next row ask about unsaved changes. The lambdas capture
    // locals by reference, which holds because they run in this same scope.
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
        // TBoxAnswer turns down a box that has no OK button, so a row whose box asks a question
        // instead of only reporting still ends as a refusal and OpenPath returns false.
        TBoxAnswer ok(QMessageBox::Ok);
        EXPECT_FALSE(row.Run());
        // Without a box the texts below would be empty and their failures would mislead, so the
        // test stops here.
        ASSERT_TRUE(ok.Shown);
        EXPECT_TRUE(ok.Text.startsWith(row.What)) << ok.Text.toStdString();
        EXPECT_TRUE(ok.Informative.contains(row.Why)) << ok.Informative.toStdString();
    }
}

// A Windows-1252 file with CRLF line endings, the euro sign (0x80), a byte the code
// page leaves undefined (0x81) and Latin-1 letters: no UTF-8 read takes it.
const std::string Windows1252File = "caf\xe9 \x80 \x81\r\nna\xefve\r\n";
// The same content after decoding: 0xE9 becomes U+00E9, 0x80 becomes U+20AC, 0xEF becomes U+00EF.
// The undefined byte 0x81 becomes the control character U+0081, which keeps its number and so can
// be turned back into the same byte. The CRLFs stay in the text, so comparisons also notice
// changed line endings.
const QString Windows1252Text = QStringLiteral("caf\u00e9 \u20ac \u0081\r\nna\u00efve\r\n");

TEST_F(ExampleWindowTest, AFileThatIsNotUtf8OpensAsWindows1252AndSavesBackByteForByte) {
    const QString path = WriteBytes("latin1.txt", Windows1252File);
    TEditorWindow& window = Window();
    {
        TBoxAnswer cancel(QMessageBox::Cancel);
        // The same box serves for refusal and consent: Cancel makes OpenPath return false here,
        // and Open below makes it go on with the other encoding.
        EXPECT_FALSE(window.OpenPath(path));
        ASSERT_TRUE(cancel.Shown);
        EXPECT_TRUE(cancel.Informative.contains(QStringLiteral("the byte 0xE9 at byte offset 3 (line 1)"))) << cancel.Informative.toStdString();
        EXPECT_TRUE(cancel.Informative.contains(QStringLiteral("Open it as Windows-1252"))) << cancel.Informative.toStdString();
    }
    EXPECT_EQ(window.Editor().fileName(), QString()) << "declining leaves the document as it was";

    {
        TBoxAnswer open(QMessageBox::Open);
        ASSERT_TRUE(window.OpenPath(path));
        EXPECT_TRUE(open.Shown);
    }
    EXPECT_EQ(window.Editor().fileName(), path);
    EXPECT_EQ(window.Encoding(), KestroExample::TTextEncoding::Windows1252);
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), Windows1252Text.toStdU16String()));
    // Read once, without a wait, since the check before it has already waited for the page to show
    // the text. CRLF comes from the file's own line endings, and Plain Text goes with the .txt
    // name.
    EXPECT_EQ(StatusFields(), QStringLiteral("Ln 1, Col 1 | Plain Text | CRLF | Windows-1252 | INS"));
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Opened latin1.txt (Windows-1252)"));
    EXPECT_FALSE(window.isWindowModified());

    // Edited and saved: the same bytes, and the edit.
    TypeAtEnd(QStringLiteral("x"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
    ASSERT_TRUE(window.Save());
    // The text ends with a CRLF, so Ctrl+End lands on an empty third line and the "x" follows the
    // old 17 bytes. Equality here also shows that 0x81 and both CRLFs survived the way through the
    // page and back.
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), Windows1252File + "x");
    EXPECT_FALSE(window.isWindowModified());

    // Unless the person chooses UTF-8, which is then a change to save.
    Command(QStringLiteral("UTF-8")).trigger();
    // No text changed, yet the bytes a save would write differ from those on disk, so the choice
    // of encoding counts as a modification in itself.
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_TRUE(StatusFields().contains(QStringLiteral(" | UTF-8 | "))) << StatusFields().toStdString();
    ASSERT_TRUE(window.Save());
    // The 18 bytes become 23: 0xE9, 0x81 and 0xEF each grow to two bytes and the euro sign to
    // three, while ASCII and line endings stay as they are. No byte order mark is written.
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "caf\xc3\xa9 \xe2\x82\xac \xc2\x81\r\nna\xc3\xafve\r\nx");
    EXPECT_FALSE(window.isWindowModified());
}

TEST_F(ExampleWindowTest, ACharacterTheEncodingCannotHoldIsNeverDroppedOnSave) {
    const QString path = WriteBytes("latin1.txt", Windows1252File);
    TEditorWindow& window = Window();
    {
        TBoxAnswer open(QMessageBox::Open);
        ASSERT_TRUE(window.OpenPath(path));
    }
    window.Editor().setContent(Windows1252Text + QStringLiteral("\u2192"));
    {
        TBoxAnswer cancel(QMessageBox::Cancel);
        // Calling off makes Save() return false, so a caller can tell that the document is still
        // unsaved.
        EXPECT_FALSE(window.Save());
        ASSERT_TRUE(cancel.Shown);
        EXPECT_TRUE(cancel.Text.contains(QStringLiteral("Windows-1252 cannot hold"))) << cancel.Text.toStdString();
        EXPECT_TRUE(cancel.Informative.contains(QStringLiteral("\u201C\u2192\u201D (U+2192) on line 3"))) << cancel.Informative.toStdString();
    }
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), Windows1252File) << "a save that was called off writes nothing";
    {
        // In this box the Save button means saving as UTF-8. The arrow then takes three bytes, E2
        // 86 92, and the other characters change to their UTF-8 form along with it.
        TBoxAnswer utf8(QMessageBox::Save);
        EXPECT_TRUE(window.Save());
        EXPECT_TRUE(utf8.Shown);
    }
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "caf\xc3\xa9 \xe2\x82\xac \xc2\x81\r\nna\xc3\xafve\r\n\xe2\x86\x92");
    // The switch outlasts the save: the document now counts as UTF-8, in line with the bytes just
    // written.
    EXPECT_EQ(window.Encoding(), KestroExample::TTextEncoding::Utf8);
}

TEST_F(ExampleWindowTest, FilesWithAByteOrderMarkSaveBackWithIt) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        const char* Encoding;
    };
    // The UTF-16 rows give their length, 8, because a string built from a plain literal would end
    // at the first zero byte. After the mark's two bytes come three characters of two bytes each.
    // The literals are split before the letter "a" because it is a hex digit and would be read as
    // part of the escape in front of it.
    const TCase cases[] = {
        {"bom8.txt", "\xef\xbb\xbf" "a\xc3\xa9\n", "UTF-8 with BOM"},
        {"le16.txt", std::string("\xff\xfe" "a\0\xe9\0\n\0", 8), "UTF-16 LE"},
        {"be16.txt", std::string("\xfe\xff\0a\0\xe9\0\n", 8), "UTF-16 BE"},
    };
    // One window takes the three files in turn. Each is saved before the next is opened, so no
    // question about unsaved changes comes up, and no answer is prepared for one.
    TEditorWindow& window = Window();
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const QString path = WriteBytes(row.Name, row.Bytes);
        ASSERT_TRUE(window.OpenPath(path));
        EXPECT_TRUE(StatusFields().contains(QStringLiteral(" | %1 | ").arg(QLatin1String(row.Encoding)))) << StatusFields().toStdString();
        TypeAtEnd(QStringLiteral("b"));
        ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
        ASSERT_TRUE(window.Save());
        // The typed "b" has to be written in the file's own encoding: 62 00 in little endian, 00
        // 62 in big endian, 62 in UTF-8. Expecting the old bytes plus only these also shows that
        // the mark is written once, at the start.
        const std::string added = row.Encoding == std::string("UTF-16 LE") ? std::string("b\0", 2)
                                  : row.Encoding == std::string("UTF-16 BE") ? std::string("\0b", 2)
                                                                            : std::string("b");
        EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), row.Bytes + added);
    }
}

TEST_F(ExampleWindowTest, AWindows1252FileChangedOnDiskReloadsAsWindows1252) {
    const QString path = WriteBytes("latin1.txt", Windows1252File);
    TEditorWindow& window = Window();
    {
        TBoxAnswer open(QMessageBox::Open);
        ASSERT_TRUE(window.OpenPath(path));
    }
    // Created before the file changes, so it is already polling when the notice comes. It stops
    // after its first box, so the reload has to settle on Windows-1252 without asking about the
    // encoding again.
    TBoxAnswer reload(QMessageBox::Yes);
    // 0xE0 followed by a space is not valid UTF-8, so a reload that fell back to UTF-8 would fail
    // here instead of quietly giving the right text.
    WriteBytes("latin1.txt", "\xe0 la carte\r\n");
    ASSERT_TRUE(WaitFor([&] { return reload.Shown; }, 20)) << "no notice of the change";
    ASSERT_TRUE(WaitFor([&] { return window.Editor().content() == QStringLiteral("\u00e0 la carte\r\n"); }))
        << window.Editor().content().toStdString();
    EXPECT_EQ(window.Encoding(), KestroExample::TTextEncoding::Windows1252);
    EXPECT_FALSE(window.isWindowModified());
}

// Where the example's own check of UTF-8 stops: the first byte of a sequence that is not
// a well-formed character (the editor's read refuses the same files).
TEST(ExampleTextEncoding, FirstInvalidUtf8FindsTheFirstMalformedByte) {
    // The number is the offset where the bad sequence starts, not the byte at which the check
    // notices it: in "ok" plus E2 82 the end is missed after byte 3, but the answer is 2. The
    // overlong and surrogate rows have well-placed continuation bytes, so a check that only counts
    // those would pass them. F4 90 80 80 would be U+110000, one past the last code point.
    const std::pair<std::string, qsizetype> cases[] = {
        {"plain ascii", -1},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", -1},  // two-, three- and four-byte characters
        {"ab\xe9", 2},                                          // a Latin-1 byte
        {"\xc0\xaf", 0},                                        // overlong "/"
        {"x\xe0\x80\xaf", 1},                                  // overlong, three bytes
        {"\xed\xa0\x80", 0},                                    // a surrogate
        {"\xf4\x90\x80\x80", 0},                                // above U+10FFFF
        {"ok\xe2\x82", 2},                                      // cut short at the end
        {"\xc3\xa9\x80", 2},                                    // a lone continuation byte
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        // The function gives an empty optional for well-formed text. Minus one can stand for that
        // in the table since it is no possible offset.
        EXPECT_EQ(KestroExample::FirstInvalidUtf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))).value_or(-1), expected);
    }
}

TEST(ExampleTextEncoding, EveryByteOfWindows1252ReadsAndWritesBack) {
    // Whether the conversion exists depends on how Qt was built, so its absence skips the test
    // instead of failing it.
    if (!KestroExample::CanUseWindows1252()) GTEST_SKIP() << "this Qt converts no Windows-1252";
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const std::optional<QString> text = KestroExample::DecodeText(all, KestroExample::TTextEncoding::Windows1252);
    ASSERT_TRUE(text);
    // One UTF-16 unit for each byte, the undefined ones included. Had a byte been dropped or
    // expanded, positions in the text would no longer match positions in the file.
    EXPECT_EQ(text->size(), 256);
    EXPECT_FALSE(KestroExample::FirstUnencodable(*text, KestroExample::TTextEncoding::Windows1252));
    EXPECT_EQ(KestroExample::EncodeText(*text, KestroExample::TTextEncoding::Windows1252), std::optional<QByteArray>(all));
    // What it cannot hold is found, never written as a substitute.
    const QString arrow = QStringLiteral("a\u2192b");
    // The result is an index into the text: "a" is 0, the arrow is 1. EncodeText then gives no
    // bytes at all instead of a partial or substituted result.
    EXPECT_EQ(KestroExample::FirstUnencodable(arrow, KestroExample::TTextEncoding::Windows1252), std::optional<qsizetype>(1));
    EXPECT_FALSE(KestroExample::EncodeText(arrow, KestroExample::TTextEncoding::Windows1252));
    // This character takes two UTF-16 units, a surrogate pair; the index is that of the first
    // half, so the pair is reported as one character.
    EXPECT_EQ(KestroExample::FirstUnencodable(QStringLiteral("\U0001F600"), KestroExample::TTextEncoding::Windows1252),
              std::optional<qsizetype>(0));
}

TEST_F(ExampleWindowTest, AChangeOnDiskOffersAReload) {
    const QString path = WriteFile("main.cpp", "int before;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));

    // Set up before the write, so that it is there when the notice comes up while the wait below
    // runs the event loop.
    TBoxAnswer reload(QMessageBox::Yes);
    // The temporary stream is closed at the end of this statement, so the whole new text is on
    // disk before the wait begins.
    std::ofstream(path.toStdString(), std::ios::trunc) << "int after;\n";
    ASSERT_TRUE(WaitFor([&] { return reload.Shown; }, 20)) << "no notice of the change";
    EXPECT_TRUE(reload.Text.contains(QStringLiteral("changed")));
    ASSERT_TRUE(WaitFor([&] { return window.Editor().content() == QStringLiteral("int after;\n"); }));
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"int after;\n"));
    EXPECT_FALSE(window.isWindowModified());
}

// The diff is left by File > Close Compare: the document is back in the single editor
// with its undo history (the edit made in the diff one more step), its cursor where it
// was in the diff, and a save made in the diff counts.
TEST_F(ExampleWindowTest, CloseCompareKeepsTheUndoHistoryAndTheCursor) {
    const QString path = WriteFile("main.cpp", "int a;\nint b;\nint c;\n");
    const QString original = WriteFile("original.cpp", "int a;\n");
    TEditorWindow& window = Window();
    KestroQt::TKestroEditorWidget& editor = window.Editor();
    ASSERT_TRUE(window.OpenPath(path));
    // The reference stays good through the test because the window keeps one action and only
    // switches it on and off. That makes isEnabled() a check of whether a compare is open.
    QAction& close = Command(QStringLiteral("Close Compare"));
    EXPECT_FALSE(close.isEnabled());
    TypeAtEnd(QStringLiteral("x"));
    ASSERT_TRUE(editor.setCursorPosition(2, 3));
    ASSERT_TRUE(CursorAt(2, 3));
    // The page and the widget each have a cursor position. The line above waited for the page's,
    // this one waits for the widget's, together with the edit, so both sides agree before the
    // compare starts.
    ASSERT_TRUE(WaitFor([&] { return editor.cursorLine() == 2 && window.isWindowModified(); }));

    ASSERT_TRUE(window.ComparePath(original));
    EXPECT_TRUE(window.IsComparing());
    EXPECT_TRUE(close.isEnabled());
    EXPECT_EQ(window.Tabs().count(), 1) << "the compare is in the document's tab";
    // windowTitle() returns the title as it was set, with Qt's [*] placeholder still in it; the
    // placeholder does not show whether the document is modified.
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("main.cpp[*] \u2194 original.cpp"))) << window.windowTitle().toStdString();
    const QString modifiedSide = QStringLiteral("diffeditor.getModifiedEditor()");
    EXPECT_TRUE(PageShows(editor, modifiedSide + QStringLiteral(".getPosition().lineNumber + ',' + ") + modifiedSide +
                                      QStringLiteral(".getPosition().column"),
                          u"2,3"))
        << "the diff starts at the document's cursor";
    FocusEditor();
    // The cursor at column 3 stands between "in" and "t" of "int b;", so the key gives "inQt b;"
    // and moves the cursor to column 4. That is the position expected after the compare is closed.
    QTest::keyClicks(editor.view()->focusProxy(), QStringLiteral("Q"));
    EXPECT_TRUE(PageShows(editor, modifiedSide + QStringLiteral(".getValue()"), u"int a;\ninQt b;\nint c;\nx"));

    close.trigger();
    EXPECT_FALSE(window.IsComparing());
    EXPECT_FALSE(close.isEnabled());
    EXPECT_EQ(editor.mode(), KestroQt::TKestroEditorWidget::emEditor);
    EXPECT_EQ(window.Tabs().count(), 1);
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\ninQt b;\nint c;\nx"));
    EXPECT_TRUE(CursorAt(2, 4)) << "the cursor went back to the start";
    EXPECT_TRUE(window.isWindowModified());
    // Two steps are undone in reverse order: first the "Q" typed in the diff, then the "x" typed
    // before it. The second one works only if the document kept its history while the diff was
    // shown.
    Command(QStringLiteral("Undo")).trigger();
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\nint b;\nint c;\nx"));
    Command(QStringLiteral("Undo")).trigger();
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\nint b;\nint c;\n")) << "the undo history was lost";
    // The text equals the file again, so the mark has to go by itself, without a save.
    ASSERT_TRUE(WaitFor([&] { return !window.isWindowModified(); })) << "back at the text as opened";

    // Saved in the diff: the document holds the file's text, unmodified; an undo then
    // changes it from the file again.
    ASSERT_TRUE(window.ComparePath(original));
    FocusEditor();
    QTest::keyClicks(editor.view()->focusProxy(), QStringLiteral("W"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
    ASSERT_TRUE(window.Save());
    // Where the "W" lands depends on where the undo steps left the cursor, so the test only asks
    // that it is in the file and uses the saved bytes as the expected text from here on.
    const std::string saved = KestroTest::ReadBytes(path.toStdString());
    EXPECT_NE(saved.find('W'), std::string::npos) << saved;
    close.trigger();
    // Brings the widget's copy up to date with the page, so that the comparison below does not
    // read text from before the close.
    ASSERT_TRUE(editor.sync());
    EXPECT_EQ(editor.content().toStdString(), saved);
    EXPECT_FALSE(window.isWindowModified());
    // The save made in the diff moved the save point to the text with the "W". Undoing it gives
    // the text as first opened, which now differs from the file, so the mark has to come back.
    Command(QStringLiteral("Undo")).trigger();
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\nint b;\nint c;\n"));
    EXPECT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
}

TEST_F(ExampleWindowTest, SaveAsHasCtrlShiftS) {
    TEditorWindow& window = Window();
    EXPECT_TRUE(Command(QStringLiteral("Save As\u2026")).shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+S"))));
    // The key reaches the command from the page: its file dialog comes, and is turned down.
    bool asked = false;
    // The dialog runs its own event loop while the key press is being handled, so only a timer can
    // close it. `asked` keeps its value once true, because the timer goes on and may meet another
    // dialog or none.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            asked = asked || dialog->windowTitle() == QStringLiteral("Save As");
            dialog->close();
        }
    });
    closer.start(20);
    QTest::keyClick(&Keys(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([&] { return asked; }, 20)) << "Ctrl+Shift+S did not ask for a file";
    // A dialog that was turned down must not give the document a name.
    EXPECT_EQ(window.Editor().fileName(), QString());
}

TEST_F(ExampleWindowTest, FindAndGoToLineOpenThePagesOwnWidgets) {
    const QString path = WriteFile("main.cpp", "one\ntwo\nthree\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));

    Command(QStringLiteral("Find\u2026")).trigger();
    // The comparison is made on text, so the script turns its yes or no into a string. The class
    // "visible" is part of the selector because a hidden find widget can stay in the page.
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("String(document.querySelector('.find-widget.visible') != null)"), u"true"));

    Command(QStringLiteral("Go to Line\u2026")).trigger();
    // A quick input widget may be present but hidden, so its computed display style is what
    // counts, not that it exists.
    EXPECT_TRUE(PageShows(window.Editor(),
                          QStringLiteral("String(Array.from(document.querySelectorAll('.quick-input-widget')).some(function (w) {"
                                         " return getComputedStyle(w).display !== 'none'; }))"),
                          u"true"));
}

TEST_F(ExampleWindowTest, TheEditMenuRunsTheEditorsCommandsAndTheTitleFollowsTheSavePoint) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    KestroQt::TKestroEditorWidget& editor = window.Editor();
    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
    Command(QStringLiteral("Undo")).trigger();  // back to the text as opened: nothing to save
    ASSERT_TRUE(WaitFor([&] { return editor.content() == QStringLiteral("int x;\n") && !window.isWindowModified(); }));
    {
        // Used as a detector: if a box did come, it would be cancelled and Shown would be set, so
        // the test would fail with a message instead of hanging on an unanswered box.
        TBoxAnswer none(QMessageBox::Cancel);
        Command(QStringLiteral("Close")).trigger();
        EXPECT_FALSE(none.Shown) << "the person was asked about changes that were undone";
    }
    ASSERT_TRUE(window.OpenPath(path));
    Command(QStringLiteral("Toggle Comment")).trigger();
    ASSERT_TRUE(WaitFor([&] { return editor.content() == QStringLiteral("// int x;\n"); }));
    EXPECT_TRUE(WaitFor([&] { return window.isWindowModified(); }));  // the report follows the text
    // Undo and Redo are sent one straight after the other, and sync() then fetches the outcome.
    // The commented text shows that both ran, and in this order.
    Command(QStringLiteral("Undo")).trigger();
    Command(QStringLiteral("Redo")).trigger();
    ASSERT_TRUE(editor.sync());
    EXPECT_EQ(editor.content(), QStringLiteral("// int x;\n"));

    Command(QStringLiteral("Select All")).trigger();
    // Copy acts on the selection, so the test waits until the widget reports the whole text as
    // selected, the line break included.
    ASSERT_TRUE(WaitFor([&] { return editor.selectedContent() == QStringLiteral("// int x;\n"); }));
    Command(QStringLiteral("Copy")).trigger();
    // The clipboard is filled from the page a moment after the command. Cutting earlier could hide
    // a Copy that did nothing, since Cut puts the same text there.
    ASSERT_TRUE(WaitFor([] { return QGuiApplication::clipboard()->text() == QStringLiteral("// int x;\n"); }));
    Command(QStringLiteral("Cut")).trigger();
    ASSERT_TRUE(WaitFor([&] { return editor.content().isEmpty(); }));
    Command(QStringLiteral("Paste")).trigger();
    // The cursor ends up behind the first paste, on an empty line, so the second one adds a full
    // line and the text stands there twice.
    Command(QStringLiteral("Paste")).trigger();
    ASSERT_TRUE(WaitFor([&] { return editor.content() == QStringLiteral("// int x;\n// int x;\n"); }));

    Command(QStringLiteral("Replace\u2026")).trigger();
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(document.querySelector('.find-widget.visible.replaceToggled') != null)"), u"true"));
    // C++ has no formatter in the editor; JSON has.
    EXPECT_FALSE(Command(QStringLiteral("Format Document")).isEnabled());
    {
        // The pasted text is unsaved, so opening another file asks first; Discard lets it go on.
        TBoxAnswer discard(QMessageBox::Discard);
        ASSERT_TRUE(window.OpenPath(WriteFile("data.json", "{\"a\":[1,2]}")));
    }
    // The command is switched on some time after the language changes, so its state is waited for,
    // not read once.
    ASSERT_TRUE(WaitFor([&] { return Command(QStringLiteral("Format Document")).isEnabled(); }));
    // The language's support loads a moment after its first model.
    ASSERT_TRUE(PageShows(editor, QStringLiteral("String(editor.getAction('editor.action.formatDocument').isSupported())"), u"true"));
    Command(QStringLiteral("Format Document")).trigger();
    // The file was written as a single line, so a line break in it can only come from the
    // formatter.
    EXPECT_TRUE(WaitFor([&] { return editor.content().contains(u'\n'); }, 30)) << editor.content().toStdString();
}

TEST_F(ExampleWindowTest, CtrlDReachesCompareWhileTheEditorHasTheFocus) {
    const QString path = WriteFile("main.cpp", "word word word\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    // The editor has a Ctrl+D of its own, which adds the next occurrence of the selected word as a
    // further selection. With the first "word" selected and two more on the line, a key that
    // reached the editor too would leave two selections instead of one.
    QAction& compare = Command(QStringLiteral("Compare with File\u2026"));
    int triggered = 0;
    QObject::connect(&compare, &QAction::triggered, [&] { ++triggered; });
    // The command asks for a file; nobody answers here.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    // Without this timer the file dialog would stay open and the key press below would not return.
    closer.start(20);
    window.activateWindow();
    FocusEditor();
    ASSERT_TRUE(window.Editor().setSelection(1, 1, 1, 5));
    ASSERT_TRUE(window.Editor().sync());
    QTest::keyClick(window.Editor().view()->focusProxy(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return triggered == 1; }, 20));
    EXPECT_EQ(Evaluate(window.Editor(), QStringLiteral("editor.getSelections().length")), QVariant(1))
        << "the editor took Ctrl+D as well";
}

TEST_F(ExampleWindowTest, StatusBarShowsWhatAnEditorShowsAndTheEventLogTheEvents) {
    const QString path = WriteFile("main.cpp", "abc\n");
    TEditorWindow& window = Window();
    // The status bar shows a language by name, so the names have to be there before "C++" can be
    // expected.
    ASSERT_TRUE(LanguagesNamed());
    ASSERT_TRUE(window.OpenPath(path));
    EXPECT_TRUE(WaitFor([&] { return StatusFields() == QStringLiteral("Ln 1, Col 1 | C++ | LF | UTF-8 | INS"); }))
        << StatusFields().toStdString();
    // Messages and the title name the file; the full path is the message's tooltip.
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Opened main.cpp"));
    EXPECT_EQ(window.statusBar()->toolTip(), path);
    // The stored title holds the bare file name and the [*] placeholder; the full path is left to
    // the tooltip checked above.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("main.cpp[*] \u2014 KestroEditor"));

    window.EventLog().toggleViewAction()->trigger();
    ASSERT_TRUE(window.EventLog().isVisible());
    FocusEditor();
    // Selecting all of "abc" and its line break gives 4 characters and puts the cursor at the
    // start of the empty second line, hence "Ln 2, Col 1 (4 selected)". Ctrl and A are pressed as
    // separate keys, so the log gets a line for each.
    QTest::keyClick(window.Editor().view()->focusProxy(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return StatusFields() == QStringLiteral("Ln 2, Col 1 (4 selected) | C++ | LF | UTF-8 | INS"); }))
        << StatusFields().toStdString();
    EXPECT_TRUE(WaitFor([&] { return window.EventLog().Lines().contains(QStringLiteral("key down  Ctrl+A (65)")); }))
        << window.EventLog().Lines().join(u'\n').toStdString();
    EXPECT_TRUE(window.EventLog().Lines().contains(QStringLiteral("key down  Ctrl (17)")))
        << window.EventLog().Lines().join(u'\n').toStdString();

    Command(QStringLiteral("Python")).trigger();
    EXPECT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral(" | Python | ")); })) << StatusFields().toStdString();
    // The menu and the status bar use the display name, while language() returns the editor's id,
    // which is lower case.
    EXPECT_EQ(window.Editor().language(), QStringLiteral("python"));
    EXPECT_TRUE(Command(QStringLiteral("Python")).isChecked());
    EXPECT_TRUE(Command(QStringLiteral("Plain Text")).isEnabled());

    // Pointer moves are one line of the log, the latest; the status bar shows no events.
    QTest::mouseMove(window.Editor().view()->focusProxy(), QPoint(110, 70));
    QTest::mouseMove(window.Editor().view()->focusProxy(), QPoint(120, 80));
    // Waiting for the second position first makes the next check meaningful: once 120, 80 is
    // logged, a single "mouse move" line means that the one for 110, 70 was replaced.
    EXPECT_TRUE(WaitFor([&] { return window.EventLog().Lines().filter(QStringLiteral("mouse move  120, 80")).size() == 1; }))
        << window.EventLog().Lines().join(u'\n').toStdString();
    EXPECT_EQ(window.EventLog().Lines().filter(QStringLiteral("mouse move")).size(), 1);
    EXPECT_FALSE(StatusFields().contains(QStringLiteral("120"))) << StatusFields().toStdString();
}

TEST_F(ExampleWindowTest, TheInsertKeySwitchesToOverwriteAndBack) {
    const QString path = WriteFile("main.cpp", "abcd\n");
    const QString original = WriteFile("original.cpp", "abcd\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    FocusEditor();
    QWidget* keys = window.Editor().view()->focusProxy();
    QTest::keyClick(keys, Qt::Key_Insert);
    // The mode has to be reported back before the typing starts; keys sent too early might still
    // be inserted.
    ASSERT_TRUE(WaitFor([&] { return StatusFields().endsWith(QStringLiteral(" | OVR")); })) << StatusFields().toStdString();
    EXPECT_TRUE(Command(QStringLiteral("Overwrite Mode")).isChecked());
    QTest::keyClicks(keys, QStringLiteral("XY"));
    // A newly opened file has its cursor at the start, so X and Y replace "a" and "b" and the
    // length stays the same.
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"XYcd\n"));

    QTest::keyClick(keys, Qt::Key_Insert);
    ASSERT_TRUE(WaitFor([&] { return StatusFields().endsWith(QStringLiteral(" | INS")); })) << StatusFields().toStdString();
    QTest::keyClicks(keys, QStringLiteral("Z"));
    // Back in insert mode the "Z" goes in at column 3 and pushes "cd" along, which tells the two
    // modes apart by the text alone.
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"XYZcd\n"));
    // The page already shows the text; this waits for the widget's copy to follow before the
    // document is saved below.
    ASSERT_TRUE(WaitFor([&] { return window.Editor().content() == QStringLiteral("XYZcd\n"); }, 10));

    // The mode holds in a new view: the diff's modified side overwrites too.
    Command(QStringLiteral("Overwrite Mode")).trigger();
    ASSERT_TRUE(window.Overwrite());
    ASSERT_TRUE(window.Save());
    ASSERT_TRUE(window.ComparePath(original));
    FocusEditor();
    // The diff takes over the document's cursor, which stands behind the "Z". Home brings it to
    // the start, so the "Q" replaces the "X"; an insert would give "QXYZcd".
    QTest::keyClick(keys, Qt::Key_Home);
    QTest::keyClicks(keys, QStringLiteral("Q"));
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("diffeditor.getModifiedEditor().getValue()"), u"QYZcd\n"));
}

TEST_F(ExampleWindowTest, ViewChoicesHoldAcrossTheDiffView) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    const QString original = WriteFile("original.cpp", "int y;\n");
    TEditorWindow& window = Window();
    // The choices are made before a file is open and before a diff editor exists, so they can only
    // show up there if the window applies them to the new view.
    Command(QStringLiteral("Light")).trigger();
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
    // Side by side, each half would take a large part of a window 1000 pixels wide. With the
    // inline view the original's pane shrinks to almost nothing, so a width below 50 tells the two
    // apart in the page itself.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(diffeditor.getOriginalEditor().getLayoutInfo().width < 50)"), u"true"));
    EXPECT_TRUE(editor.inlineCompare());
}

// For the single editor: lineNumbers, wordWrap, minimap.enabled, fontSize as it shows.
const QString ShownView = QStringLiteral(
    "(function () { var o = editor.getRawOptions();"
    " return [o.lineNumbers, o.wordWrap, o.minimap.enabled, editor.getOption(monaco.editor.EditorOption.fontSize)].join(','); })()");

TEST_F(ExampleWindowTest, ViewChoicesTakeEffectAndAreThereAgainAfterARestart) {
    TEditorWindow& window = Window();
    EXPECT_TRUE(PageShows(window.Editor(), ShownView, u"on,off,true,14")) << "the first run's choices";

    // Each of the three switches flips its first value: on to off, off to on, true to false. Three
    // steps in and one out make a net two steps, which takes the font size from 14 to 16.
    Command(QStringLiteral("Line Numbers")).trigger();
    Command(QStringLiteral("Word Wrap")).trigger();
    Command(QStringLiteral("Minimap")).trigger();
    Command(QStringLiteral("Zoom In")).trigger();
    Command(QStringLiteral("Zoom In")).trigger();
    Command(QStringLiteral("Zoom In")).trigger();
    Command(QStringLiteral("Zoom Out")).trigger();
    Command(QStringLiteral("High Contrast Dark")).trigger();
    // Different from the size the fixture gives a new window, so the size found after the restart
    // can only come from the settings.
    window.resize(900, 640);
    EXPECT_TRUE(PageShows(window.Editor(), ShownView, u"off,on,false,16"));

    // Restart() destroys the first window, so `window` must not be used from here on. It also
    // leaves out the usual resize, which would overwrite the size being checked.
    TEditorWindow& again = Restart();
    EXPECT_EQ(again.size(), QSize(900, 640));
    EXPECT_TRUE(PageShows(again.Editor(), ShownView, u"off,on,false,16"));
    EXPECT_EQ(again.Editor().theme(), QStringLiteral("hc-black"));
    EXPECT_TRUE(PageShows(again.Editor(), QStringLiteral("String(document.querySelector('.monaco-editor.hc-black') != null)"), u"true"));
    // Checked and unchecked commands are both looked at, so a menu that marks the new theme but
    // leaves "Dark" marked as well would fail.
    for (const char* checked : {"Word Wrap", "High Contrast Dark"}) EXPECT_TRUE(Command(QString::fromLatin1(checked)).isChecked()) << checked;
    for (const char* unchecked : {"Line Numbers", "Minimap", "Dark"})
        EXPECT_FALSE(Command(QString::fromLatin1(unchecked)).isChecked()) << unchecked;

    // The choices hold in the diff editor, and the shortcuts reach them from the page.
    const QString path = WriteFile("main.cpp", "int x;\n");
    const QString original = WriteFile("original.cpp", "int y;\n");
    ASSERT_TRUE(again.OpenPath(path));
    ASSERT_TRUE(again.ComparePath(original));
    // Both sides of the diff are asked, because each is an editor with options of its own.
    EXPECT_TRUE(PageShows(again.Editor(), QStringLiteral("[diffeditor.getOriginalEditor(), diffeditor.getModifiedEditor()].map(function (e) {"
                                                         " return e.getRawOptions().lineNumbers + ',' + e.getOption(monaco.editor.EditorOption.fontSize); }).join(' | ')"),
                          u"off,16 | off,16"));
    // Zoom In is read through the list because it may have more than one shortcut, and Ctrl++ has
    // to be the first. value(0) gives an empty sequence if the list is empty, so the check fails
    // cleanly.
    EXPECT_EQ(Command(QStringLiteral("Zoom In")).shortcuts().value(0), QKeySequence(QStringLiteral("Ctrl++")));
    EXPECT_EQ(Command(QStringLiteral("Zoom Out")).shortcut(), QKeySequence(QStringLiteral("Ctrl+-")));
    EXPECT_EQ(Command(QStringLiteral("Reset Zoom")).shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    again.Editor().view()->setFocus();
    ASSERT_EQ(Evaluate(again.Editor(), QStringLiteral("var m = diffeditor.getModifiedEditor(); m.focus(); m.hasTextFocus()")), QVariant(true));
    // Sent to the page's input widget and not to the window, to show that the shortcut works while
    // the person is typing. The size goes from 16 back to 14 in the page, and the window's own
    // record follows.
    QTest::keyClick(again.Editor().view()->focusProxy(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(PageShows(again.Editor(), QStringLiteral("String(diffeditor.getModifiedEditor().getOption(monaco.editor.EditorOption.fontSize))"), u"14"));
    EXPECT_EQ(again.ViewChoices().FontSize, 14);
}

TEST_F(ExampleWindowTest, StatusBarShowsTheCursorsLineAndColumn) {
    const QString path = WriteFile("main.cpp", "int x;\nint yy;\n");
    TEditorWindow& window = Window();
    ASSERT_TRUE(window.OpenPath(path));
    window.Editor().view()->setFocus();
    ASSERT_EQ(Evaluate(window.Editor(), QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
    QWidget* keys = window.Editor().view()->focusProxy();
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_End);
    // "int yy;" has 7 characters, so End puts the cursor at column 8. Shift+Home then selects
    // those 7 and leaves the cursor at column 1.
    EXPECT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral("Ln 2, Col 8")); })) << StatusFields().toStdString();
    QTest::keyClick(keys, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([&] { return StatusFields().contains(QStringLiteral("Ln 2, Col 1 (7 selected)")); })) << StatusFields().toStdString();
}

TEST_F(ExampleWindowTest, OpenRecentListsTheLastFilesInOrder) {
    const QString a = WriteFile("a.cpp", "a\n");
    const QString b = WriteFile("b.cpp", "b\n");
    const QString c = WriteFile("c.cpp", "c\n");
    TEditorWindow& window = Window();
    for (const QString& path : {a, b, c, a}) ASSERT_TRUE(window.OpenPath(path));
    // Opening a, b, c and a again gives a, c, b: the second opening moves "a" to the front instead
    // of listing it twice.
    EXPECT_EQ(window.RecentFiles().Files(), (QStringList{a, c, b}));

    // What the menu shows: the files, newest first; one that is gone is marked and off.
    std::filesystem::remove(b.toStdString());
    const QString folder = QFileInfo(a).path();
    // Read after the removal; RecentEntries() announces the menu's opening, and that is when the
    // missing file has to be noticed.
    const QStringList before = RecentEntries();
    // Stops the test if the count is wrong, since the lines below index the list directly.
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before[0], QStringLiteral("1 a.cpp  \u2014  %1").arg(folder));
    EXPECT_EQ(before[1], QStringLiteral("2 c.cpp  \u2014  %1").arg(folder));
    EXPECT_EQ(before[2], QStringLiteral("3 b.cpp  \u2014  %1  (not found) [off]").arg(folder));

    // Choosing one opens it; the list is there again after a restart.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->data().toString() == c && action->isVisible()) action->trigger();
    // Choosing "c" also moves it to the front, which is why the list after the restart begins with
    // it. The deleted "b" keeps its place in the list and is not dropped.
    EXPECT_EQ(window.Editor().fileName(), c);
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"c\n"));
    TEditorWindow& again = Restart();
    EXPECT_EQ(again.RecentFiles().Files(), (QStringList{c, a, b}));
    EXPECT_EQ(RecentEntries().value(0), QStringLiteral("1 c.cpp  \u2014  %1").arg(folder));
}

// Kills the editor's renderer process by its own id.
void KillRenderer(KestroQt::TKestroEditorWidget& editor) {
    // The wait runs the event loop, in which the view could be destroyed; a QPointer turns null
    // then, and the condition just stays false.
    QPointer<QWebEngineView> view(editor.view());
    // The id has to be above zero, not only for a renderer to exist: kill() with 0 would signal
    // the test's whole process group. After an earlier kill this also waits for the new renderer
    // to start.
    ASSERT_TRUE(WaitFor([&] { return view && view->page()->renderProcessPid() > 0; }, 30));
    ASSERT_EQ(::kill(static_cast<pid_t>(view->page()->renderProcessPid()), SIGKILL), 0);
}

TEST_F(ExampleWindowTest, AfterACrashTheStatusBarSaysSoAndClosingRightAfterTypingAsks) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    QStringList messages;
    // Collected from the signal because a later message replaces the earlier one, and
    // currentMessage() would show just the last. Connected before the crash so that both the loss
    // and the recovery are caught.
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [&](const QString& text) { messages << text; });
    ASSERT_TRUE(window.OpenPath(path));
    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));

    QElapsedTimer killed;
    killed.start();
    KillRenderer(window.Editor());
    // Exactly one such message is asked for, so a recovery announced twice fails as well.
    ASSERT_TRUE(WaitFor([&] { return messages.filter(QStringLiteral("is back")).size() == 1; })) << messages.join(u'\n').toStdString();
    std::fprintf(stderr, "[figure] killed renderer to \"is back\": %lld ms\n", static_cast<long long>(killed.elapsed()));
    EXPECT_EQ(messages.filter(QStringLiteral("The editor page was lost (The editor page's renderer process was killed.)")).size(), 1)
        << messages.join(u'\n').toStdString();
    // The "y" was typed but not saved, so the new page can only have it from the widget's copy,
    // not from the file.
    EXPECT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"int x;\ny"));

    // Saved, then one key and Close at once: the question comes, as the key is unsaved.
    Command(QStringLiteral("Save")).trigger();
    ASSERT_FALSE(window.isWindowModified());
    // Deliberately no wait for the modified mark here: closing has to find out about the key by
    // itself, even though the page may not have reported it yet.
    TypeAtEnd(QStringLiteral("z"));
    {
        TBoxAnswer cancel(QMessageBox::Cancel);
        Command(QStringLiteral("Close")).trigger();
        EXPECT_TRUE(cancel.Shown) << "closing right after typing dropped the key without asking";
        EXPECT_EQ(cancel.Informative, QStringLiteral("Save them before going on?"));
    }
    // After Cancel the "z" has to be in the widget's copy, while the file below still ends with
    // the "y" of the last save.
    EXPECT_EQ(window.Editor().content(), QStringLiteral("int x;\nyz"));
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\ny");
}

TEST_F(ExampleWindowTest, AfterThreeLossesTheWindowSaysSoAndTheDocumentStillSaves) {
    const QString path = WriteFile("main.cpp", "int x;\n");
    TEditorWindow& window = Window();
    int restored = 0;
    // Counts the recoveries so that the loop below can tell one from the next.
    QObject::connect(&window.Editor(), &KestroQt::TKestroEditorWidget::pageRestored, [&] { ++restored; });
    ASSERT_TRUE(window.OpenPath(path));
    TypeAtEnd(QStringLiteral("y"));
    ASSERT_TRUE(WaitFor([&] { return window.isWindowModified(); }));
    // After the first kill the count has to reach 1, after the second 2, so each kill hits a page
    // that was restored. Nothing is waited for after the third, because the window then gives up
    // on the page.
    for (int kill = 0; kill < 3; ++kill) {
        KillRenderer(window.Editor());
        if (kill < 2) {
            ASSERT_TRUE(WaitFor([&] { return restored > kill; }));
        }
    }
    ASSERT_TRUE(WaitFor([&] { return window.statusBar()->currentMessage().contains(QStringLiteral("is not loaded any more")); }))
        << window.statusBar()->currentMessage().toStdString();

    // There is no page left to ask, so the save has to work from the text the widget holds. The
    // "y" was reported before the first kill and is therefore in it.
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(KestroTest::ReadBytes(path.toStdString()), "int x;\ny");
    // The save succeeds, yet the message has to warn, as keys typed just before a loss may not
    // have reached the widget. The modified mark is cleared all the same.
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("its last edits may be missing")))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_FALSE(window.isWindowModified());
}

}  // namespace
}  // namespace KestroQtTest
