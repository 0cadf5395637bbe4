// Decoding whole files: the byte-order mark, strict UTF-8, strict UTF-16.
#include "platform/text/TextDecoding.h"
#include "platform/text/Unicode.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestro::DecodeText;
using Kestro::EEncodingError;
using namespace std::string_literals;

struct TDecoded {
    const char* Name;
    std::string Bytes;
    std::u16string Text;
};

// UTF-16LE bytes of `text`.
std::string Le(std::u16string_view text) {
    std::string bytes;
    // Low byte first: U+20AC becomes AC 20. A character outside the BMP is already two units here
    // and gives four bytes.
    for (const char16_t c : text) { bytes += static_cast<char>(c & 0xFF); bytes += static_cast<char>(c >> 8); }
    return bytes;
}
// The mirror of Le, high byte first: U+20AC becomes 20 AC. Neither helper adds a mark, so each
// case puts its own in front.
std::string Be(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) { bytes += static_cast<char>(c >> 8); bytes += static_cast<char>(c & 0xFF); }
    return bytes;
}

// Six UTF-16 units, since the emoji takes two, and 1 + 2 + 3 + 4 + 1 = 11 bytes in UTF-8.
const std::u16string Mixed = u"a\u00E9\u20AC\U0001F600z";  // ASCII, 2-, 3- and 4-byte forms

// In the boundary case 4095 letters put the high surrogate at unit index 4095 and the low one at
// 4096, so the pair straddles a multiple of 4096 units.
const std::vector<TDecoded>& DecodedCases() {
    static const std::vector<TDecoded> cases = {
        {"empty", "", u""},
        {"no mark: UTF-8", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", Mixed},
        {"UTF-8 mark", "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", Mixed},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", u""},
        {"only the first mark is dropped", "\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFFx"},
        {"UTF-16LE mark", "\xFF\xFE" + Le(Mixed), Mixed},
        {"UTF-16BE mark", "\xFE\xFF" + Be(Mixed), Mixed},
        {"UTF-16LE mark alone", "\xFF\xFE", u""},
        {"NUL bytes in UTF-8", "a\0b"s, u"a\0b"s},
        {"a pair across the decoder's block boundary",
         "\xFF\xFE" + Le(std::u16string(4095, u'x') + u"\U0001F600" + std::u16string(5000, u'y')),
         std::u16string(4095, u'x') + u"\U0001F600" + std::u16string(5000, u'y')},
    };
    return cases;
}

struct TMalformed {
    const char* Name;
    std::string Bytes;
    // A wrong continuation byte is blamed itself: "ab" C3 28 gives 3. Overlong, out-of-range,
    // surrogate and cut-off sequences are blamed on their first byte: "xy" E0 80 AF gives 2. In
    // UTF-16 it is the first byte of the bad unit, so 4095 letters after the mark give 2 + 8190 =
    // 8192.
    std::size_t Offset;  // of the first bad byte, mark included
};

const std::vector<TMalformed>& MalformedCases() {
    static const std::vector<TMalformed> cases = {
        {"bad continuation byte", "ab\xC3\x28", 3},
        {"continuation byte without a lead", "a\x80", 1},
        {"overlong two-byte form", "\xC0\xAF", 0},
        {"overlong three-byte form", "xy\xE0\x80\xAF", 2},
        {"encoded surrogate", "a\xED\xA0\x80", 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"sequence cut off at the end", "ab\xE2\x82", 2},
        {"bad byte after a UTF-8 mark", "\xEF\xBB\xBF" "a\xFF", 4},
        {"odd UTF-16LE length", "\xFF\xFE" "a\0b"s, 4},
        {"odd UTF-16BE length", "\xFE\xFF" "\0"s, 2},
        {"high surrogate at the end, LE", "\xFF\xFE" + Le(u"a") + "\x00\xD8"s, 4},
        {"high surrogate before a letter, BE", "\xFE\xFF" + Be(u"a") + "\xD8\x00"s + Be(u"b"), 4},
        {"low surrogate alone, LE", "\xFF\xFE" "\x00\xDC"s, 2},
        {"reversed pair, BE", "\xFE\xFF" "\xDC\x00\xD8\x00"s, 2},
        {"unpaired high surrogate at the decoder's block boundary",
         "\xFF\xFE" + Le(std::u16string(4095, u'x')) + "\x00\xD8"s + Le(u"y"), 2 + 2 * 4095},
        {"UTF-8 sequence cut off after a valid start", "ab\xF0\x9F\x98", 2},
        {"bad continuation byte after a cut point", "abc\xE2\x82\x41", 5},
    };
    return cases;
}

// Feeds `bytes` to a decoder in pieces of `size` bytes, carrying what it leaves over
// to the front of the next piece, as the file read does.
std::u16string DecodeInPieces(std::string_view bytes, std::size_t size) {
    Kestro::TTextDecoder decoder;
    std::u16string text;
    std::string pending;
    std::size_t next = 0;
    for (;;) {
        // Once next equals the size, substr gives an empty view instead of throwing, so the loop
        // always ends with one empty piece.
        const std::string_view piece = bytes.substr(next, size);
        next += piece.size();
        pending += piece;
        // Only the empty piece counts as the last. A sequence cut off at the end is therefore
        // first held back as unfinished and then rejected on this final call.
        const bool last = piece.empty();
        const std::size_t used = decoder.Decode(pending, last, text);
        if (last) return text;
        // Three bytes are the most that can be unfinished: a four-byte UTF-8 sequence lacking its
        // last byte, or a high surrogate followed by half a unit.
        EXPECT_LE(pending.size() - used, 3u);
        // Removes only the consumed bytes. The decoder itself must keep count of them, because the
        // offsets it reports are compared with positions in the whole input.
        pending.erase(0, used);
    }
}

// Size 1 splits the mark and every longer sequence, odd sizes split UTF-16 units, and 1 << 20
// exceeds the longest case (18196 bytes), which then arrives in one piece.
constexpr std::size_t PieceSizes[] = {1, 2, 3, 5, 4097, 1 << 20};

TEST(TextDecoding, TheByteOrderMarkSelectsTheEncodingAndIsDropped) {
    for (const auto& c : DecodedCases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DecodeText(c.Bytes), c.Text);
    }
}

TEST(TextDecoding, MalformedBytesFailWithTheOffsetOfTheFirstBadByte) {
    for (const auto& c : MalformedCases()) {
        SCOPED_TRACE(c.Name);
        try {
            (void)DecodeText(c.Bytes);
            // Reached only if the decoder did not throw; malformed input must never yield text.
            ADD_FAILURE() << "decoded";
        } catch (const EEncodingError& error) {
            EXPECT_EQ(error.Offset(), c.Offset);
        }
    }
}

TEST(TextDecoding, BytesInPiecesDecodeAsTheWholeDoes) {
    for (const std::size_t size : PieceSizes) {
        for (const auto& c : DecodedCases()) {
            SCOPED_TRACE(std::string(c.Name) + ", pieces of " + std::to_string(size));
            EXPECT_EQ(DecodeInPieces(c.Bytes, size), c.Text);
        }
        for (const auto& c : MalformedCases()) {
            SCOPED_TRACE(std::string(c.Name) + ", pieces of " + std::to_string(size));
            try {
                (void)DecodeInPieces(c.Bytes, size);
                ADD_FAILURE() << "decoded";
            } catch (const EEncodingError& error) {
                // The same offset at every piece size, so an error may not depend on where the
                // input was cut.
                EXPECT_EQ(error.Offset(), c.Offset);
            }
        }
    }
}

}  // namespace
