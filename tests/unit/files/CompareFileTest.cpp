// CompareFile: its existence tests, its outcomes, the read's error that reaches the
// caller, and the scripts it sends.
#include "FileCommandsFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace KestroTest;
using Kestro::EFileEncodingError;
using Kestro::EFileError;

// Runs CompareFile on the shared fixture's document from both the single editor and the compare
// mode, and checks the editor's state together with the exact scripts sent. A missing side is
// refused with false before anything changes, while a file that exists but cannot be read or
// decoded throws, by which time the mode and the original's name have already changed. The current
// content comes from the editor's memory and only the original comes from disk, so unsaved edits
// survive every path. Each case calls Start anew, so its script expectations cover that case
// alone.
TEST_F(FileCommandsTest, CompareFileShowsTheOriginalAgainstTheCurrentContent) {
    struct TCase {
        const char* Name;
        Kestroeditor::TEditorMode Start;
        bool OwnFile;  // compare the document with its own file
        // Scripts expected before the transfer: 11 for the change to compare mode, 0 when that
        // mode is already on.
        std::size_t ModeScripts;
    } const cases[] = {
        {"from the single editor", emEditor, false, 11},
        {"the document's own file", emEditor, true, 11},
        {"already comparing", emCompare, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The edits differ from the file's "document text", so the own-file case can tell the
        // disk's text on the original side from the memory's text on the current side.
        Start(c.Start, u"unsaved edits");
        const fs::path original = c.OwnFile ? Doc : Folder.WriteFile("second.h", "second original");
        const std::u16string originalText = c.OwnFile ? u"document text" : u"second original";
        EXPECT_TRUE(Editor().CompareFile(U16(original)));
        EXPECT_EQ(Editor().Mode(), emCompare);
        EXPECT_EQ(Editor().OriginalFileName(), U16(original));
        EXPECT_EQ(Editor().OriginalContent(), originalText);
        EXPECT_EQ(Editor().Content(), u"unsaved edits");
        EXPECT_EQ(Editor().FileName(), U16(Doc));
        // The transfer adds one script: 12 in all from the single editor, 1 when already
        // comparing.
        ASSERT_EQ(Scripts().size(), c.ModeScripts + 1);
        if (c.ModeScripts) {
            EXPECT_EQ(First(Scripts(), 11), ChangeToCompare());
        }
        // Each side carries its own file's extension: .h against .txt for the second file, .txt on
        // both sides for the document's own file.
        EXPECT_TRUE(IsCompareTransfer(Scripts().back(), originalText, c.OwnFile ? u".txt" : u".h", u"unsaved edits", u".txt"))
            << U8(Scripts().back());
    }
}

// Both sides must exist as files before CompareFile touches the mode, the names or the page; a
// folder or an empty path counts as missing too.
TEST_F(FileCommandsTest, CompareFileWithAMissingSideChangesNothing) {
    fs::create_directory(Folder / "folder");
    struct TCase {
        const char* Name;
        bool NewDocument;       // the document has no file name
        bool DeleteDocument;    // the document's file is gone
        std::u16string Original;
    } const cases[] = {
        {"new document", true, false, U16(Orig)},
        {"document file deleted", false, true, U16(Orig)},
        {"missing original", false, false, U16(Folder / "missing.cpp")},
        {"original is a folder", false, false, U16(Folder / "folder")},
        {"empty original path", false, false, u""},
    };
    for (const auto& c : cases) {
        for (const auto mode : {emEditor, emCompare}) {
            SCOPED_TRACE(std::string(c.Name) + (mode == emEditor ? " in emEditor" : " in emCompare"));
            // Written again in every round, because the deleting case removes it and the following
            // rounds need it back.
            Doc = Folder.WriteFile("doc.txt", "document text");
            Start(mode);
            if (c.NewDocument) {
                Editor().SetFileName(u"");
            }
            // Removed only after Start, so the editor still holds a file name whose file is gone.
            if (c.DeleteDocument) fs::remove(Doc);
            // Taken after the case's own preparation, so the comparison below sees only what
            // CompareFile did.
            const std::u16string fileName = Editor().FileName();
            const std::u16string originalName = Editor().OriginalFileName();
            const std::u16string originalText = Editor().OriginalContent();
            EXPECT_FALSE(Editor().CompareFile(c.Original));
            EXPECT_EQ(Editor().Mode(), mode);
            EXPECT_EQ(Editor().FileName(), fileName);
            EXPECT_EQ(Editor().OriginalFileName(), originalName);
            EXPECT_EQ(Editor().OriginalContent(), originalText);
            EXPECT_EQ(Editor().Content(), u"edited text");
            EXPECT_TRUE(Scripts().empty());
        }
    }
}

TEST_F(FileCommandsTest, CompareFileLetsTheReadsErrorThroughAfterTheModeAndNameHaveChanged) {
    // The bytes ED A0 80 encode a surrogate, which UTF-8 forbids. They follow the three bytes of
    // "ok ", hence the error's byte offset of 3.
    const fs::path bad = Folder.WriteFile("bad.cpp", "ok \xED\xA0\x80");
    struct TCase {
        const char* Name;
        Kestroeditor::TEditorMode Start;
        std::optional<TFault> Fault;
    } const cases[] = {
        {"undecodable original, from the single editor", emEditor, std::nullopt},
        {"undecodable original, already comparing", emCompare, std::nullopt},
        {"unreadable original, from the single editor", emEditor, TFault::ReadFails},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Start);
        const std::u16string previousOriginal = Editor().OriginalContent();
        {
            // Lives only in this inner block, so an injected read failure ends before the state is
            // checked; the undecodable cases leave it empty.
            std::optional<TInjectedFault> fault;
            if (c.Fault) fault.emplace(*c.Fault);
            try {
                Editor().CompareFile(U16(bad));
                ADD_FAILURE() << "no error";
            } catch (const EFileEncodingError& error) {
                // Tells the two failures apart: a decoding error belongs to the cases without a
                // fault, an I/O error to the one with it.
                EXPECT_FALSE(c.Fault);
                EXPECT_EQ(error.FileName(), U16(bad));
                EXPECT_EQ(error.ByteOffset(), 3u);
            } catch (const EFileError& error) {
                EXPECT_TRUE(c.Fault);
                EXPECT_EQ(error.Code(), std::make_error_code(std::errc::io_error));
            }
        }
        EXPECT_EQ(Editor().Mode(), emCompare);
        EXPECT_EQ(Editor().OriginalFileName(), U16(bad));
        // The name is already the new one, but the text stays the previous one, as the failed read
        // gave nothing to store.
        EXPECT_EQ(Editor().OriginalContent(), previousOriginal);
        EXPECT_EQ(Editor().FileName(), U16(Doc));
        EXPECT_EQ(Editor().Content(), u"edited text");
        // The mode's scripts went out before the read and no transfer followed; when already
        // comparing, nothing was sent at all.
        EXPECT_EQ(Scripts(), c.Start == emEditor ? ChangeToCompare() : std::vector<std::u16string>{});
    }
}

}  // namespace
