/*
 * Turns text into the UTF-8 bytes to be written, and encoding errors into messages: positions
 * count UTF-16 units for a write, bytes for a read.
 */
#include "platform/files/TextFile.h"

#include "platform/files/FileErrors.h"

namespace Kestro {

std::string TextFileBytes(std::u16string_view contents) {
    std::string bytes = Utf16ToUtf8(contents);
    // U+FEFF followed by "a" becomes EF BB BF EF BB BF 61.
    if (contents.starts_with(u'\uFEFF')) bytes.insert(0, "\xEF\xBB\xBF");
    return bytes;
}

std::string UnwritableTextReason(const EEncodingError& error) {
    return "the text holds an unpaired surrogate at UTF-16 position " + std::to_string(error.Offset()) +
           ", which UTF-8 cannot hold";
}

// Translates EEncodingError alone; whatever else `read` throws passes through unchanged.
std::u16string ReadTextFile(const std::u16string& path, std::u16string (*read)(const std::u16string&)) {
    try {
        return read(path);
    } catch (const EEncodingError& error) {
        throw EFileEncodingError("cannot read '" + Utf16ToUtf8Lossy(path) + "': " + error.what() + " at byte offset " +
                                     std::to_string(error.Offset()),
                                 path, error.Offset());
    }
}

}  // namespace Kestro
