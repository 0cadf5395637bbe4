// The whole-file write that never loses the previous file, on the wide Win32 calls:
// temporary file in the target's folder, written whole, flushed, moved over the target
// with write-through.
#include "platform/files/FileServices.h"
#include "platform/files/TextFile.h"

#include "platform/files/FileFailure.h"
#include "platform/files/FileSystemCalls.h"
#include "platform/files/windows/FileHandle.h"
#include "platform/files/windows/WindowsFailure.h"
#include "platform/text/Unicode.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>

namespace Kestro {
namespace {

constexpr std::string_view WriteAction = "write";
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
/// What a replaced file hands on to its successor. Read-only refuses the write instead,
/// and the archive bit is set, as on every file that changes.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

/// Everything a failure message needs.
struct TWriteContext {
    const std::u16string& Path;
    [[noreturn]] void Fail(int error, std::string_view reason = {}) const { ThrowFileError(WriteAction, Path, error, reason); }
    [[noreturn]] void FailWindows(DWORD error, std::string_view reason = {}) const {
        ThrowWindowsFileError(WriteAction, Path, error, reason);
    }
};

/// Where the name of the file begins in `path`: after its last folder delimiter, or
/// after the drive of a drive-relative path ("C:a.txt"); 0 for a bare name. In the
/// verbatim form ("\\?\") only "\" delimits, as Windows reads it.
std::size_t LeafStart(const std::wstring& path) {
    const bool verbatim = path.starts_with(L"\\\\?\\");
    const std::size_t delim = verbatim ? path.rfind(L'\\') : path.find_last_of(L"\\/");
    if (delim != std::wstring::npos) return delim + 1;
    return path.size() >= 2 && path[1] == L':' ? 2 : 0;
}

/// The file that a write must replace: `path` itself, or the final target of a symbolic
/// link or junction, in the verbatim form. `attributes` gets the file's attributes, or
/// INVALID_FILE_ATTRIBUTES when there is no file yet.
std::wstring FinalTarget(const TWriteContext& context, const std::wstring& path, DWORD& attributes) {
    attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return path;  // a new file in an existing folder
        context.FailWindows(error);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    const TFileHandle target(::CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.Valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            context.FailWindows(error, "the link leads to no file");
        }
        context.FailWindows(error);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(target.Get(), &information)) context.FailWindows(::GetLastError());
    attributes = information.dwFileAttributes;
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring final(::GetFinalPathNameByHandleW(target.Get(), nullptr, 0, flags), L'\0');
    const DWORD length = final.empty() ? 0 : ::GetFinalPathNameByHandleW(target.Get(), final.data(), static_cast<DWORD>(final.size()), flags);
    if (length == 0 || length >= final.size()) context.FailWindows(::GetLastError());
    final.resize(length);
    return final;
}

/// How many units of `leaf` a temporary name keeps: at most 200 bytes' worth in UTF-8 and
/// never half a surrogate pair, so that the name fits a folder entry wherever the name
/// ends up (255 UTF-16 units on NTFS; 255 bytes where it is stored as UTF-8, as under Wine
/// or on some network shares). The random part alone keeps the name apart from others.
std::size_t KeptLeafUnits(const std::wstring& leaf) {
    std::size_t bytes = 0;
    std::size_t units = 0;
    while (units < leaf.size()) {
        const wchar_t unit = leaf[units];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && units + 1 < leaf.size() && leaf[units + 1] >= 0xDC00 &&
                          leaf[units + 1] <= 0xDFFF;
        const std::size_t size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + size > 200) break;
        bytes += size;
        units += pair ? 2 : 1;
    }
    return units;
}

/// A name for the temporary file beside `leaf` that no other writer picks.
std::wstring TemporaryName(const std::wstring& leaf) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr wchar_t Digits[] = L"0123456789abcdef";
    std::wstring name = L".";
    name.append(leaf, 0, KeptLeafUnits(leaf)).append(L".kestro-");
    std::uint64_t draw = generator();
    for (int i = 0; i < 12; ++i, draw >>= 4) name += Digits[draw & 15];
    return name;
}

