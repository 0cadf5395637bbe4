// The escape table applied by the platform's shared escape (platform/text/TextEscape.h).
#include "component/JavaScriptString.h"

#include "platform/text/TextEscape.h"

namespace Kestroeditor {

// The length, append and in-place calls all forward to the same platform header, so a change of
// escape rules belongs there, where they stay in step.
std::size_t JavaScriptStringEncodedLength(std::u16string_view s) noexcept { return Kestro::EscapedTextLength(s); }

void ReserveEncodedText(std::u16string& out, std::size_t capacity) { Kestro::ReserveEscapedText(out, capacity); }

void AppendJavaScriptStringEncoded(std::u16string& out, std::u16string_view s) { Kestro::AppendEscapedText(out, s); }

void AppendJavaScriptStringEncodedInPlace(std::u16string& out, std::u16string_view s) {
    Kestro::AppendEscapedTextInPlace(out, s);
}

// Appends to a fresh string, so the result holds the encoded form of `s` alone.
std::u16string JavaScriptStringEncode(std::u16string_view s) {
    std::u16string encoded;
    Kestro::AppendEscapedText(encoded, s);
    return encoded;
}

}  // namespace Kestroeditor
