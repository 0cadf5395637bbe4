/*
 * Scans a name from its end, so whichever comes first, dot or delimiter, settles the extension.
 */
#include "platform/files/Paths.h"

namespace Kestro {

std::u16string ExtractFileExt(std::u16string_view fileName, TPathStyle style) {
    const char16_t delim = PathDelim(style);
    const char16_t drive = DriveDelim(style);
    for (std::size_t i = fileName.size(); i-- > 0;) {
        const char16_t c = fileName[i];
        if (c == u'.') return std::u16string(fileName.substr(i));
        // Without the zero test, a NUL in a POSIX name would end the scan.
        if (c == delim || (drive != 0 && c == drive)) break;
    }
    return {};
}

}  // namespace Kestro
