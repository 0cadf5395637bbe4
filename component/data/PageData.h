// The data that the additions hand to the page: one JSON object text per call, placed in
// the call's script as an escaped string literal that the page parses with JSON.parse,
//     kestroHostEdit('{\"edit\":3,\"edits\":[...]}');
// so that no part of a text the application gives ever runs as code.
#pragma once

#include "component/data/JsonWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kestroeditor {

/// Builds one JSON object text, member by member, in the order added. Names are plain
/// ASCII and are written as they are.
class TJsonObject {
public:
    TJsonObject& Number(std::string_view name, std::int64_t value);
    TJsonObject& Flag(std::string_view name, bool value);
    TJsonObject& Text(std::string_view name, std::u16string_view value);
    TJsonObject& Null(std::string_view name);
    /// A member whose value is `json`, a JSON value text built elsewhere.
    TJsonObject& Raw(std::string_view name, std::u16string_view json);
    /// The object text.
    [[nodiscard]] std::u16string Json() const;

private:
    void Name(std::string_view name);
    std::u16string fMembers;
};

/// The script `function('<json>');` with `json` escaped for the quoted string literal.
[[nodiscard]] std::u16string PageCallScript(std::u16string_view function, std::u16string_view json);
/// The script `<begin><data escaped>');`, where `begin` is a call up to its opening quote
/// (`kestroShowDocument('`): a call of the page with one literal of data.
[[nodiscard]] std::u16string LiteralCall(std::u16string_view begin, std::u16string_view data);

}  // namespace Kestroeditor
