/*
 * Turns failed file operations into EFileError, which carries the path and a generic error code,
 * and converts paths to UTF-8 for system calls.
 */
#include "platform/FileFailure.h"

#include "platform/FileErrors.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <system_error>

namespace Kestro {

void ThrowFileError(std::string_view action, const std::u16string& path, int error, std::string_view reason) {
    const std::error_code code(error, std::generic_category());
    std::string what = "cannot ";
    what += action;
    what += " '";
    // Lossy, because the path reported may be the very one that failed strict conversion; a strict
    // call here would throw EEncodingError instead.
    what += Utf16ToUtf8Lossy(path);
    what += "': ";
    what += reason.empty() ? code.message() : std::string(reason);
    throw EFileError(what, path, code);
}

std::string NativeFilePath(std::string_view action, const std::u16string& path) {
    if (path.empty()) ThrowFileError(action, path, ENOENT, "the path is empty");
    try {
        return Utf16ToUtf8(path);
    } catch (const EEncodingError&) {
        ThrowFileError(action, path, EILSEQ, "the path holds an unpaired surrogate");
    }
}

}  // namespace Kestro
