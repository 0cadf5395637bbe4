// The check of a theme of the application's own (its form and the errors: EditorThemes.h).
// Internal: the themes part and its tests use it.
#pragma once

#include "component/themes/EditorThemes.h"

#include <string_view>

namespace Kestroeditor {

/// Checks a theme: `name` of letters, digits and "-" only (what the editor library takes)
/// and none of the built-in names; `text` a JSON object as the page's JSON.parse reads one
/// (JsonObjectCheck.h), no longer than LongestThemeText and nested no deeper than
/// DeepestThemeNesting, whose "base" is a built-in theme's name, whose "inherit" (when
/// there) is true or false, "rules" (when there) an array and "colors" (when there) an
/// object, and whose colours all have the forms above (members that are not texts the
/// page leaves out, as it leaves out rules that are not objects). Throws EThemeError otherwise, with the reason: for a colour, its place
/// (colors["editor.background"], rules[2].foreground, rules counted from 0) and its value.
/// Cost: one pass over the text for each level of "colors" and "rules".
void CheckThemeDefinition(std::u16string_view name, std::u16string_view text);

}  // namespace Kestroeditor
