#include "platform/files/FileFailure.h"

#include "platform/files/FileErrors.h"
#include "platform/text/Unicode.h"

#include <cerrno>
#include <system_error>

namespace Kestro {

void ThrowFileError(std::string_view action, const std::u16string& path, int error, std::string_view reason) {
    const std::error_code code(error, std::generic_category());
    std::string what = "cannot ";
    what += action;
    what += " '";
    for (const char c : Utf16ToUtf8Lossy(path)) {
        if (c == '\0') what += "\\0";  // shown, since the message ends at a NUL
        else what += c;
    }
    what += "': ";
    what += reason.empty() ? code.message() : std::string(reason);
    throw EFileError(what, path, code);
}

std::string NativeFilePath(std::string_view action, const std::u16string& path) {
    if (path.empty()) ThrowFileError(action, path, ENOENT, "the path is empty");
    // The system would read the name only up to the NUL: another file.
    if (path.find(u'\0') != std::u16string::npos) ThrowFileError(action, path, EINVAL, "the path holds a NUL character");
    try {
        return Utf16ToUtf8(path);
    } catch (const EEncodingError&) {
        ThrowFileError(action, path, EILSEQ, "the path holds an unpaired surrogate");
    }
}

}  // namespace Kestro
