// The whole-file write that never loses the previous file: temporary file in the
// target's folder, written whole, flushed, renamed over the target, folder flushed.
#include "platform/files/FileServices.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileFailure.h"
#include "platform/files/FileSystemCalls.h"
#include "platform/files/TextFile.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Kestro {
namespace {

constexpr std::string_view WriteAction = "write";
constexpr int MaxLinkDepth = 40;  // as the kernel allows

/// Everything a failure message needs.
struct TWriteContext {
    const std::u16string& Path;
    [[noreturn]] void Fail(int error, std::string_view reason = {}) const { ThrowFileError(WriteAction, Path, error, reason); }
};

/// The folder part of `path` with its trailing "/", or empty for a bare name.
std::string FolderWithDelimiter(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// Follows symbolic links from `path` to the file that a write must replace: the first
/// path of the chain that is not a link (it may not exist yet: a dangling link is
/// written through, creating its target). Relative link texts count from the link's folder.
std::string FinalTarget(const TWriteContext& context, std::string path) {
    for (int depth = 0;; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            context.Fail(errno);
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (depth == MaxLinkDepth) context.Fail(ELOOP);
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) context.Fail(errno);
        if (static_cast<std::size_t>(length) == link.size()) context.Fail(ENAMETOOLONG, "a link changed while it was read");
        link.resize(static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : FolderWithDelimiter(path) + link;
    }
}

/// A name for the temporary file beside `leaf` that no other writer picks.
std::string TemporaryName(const std::string& leaf) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char Digits[] = "0123456789abcdef";
    // Appended piece by piece: GCC 12 at -O3 takes `"." + std::string&&` for an
    // overlapping copy (a false -Wrestrict, GCC bug 105651).
    std::string name = ".";
    name.append(leaf, 0, 200).append(".kestro-");
    std::uint64_t draw = generator();
    for (int i = 0; i < 12; ++i, draw >>= 4) name += Digits[draw & 15];
    return name;
}

/// The temporary file: removed when it goes, unless it has been renamed over the target.
class TTemporaryFile {
public:
    TTemporaryFile(const TWriteContext& context, int folder, const std::string& leaf, mode_t mode) : fFolder(folder) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            fName = TemporaryName(leaf);
            fFile = TFileDescriptor(::openat(folder, fName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (fFile.Valid()) return;
            if (errno != EEXIST && errno != EINTR) context.Fail(errno);
        }
        context.Fail(EEXIST, "no free name for a temporary file");
    }
    ~TTemporaryFile() {
        fFile.Close();
        if (!fRenamed) ::unlinkat(fFolder, fName.c_str(), 0);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    [[nodiscard]] int Get() const noexcept { return fFile.Get(); }
    [[nodiscard]] const std::string& Name() const noexcept { return fName; }
    int Close() noexcept { return fFile.Close(); }
    void Renamed() noexcept { fRenamed = true; }

private:
    int fFolder;
    std::string fName;
    TFileDescriptor fFile;
    bool fRenamed = false;
};

void WriteWhole(const TWriteContext& context, int file, std::string_view bytes) {
    const auto& write = FileSystemCalls().Write;
    while (!bytes.empty()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), std::size_t{1} << 30);
        const ssize_t written = write(file, bytes.data(), chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            context.Fail(errno);
        }
        if (written == 0) context.Fail(ENOSPC, "the device took no more bytes");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

/// Takes the mode bits and, where permitted, the owner of the file being replaced.
void TakeOverAttributes(const TWriteContext& context, int file, const struct stat& previous) {
    struct stat own {};
    if (::fstat(file, &own) == 0 && (own.st_uid != previous.st_uid || own.st_gid != previous.st_gid)) {
        // Best effort: only a privileged process may give a file away.
        [[maybe_unused]] const int ignored = ::fchown(file, previous.st_uid, previous.st_gid);
    }
    // After fchown, which clears set-user-ID and set-group-ID bits.
    if (::fchmod(file, previous.st_mode & 07777) != 0) context.Fail(errno);
}

}  // namespace

void TFile::WriteAllText(const std::u16string& path, const std::u16string& contents) {
    const TWriteContext context{path};
    const std::string native = NativeFilePath(WriteAction, path);
    std::string bytes;
    try {
        bytes = TextFileBytes(contents);
    } catch (const EEncodingError& error) {
        context.Fail(EILSEQ, UnwritableTextReason(error));
    }

    const std::string target = FinalTarget(context, native);
    const std::size_t slash = target.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") context.Fail(EISDIR);

    const TFileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) context.Fail(errno);

    struct stat previous {};
    const bool exists = ::fstatat(folder.Get(), leaf.c_str(), &previous, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) context.Fail(errno);
    if (exists) {
        if (S_ISDIR(previous.st_mode)) context.Fail(EISDIR);
        if (!S_ISREG(previous.st_mode)) context.Fail(EINVAL, "not a regular file");
        // Renaming would replace even a file that nobody may write; such a file is
        // read-only for this service, whatever the process's privileges.
        if ((previous.st_mode & 0222) == 0) context.Fail(EACCES, "the file is read-only");
        if (::faccessat(folder.Get(), leaf.c_str(), W_OK, AT_EACCESS) != 0) context.Fail(errno);
    }

    // A new file gets the mode that creating it directly would give (0666 less the umask).
    TTemporaryFile temporary(context, folder.Get(), leaf, exists ? 0600 : 0666);
    if (exists) TakeOverAttributes(context, temporary.Get(), previous);
    WriteWhole(context, temporary.Get(), bytes);
    const auto& calls = FileSystemCalls();
    if (calls.Fsync(temporary.Get()) != 0) context.Fail(errno);
    if (temporary.Close() != 0) context.Fail(errno);
    if (calls.RenameAt(folder.Get(), temporary.Name().c_str(), folder.Get(), leaf.c_str()) != 0) context.Fail(errno);
    temporary.Renamed();
    // The new content is in place; without this flush a crash could still bring back the
    // old name. Folders whose file system cannot flush them report EINVAL.
    if (calls.Fsync(folder.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int error = errno;
        context.Fail(error, "the file was replaced, but its folder could not be flushed: " +
                                std::error_code(error, std::generic_category()).message());
    }
}

}  // namespace Kestro
