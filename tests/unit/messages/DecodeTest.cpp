// Decoding the escaped texts of page messages, and the range-safe substring that cuts
// the messages.
#include "platform/text/TextEscape.h"
#include "component/ContractTexts_p.h"
#include "support/TestSupport.h"
#include "ReferenceDecode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>


namespace KestroTest {
namespace {

namespace Access = Kestroeditor::ContractTexts;

std::u16string WithNul(std::u16string_view before, std::u16string_view after) {
    std::u16string s(before);
    s += u'\0';
    s += after;
    return s;
}

TEST(JavaScriptStringDecode, DecodesEachSequenceOfTheEscapeTable) {
    struct TCase {
        std::u16string Escaped;
        std::u16string Decoded;
    };
    const TCase cases[] = {
        {u"", u""},
        {u"plain text", u"plain text"},
        {u"a\\\\b", u"a\\b"},
        {u"\\r", u"\r"},
        {u"\\R", u"\r"},
        {u"\\n", u"\n"},
        {u"\\N", u"\n"},
        {u"\\\"", u"\""},
        {u"\\u0027", u"'"},
        {u"\\U0027", u"'"},
        {u"\\u0026", u"&"},
        {u"\\U0026", u"&"},
        {u"\\t", u"\t"},
        {u"\\u0008", u"\b"},
        {u"\\u000C", u"\f"},
        {u"\\u0000", WithNul(u"", u"")},
        {u"x\\u0000y", WithNul(u"x", u"y")},
        // Letter case that the table does not allow: the sequence stays as it is.
        {u"\\T", u"\\T"},
        {u"\\u000c", u"\\u000c"},
        {u"\\U0008", u"\\U0008"},
        {u"\\U000C", u"\\U000C"},
        {u"\\U0000", u"\\U0000"},
        // A backslash that begins no sequence stays, and the pass goes on after it.
        {u"\\", u"\\"},
        {u"end\\", u"end\\"},
        {u"\\x", u"\\x"},
        {u"\\u", u"\\u"},
        {u"\\u002", u"\\u002"},
        {u"\\u0028", u"\\u0028"},
        {u"\\u0041", u"\\u0041"},
        {u"\\u00", u"\\u00"},
        {u"\\'", u"\\'"},
        {u"\\\\\\", u"\\\\"},
        // A written character is never read again.
        {u"\\\\n", u"\\n"},
        {u"\\\\r\\\\t\\\\\\\"", u"\\r\\t\\\""},
        {u"\\\\u0027", u"\\u0027"},
        {u"\\\\\\\\", u"\\\\"},
        {u"\\u005Cn", u"\\u005Cn"},
        // One enclosing pair of double quotes is dropped before unescaping.
        {u"\"cpp\"", u"cpp"},
        {u"\"\"", u""},
        {u"\"a\\nb\"", u"a\nb"},
        {u"\"\"\"\"", u"\"\""},
        {u"\"", u"\""},
        {u"\"open", u"\"open"},
        {u"close\"", u"close\""},
        {u"\"\\\"", u"\\"},
        {u"'single'", u"'single'"},
        // Everything beyond ASCII passes, unpaired surrogates too.
        {u"\u00E9\U0001F600\\n\u4E2D", u"\u00E9\U0001F600\n\u4E2D"},
        {std::u16string(1, static_cast<char16_t>(0xDC00)) + u"\\t", std::u16string(1, static_cast<char16_t>(0xDC00)) + u"\t"},
        // Sequences at the end of a longer text, across the blocks the decoder reads at once.
        {u"0123456789abcdef\\n", u"0123456789abcdef\n"},
        {u"0123456\\u0026789abcdef", u"0123456&789abcdef"},
        {u"012345678901234\\u0027", u"012345678901234'"},
        {u"0123456789abcde\\", u"0123456789abcde\\"},
        {u"0123456789abcd\\u00", u"0123456789abcd\\u00"},
    };
    // Inside a longer text each sequence decodes the same, in every lane of the blocks the
    // decoder reads at once (the enclosing quotes are not enclosing there). Neither side
    // of the surrounding text can complete or begin a sequence.
    const std::u16string before = u"text before the sequence ";
    const std::u16string after = u" and plain text after it";
    for (const TCase& c : cases) {
        EXPECT_EQ(Kestro::UnescapeText(c.Escaped), c.Decoded) << U8(c.Escaped);
        EXPECT_EQ(Access::JavaScriptStringDecode(c.Escaped), c.Decoded) << U8(c.Escaped);
        if (c.Escaped.starts_with(u'"')) continue;
        for (std::size_t lane = 0; lane < 8; ++lane) {
            const std::u16string lead = before.substr(lane);
            EXPECT_EQ(Kestro::UnescapeText(lead + c.Escaped + after), lead + c.Decoded + after)
                << U8(c.Escaped) << " after " << lead.size() << " units";
        }
    }
}

TEST(JavaScriptStringDecode, ReplacesTheTextOfTheTargetWhateverItHeld) {
    std::u16string target(100, u'x');
    Kestro::AssignUnescapedText(target, u"a\\nb");
    EXPECT_EQ(target, u"a\nb");
    Kestro::AssignUnescapedText(target, u"");
    EXPECT_EQ(target, u"");
    Kestro::AssignUnescapedText(target, std::u16string(1000, u'y'));
    EXPECT_EQ(target, std::u16string(1000, u'y'));
}

// Texts made mostly of the characters that the table escapes, the letters of its
// sequences and a few others.
std::u16string RandomText(std::mt19937& random, std::size_t length) {
    static constexpr char16_t Alphabet[] = {u'\\', u'\r', u'\n', u'"',  u'\'', u'&',  u'\t', u'\b', u'\f', 0,
                                            u'r',  u'n',  u'u',  u'U',  u'0',  u'2',  u'7',  u'6',  u'8',  u'C',
                                            u'c',  u'R',  u'N',  u't',  u'T',  u'a',  u' ',  0xD800, 0xDFFF, 0xFFFF, 0x00E9};
    // Whole sequences, and sequences one letter off, which units drawn one by one
    // would hardly ever make.
    static constexpr std::u16string_view Pieces[] = {
        u"\\u0027", u"\\U0027", u"\\u0026", u"\\U0026", u"\\u0008", u"\\U0008", u"\\u000C", u"\\u000c",
        u"\\u0000", u"\\U0000", u"\\u0028", u"\\u002", u"\\u00", u"\\\\", u"\\n", u"\\\"", u"plain text",
    };
    std::uniform_int_distribution<std::size_t> pick(0, std::size(Alphabet) + std::size(Pieces) - 1);
    std::u16string text;
    while (text.size() < length) {
        const std::size_t drawn = pick(random);
        if (drawn < std::size(Alphabet)) text += Alphabet[drawn];
        else text += Pieces[drawn - std::size(Alphabet)];
    }
    return text;
}

TEST(JavaScriptStringDecode, IsTheExactInverseOfTheEncoding) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> length(0, 80);
    for (int i = 0; i < 5000; ++i) {
        const std::u16string text = RandomText(random, length(random));
        EXPECT_EQ(Kestro::UnescapeText(Kestro::EscapeText(text)), text) << U8(text);
    }
    const std::u16string everyUnit = [] {
        std::u16string all;
        for (char32_t c = 0; c <= 0xFFFF; ++c) all += static_cast<char16_t>(c);
        return all;
    }();
    EXPECT_EQ(Kestro::UnescapeText(Kestro::EscapeText(everyUnit)), everyUnit);
}

TEST(JavaScriptStringDecode, AgreesWithAPlainDecoderOnAnyText) {
    // Long texts as well as short ones, so that every way through the decoder is taken:
    // sequences across the blocks it reads at once, runs of backslashes, broken ones.
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string text = RandomText(random, length(random));
        ASSERT_EQ(Kestro::UnescapeText(text), ReferenceDecode(text)) << U8(text);
    }
}

TEST(SafeCopy, GivesTheRangeOnlyWhenItLiesWhollyInsideTheText) {
    struct TCase {
        std::int32_t Index;
        std::int32_t Count;
        std::u16string Result;
    };
    const TCase cases[] = {
        {1, 5, u"abcde"},
        {1, 1, u"a"},
        {5, 1, u"e"},
        {2, 3, u"bcd"},
        {1, 6, u"default"},   // runs past the end: the default, not the part that exists
        {5, 2, u"default"},
        {6, 1, u"default"},
        {0, 1, u"default"},
        {-1, 3, u"default"},
        {1, 0, u"default"},
        {1, -1, u"default"},
        {2147483647, 1, u"default"},
        {2, 2147483647, u"default"},
        {-2147483647 - 1, -2147483647 - 1, u"default"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Access::SafeCopy(u"abcde", c.Index, c.Count, u"default"), c.Result) << c.Index << ", " << c.Count;
    EXPECT_EQ(Access::SafeCopy(u"", 1, 1, u""), u"");
}

}  // namespace
}  // namespace KestroTest
