/*
 * Appends JSON strings, integers and ranges to a script or message that the caller is building,
 * leaving what is already in the buffer untouched.
 */
#include "component/JsonWriter.h"

namespace Kestroeditor {

void AppendJsonString(std::u16string& out, std::u16string_view text) {
    static constexpr char16_t Hex[] = u"0123456789abcdef";
    // Room for the quotes and an unescaped text; escapes may still make it grow.
    out.reserve(out.size() + text.size() + 2);
    out += u'"';
    std::size_t plain = 0;  // the start of the units not yet appended
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Ordinary units are only passed over here, then copied as one run when an escape or the
        // end is reached.
        if (unit >= 0x20 && unit != u'"' && unit != u'\\') continue;
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        switch (unit) {
            case u'"': out += u"\\\""; break;
            case u'\\': out += u"\\\\"; break;
            case u'\n': out += u"\\n"; break;
            case u'\r': out += u"\\r"; break;
            case u'\t': out += u"\\t"; break;
            default:
                out += u"\\u00";
                out += Hex[unit >> 4];
                out += Hex[unit & 0xF];
        }
    }
    out.append(text.substr(plain));
    out += u'"';
}

void AppendJsonInteger(std::u16string& out, std::int64_t value) {
    // Digits and the minus sign are ASCII, so widening each char is exact.
    for (const char c : std::to_string(value)) out += static_cast<char16_t>(c);
}

void AppendJsonRange(std::u16string& out, const TTextRange& range) {
    AppendJsonInteger(out, range.StartLine);
    out += u',';
    AppendJsonInteger(out, range.StartColumn);
    out += u',';
    AppendJsonInteger(out, range.EndLine);
    out += u',';
    AppendJsonInteger(out, range.EndColumn);
}

}  // namespace Kestroeditor
