// Scripts in pieces: joined, the script the escape gives; taken out of band, exactly what
// taking the long literals out of the joined script gives, and nothing where that is not
// certain.
#include "support/TestSupport.h"

#include "component/PageScripts.h"
#include "platform/text/ScriptLiterals.h"
#include "platform/text/ScriptPieces.h"
#include "platform/text/TextEscape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestro::Code;
using Kestro::TScriptPiece;
using Kestro::Text;

std::u16string Reference(std::size_t n) { return u"take(" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u")"; }

std::u16string Long(std::u16string_view text) { return std::u16string(text) + std::u16string(300, u'x'); }

TEST(ScriptPieces, LongTextsTakenFromThePiecesAreThoseOfTheJoinedScript) {
    namespace P = Kestroeditor::PageScripts;
    // The hard texts: every escaped character, NUL, line and paragraph separators, a
    // leading byte order mark, CR LF, characters beyond the BMP, and a text with an
    // unpaired surrogate, which stays in the script.
    const std::u16string hard = Long(std::u16string(u"a\\b'c\"d&e\tf\bg\fh\r\n\0i", 20) + u"\u2028j\u2029\U0001F600k\u00E9;");
    const std::u16string bom = Long(u"\uFEFFint main() {}\r\n");
    const std::u16string lone = Long(std::u16string(u"before ") + char16_t{0xDC00} + u" after");
    const std::u16string other = Long(u"original\r\n");
    const std::vector<std::vector<TScriptPiece>> scripts = {
        {Code(P::FileModelBegin), Text(hard), Code(P::FileModelMiddle), Text(u"123.cpp"), Code(P::FileModelEnd)},
        {Code(P::LanguageModelBegin), Text(bom), Code(P::LanguageModelMiddle), Text(u"cpp"), Code(P::LanguageModelEnd)},
        {Code(P::DiffModelBegin), Code(P::ModelExpressionBegin), Text(other), Code(P::ModelExpressionMiddle), Text(u"1.h"),
         Code(P::ModelExpressionEnd), Code(P::DiffModelMiddle), Code(P::ModelExpressionBegin), Text(hard),
         Code(P::ModelExpressionMiddle), Text(u"2.h"), Code(P::ModelExpressionEnd), Code(P::DiffModelEnd)},
        {Code(P::DiffModelBegin), Code(P::ModelExpressionBegin), Text(lone), Code(P::ModelExpressionMiddle), Text(u"1.h"),
         Code(P::ModelExpressionEnd), Code(P::DiffModelMiddle), Code(P::ModelExpressionBegin), Text(bom),
         Code(P::ModelExpressionMiddle), Text(u"2.h"), Code(P::ModelExpressionEnd), Code(P::DiffModelEnd)},
    };
    for (const std::vector<TScriptPiece>& pieces : scripts) {
        std::u16string expected;
        for (const TScriptPiece& piece : pieces) expected += piece.Escaped ? Kestro::EscapeText(piece.Text) : std::u16string(piece.Text);
        const std::u16string joined = Kestro::JoinScriptPieces(pieces);
        EXPECT_EQ(joined, expected);
        EXPECT_EQ(Kestro::JoinedScriptLength(pieces), joined.size());

        const auto fromJoined = Kestro::TakeLongLiterals(joined, 100, Reference);
        const auto fromPieces = Kestro::TakeLongTexts(pieces, 100, Reference);
        ASSERT_FALSE(fromPieces.Texts.empty()) << KestroTest::U8(joined.substr(0, 60));
        EXPECT_EQ(fromPieces.Texts, fromJoined.Texts);
        EXPECT_EQ(fromPieces.Script, fromJoined.Script);
    }
}

TEST(ScriptPieces, NothingIsTakenWhereTheJoinedScriptDoesNotReadItAsALiteral) {
    const std::u16string text = Long(u"text");
    const std::u16string lone = Long(std::u16string(1, char16_t{0xD800}));
    const std::vector<std::vector<TScriptPiece>> kept = {
        {Code(u"f('"), Text(lone), Code(u"');")},                           // cannot travel as UTF-8
        {Code(u"f(\""), Text(text), Code(u"\");")},                         // not between single quotes
        {Code(u"f('a"), Text(text), Code(u"');")},                          // not the whole literal
        {Code(u"f('"), Text(text), Code(u"b');")},
        {Text(text), Code(u"';")},                                          // no code before it
        {Code(u"x = `${y}` + '"), Text(text), Code(u"';")},                 // a template literal
        {Code(u"x = a / b + '"), Text(text), Code(u"';")},                  // a slash the scan cannot read
        {Code(u"x = {'"), Text(text), Code(u"': 1};")},                     // a property name
        {Code(u"/* '"), Text(text), Code(u"' */ f();")},                    // inside a comment
        {Code(u"x = \"it's '"), Text(text), Code(u"' \";")},                // inside another literal
        {Code(u"f('"), Text(text), Code(u"'"), Text(text), Code(u"');")},   // two texts sharing a quote
        {Code(u"f('"), Text(u"short"), Code(u"');")},                       // too short
    };
    for (const std::vector<TScriptPiece>& pieces : kept) {
        const auto split = Kestro::TakeLongTexts(pieces, 100, Reference);
        EXPECT_TRUE(split.Texts.empty() && split.Script.empty()) << KestroTest::U8(Kestro::JoinScriptPieces(pieces).substr(0, 40));
    }
    // A value in an object and a literal after a comment with a quote in it are taken.
    EXPECT_EQ(Kestro::TakeLongTexts(std::vector<TScriptPiece>{Code(u"x = { a: '"), Text(text), Code(u"' };")}, 100, Reference).Script,
              u"x = { a: take(0) };");
    EXPECT_EQ(Kestro::TakeLongTexts(std::vector<TScriptPiece>{Code(u"// it's\nf('"), Text(text), Code(u"');")}, 100, Reference).Script,
              u"// it's\nf(take(0));");
}

}  // namespace
