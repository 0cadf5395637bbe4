// The Windows file layer where Windows differs: names and paths Windows refuses or
// allows, locked files, long paths, attributes, Win32 faults and the shell's folder.
#ifdef _WIN32

#include "platform/files/FileServices.h"
#include "platform/files/ShellFolders.h"

#include "FileCommandsFixture.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

namespace {

using namespace KestroTest;
using Kestro::EFileError;
using Kestro::TFile;

// wchar_t has 16 bits on Windows, so copying unit by unit loses nothing, not even an unpaired
// surrogate.
std::wstring Wide(std::u16string_view path) { return std::wstring(path.begin(), path.end()); }

DWORD Attributes(std::u16string_view path) { return ::GetFileAttributesW(Wide(path).c_str()); }

/// Another process's handle on a file, opened with `share` while it lives.
class THeldFile {
public:
    // The share mode says what other handles may do meanwhile. OPEN_EXISTING never creates the
    // file, so a wrong path shows as a handle that is not held.
    THeldFile(const fs::path& path, DWORD access, DWORD share)
        : fHandle(::CreateFileW(Wide(U16(path)).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~THeldFile() { Release(); }
    // A copy would close the same handle a second time.
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with a null handle.
    [[nodiscard]] bool Held() const noexcept { return fHandle != INVALID_HANDLE_VALUE; }
    void Release() noexcept {
        if (Held()) ::CloseHandle(fHandle);
        // Marks the handle as gone, so the destructor does nothing after an explicit release.
        fHandle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE fHandle;
};

/// Expects `write` to fail with `code`, naming the path, and with `windowsError` (when
/// given) in the message.
void ExpectWriteFailure(const std::u16string& path, std::errc code, std::optional<DWORD> windowsError = std::nullopt) {
    // Only EFileError is caught; an exception of another type leaves the helper and fails the
    // calling test.
    try {
        TFile::WriteAllText(path, u"new text");
        ADD_FAILURE() << "written";
    } catch (const EFileError& error) {
        // Compared as a code of the generic category, so the Win32 number may appear only in the
        // message and callers can test for portable conditions.
        EXPECT_EQ(error.Code(), std::make_error_code(code)) << error.what();
        EXPECT_EQ(error.FileName(), path);
        const std::string what = error.what();
        EXPECT_NE(what.find("cannot write '" + Shown(path) + "'"), std::string::npos) << what;
        if (windowsError) {
            // A sharing violation, for example, must read "(Windows error 32)".
            EXPECT_NE(what.find("(Windows error " + std::to_string(*windowsError) + ")"), std::string::npos) << what;
        }
    }
}

TEST(WindowsFileWrite, NamesThatWindowsRefusesFailAndLeaveTheFolderAsItWas) {
    // The control character's literal is split because b is a hex digit and would be read as part
    // of the escape. On NTFS the two colon names mean a named stream: one would attach to old.txt
    // without changing the listing, the other would create new.txt.
    for (const std::u16string name : {u"a<b.txt", u"a>b.txt", u"a\"b.txt", u"a|b.txt", u"a?b.txt", u"a*b.txt",
                                      u"a\x01" u"b.txt", u"old.txt:stream", u"new.txt:stream"}) {
        SCOPED_TRACE(U8(name));
        // A new folder for each name, so a stray file from one cannot hide in the listing of the
        // next.
        TTemporaryFolder folder;
        folder.WriteFile("old.txt", "old content");
        const auto before = Entries(folder.Path());
        ExpectWriteFailure(U16(folder.Path()) + u"\\" + name, std::errc::invalid_argument);
        EXPECT_EQ(ReadBytes(folder / "old.txt"), "old content");
        EXPECT_EQ(Entries(folder.Path()), before);
    }
}

TEST(WindowsFileWrite, ALockedTargetIsRefusedAndKeptWhole) {
    // Each share mode withholds writing. The third still lets others delete the file, and the
    // write must be refused all the same.
    struct TCase {
        const char* Name;
        DWORD Access;
        DWORD Share;
    } const cases[] = {
        {"opened with no sharing", GENERIC_READ, 0},
        {"read by a process that keeps writers out", GENERIC_READ, FILE_SHARE_READ},
        {"written by a process that lets others read", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTemporaryFolder folder;
        const fs::path path = folder.WriteFile("a.txt", "old content");
        THeldFile held(path, c.Access, c.Share);
        ASSERT_TRUE(held.Held());
        ExpectWriteFailure(U16(path), std::errc::device_or_resource_busy, ERROR_SHARING_VIOLATION);
        // Released before reading back, since the first case shares nothing and would shut out the
        // test's own read.
        held.Release();
        EXPECT_EQ(ReadBytes(path), "old content");
        // The single name shows that no temporary file was left beside the target.
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"a.txt"});
    }
}

TEST(WindowsFileWrite, Win32FaultsFailWithTheirReasonAndKeepThePreviousFile) {
    // Faults strike while writing, flushing and moving, and the old text must outlive each. Two
    // Win32 codes, ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL, map to the same portable code while
    // the message keeps them apart.
    struct TCase {
        TFault Fault;
        std::errc Code;
        DWORD WindowsError;
    } const cases[] = {
        {TFault::NoSpaceOnFirstWrite, std::errc::no_space_on_device, ERROR_DISK_FULL},
        {TFault::NoSpaceAfterShortWrite, std::errc::no_space_on_device, ERROR_HANDLE_DISK_FULL},
        {TFault::FileFlushFails, std::errc::io_error, ERROR_IO_DEVICE},
        {TFault::MoveTargetLocked, std::errc::device_or_resource_busy, ERROR_SHARING_VIOLATION},
        {TFault::MoveAccessDenied, std::errc::permission_denied, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Fault));
        TTemporaryFolder folder;
        const fs::path path = folder.WriteFile("a.txt", "old content");
        {
            // Ends with the block, so the checks read the folder without the fault.
            TInjectedFault fault(c.Fault);
            ExpectWriteFailure(U16(path), c.Code, c.WindowsError);
        }
        EXPECT_EQ(ReadBytes(path), "old content");
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"a.txt"});
    }
}

