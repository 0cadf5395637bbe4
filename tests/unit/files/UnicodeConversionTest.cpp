// The block-wise UTF-8 <-> UTF-16 conversions against a plain unit-by-unit reference,
// on random texts that mix ASCII runs, every sequence length and malformed bytes at
// every position relative to the 16-byte runs and the internal buffer.
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace {

using Kestro::EEncodingError;

struct TDecodeResult {
    std::u16string Text;
    std::optional<std::size_t> ErrorOffset;
    // Compares text and offset together, so one assertion covers both success and failure.
    bool operator==(const TDecodeResult&) const = default;
};

// The straightforward strict decoder.
TDecodeResult ReferenceDecode(std::string_view in) {
    TDecodeResult result;
    std::size_t i = 0;
    // Discards the text decoded so far, to match Decode, which has no text to give after an
    // exception.
    const auto fail = [&](std::size_t offset) { result.ErrorOffset = offset; result.Text.clear(); return result; };
    while (i < in.size()) {
        const auto lead = static_cast<std::uint8_t>(in[i]);
        if (lead < 0x80) { result.Text += static_cast<char16_t>(lead); ++i; continue; }
        // C0 and C1 could only start overlong forms and F5 upward would pass U+10FFFF, so they get
        // length 0, as does a continuation byte without a lead.
        std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0) return fail(i);
        // Tested before the loop below, which would otherwise read past the end. A truncated
        // sequence is blamed on its lead.
        if (in.size() - i < length) return fail(i);
        // Keeps the lead's payload bits, to which the loop adds six per byte: E2 82 AC goes 0x2,
        // 0x82, 0x20AC.
        char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(in[i + k]);
            if ((next & 0xC0) != 0x80) return fail(i + k);
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest value that needs this length. E0 80 AF decodes to 0x2F, below 0x800, and is
        // refused as overlong.
        const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return fail(i);
        if (c >= 0x10000) {
            // For U+1F600 the remainder is 0xF600: its upper ten bits 0x3D give D83D and its lower
            // ten 0x200 give DE00.
            result.Text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            result.Text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            result.Text += static_cast<char16_t>(c);
        }
        i += length;
    }
    return result;
}

TDecodeResult Decode(std::string_view in) {
    try {
        return {Kestro::Utf8ToUtf16(in), std::nullopt};
    } catch (const EEncodingError& error) {
        return {u"", error.Offset()};
    }
}

std::string RandomUtf8(std::mt19937& random, bool malformed) {
    static const char* const Pieces[] = {"a", "0123456789abcdef", "0123456789abcdefghijklmnopqrstuv", "\xC3\xA9", "\xD0\x96",
                                         "\xE2\x82\xAC", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", " ", "\n"};
    static const char* const Bad[] = {"\x80", "\xC0\xAF", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xFF", "\xC3\x41"};
    std::string text;
    const std::size_t pieces = random() % 2000;
    for (std::size_t p = 0; p < pieces; ++p) text += Pieces[random() % std::size(Pieces)];
    // The bad bytes may land inside a valid sequence, so the first error can lie before them; the
    // reference decides where. Empty text is left out because the position is taken modulo its
    // size.
    if (malformed && !text.empty()) text.insert(random() % text.size(), Bad[random() % std::size(Bad)]);
    return text;
}

TEST(UnicodeConversion, DecodingAgreesWithTheReference) {
    // A fixed seed gives the same texts on every run, so the round number in a failure is enough
    // to find its text again.
    std::mt19937 random(20261222);
    for (int round = 0; round < 400; ++round) {
        const std::string text = RandomUtf8(random, round % 2 == 1);
        ASSERT_EQ(Decode(text), ReferenceDecode(text)) << "round " << round;
    }
}

TEST(UnicodeConversion, EncodingAgreesWithTheReferenceAndRoundTrips) {
    std::mt19937 random(1222);
    for (int round = 0; round < 400; ++round) {
        const std::string utf8 = RandomUtf8(random, false);
        // The UTF-16 text comes from the reference, so the encoder is checked without relying on
        // the library's own decoder.
        std::u16string text = ReferenceDecode(utf8).Text;
        ASSERT_EQ(Kestro::Utf16ToUtf8(text), utf8) << "round " << round;
        if (round % 2 == 1 && !text.empty()) {
            // A lone surrogate anywhere: the strict form fails at it, the lossy one
            // writes U+FFFD in its place.
            const std::size_t at = random() % text.size();
            // Inserting here could split a pair or sit next to another surrogate, and the error
            // would no longer have to lie at this position. Before an ordinary unit the inserted
            // one is surely alone.
            if (text[at] >= 0xD800 && text[at] <= 0xDFFF) continue;
            text.insert(at, 1, random() % 2 ? u'\xD800' : u'\xDC00');
            try {
                (void)Kestro::Utf16ToUtf8(text);
                ADD_FAILURE() << "encoded, round " << round;
            } catch (const EEncodingError& error) {
                EXPECT_EQ(error.Offset(), at) << "round " << round;
            }
            const std::string lossy = Kestro::Utf16ToUtf8Lossy(text);
            // The unit at this position is the inserted one; both halves around it are well
            // formed, so the strict form can encode them for the expected text.
            EXPECT_EQ(lossy, Kestro::Utf16ToUtf8(text.substr(0, at)) + "\xEF\xBF\xBD" + Kestro::Utf16ToUtf8(text.substr(at + 1)));
        }
    }
}

}  // namespace
