// The whole-file write on real files: what it writes, what it refuses, and that the
// previous file survives every failure with no temporary file left behind.
#include "platform/files/FileServices.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#endif

namespace {

using namespace KestroTest;
using Kestro::EFileError;
using Kestro::TFile;

/// The longest name a folder holds: 255 bytes on Linux, 255 UTF-16 units on Windows.
constexpr std::size_t LongestName = 255;

// Each case writes in a fresh folder and is judged three ways: by the raw bytes on disk, by
// reading the text back, and by the folder listing. The raw bytes are needed because a wrong
// encoding that the read undoes again would pass the round trip.
TEST(FileWrite, WritesUtf8WithoutAByteOrderMarkAndReplacesTheWholeFile) {
    struct TCase {
        const char* Name;
        std::optional<std::string> Previous;
        std::u16string Text;
        std::string Bytes;
        // Used by the cases that give no fifth value; the long-name cases put their own name here.
        std::string Leaf = "a.txt";
    } const cases[] = {
        {"new file", std::nullopt, u"hello", "hello"},
        {"over a longer file", std::string(5000, 'o') + "\nend", u"short", "short"},
        {"empty text over a file", "old", u"", ""},
        {"outside ASCII", std::nullopt, u"caf\u00E9 \u20AC \u4E2D", "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"},
        {"surrogate pair", "old", u"x\U0001F600y", "x\xF0\x9F\x98\x80y"},
        {"line ends and NUL kept as they are", std::nullopt, std::u16string(u"a\r\nb\n\0c", 7), std::string("a\r\nb\n\0c", 7)},
        // The read drops one mark, so a text that begins with U+FEFF gets one in front.
        {"text that begins with U+FEFF", std::nullopt, u"\uFEFFx", "\xEF\xBB\xBF\xEF\xBB\xBFx"},
        // Names up to the longest a folder holds: the temporary file beside them must fit too.
        {"a name of 250 characters", std::nullopt, u"long name", "long name", std::string(246, 'n') + ".txt"},
        {"a name as long as a name may be, over a file", "old", u"longest", "longest", std::string(LongestName, 'm')},
        {"a long name of characters outside ASCII", "old", u"x", "x", [] {
             // Adds the three-byte euro sign while it still fits: at 252 bytes the test 252 + 3 <=
             // 255 holds once more, so the name ends at exactly 255 bytes, 85 characters. A limit
             // counted in characters would miss that this name is already full on Linux.
             std::string leaf;
             while (leaf.size() + 3 <= LongestName) leaf += "\xE2\x82\xAC";
             return leaf;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTemporaryFolder folder;
        const fs::path path = folder / PathOf(c.Leaf);
        // No value means that the write must create the file; an empty string here would instead
        // mean an existing file of no bytes.
        if (c.Previous) folder.WriteFile(PathOf(c.Leaf), *c.Previous);
        TFile::WriteAllText(U16(path), c.Text);
        EXPECT_EQ(ReadBytes(path), c.Bytes);
        // In the U+FEFF case the file holds two marks and the read drops one, so the text comes
        // back with its own mark intact.
        EXPECT_EQ(TFile::ReadAllText(U16(path)), c.Text);
        // The set must equal the one name, so a leftover temporary file fails the case, and so
        // does a target created under a shortened name.
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{c.Leaf});
    }
}

#ifdef _WIN32
// Windows finds no folder where a file stands in the path, and a path that ends in a
// delimiter names a folder.
constexpr std::errc FileBelowAFile = std::errc::no_such_file_or_directory;
constexpr std::errc FileNameWithADelimiter = std::errc::is_a_directory;
#else
constexpr std::errc FileBelowAFile = std::errc::not_a_directory;
// On POSIX a slash after the name of a regular file gives ENOTDIR. For a name that does not exist
// yet, the table below expects is_a_directory on both platforms.
constexpr std::errc FileNameWithADelimiter = std::errc::not_a_directory;
#endif

// Each case starts from the same folder, holding old.txt and an empty sub, and must fail with its
// own error code while leaving all of that as it was.
TEST(FileWrite, FailuresKeepThePreviousFileAndLeaveNoTemporaryFile) {
    struct TCase {
        const char* Name;
        // Prepares the folder and gives the path to write to.
        std::function<std::u16string(const TTemporaryFolder&)> Prepare;
        std::errc Code;
        // Only the two cases about unpaired surrogates replace this text; the others fail because
        // of their path.
        std::u16string Text = u"new text";
    } const cases[] = {
        {"empty path", [](const TTemporaryFolder&) { return std::u16string(); }, std::errc::no_such_file_or_directory},
        {"missing folder", [](const TTemporaryFolder& f) { return U16(f / "nowhere" / "a.txt"); },
         std::errc::no_such_file_or_directory},
        {"read-only file (also for root)",
         [](const TTemporaryFolder& f) {
             // A rename needs write permission on the folder, not on the file it replaces, so
             // replacing a read-only file would succeed unless the write looks at the file itself.
             // Root also passes ordinary permission checks, hence the note in the case's name.
             fs::permissions(f / "old.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return U16(f / "old.txt");
         },
         std::errc::permission_denied},
        {"read-only executable",
         [](const TTemporaryFolder& f) {
             // Mode 0500: an execute bit without any write bit must not count as permission to
             // write.
             fs::permissions(f / "old.txt", fs::perms::owner_read | fs::perms::owner_exec);
             return U16(f / "old.txt");
         },
         std::errc::permission_denied},
        {"a folder", [](const TTemporaryFolder& f) { return U16(f / "sub"); }, std::errc::is_a_directory},
        {"a new name that ends in a delimiter", [](const TTemporaryFolder& f) { return U16(f / "new.txt") + u"/"; },
         std::errc::is_a_directory},
        {"a file's name that ends in a delimiter", [](const TTemporaryFolder& f) { return U16(f / "old.txt") + u"/"; },
         FileNameWithADelimiter},
        {"below a file", [](const TTemporaryFolder& f) { return U16(f / "old.txt") + u"/a.txt"; }, FileBelowAFile},
#ifndef _WIN32
        {"a pipe",
         [](const TTemporaryFolder& f) {
             ::mkfifo((f / "pipe").c_str(), 0666);
             // A pipe has no content to replace, and opening one for writing normally waits for a
             // reader, so the case expects a plain error instead of a hang.
             return U16(f / "pipe");
         },
         std::errc::invalid_argument},
        {"a link that points at itself",
         [](const TTemporaryFolder& f) {
             // The link text is relative to the link's own folder, so "loop" leads back to the
             // link itself and following it never ends.
             fs::create_symlink("loop", f / "loop");
             return U16(f / "loop");
         },
         std::errc::too_many_symbolic_link_levels},
        // Windows names may hold one (see the Windows cases below).
        {"path with an unpaired surrogate", [](const TTemporaryFolder& f) { return U16(f.Path()) + u"/\xD800"; },
         std::errc::illegal_byte_sequence},
#endif
        // The system would stop at the NUL and replace old.txt.
        {"path with a NUL", [](const TTemporaryFolder& f) { return U16(f / "old.txt") + std::u16string(u"\0.bak", 5); },
         std::errc::invalid_argument},
        {"text with an unpaired surrogate", [](const TTemporaryFolder& f) { return U16(f / "old.txt"); },
         std::errc::illegal_byte_sequence, u"ab\xDC00"},
        {"text with a high surrogate at its end", [](const TTemporaryFolder& f) { return U16(f / "old.txt"); },
         std::errc::illegal_byte_sequence, u"ab\xD800"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTemporaryFolder folder;
        folder.WriteFile("old.txt", "old content");
        fs::create_directory(folder / "sub");
        const std::u16string path = c.Prepare(folder);
        // Listed after Prepare, because Prepare may add a pipe or a link of its own, which must
        // still be there afterwards.
        const auto before = Entries(folder.Path());
        try {
            TFile::WriteAllText(path, c.Text);
            ADD_FAILURE() << "written";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Code(), std::make_error_code(c.Code)) << error.what();
            EXPECT_EQ(error.FileName(), path);
            // The message is searched for the path in the form Shown gives it: a NUL appears as a
            // backslash and a zero, since a real NUL would end the what() string early.
            EXPECT_NE(std::string(error.what()).find("cannot write '" + Shown(path) + "'"), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadBytes(folder / "old.txt"), "old content");
        EXPECT_EQ(Entries(folder.Path()), before);
        // Entries does not look into subfolders, so a temporary file left in sub would escape the
        // comparison above.
        EXPECT_TRUE(fs::is_empty(folder / "sub"));
    }
}

#ifndef _WIN32
// Uses procfs, where even root cannot create files. Only the exception type is checked, as the
// three paths may fail for different reasons.
TEST(FileWrite, ALocationThatNobodyCanWriteFails) {
    for (const std::u16string path : {u"/proc/kestro-test.txt", u"/proc/self/comm", u"/proc/self/nowhere/a.txt"}) {
        SCOPED_TRACE(U8(path));
        const std::string before = fs::exists(U8(path)) ? ReadBytes(U8(path)) : "";
        EXPECT_THROW(TFile::WriteAllText(path, u"text"), EFileError);
        // Empty stands for a path that did not exist, where there is nothing to compare.
        if (!before.empty()) {
            EXPECT_EQ(ReadBytes(U8(path)), before);
        }
    }
}
#endif

// Runs the write with one system call made faulty at a time. The outcome is either an exception or
// a complete write, and in both cases a.txt must be the only file left.
TEST(FileWrite, AnInjectedFaultKeepsThePreviousFileOrFinishesTheWrite) {
    const std::u16string text = u"new text \u20AC, longer than a short write";
    struct TCase {
        TFault Fault;
        bool Throws;
        // Not implied by Throws: when the folder's flush fails, the write throws although the new
        // text is already in place.
        std::string Content;  // afterwards
    } const cases[] = {
        {TFault::NoSpaceOnFirstWrite, true, "old content"},
        {TFault::NoSpaceAfterShortWrite, true, "old content"},
        {TFault::FileFlushFails, true, "old content"},
        {TFault::RenameFails, true, "old content"},
        // The device took no byte and gave no reason: a failure, not a loop for ever.
        {TFault::WriteTakesNothing, true, "old content"},
        {TFault::ShortWritesOnly, false, Kestro::Utf16ToUtf8(text)},
#ifdef _WIN32
        {TFault::MoveTargetLocked, true, "old content"},
        {TFault::MoveAccessDenied, true, "old content"},
#else
        {TFault::InterruptedWrites, false, Kestro::Utf16ToUtf8(text)},
        // A folder that its file system cannot flush is no failure of the write.
        {TFault::FolderFlushUnsupported, false, Kestro::Utf16ToUtf8(text)},
        // Renamed already: the new text is in place, but it may not survive a crash, so
        // the write still reports the failure.
        {TFault::FolderFlushFails, true, Kestro::Utf16ToUtf8(text)},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Fault));
        TTemporaryFolder folder;
        const fs::path path = folder.WriteFile("a.txt", "old content");
        {
            // The fault ends with this block, so the checks below run on the system's own calls.
            TInjectedFault fault(c.Fault);
            if (c.Throws) EXPECT_THROW(TFile::WriteAllText(U16(path), text), EFileError);
            else EXPECT_NO_THROW(TFile::WriteAllText(U16(path), text));
        }
        EXPECT_EQ(ReadBytes(path), c.Content);
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"a.txt"});
    }
}

