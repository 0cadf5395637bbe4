// The escape table for texts inside script strings.
#include "support/TestSupport.h"

#include "platform/text/TextEscape.h"

namespace {

using KestroTest::U8;
using Kestro::EscapeText;

struct EscapeCase {
    std::u16string input;
    std::u16string encoded;
};

TEST(JavaScriptStringEncode, EscapeTable) {
    using namespace std::string_literals;
    const EscapeCase cases[] = {
        {u"", u""},
        {u"plain text", u"plain text"},
        {u"\\", u"\\\\"},
        {u"\r", u"\\r"},
        {u"\n", u"\\n"},
        {u"\"", u"\\\""},
        {u"'", u"\\u0027"},
        {u"&", u"\\u0026"},
        {u"\t", u"\\t"},
        {u"\b", u"\\u0008"},
        {u"\f", u"\\u000C"},
        {u"a\0b"s, u"a\\u0000b"},
        {u"\\n", u"\\\\n"},              // backslash and n stay two characters
        {u"\r\n", u"\\r\\n"},
        {u"\\'", u"\\\\\\u0027"},        // a backslash never combines with the next escape
        {u"\x01\x1f\x7f\v", u"\x01\x1f\x7f\v"},  // other control characters pass
        {u"\u00e9\u2028\u2029\U0001F600", u"\u00e9\u2028\u2029\U0001F600"},
        {u"\xD800 lone \xDC00"s, u"\xD800 lone \xDC00"s},
        {u"'''", u"\\u0027\\u0027\\u0027"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeText(c.input), c.encoded) << U8(c.input);
}

TEST(JavaScriptStringEncode, ANullInTheMiddleKeepsWhatFollows) {
    using namespace std::string_literals;
    // The suffix matters here as well: a plain literal would give "before" alone, and the test
    // would miss the part after the null.
    const std::u16string text = u"before\0after"s;
    EXPECT_EQ(EscapeText(text), u"before\\u0000after");
}

TEST(JavaScriptStringEncode, AtMostSixTimesAsLongAndLengthMatches) {
    const std::u16string worst(1000, u'\'');
    const auto encoded = EscapeText(worst);
    EXPECT_EQ(encoded.size(), 6000u);
    EXPECT_EQ(Kestro::EscapedTextLength(worst), 6000u);
    std::u16string appended = u"prefix:";
    // Appending must keep what the string already holds and escape the new part alone.
    Kestro::AppendEscapedText(appended, u"a'b");
    EXPECT_EQ(appended, u"prefix:a\\u0027b");
}

}  // namespace
