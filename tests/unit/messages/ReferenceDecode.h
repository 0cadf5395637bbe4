// The decoding of escaped texts written as plainly as possible, one unit at a time, to
// check the fast decoder against (unit tests and the round-trip fuzz target).
#pragma once

#include <string>
#include <string_view>

namespace KestroTest {

/// Drops one enclosing pair of double quotes, then replaces each escape sequence from
/// left to right; a backslash that begins no sequence stays.
inline std::u16string ReferenceDecode(std::u16string_view s) {
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') s = s.substr(1, s.size() - 2);
    struct TSequence {
        std::u16string_view Text;
        char16_t Character;
    };
    static constexpr TSequence Sequences[] = {
        {u"\\\\", u'\\'},     {u"\\r", u'\r'},      {u"\\R", u'\r'},      {u"\\n", u'\n'},
        {u"\\N", u'\n'},      {u"\\\"", u'"'},      {u"\\u0027", u'\''},  {u"\\U0027", u'\''},
        {u"\\u0026", u'&'},   {u"\\U0026", u'&'},   {u"\\t", u'\t'},      {u"\\u0008", u'\b'},
        {u"\\u000C", u'\f'},  {u"\\u0000", u'\0'},
    };
    std::u16string decoded;
    std::size_t i = 0;
    while (i < s.size()) {
        bool matched = false;
        for (const TSequence& sequence : Sequences) {
            if (s.substr(i, sequence.Text.size()) == sequence.Text) {
                decoded += sequence.Character;
                i += sequence.Text.size();
                matched = true;
                break;
            }
        }
        if (!matched) decoded += s[i++];
    }
    return decoded;
}

}  // namespace KestroTest