TEST(WindowsFileWrite, AReadOnlyAttributeRefusesTheWrite) {
    TTemporaryFolder folder;
    const fs::path path = folder.WriteFile("a.txt", "old content");
    // Set only after the content is written, as the attribute would block that too.
    ASSERT_TRUE(::SetFileAttributesW(Wide(U16(path)).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    // No Win32 number is passed, so just the portable code, the file name and the start of the
    // message are fixed.
    ExpectWriteFailure(U16(path), std::errc::permission_denied);
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"a.txt"});
}

TEST(WindowsFileWrite, AnExistingFileKeepsItsAttributesAndIsMarkedForArchiving) {
    // The bits a rewrite must carry over; others, such as the archive bit, are left out of the
    // comparison.
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                                   DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
        SCOPED_TRACE(attributes);
        TTemporaryFolder folder;
        const fs::path path = folder.WriteFile("a.txt", "old");
        // Sets exactly these attributes and so clears the archive bit, which means that the bit
        // found at the end comes from the write.
        ASSERT_TRUE(::SetFileAttributesW(Wide(U16(path)).c_str(), attributes));
        TFile::WriteAllText(U16(path), u"new");
        EXPECT_EQ(ReadBytes(path), "new");
        // With HIDDEN set (0x2), a result of 0x22 passes: the mask 0x6 leaves 0x2 on both sides.
        // NORMAL masks to 0, so neither bit may appear.
        EXPECT_EQ(Attributes(U16(path)) & Kept, attributes & Kept);
        EXPECT_NE(Attributes(U16(path)) & FILE_ATTRIBUTE_ARCHIVE, 0u);
    }
}

TEST(WindowsFileWrite, NamesOutsideTheBmpAreWrittenAndReadBack) {
    TTemporaryFolder folder;
    const std::u16string sub = U16(folder.Path()) + u"\\\U0001F4C1 folder";
    ASSERT_TRUE(::CreateDirectoryW(Wide(sub).c_str(), nullptr));
    const std::u16string path = sub + u"\\\U0001F600 \u20AC.txt";
    // The first write creates the file and the second replaces it, two different paths through the
    // writer that both have to cope with the name.
    TFile::WriteAllText(path, u"first");
    TFile::WriteAllText(path, u"second \U0001F600");
    EXPECT_TRUE(Kestro::FileExists(path));
    EXPECT_EQ(TFile::ReadAllText(path), u"second \U0001F600");
    EXPECT_EQ(Entries(PathOf(U8(sub))), std::set<std::string>{"\xF0\x9F\x98\x80 \xE2\x82\xAC.txt"});
}

