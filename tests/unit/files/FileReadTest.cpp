// The whole-file read on real files.
#include "platform/files/FileServices.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace KestroTest;
using Kestro::EFileEncodingError;
using Kestro::EFileError;
using Kestro::TFile;

TEST(FileRead, ReadsTheWholeTextOfAFile) {
    TTemporaryFolder folder;
    const std::string big(300000, 'x');
    EXPECT_EQ(TFile::ReadAllText(U16(folder.WriteFile("a.txt", "\xEF\xBB\xBF" "caf\xC3\xA9"))), u"caf\u00E9");
    EXPECT_EQ(TFile::ReadAllText(U16(folder.WriteFile("empty.txt", ""))), u"");
    EXPECT_EQ(TFile::ReadAllText(U16(folder.WriteFile("big.txt", big))), std::u16string(big.begin(), big.end()));
}

TEST(FileRead, ReadsFilesThatReportNoSizeAndFilesReadInPieces) {
#ifndef _WIN32
    const std::u16string status = TFile::ReadAllText(u"/proc/self/status");
    EXPECT_EQ(status.substr(0, 5), u"Name:");
    EXPECT_NE(status.find(u"Pid:"), std::u16string::npos);
#endif

    // One byte per read cuts every mark, sequence and surrogate pair; a read interrupted
    // by a signal is no failure.
    TTemporaryFolder folder;
    const fs::path utf8 = folder.WriteFile("utf8.txt", "\xEF\xBB\xBF" "one \xE2\x82\xAC \xF0\x9F\x98\x80");
    const fs::path utf16 = folder.WriteFile("utf16.txt", std::string("\xFE\xFF" "\0a\xD8\x3D\xDE\x00", 8));
    const fs::path bad = folder.WriteFile("bad.txt", "ok \xE2\x82\x41");
#ifdef _WIN32
    for (const TFault fault : {TFault::ShortReadsOnly}) {
#else
    for (const TFault fault : {TFault::ShortReadsOnly, TFault::InterruptedReads}) {
#endif
        SCOPED_TRACE(static_cast<int>(fault));
        TInjectedFault reads(fault);
        EXPECT_EQ(TFile::ReadAllText(U16(utf8)), u"one \u20AC \U0001F600");
        EXPECT_EQ(TFile::ReadAllText(U16(utf16)), u"a\U0001F600");
        try {
            (void)TFile::ReadAllText(U16(bad));
            ADD_FAILURE() << "read";
        } catch (const EFileEncodingError& error) {
            EXPECT_EQ(error.ByteOffset(), 5u);
        }
    }
}

TEST(FileRead, FailuresNameTheFileAndTheReason) {
    TTemporaryFolder folder;
    fs::create_directory(folder / "sub");
    const fs::path existing = folder.WriteFile("a.txt", "text");
    struct TCase {
        const char* Name;
        std::u16string Path;
        std::errc Code;
        const char* Reason;
    } const cases[] = {
#ifdef _WIN32
        // Windows' reasons, in whatever words the system has, with their numbers.
        {"missing", U16(folder / "missing.txt"), std::errc::no_such_file_or_directory, "(Windows error 2)"},
        {"folder", U16(folder / "sub"), std::errc::is_a_directory, "the path names a folder"},
        {"empty path", u"", std::errc::no_such_file_or_directory, "the path is empty"},
        // A name Windows could hold; no such file is there.
        {"path with an unpaired surrogate", U16(folder.Path()) + u"/\xD800.txt", std::errc::no_such_file_or_directory,
         "(Windows error 2)"},
        {"below a file", U16(existing) + u"/b.txt", std::errc::no_such_file_or_directory, "(Windows error 3)"},
#else
        {"missing", U16(folder / "missing.txt"), std::errc::no_such_file_or_directory, "No such file or directory"},
        {"folder", U16(folder / "sub"), std::errc::is_a_directory, "Is a directory"},
        {"empty path", u"", std::errc::no_such_file_or_directory, "the path is empty"},
        {"path with an unpaired surrogate", U16(folder.Path()) + u"/\xD800.txt", std::errc::illegal_byte_sequence,
         "unpaired surrogate"},
        {"below a file", U16(existing) + u"/b.txt", std::errc::not_a_directory, "Not a directory"},
#endif
        // The system would stop at the NUL and read a.txt instead.
        {"path with a NUL", U16(existing) + std::u16string(u"\0.bak", 5), std::errc::invalid_argument, "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            (void)TFile::ReadAllText(c.Path);
            ADD_FAILURE() << "read";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Code(), std::make_error_code(c.Code));
            EXPECT_EQ(error.FileName(), c.Path);
            const std::string what = error.what();
            EXPECT_NE(what.find("cannot read '" + Shown(c.Path) + "'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.Reason), std::string::npos) << what;
        }
    }
}

TEST(FileRead, AReadErrorOfTheSystemFailsTheRead) {
    TTemporaryFolder folder;
    const fs::path path = folder.WriteFile("a.txt", "text");
    TInjectedFault fault(TFault::ReadFails);
    try {
        (void)TFile::ReadAllText(U16(path));
        ADD_FAILURE() << "read";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Code(), std::make_error_code(std::errc::io_error));
    }
}

TEST(FileRead, UndecodableBytesFailWithTheFileAndTheByteOffset) {
    TTemporaryFolder folder;
    const fs::path path = folder.WriteFile("bad.txt", "\xEF\xBB\xBF" "abc\xC3\x28");
    try {
        (void)TFile::ReadAllText(U16(path));
        ADD_FAILURE() << "read";
    } catch (const EFileEncodingError& error) {
        EXPECT_EQ(error.ByteOffset(), 7u);
        EXPECT_EQ(error.FileName(), U16(path));
        EXPECT_EQ(error.Code(), std::make_error_code(std::errc::illegal_byte_sequence));
        EXPECT_EQ(std::string(error.what()),
                  "cannot read '" + U8(U16(path)) + "': invalid UTF-8 continuation byte at byte offset 7");
    }
}

TEST(FileRead, ARelativePathIsResolvedAgainstTheCurrentFolderAtEachRead) {
    TTemporaryFolder first;
    TTemporaryFolder second;
    first.WriteFile("doc/a.txt", "first");
    second.WriteFile("doc/a.txt", "second");
    {
        TCurrentFolder here(first.Path());
        EXPECT_EQ(TFile::ReadAllText(u"doc/a.txt"), u"first");
        EXPECT_EQ(TFile::ReadAllText(u"./doc/../doc/a.txt"), u"first");
    }
    TCurrentFolder here(second.Path());
    EXPECT_EQ(TFile::ReadAllText(u"doc/a.txt"), u"second");
}

TEST(FileExistsTest, TrueOnlyForAnExistingRegularFileLinksFollowed) {
    TTemporaryFolder folder;
    const fs::path file = folder.WriteFile("a.txt", "x");
    fs::create_directory(folder / "sub");
#ifndef _WIN32  // making links on Windows needs a privilege (and under Wine they lead nowhere)
    fs::create_symlink(file, folder / "link");
    fs::create_symlink(folder / "gone", folder / "dangling");
    fs::create_directory_symlink(folder / "sub", folder / "sublink");
    EXPECT_TRUE(Kestro::FileExists(U16(folder / "link")));
    EXPECT_FALSE(Kestro::FileExists(U16(folder / "dangling")));
    EXPECT_FALSE(Kestro::FileExists(U16(folder / "sublink")));
#endif
    EXPECT_TRUE(Kestro::FileExists(U16(file)));
    EXPECT_FALSE(Kestro::FileExists(U16(folder / "sub")));
    EXPECT_FALSE(Kestro::FileExists(u""));
    EXPECT_FALSE(Kestro::FileExists(U16(folder.Path()) + u"/\xDC00"));
    EXPECT_FALSE(Kestro::FileExists(U16(file) + std::u16string(u"\0.bak", 5)));
}

}  // namespace
