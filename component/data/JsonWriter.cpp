#include "component/data/JsonWriter.h"

#include <string>

namespace Kestroeditor {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendEscape(std::u16string& out, char16_t unit) {
    static constexpr char16_t Hex[] = u"0123456789abcdef";
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += Hex[(unit >> shift) & 0xF];
}

}  // namespace

void AppendJsonString(std::u16string& out, std::u16string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += u'"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        switch (unit) {
            case u'"': out += u"\\\""; continue;
            case u'\\': out += u"\\\\"; continue;
            case u'\n': out += u"\\n"; continue;
            case u'\r': out += u"\\r"; continue;
            case u'\t': out += u"\\t"; continue;
            default: break;
        }
        if (unit < 0x20) {
            AppendEscape(out, unit);
        } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out += unit;
            out += text[++i];
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendEscape(out, unit);  // unpaired
        } else {
            out += unit;
        }
    }
    out += u'"';
}

void AppendJsonInteger(std::u16string& out, std::int64_t value) {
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
