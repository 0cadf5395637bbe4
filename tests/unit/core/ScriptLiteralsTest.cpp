// Long literals taken out of scripts: exactly the texts the script engine would read, in
// order, and no script changed that a token scan cannot read for certain.
#include "support/TestSupport.h"

#include "platform/text/TextEscape.h"
#include "component/PageScripts.h"
#include "platform/text/ScriptLiterals.h"
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestro::TakeLongLiterals;

std::u16string Reference(std::size_t n) { return u"take(" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u")"; }

// The texts taken, as UTF-16.
std::vector<std::u16string> TextsOf(const Kestro::TLiteralsOutOfBand& split) {
    std::vector<std::u16string> texts;
    for (const std::string& text : split.Texts) texts.push_back(Kestro::Utf8ToUtf16(text));
    return texts;
}

const std::u16string Hard = std::u16string(u"a\\b'c\"d&e\tf\bg\fh\r\n\0i", 20) + u"\u2028j\U0001F600k\u00E9;content_change";

TEST(ScriptLiterals, ATransferGivesItsTextAndKeepsTheRestOfTheScript) {
    namespace P = Kestroeditor::PageScripts;
    const std::u16string text = Hard + std::u16string(200, u'x');
    const std::u16string script = std::u16string(P::FileModelBegin) + Kestro::EscapeText(text) +
                                  std::u16string(P::FileModelMiddle) + u"123.cpp" + std::u16string(P::FileModelEnd);
    const auto split = TakeLongLiterals(script, 100, Reference);
    EXPECT_EQ(TextsOf(split), std::vector<std::u16string>{text});
    EXPECT_EQ(split.Script, u"editor.setModel(monaco.editor.createModel(take(0), undefined, monaco.Uri.file('123.cpp'))); ");
}

TEST(ScriptLiterals, EveryEscapeReadsAsTheScriptEngineReadsIt) {
    struct TCase {
        std::u16string Literal;
        std::u16string Text;
    } const cases[] = {
        {u"'\\n\\r\\t\\b\\f\\v\\0'", std::u16string(u"\n\r\t\b\f\v\0", 7)},
        {u"'\\'\\\"\\\\\\q\\/'", u"'\"\\q/"},
        {u"\"it's\"", u"it's"},
        {u"'\\x41\\x7e\\u0041\\u00e9\\u{1F600}\\u{41}'", u"A~A\u00E9\U0001F600A"},
        {u"'\\uD83D\\uDE00 paired by escapes'", u"\U0001F600 paired by escapes"},
        {u"'a\\\nb\\\r\nc\\\rd\\\u2028e'", u"abcde"},  // line continuations
        {u"'raw \u2028 and \u2029 stay'", u"raw \u2028 and \u2029 stay"},
    };
    for (const TCase& c : cases) {
        const std::u16string literal = c.Literal;
        const auto split = TakeLongLiterals(u"x = " + literal + u";", 1, Reference);
        ASSERT_EQ(split.Texts.size(), 1u) << KestroTest::U8(literal);
        EXPECT_EQ(Kestro::Utf8ToUtf16(split.Texts[0]), c.Text) << KestroTest::U8(literal);
        EXPECT_EQ(split.Script, u"x = take(0);");
    }
}

TEST(ScriptLiterals, TextsOfEveryLengthAndMixReadExactly) {
    // Runs of plain ASCII broken at every place by escaped, two-, three- and four-byte
    // characters, ending at every place: the scan and the copy go many units at a time.
    const std::u16string specials[] = {u"\n", u"\"", u"\\", u"\u00e9", u"\u4e2d", u"\U0001F600", u"\u2028"};
    for (const std::u16string& special : specials) {
        for (std::size_t length = 0; length < 40; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::u16string text;
                for (std::size_t i = 0; i < length; ++i) text += i == at ? special : std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
                const auto split = TakeLongLiterals(u"x = '" + Kestro::EscapeText(text) + u"';", 1, Reference);
                ASSERT_EQ(TextsOf(split), std::vector<std::u16string>{text}) << length << " " << at;
            }
        }
    }
    // Taken from exactly the shortest length on, quotes included, whatever stands at the
    // edge (an escape across it, a quote just before it).
    for (std::size_t minimum = 2; minimum < 14; ++minimum) {
        for (const std::u16string body : {u"abcdefgh", u"ab\\ncdef", u"abcdef\\'", u"a\\u0041bcdefg", u"\\\\\\\\"}) {
            const std::u16string literal = u"'" + body + u"'";
            const auto split = TakeLongLiterals(u"f(" + literal + u", 'x')", minimum, Reference);
            const std::size_t expected = (literal.size() >= minimum ? 1u : 0u) + (minimum <= 3 ? 1u : 0u);  // and 'x'
            EXPECT_EQ(split.Texts.size(), expected) << minimum << " " << KestroTest::U8(literal);
        }
    }
    // A text that needs three bytes for every unit grows its UTF-8 past the first guess.
    const std::u16string wide(5000, u'\u4e2d');
    EXPECT_EQ(TextsOf(TakeLongLiterals(u"x = \"" + wide + u"\";", 1, Reference)), std::vector<std::u16string>{wide});
}

TEST(ScriptLiterals, TwoLongLiteralsAreTakenInOrderAndShortOnesStay) {
    const std::u16string a(300, u'a'), b(300, u'b');
    const auto split = TakeLongLiterals(u"f('" + a + u"', 'short', \"" + b + u"\") // a comment's 'quote\n/* and 'this' */", 100, Reference);
    EXPECT_EQ(TextsOf(split), (std::vector<std::u16string>{a, b}));
    EXPECT_EQ(split.Script, u"f(take(0), 'short', take(1)) // a comment's 'quote\n/* and 'this' */");
}

TEST(ScriptLiterals, WhatATokenScanCannotReadForCertainKeepsEveryLiteral) {
    const std::u16string longText(300, u'z');
    const std::u16string literal = u"'" + longText + u"'";
    const std::vector<std::u16string> kept = {
        u"x = `template ${y}` + " + literal,
        u"x = a / b + " + literal,
        u"x = /re'gex/.test(s) + " + literal,
        u"x = " + literal + u" /* never closed",
        u"x = 'never closed",
        u"x = 'a raw\nline break' + " + literal,
        u"x = '\\1 octal' + " + literal.substr(0, 0) + u"'" + longText + u"\\01'",
        u"x = {" + literal + u": 1}",
        u"x = { a: 1, " + literal + u" : 2 }",
        u"x = '" + longText + std::u16string(1, char16_t{0xD800}) + u"'",
        u"x = '" + longText + u"\\uDC00'",
        u"x = '" + longText + u"\\x4'",
        u"x = '" + longText + u"\\uD83D\U0001F600'",  // an escaped high surrogate before a pair: unpaired
    };
    for (const std::u16string& script : kept) {
        const auto split = TakeLongLiterals(script, 100, Reference);
        EXPECT_TRUE(split.Texts.empty() && split.Script.empty()) << KestroTest::U8(script);
    }
    // A literal that is a value in an object, or after a ternary's ':', is taken.
    EXPECT_EQ(TakeLongLiterals(u"x = { a: " + literal + u" }", 100, Reference).Texts.size(), 1u);
    EXPECT_EQ(TakeLongLiterals(u"x = c ? 1 : " + literal, 100, Reference).Texts.size(), 1u);
}

}  // namespace
