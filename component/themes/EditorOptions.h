// The check of the editor options' text (its form and the errors: EditorThemes.h).
// Internal: the themes part, its tests and fuzz target use it.
#pragma once

#include "component/themes/EditorThemes.h"

#include <string_view>

namespace Kestroeditor {

/// Checks that `text` is one JSON object exactly as the page's JSON.parse reads one
/// (JsonObjectCheck.h: no byte order mark, no comments, nothing after the object but
/// blanks; numbers of any size), no longer than LongestEditorOptionsText and nested no
/// deeper than DeepestEditorOptionsNesting. Throws EEditorOptionsError otherwise, with
/// the reason; the empty text is refused too.
void CheckEditorOptionsText(std::u16string_view text);

}  // namespace Kestroeditor