TEST(WindowsFileWrite, NamesWithUnpairedSurrogatesFailClearlyOrAreWrittenWhole) {
    // NTFS holds any UTF-16 units in a name; a file system below that stores names as
    // UTF-8 (Wine's) cannot. Either way the outcome is whole.
    for (const std::u16string& name : {std::u16string(u"a\xD800" u"b.txt"), std::u16string(u"\xDC00.txt")}) {
        SCOPED_TRACE(U8(name));
        TTemporaryFolder folder;
        folder.WriteFile("old.txt", "old content");
        const std::u16string path = U16(folder.Path()) + u"\\" + name;
        bool written = false;
        try {
            TFile::WriteAllText(path, u"new text");
            written = true;
        } catch (const EFileError& error) {
            // A refusal must still name the path exactly as given, lone surrogate included.
            EXPECT_EQ(error.FileName(), path);
        }
        if (written) {
            EXPECT_TRUE(Kestro::FileExists(path));
            EXPECT_EQ(TFile::ReadAllText(path), u"new text");
            // Only the number of names is checked, as a lone surrogate has no valid UTF-8 spelling
            // to compare with: old.txt and the new file make two.
            EXPECT_EQ(Entries(folder.Path()).size(), 2u);
        } else {
            // A refused name may leave neither the file itself nor a temporary one.
            EXPECT_FALSE(Kestro::FileExists(path));
            EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"old.txt"});
        }
        EXPECT_EQ(ReadBytes(folder / "old.txt"), "old content");
    }
}

/// A nest of folders below a temporary folder whose innermost path is longer than MAX_PATH.
struct TLongFolder {
    // Declared before Verbatim, which is built from its path. It is also destroyed after the
    // destructor's body, once the long paths are gone.
    TTemporaryFolder Folder;
    std::u16string Verbatim;  // "\\?\C:\...\dddd...\dddd...": the innermost folder

    TLongFolder() : Verbatim(u"\\\\?\\" + U16(Folder.Path())) {
        for (int level = 0; level < 3; ++level) {
            // Each level adds a backslash and 100 letters (d, e, then f), 303 units in all, which
            // passes the 260 of MAX_PATH while each single name stays below the usual limit of
            // 255.
            Verbatim += u"\\" + std::u16string(100, static_cast<char16_t>(u'd' + level));
            ::CreateDirectoryW(Wide(Verbatim).c_str(), nullptr);
        }
    }
    ~TLongFolder() {
        // Emptied and removed by hand: not every library call takes such paths.
        WIN32_FIND_DATAW found{};
        // Works from the innermost folder outwards, because RemoveDirectoryW takes only empty
        // folders.
        for (int level = 0; level < 3; ++level) {
            const HANDLE search = ::FindFirstFileW(Wide(Verbatim + u"\\*").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    // Skips folders, which also leaves out the "." and ".." entries.
                    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                        ::DeleteFileW((Wide(Verbatim) + L"\\" + found.cFileName).c_str());
                    }
                } while (::FindNextFileW(search, &found));
                ::FindClose(search);
            }
            ::RemoveDirectoryW(Wide(Verbatim).c_str());
            // Cuts off the last name, so the next round handles the parent. After three rounds the
            // temporary folder itself remains, for Folder to remove.
            Verbatim.resize(Verbatim.rfind(u'\\'));
        }
    }
    /// The names in the innermost folder.
    [[nodiscard]] std::set<std::u16string> Names(const std::u16string& folder) const {
        std::set<std::u16string> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW(Wide(folder + u"\\*").c_str(), &found);
        // A folder that cannot be listed gives an empty set, which a test expecting a name sees as
        // a difference.
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
            // The search lists "." and ".." among the entries, and neither is a file in the
            // folder.
            if (name != u"." && name != u"..") names.insert(name);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }
};

