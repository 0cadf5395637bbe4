#include "component/data/PageData.h"

#include "platform/text/TextEscape.h"

#include <string>

namespace Kestroeditor {
namespace {

void AppendAscii(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }

}  // namespace

void TJsonObject::Name(std::string_view name) {
    fMembers += fMembers.empty() ? u"\"" : u",\"";
    AppendAscii(fMembers, name);
    fMembers += u"\":";
}

TJsonObject& TJsonObject::Number(std::string_view name, std::int64_t value) {
    Name(name);
    AppendJsonInteger(fMembers, value);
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

std::u16string LiteralCall(std::u16string_view begin, std::u16string_view data) {
    std::u16string script(begin);
    Kestro::AppendEscapedText(script, data);
    script += u"');";
    return script;
}

}  // namespace Kestroeditor