#ifndef _WIN32
/// A tmpfs of 64 KiB mounted on a folder while it lives, when the process may mount.
class TSmallFileSystem {
public:
    // Mounting needs privileges that a test run often lacks, so a failure is recorded, not thrown;
    // callers ask Mounted() before they rely on the size limit.
    explicit TSmallFileSystem(const fs::path& folder) : fFolder(folder) {
        fs::create_directories(folder);
        fMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
        // Taken at once, before another call can change errno. It means something only when the
        // mount failed.
        fError = errno;
    }
    ~TSmallFileSystem() {
        // MNT_DETACH takes the mount out of the tree at once even if something still uses it, so
        // the folder beneath can be removed afterwards.
        if (fMounted) ::umount2(fFolder.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
    [[nodiscard]] bool Mounted() const noexcept { return fMounted; }
    [[nodiscard]] int Error() const noexcept { return fError; }

private:
    fs::path fFolder;
    bool fMounted = false;
    int fError = 0;
};

TEST(FileWrite, AFullDiskKeepsThePreviousFile) {
    TTemporaryFolder folder;
    // Declared after the temporary folder so that it is destroyed first: the unmount comes before
    // the folder's own cleanup.
    TSmallFileSystem disk(folder / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(disk.Error());
    const fs::path path = folder / "disk" / "a.txt";
    const std::string old(20000, 'o');
    // Written after the mount; a file put there earlier would be hidden beneath the tmpfs.
    folder.WriteFile("disk/a.txt", old);
    try {
        // 200000 ASCII characters make 200000 bytes of UTF-8, against 65536 bytes for the whole
        // file system, so space runs out whatever the old file takes up.
        TFile::WriteAllText(U16(path), std::u16string(200000, u'n'));
        ADD_FAILURE() << "written";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Code(), std::make_error_code(std::errc::no_space_on_device)) << error.what();
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Entries(folder / "disk"), std::set<std::string>{"a.txt"});
    // With the temporary file gone there is room again for a text that fits.
    TFile::WriteAllText(U16(path), u"fits");
    EXPECT_EQ(ReadBytes(path), "fits");
}

// A rename onto the link's own path would replace the link with a regular file. The cases
// therefore check the link and its text, the target's content and mode, and the listing of the
// target's folder.
TEST(FileWrite, ASymbolicLinkIsWrittenThroughToItsTargetAndStaysALink) {
    struct TCase {
        const char* Name;
        const char* Link;         // below the folder
        const char* LinkText;     // what the link holds; "@" stands for the folder
        const char* Target;       // the file that receives the text, below the folder
        const char* SecondLink = nullptr;  // an intermediate link and its text
        const char* SecondText = nullptr;
    } const cases[] = {
        {"absolute link", "link.txt", "@/data/target.txt", "data/target.txt"},
        {"relative link into a subfolder", "link.txt", "data/target.txt", "data/target.txt"},
        {"relative link in a subfolder", "links/link.txt", "../data/target.txt", "data/target.txt"},
        {"chain of two links", "link.txt", "data/middle.txt", "data/target.txt", "data/middle.txt", "target.txt"},
        {"dangling link: the target is created", "link.txt", "data/new.txt", "data/new.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTemporaryFolder folder;
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "links");
        // Only the dangling case names data/new.txt; its target must not exist before the write,
        // and its mode is not checked.
        const bool targetExists = std::string(c.Target) != "data/new.txt";
        if (targetExists) {
            folder.WriteFile(c.Target, "old target content");
            // Mode 0640, which differs from the 0644 that a new file gets under the common umask
            // 022, so a target recreated with default bits is noticed.
            fs::permissions(folder / c.Target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        // The temporary folder's path is known only at run time, so "@/data/target.txt" becomes
        // that path followed by "/data/target.txt".
        const auto linkText = [&](std::string text) {
            if (text.starts_with('@')) text = folder.Path().string() + text.substr(1);
            return fs::path(text);
        };
        fs::create_symlink(linkText(c.LinkText), folder / c.Link);
        // In the chain, link.txt leads to data/middle.txt, whose text "target.txt" counts from
        // data, not from the folder of the first link.
        if (c.SecondLink) fs::create_symlink(linkText(c.SecondText), folder / c.SecondLink);

        TFile::WriteAllText(U16(folder / c.Link), u"through the link");

        EXPECT_TRUE(fs::is_symlink(folder / c.Link));
        EXPECT_EQ(fs::read_symlink(folder / c.Link), linkText(c.LinkText));
        EXPECT_EQ(ReadBytes(folder / c.Target), "through the link");
        EXPECT_FALSE(fs::is_symlink(folder / c.Target));
        if (targetExists) {
            EXPECT_EQ(ModeBits(folder / c.Target), 0640u);
        }
        // The chain's second link lies in data too, so it belongs to the expected names; anything
        // further would be a leftover beside the target.
        std::set<std::string> data{fs::path(c.Target).filename().string()};
        if (c.SecondLink) data.insert(fs::path(c.SecondLink).filename().string());
        EXPECT_EQ(Entries(folder / "data"), data);
    }
}

TEST(FileWrite, AnExistingFileKeepsItsModeBits) {
    // The modes include 0200, which the owner can write but not read, and 02755, whose
    // set-group-ID bit Linux can clear when a file is written or changes owner. The trace prints
    // them in decimal: 0640 shows as 416.
    for (const unsigned mode : {0600u, 0640u, 0644u, 0755u, 0604u, 0200u, 02755u}) {
        SCOPED_TRACE(mode);
        TTemporaryFolder folder;
        const fs::path path = folder.WriteFile("a.txt", "old");
        // Unlike the mode given when a file is created, chmod ignores the umask, so the file
        // starts with exactly these bits.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        TFile::WriteAllText(U16(path), u"new");
        EXPECT_EQ(ModeBits(path), mode);
        EXPECT_EQ(ReadBytes(path), "new");
    }
}

// With umask 027 the usual creation mode 0666 becomes 0640. A temporary file made private with
// 0600 and then merely renamed would fail here.
TEST(FileWrite, ANewFileGetsTheModeThatTheUmaskLeaves) {
    TTemporaryFolder folder;
    // The umask belongs to the whole process, so the old one is kept and put back before the
    // result is checked.
    const mode_t previous = ::umask(027);
    TFile::WriteAllText(U16(folder / "new.txt"), u"x");
    ::umask(previous);
    EXPECT_EQ(ModeBits(folder / "new.txt"), 0640u);
}

TEST(FileWrite, AnExistingFileKeepsItsOwnerWhenTheProcessMayGiveFilesAway) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
    TTemporaryFolder folder;
    const fs::path path = folder.WriteFile("a.txt", "old");
    // Numeric ids need no matching account, so this works on any system where the process is root.
    ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
    TFile::WriteAllText(U16(path), u"new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // A replacement file created by root would belong to root, so these ids show that ownership
    // was carried over to the new file.
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4321u);
}
#endif

// The same relative name is written from two current folders. Had the first resolved path been
// remembered, the second text would have landed in the first folder and replaced "first".
TEST(FileWrite, ARelativePathIsResolvedAgainstTheCurrentFolderAtEachWrite) {
    TTemporaryFolder first;
    TTemporaryFolder second;
    {
        // The previous current folder returns at the end of each block, so the checks below do not
        // depend on either folder being current.
        TCurrentFolder here(first.Path());
        TFile::WriteAllText(u"a.txt", u"first");
    }
    {
        TCurrentFolder here(second.Path());
        TFile::WriteAllText(u"a.txt", u"second");
    }
    EXPECT_EQ(ReadBytes(first / "a.txt"), "first");
    EXPECT_EQ(ReadBytes(second / "a.txt"), "second");
    EXPECT_EQ(Entries(first.Path()), std::set<std::string>{"a.txt"});
}

}  // namespace