TEST(WindowsFileWrite, APathLongerThanMaxPathWorksInTheVerbatimForm) {
    TLongFolder nest;
    const std::u16string path = nest.Verbatim + u"\\a.txt";
    // Makes sure that the test really goes beyond the limit, whatever the length of the temporary
    // folder's path.
    ASSERT_GT(path.size(), std::size_t{MAX_PATH});
    // The constructor ignores the results of CreateDirectoryW; a folder it could not create is
    // noticed here.
    ASSERT_NE(Attributes(nest.Verbatim), INVALID_FILE_ATTRIBUTES);
    TFile::WriteAllText(path, u"first");
    TFile::WriteAllText(path, u"second, over the first");
    EXPECT_TRUE(Kestro::FileExists(path));
    EXPECT_EQ(TFile::ReadAllText(path), u"second, over the first");
    EXPECT_EQ(nest.Names(nest.Verbatim), std::set<std::u16string>{u"a.txt"});

    // Without the prefix the same path is either refused whole (as Windows does for a
    // process that has not declared itself aware of long paths) or written whole.
    const std::u16string plain = path.substr(4);
    // The plain form lacks the four units of the prefix. Both outcomes are accepted, and the
    // verbatim path reads the file back in either, because it works whether or not the process is
    // aware of long paths.
    try {
        TFile::WriteAllText(plain, u"third");
        EXPECT_EQ(TFile::ReadAllText(path), u"third");
    } catch (const EFileError& error) {
        EXPECT_EQ(error.FileName(), plain);
        EXPECT_EQ(TFile::ReadAllText(path), u"second, over the first");
    }
    // Checked after both outcomes, so even a refused write may leave no temporary file in the
    // innermost folder.
    EXPECT_EQ(nest.Names(nest.Verbatim), std::set<std::u16string>{u"a.txt"});
}

TEST(WindowsFileRead, ALockedFileFailsTheReadAndAFileThatIsBeingWrittenIsRead) {
    TTemporaryFolder folder;
    const fs::path path = folder.WriteFile("a.txt", "text");
    {
        // Shares nothing, so every other open fails until the block ends and lets the second half
        // of the test begin.
        THeldFile held(path, GENERIC_READ, 0);
        ASSERT_TRUE(held.Held());
        try {
            (void)TFile::ReadAllText(U16(path));
            ADD_FAILURE() << "read";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Code(), std::make_error_code(std::errc::device_or_resource_busy)) << error.what();
            EXPECT_NE(std::string(error.what()).find("(Windows error 32)"), std::string::npos) << error.what();
        }
    }
    // This writer lets others read, but a reader must in turn share writing when it opens the
    // file, or Windows refuses it because of the write access already granted.
    THeldFile writer(path, GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(writer.Held());
    EXPECT_EQ(TFile::ReadAllText(U16(path)), u"text");
}

TEST_F(FileCommandsTest, OpenFileOfALockedFileGivesFalseAndKeepsTheDocument) {
    Start(emEditor, u"edited text");
    const fs::path locked = Folder.WriteFile("locked.txt", "locked text");
    // Held until the test ends, so the lock covers the open and the checks after it.
    THeldFile held(locked, GENERIC_READ, 0);
    ASSERT_TRUE(held.Held());
    EXPECT_FALSE(Editor().OpenFile(U16(locked)));
    EXPECT_EQ(Editor().FileName(), U16(Doc));
    EXPECT_EQ(Editor().Content(), u"edited text");
    // The failed read happens in emEditor, where no mode change is due, so the page hears nothing.
    EXPECT_TRUE(Scripts().empty());
}

TEST(WindowsSpecialFolder, CommonApplicationDataIsTheShellsFolderOnADrive) {
    std::u16string path;
    ASSERT_TRUE(Kestro::SHGetSpecialFolderPath(path, Kestro::CSIDL_COMMON_APPDATA, true));
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), u":\\") << U8(path);
    // No trailing backslash, so code that appends a name has to add the separator itself.
    EXPECT_NE(path.back(), u'\\');
    const DWORD attributes = Attributes(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without this check a missing folder would pass
    // the directory test below.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

}  // namespace

#endif  // _WIN32
