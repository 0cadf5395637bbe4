// The escape table both ways on arbitrary input, the bytes read as UTF-16 units:
// decoding the encoding of a text gives the text back, and decoding any text at all
// gives what a plain one-unit-at-a-time decoder gives.
#include "platform/text/TextEscape.h"
#include "tests/unit/messages/ReferenceDecode.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));

    const std::u16string encoded = Kestro::EscapeText(text);
    if (encoded.size() != Kestro::EscapedTextLength(text) || encoded.size() > 6 * text.size()) __builtin_trap();
    if (Kestro::UnescapeText(encoded) != text) __builtin_trap();

    // Any text, also through a buffer that held another text.
    const std::u16string decoded = Kestro::UnescapeText(text);
    if (decoded != KestroTest::ReferenceDecode(text)) __builtin_trap();
    std::u16string reused(encoded);
    Kestro::AssignUnescapedText(reused, text);
    if (reused != decoded) __builtin_trap();
    return 0;
}
