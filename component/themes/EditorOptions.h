// Editor options that the application chooses for the page's editors: a JSON object
// text of Monaco editor options, for example
//     {"lineNumbers":"on","wordWrap":"on","minimap":{"enabled":false},"fontSize":15}
// The component keeps the text and hands it to the page as data (an escaped string
// that the page parses with JSON.parse), never as script code.
#pragma once

#include <cstddef>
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

/// The longest options text the page is given, in UTF-16 units (1 MiB of them).
inline constexpr std::size_t LongestEditorOptionsText = std::size_t{1} << 20;
/// The deepest nesting of objects and arrays in an options text (the outermost object
/// counts 1); the editor library applies options by recursion, and deeper ones exhaust
/// the page's stack, so that no option at all applies.
inline constexpr std::size_t DeepestEditorOptionsNesting = 64;

/// Checks that `text` is one JSON object exactly as the page's JSON.parse reads one
/// (JsonObjectCheck.h: no byte order mark, no comments, nothing after the object but
/// blanks; numbers of any size), no longer than LongestEditorOptionsText and nested no
/// deeper than DeepestEditorOptionsNesting. Throws EEditorOptionsError otherwise, with
/// the reason; the empty text is refused too.
void CheckEditorOptionsText(std::u16string_view text);

}  // namespace Kestroeditor
