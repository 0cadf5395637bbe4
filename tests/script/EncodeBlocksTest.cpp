// JavaScriptStringEncode on long texts, against the escape table applied as ten
// replace-all passes: the encoder works on blocks of units and on chunks of the text, so
// every escaped character is tried at every offset around block and chunk boundaries,
// next to units that look like escaped characters in one byte.
#include "platform/text/TextEscape.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace {

using Kestro::AppendEscapedText;
using Kestro::EscapeText;
using Kestro::EscapedTextLength;

std::u16string ReplaceAll(const std::u16string& s, char16_t from, std::u16string_view to) {
    std::u16string result;
    for (const char16_t c : s) {
        if (c == from) result.append(to);
        else result += c;
    }
    return result;
}

// The escape table as ten passes, in table order.
std::u16string TenPasses(std::u16string s) {
    s = ReplaceAll(s, u'\\', u"\\\\");
    s = ReplaceAll(s, u'\r', u"\\r");
    s = ReplaceAll(s, u'\n', u"\\n");
    s = ReplaceAll(s, u'"', u"\\\"");
    s = ReplaceAll(s, u'\'', u"\\u0027");
    s = ReplaceAll(s, u'&', u"\\u0026");
    s = ReplaceAll(s, u'\t', u"\\t");
    s = ReplaceAll(s, u'\b', u"\\u0008");
    s = ReplaceAll(s, u'\f', u"\\u000C");
    s = ReplaceAll(s, u'\0', u"\\u0000");
    return s;
}

constexpr std::array<char16_t, 10> Escaped{u'\\', u'\r', u'\n', u'"', u'\'', u'&', u'\t', u'\b', u'\f', u'\0'};
// Units that pass unchanged although they are close to escaped ones: neighbours in value,
// and units whose low or high byte is an escaped character.
constexpr std::array<char16_t, 16> LookAlikes{0x07, 0x0B, 0x0E, 0x21, 0x23, 0x28, 0x5B, 0x7F, 0xFF,
                                              0x10A, 0x15C, 0x0A00, 0x2222, 0xFF27, 0xD800, 0xDC26};

void ExpectSameAsTenPasses(const std::u16string& text, const std::string& what) {
    const std::u16string expected = TenPasses(text);
    const std::u16string encoded = EscapeText(text);
    ASSERT_EQ(encoded.size(), expected.size()) << what;
    if (encoded != expected) {
        std::size_t at = 0;
        while (encoded[at] == expected[at]) ++at;
        FAIL() << what << ": differs at unit " << at;
    }
    EXPECT_EQ(EscapedTextLength(text), expected.size()) << what;
}

TEST(JavaScriptStringEncodeBlocks, EveryEscapedCharacterAtEveryOffset) {
    // Lengths around one and two blocks and the look-ahead the block encoder needs.
    for (const std::size_t length : {31u, 32u, 33u, 63u, 64u, 65u, 95u, 96u, 97u, 129u, 200u}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const char16_t c : Escaped) {
                std::u16string text(length, u'x');
                text[at] = c;
                ExpectSameAsTenPasses(text, "length " + std::to_string(length) + ", unit " + std::to_string(int(c)) + " at " + std::to_string(at));
            }
        }
    }
}

TEST(JavaScriptStringEncodeBlocks, TextsOfOneEscapedCharacter) {
    // The longest encodings: six units for every unit, over several chunks.
    for (const char16_t c : Escaped)
        ExpectSameAsTenPasses(std::u16string(5000, c), "only unit " + std::to_string(int(c)));
}

TEST(JavaScriptStringEncodeBlocks, LookAlikesPassUnchanged) {
    std::u16string text;
    for (int round = 0; round < 40; ++round)
        for (const char16_t c : LookAlikes) text += c;
    EXPECT_EQ(EscapeText(text), text);
    EXPECT_EQ(EscapedTextLength(text), text.size());
}

TEST(JavaScriptStringEncodeBlocks, RandomTextsOfManyDensities) {
    std::mt19937 random(7);
    // From texts without escapes to texts of escapes only, long enough for several
    // chunks, with lengths that end anywhere in a block.
    for (const int percent : {0, 1, 5, 10, 30, 60, 100}) {
        for (const std::size_t length : {1000u, 4095u, 4096u, 4097u, 9000u, 20001u}) {
            std::u16string text(length, u'\0');
            std::uniform_int_distribution<int> hundred(0, 99);
            for (char16_t& unit : text) {
                if (hundred(random) < percent) unit = Escaped[random() % Escaped.size()];
                else if (hundred(random) < 20) unit = LookAlikes[random() % LookAlikes.size()];
                else unit = static_cast<char16_t>(u'a' + random() % 26);
            }
            ExpectSameAsTenPasses(text, std::to_string(percent) + "% escaped, length " + std::to_string(length));
        }
    }
}

TEST(JavaScriptStringEncodeBlocks, AppendKeepsWhatWasThere) {
    std::u16string text(5000, u'y');
    for (std::size_t i = 0; i < text.size(); i += 7) text[i] = Escaped[i % Escaped.size()];
    std::u16string out = u"prefix '";
    AppendEscapedText(out, text);
    EXPECT_EQ(out, u"prefix '" + TenPasses(text));
}

}  // namespace
