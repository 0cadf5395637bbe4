// OpenFile: the order of its steps, its outcomes and the scripts it sends.
#include "FileCommandsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace KestroTest;

TEST_F(FileCommandsTest, OpenFileReadsTheFileAndSendsOneTransfer) {
    struct TCase {
        const char* File;
        // A std::string, since the UTF-16 cases hold NUL bytes and need an explicit length: 2 mark
        // bytes and four 2-byte units make the 10 of utf16le.py.
        std::string Bytes;
        std::u16string Content;
        std::u16string Extension;
    } const cases[] = {
        {"empty.txt", "", u"", u".txt"},
        {"plain.cpp", "int main() {}\n", u"int main() {}\n", u".cpp"},
        {"utf8-mark.js", "\xEF\xBB\xBF" "let \xC3\xA9 = 'x';", u"let \u00E9 = 'x';", u".js"},
        {"utf16le.py", std::string("\xFF\xFE" "p\0y\0=\0\xAC\x20", 10), u"py=\u20AC", u".py"},
        {"utf16be.md", std::string("\xFE\xFF" "\0#\xD8\x3D\xDE\x00", 8), u"#\U0001F600", u".md"},
        {"no-extension", "text", u"text", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const fs::path path = Folder.WriteFile(c.File, c.Bytes);
        // Drops what earlier rounds sent, so the count of one below speaks for this open alone.
        Page().ClearScripts();
        EXPECT_TRUE(Editor().OpenFile(U16(path)));
        EXPECT_EQ(Editor().Content(), c.Content);
        EXPECT_EQ(Editor().FileName(), U16(path));
        EXPECT_EQ(Editor().Mode(), emEditor);
        // Fatal on a wrong count, because the next line indexes the first script.
        ASSERT_EQ(Scripts().size(), 1u);
        EXPECT_TRUE(IsFileTransfer(Scripts()[0], c.Content, c.Extension)) << U8(Scripts()[0]);
    }
}

TEST_F(FileCommandsTest, OpenFileThatFailsKeepsTheDocumentAndLeavesCompareModeFirst) {
    fs::create_directory(Folder / "folder");
    // 0xC3 announces a two-byte sequence and 0x28 cannot continue it, so decoding fails only after
    // a valid beginning.
    Folder.WriteFile("bad.txt", "valid, then \xC3\x28");
    struct TCase {
        const char* Name;
        // The NUL case appends two units, a NUL and an x, to the path of a real file. Code that
        // stopped at the NUL would open Orig and report success.
        std::u16string Path;
        std::optional<TFault> Fault;
    } const cases[] = {
        {"missing path", U16(Folder / "missing.txt"), std::nullopt},
        {"a folder", U16(Folder / "folder"), std::nullopt},
        {"empty path", u"", std::nullopt},
        {"a path with a NUL after an existing file's name", U16(Orig) + std::u16string(u"\0x", 2), std::nullopt},
        {"bytes that cannot be decoded", U16(Folder / "bad.txt"), std::nullopt},
        {"a file that cannot be read", U16(Orig), TFault::ReadFails},
    };
    for (const auto& c : cases) {
        for (const auto mode : {emEditor, emCompare}) {
            SCOPED_TRACE(std::string(c.Name) + (mode == emEditor ? " in emEditor" : " in emCompare"));
            // Every failure is tried from both modes, and each pass starts again with Doc and its
            // edited text, so nothing carries over from the pass before.
            Start(mode);
            bool opened = true;
            {
                // Emplaced only for cases that name a fault. The inner block ends the injection
                // before the checks below run.
                std::optional<TInjectedFault> fault;
                if (c.Fault) fault.emplace(*c.Fault);
                opened = Editor().OpenFile(c.Path);
            }
            EXPECT_FALSE(opened);
            EXPECT_EQ(Editor().Mode(), emEditor);
            EXPECT_EQ(Editor().FileName(), U16(Doc));
            // Starting in emEditor there is no mode to change, so not one script may go out;
            // starting in emCompare the list must equal the mode change with no transfer after it.
            EXPECT_EQ(Editor().Content(), u"edited text");
            // Only the mode change happened: the new single editor shows no document.
            EXPECT_EQ(Scripts(), mode == emEditor ? std::vector<std::u16string>{} : ChangeToEditor());
        }
    }
}

TEST_F(FileCommandsTest, OpenFileInCompareModeShowsTheFileInTheSingleEditorAndKeepsTheOriginal) {
    Start(emCompare);
    const fs::path other = Folder.WriteFile("other.h", "other text");
    EXPECT_TRUE(Editor().OpenFile(U16(other)));
    EXPECT_EQ(Editor().Mode(), emEditor);
    EXPECT_EQ(Editor().Content(), u"other text");
    EXPECT_EQ(Editor().FileName(), U16(other));
    EXPECT_EQ(Editor().OriginalFileName(), U16(Orig));
    EXPECT_EQ(Editor().OriginalContent(), u"original text");
    // Eleven scripts change the mode and the twelfth, at index 11, transfers the file. The
    // transfer has to come last, as it is the single editor that shows the text.
    ASSERT_EQ(Scripts().size(), 12u);
    EXPECT_EQ(First(Scripts(), 11), ChangeToEditor());
    EXPECT_TRUE(IsFileTransfer(Scripts()[11], u"other text", u".h")) << U8(Scripts()[11]);
}

TEST_F(FileCommandsTest, OpenFileOfTheOpenDocumentDropsUnsavedEdits) {
    Start(emEditor, u"unsaved edits");
    EXPECT_TRUE(Editor().OpenFile(U16(Doc)));
    // The text on disk wins although the path equals the open one: opening the same name again is
    // a real read.
    EXPECT_EQ(Editor().Content(), u"document text");
}

TEST_F(FileCommandsTest, OpenFileKeepsARelativePathAsGivenAndResolvesItAtEachAccess) {
    Folder.WriteFile("here/docs/a.txt", "here");
    Folder.WriteFile("there/docs/a.txt", "there");
    {
        TCurrentFolder current(Folder / "here");
        EXPECT_TRUE(Editor().OpenFile(u"docs/a.txt"));
    }
    EXPECT_EQ(Editor().FileName(), u"docs/a.txt");
    EXPECT_EQ(Editor().Content(), u"here");
    TCurrentFolder current(Folder / "there");
    // Saves under the stored relative name, which now leads to there/docs/a.txt. That file held
    // "there" and must end up with "here", the text read from the first folder.
    EXPECT_TRUE(Editor().SaveFile());
    EXPECT_EQ(ReadBytes(Folder / "there/docs/a.txt"), "here");
}

#ifndef _WIN32
// Making links on Windows needs a privilege that tests do not have (and Wine's lead nowhere).
TEST_F(FileCommandsTest, OpenFileThroughASymbolicLinkReadsItsTarget) {
    fs::create_symlink(Doc, Folder / "link.txt");
    // The link itself exists but its target does not, so a check that looked at the link alone
    // would wrongly let the open go on.
    fs::create_symlink(Folder / "gone.txt", Folder / "dangling.txt");
    EXPECT_TRUE(Editor().OpenFile(U16(Folder / "link.txt")));
    EXPECT_EQ(Editor().Content(), u"document text");
    // The name stays the link's path, not the resolved target, so a later save goes through the
    // link as well.
    EXPECT_EQ(Editor().FileName(), U16(Folder / "link.txt"));
    EXPECT_FALSE(Editor().OpenFile(U16(Folder / "dangling.txt")));
}
#endif

}  // namespace
