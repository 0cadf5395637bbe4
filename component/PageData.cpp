#include "component/PageData.h"

#include "platform/text/TextEscape.h"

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

void AppendAscii(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }

}  // namespace

void AppendJsonString(std::u16string& out, std::u16string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += u'"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'"' || unit == u'\\' || unit < 0x20) {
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

void TJsonObject::Name(std::string_view name) {
    // The comma depends on the buffer alone: Number("edit", 3) and then Flag("document", true)
    // leave "edit":3,"document":true.
    fMembers += fMembers.empty() ? u"\"" : u",\"";
    AppendAscii(fMembers, name);
    fMembers += u"\":";
}

TJsonObject& TJsonObject::Number(std::string_view name, std::int64_t value) {
    Name(name);
    AppendAscii(fMembers, std::to_string(value));
    return *this;
}

TJsonObject& TJsonObject::Flag(std::string_view name, bool value) {
    Name(name);
    fMembers += value ? u"true" : u"false";
    return *this;
}

TJsonObject& TJsonObject::Text(std::string_view name, std::u16string_view value) {
    Name(name);
    AppendJsonString(fMembers, value);
    return *this;
}

TJsonObject& TJsonObject::Null(std::string_view name) {
    Name(name);
    fMembers += u"null";
    return *this;
}

TJsonObject& TJsonObject::Raw(std::string_view name, std::u16string_view json) {
    Name(name);
    // Nothing is checked or escaped here: an empty or malformed `json` makes the whole object
    // unparsable.
    fMembers += json;
    return *this;
}

std::u16string TJsonObject::Json() const { return u"{" + fMembers + u"}"; }

std::u16string PageCallScript(std::u16string_view function, std::u16string_view json) {
    std::u16string script(function);
    script += u"('";
    Kestro::AppendEscapedText(script, json);
    script += u"');";
    return script;
}

}  // namespace Kestroeditor
