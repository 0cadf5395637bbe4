// SaveFile: what it writes, when it refuses, and that it never sends a script.
#include "FileCommandsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace KestroTest;

TEST_F(FileCommandsTest, SaveFileReplacesTheWholeFileAndTakesItsName) {
    struct TCase {
        const char* Name;
        // The expected bytes carry no byte-order mark. The last case turns four UTF-16 units into
        // 2 + 3 + 4 = 9 bytes of UTF-8.
        std::u16string Content;
        std::string Bytes;
    } const cases[] = {
        {"shorter text over a longer file", u"short", "short"},
        {"empty content", u"", ""},
        {"outside ASCII and a surrogate pair", u"\u00E9\u4E2D\U0001F600", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written anew for each case, as the save before shortened it. With 10000 old bytes, a
        // save that overwrote without truncating would leave a tail of L behind "short".
        const fs::path target = Folder.WriteFile("target.txt", std::string(10000, 'L'));
        Start(emEditor, c.Content);
        EXPECT_TRUE(Editor().SaveFile(U16(target)));
        EXPECT_EQ(ReadBytes(target), c.Bytes);
        EXPECT_EQ(Editor().FileName(), U16(target));
        EXPECT_TRUE(Scripts().empty());
    }
}

TEST_F(FileCommandsTest, SaveFileThatFailsKeepsTheOldFileTheFileNameAndNoStrayFile) {
    fs::create_directory(Folder / "folder");
    const fs::path readOnly = Folder.WriteFile("read-only.txt", "protected");
    // Takes write permission away from everyone, the owner included.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    struct TCase {
        const char* Name;
        std::u16string Path;
        std::optional<TFault> Fault;
        // The default serves every case but the last, whose lone surrogate has no strict UTF-8
        // form.
        std::u16string Content = u"edited text";
    } const cases[] = {
        {"missing folder", U16(Folder / "missing" / "a.txt"), std::nullopt},
        {"read-only file", U16(readOnly), std::nullopt},
        {"a folder", U16(Folder / "folder"), std::nullopt},
        {"a location nobody can write", u"/proc/kestro-save.txt", std::nullopt},
        {"empty path", u"", std::nullopt},
        {"a path with a NUL after an existing file's name", U16(Orig) + std::u16string(u"\0x", 2), std::nullopt},
        {"disk full", U16(Orig), TFault::NoSpaceOnFirstWrite},
        {"flush fails", U16(Orig), TFault::FileFlushFails},
        {"text with an unpaired surrogate", U16(Orig), std::nullopt, u"lone \xD83D surrogate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(emEditor, c.Content);
        // Listed just before the save, so a temporary file left beside the target shows up as a
        // difference.
        const auto before = Entries(Folder.Path());
        bool saved = true;
        {
            // The fault lives only as long as the save; the checks after the block read the files
            // without it.
            std::optional<TInjectedFault> fault;
            if (c.Fault) fault.emplace(*c.Fault);
            saved = Editor().SaveFile(c.Path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(Editor().FileName(), U16(Doc));
        EXPECT_EQ(Editor().Content(), c.Content);
        EXPECT_EQ(ReadBytes(readOnly), "protected");
        // Orig is the target of the fault, NUL and surrogate cases, so its old text shows that a
        // failed save did not start by emptying the file.
        EXPECT_EQ(ReadBytes(Orig), "original text");
        EXPECT_EQ(ReadBytes(Doc), "document text");
        EXPECT_EQ(Entries(Folder.Path()), before);
        // Looks inside the folder too, where a save aimed at the folder's own path could have
        // dropped a file.
        EXPECT_TRUE(fs::is_empty(Folder / "folder"));
        EXPECT_TRUE(Scripts().empty());
    }
}

TEST_F(FileCommandsTest, SaveFileWithoutANameWritesBackToTheDocumentOrFailsForANewOne) {
    Start(emEditor);
    // Without an argument the target is the stored file name, here Doc.
    EXPECT_TRUE(Editor().SaveFile());
    EXPECT_EQ(ReadBytes(Doc), "edited text");

    Editor().NewFile(u"cpp");
    Editor().SetModifiedContent(u"new document");
    // Clears the scripts sent by the two calls above, so the empty list at the end is about
    // SaveFile alone.
    Page().ClearScripts();
    const auto before = Entries(Folder.Path());
    // Makes the watched folder current, so that a file created from an empty or relative name
    // would land where the listing finds it.
    TCurrentFolder current(Folder.Path());
    EXPECT_FALSE(Editor().SaveFile());
    EXPECT_EQ(Editor().FileName(), u"");
    EXPECT_EQ(Entries(Folder.Path()), before);
    EXPECT_TRUE(Scripts().empty());
}

TEST_F(FileCommandsTest, SaveFileInCompareModeWritesTheModifiedSide) {
    Start(emCompare, u"modified side");
    const fs::path target = Folder / "saved.txt";
    EXPECT_TRUE(Editor().SaveFile(U16(target)));
    EXPECT_EQ(ReadBytes(target), "modified side");
    EXPECT_EQ(Editor().FileName(), U16(target));
    // Saving renames the modified side only; the original keeps its own file name.
    EXPECT_EQ(Editor().OriginalFileName(), U16(Orig));
    EXPECT_EQ(Editor().Mode(), emCompare);
    EXPECT_TRUE(Scripts().empty());
}

TEST_F(FileCommandsTest, SavedTextReadsBackUnchanged) {
    // The text that begins with U+FEFF is the delicate one: reading drops one leading mark, so the
    // saved bytes must be such that the character itself survives.
    const std::u16string texts[] = {
        u"ASCII only\n",
        u"\u00E9\u00FC\u00DF \u0416 \u4E2D\u6587 \u20AC",
        u"\U0001F600\U0001F680 pairs \U00010000\U0010FFFF",
        u"\uFEFFbegins with a byte-order mark character",
        std::u16string(u"NUL \0 and \r\n line ends", 23),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(U8(text));
        Editor().SetModifiedContent(text);
        ASSERT_TRUE(Editor().SaveFile(U16(Folder / "round.txt")));
        // Replaces the content in between, so the equality below can only come from the file.
        Editor().SetModifiedContent(u"something else");
        ASSERT_TRUE(Editor().OpenFile(U16(Folder / "round.txt")));
        EXPECT_EQ(Editor().Content(), text);
    }
}

#ifndef _WIN32
// Making links on Windows needs a privilege that tests do not have (and Wine's lead nowhere).
TEST_F(FileCommandsTest, SaveFileThroughASymbolicLinkKeepsTheLinkAndItsTargetsModeBits) {
    fs::permissions(Doc, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(Doc, Folder / "link.txt");
    Start(emEditor, u"through the link");
    EXPECT_TRUE(Editor().SaveFile(U16(Folder / "link.txt")));
    // A save that moved a new file onto the given path would turn the link into a plain file; the
    // replacement has to happen at the link's target.
    EXPECT_TRUE(fs::is_symlink(Folder / "link.txt"));
    EXPECT_EQ(ReadBytes(Doc), "through the link");
    // 0640 is the owner's read and write (0600) plus the group's read (0040), as set at the start,
    // so rewriting Doc must carry its mode over.
    EXPECT_EQ(ModeBits(Doc), 0640u);
    EXPECT_EQ(Editor().FileName(), U16(Folder / "link.txt"));
}
#endif

}  // namespace
