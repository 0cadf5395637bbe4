// JSON texts in UTF-16 built by the component for the page, which reads them with
// JSON.parse: strings with the quotation mark, the backslash and the controls below
// U+0020 escaped, unpaired surrogates as \uXXXX escapes (JSON.parse gives each back as
// the same unit), every other unit as it is; integers and ranges.
#pragma once

#include "component/annotations/EditorAnnotations.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kestroeditor {

/// Appends `text` as a JSON string, quotes included.
void AppendJsonString(std::u16string& out, std::u16string_view text);
/// Appends `value` in decimal.
void AppendJsonInteger(std::u16string& out, std::int64_t value);
/// Appends the four numbers of `range`, separated by commas: start line, start column,
/// end line, end column.
void AppendJsonRange(std::u16string& out, const TTextRange& range);
/// Appends "true" or "false".
inline void AppendJsonBool(std::u16string& out, bool value) { out += value ? u"true" : u"false"; }

}  // namespace Kestroeditor
