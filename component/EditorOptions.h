// Editor options that the application chooses for the page's editors: a JSON object
// text of Monaco editor options, for example
//     {"lineNumbers":"on","wordWrap":"on","minimap":{"enabled":false},"fontSize":15}
// The component keeps the text and hands it to the page as data (an escaped string
// that the page parses with JSON.parse), never as script code.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Kestroeditor {

/// A text given as editor options that is not a JSON object. The message says what is
/// wrong and where: "editor options must be a JSON object: expected ':' at line 1,
/// column 6 (offset 5)" (columns and offsets in UTF-16 units).
class EEditorOptionsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Checks that `text` is one JSON object exactly as the page's JSON.parse reads one
/// (JsonObjectCheck.h: no byte order mark, no comments, nothing after the object but
/// blanks; numbers of any size). Throws EEditorOptionsError otherwise; the empty text
/// is refused too.
void CheckEditorOptionsText(std::u16string_view text);

}  // namespace Kestroeditor