/// The temporary file: deleted when it goes, unless it has been moved over the target.
class TTemporaryFile {
public:
    TTemporaryFile(const TWriteContext& context, const std::wstring& folder, const std::wstring& leaf, DWORD attributes) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            fName = folder + TemporaryName(leaf);
            fFile = TFileHandle(::CreateFileW(fName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
            if (fFile.Valid()) return;
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) context.FailWindows(error);
        }
        context.Fail(EEXIST, "no free name for a temporary file");
    }
    ~TTemporaryFile() {
        fFile.Close();
        if (!fMoved) ::DeleteFileW(fName.c_str());
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    [[nodiscard]] HANDLE Get() const noexcept { return fFile.Get(); }
    [[nodiscard]] const std::wstring& Name() const noexcept { return fName; }
    BOOL Close() noexcept { return fFile.Close(); }
    void Moved() noexcept { fMoved = true; }

private:
    std::wstring fName;
    TFileHandle fFile;
    bool fMoved = false;
};

void WriteWhole(const TWriteContext& context, HANDLE file, std::string_view bytes) {
    const auto& write = FileSystemCalls().Write;
    while (!bytes.empty()) {
        const auto chunk = static_cast<unsigned long>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        unsigned long written = 0;
        if (!write(file, bytes.data(), chunk, &written)) context.FailWindows(::GetLastError());
        if (written == 0) context.Fail(ENOSPC, "the device took no more bytes");
        bytes.remove_prefix(std::min<std::size_t>(written, bytes.size()));
    }
}

}  // namespace

void TFile::WriteAllText(const std::u16string& path, const std::u16string& contents) {
    const TWriteContext context{path};
    const std::wstring wide = WidePath(WriteAction, path);
    std::string bytes;
    try {
        bytes = TextFileBytes(contents);
    } catch (const EEncodingError& error) {
        context.Fail(EILSEQ, UnwritableTextReason(error));
    }

    // A path that ends in a delimiter names a folder, whatever stands there; Windows
    // itself answers such paths in more than one way.
    if (LeafStart(wide) == wide.size()) context.Fail(EISDIR);
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    const std::wstring target = FinalTarget(context, wide, attributes);
    const std::size_t leafStart = LeafStart(target);
    const std::wstring folder = target.substr(0, leafStart);
    const std::wstring leaf = target.substr(leafStart);
    if (leaf.empty() || leaf == L"." || leaf == L"..") context.Fail(EISDIR);
    // A ':' after the drive names a stream of a file, or nothing Windows allows.
    if (leaf.find(L':') != std::wstring::npos) context.Fail(EINVAL, "the name holds a ':'");

    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) context.Fail(EISDIR);
        if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) context.Fail(EINVAL, "not a regular file");
        // Moving would replace even a read-only file; such a file is read-only for this
        // service too.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) context.Fail(EACCES, "the file is read-only");
        // A file that its ACL keeps us from writing, or that another process holds open
        // without sharing writes (locked), is refused before anything is written.
        const TFileHandle probe(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.Valid()) context.FailWindows(::GetLastError());
    }

    const DWORD kept = exists ? attributes & KeptAttributes : 0;
    TTemporaryFile temporary(context, folder, leaf, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    WriteWhole(context, temporary.Get(), bytes);
    const auto& calls = FileSystemCalls();
    if (!calls.Flush(temporary.Get())) context.FailWindows(::GetLastError());
    if (!temporary.Close()) context.FailWindows(::GetLastError());
    // Write-through: the move is on the device when the call returns, as the folder flush
    // after the rename makes it on POSIX.
    if (!calls.Move(temporary.Name().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        context.FailWindows(::GetLastError());
    }
    temporary.Moved();
}

}  // namespace Kestro
