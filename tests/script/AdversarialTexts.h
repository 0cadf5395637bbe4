// Texts chosen to break a script string literal: every escaped character, look-alikes of
// escape sequences, line terminators that end a literal, surrogates paired and not, a
// null character in the middle, and attempts to close the literal and run code. Every
// injection sets the global `pwned`, which must stay undefined in the page.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace KestroScriptTest {

struct TNamedText {
    std::string Name;
    std::u16string Text;
};

/// A text made of the given code units, surrogates included.
inline std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

/// Every code unit from 0 to 0xFFFF once, in order: all surrogate combinations that
/// neighbours give, and every character of the escape table.
inline std::u16string EveryCodeUnit() {
    std::u16string text(0x10000, u'\0');
    for (std::size_t unit = 0; unit < text.size(); ++unit) text[unit] = static_cast<char16_t>(unit);
    return text;
}

/// The texts that each content transfer, language, theme and model name is tried with.
inline std::vector<TNamedText> AdversarialTexts() {
    using namespace std::string_literals;
    return {
        {"empty", u""s},
        {"backslash", u"\\"s},
        {"carriage return", u"\r"s},
        {"line feed", u"\n"s},
        {"quotation mark", u"\""s},
        {"apostrophe", u"'"s},
        {"ampersand", u"&"s},
        {"tab", u"\t"s},
        {"backspace", u"\b"s},
        {"form feed", u"\f"s},
        {"null character", u"\0"s},
        {"all ten escaped, twice", u"\\\r\n\"'&\t\b\f\0\0\f\b\t&'\"\n\r\\"s},
        {"backslash and n as two characters", u"\\n"s},
        {"escape look-alikes", u"\\\\n \\r \\t \\\" \\' \\u0027 \\u0026 \\u0008 \\u000C \\u0000 \\x27 \\0 \\"s},
        {"both quotes", u"'\"'\"''\"\"\"'"s},
        {"line separator", u"\u2028"s},
        {"paragraph separator", u"\u2029"s},
        {"other line breaks and controls", u"a\u0085b\u000Bc\u0001\u001F\u007F\r\nd"s},
        {"null character in the middle", u"before\0after"s},
        {"surrogate pair", u"\U0001F600 and \U00010000 and \U0010FFFF"s},
        {"unpaired high surrogate", Units({u'a', 0xD800, u'b'})},
        {"unpaired low surrogate", Units({u'a', 0xDC00, u'b'})},
        {"surrogates reversed", Units({0xDE00, 0xD83D})},
        {"high surrogate at the end", Units({u'x', 0xDBFF})},
        {"close apostrophe literal", u"');globalThis.pwned=1;('"s},
        {"close after own backslash", u"\\');globalThis.pwned=1;//"s},
        {"close quotation literal", u"\");globalThis.pwned=1;(\""s},
        {"concatenate into literal", u"'+(globalThis.pwned=1)+'"s},
        {"line feed then code", u"\n;globalThis.pwned=1;//"s},
        {"line separator then code", u"\u2028;globalThis.pwned=1;//\u2029"s},
        {"template substitution", u"${globalThis.pwned=1}`${pwned=1}`"s},
        {"escaped apostrophe as text", u"\\u0027);globalThis.pwned=1;(\\u0027"s},
        {"script end tag", u"</script><script>globalThis.pwned=1</script><!--"s},
        {"C++ source",
         u"#include <cstdio>\r\n// it's \"quoted\" & \\escaped\\\n"
         u"int main() {\n\tstd::printf(\"%s\\n\", 'a' == '\\'' && \"\\\"\" ? \"yes\" : \"no\");\f\n\treturn 0;\b\n}\n"s},
        {"every code unit", EveryCodeUnit()},
    };
}

}  // namespace KestroScriptTest
