// Themes of the application's own: a name and a JSON object text in the form of the
// editor library's theme data, for example
//     {"base":"vs-dark","inherit":true,
//      "rules":[{"token":"comment","foreground":"6a9955","fontStyle":"italic"}],
//      "colors":{"editor.background":"#1b2430","editor.foreground":"#d8dee9"}}
// "base" is one of the built-in themes "vs", "vs-dark", "hc-black", "hc-light"; with
// "inherit" true the base's rules and colours apply where the theme sets none. "rules"
// (token rules: "token", "fontStyle", and "foreground"/"background") and "colors" (the
// editor's colour names with their colours) may be left out. Every colour is checked
// against the forms the editor library reads, which it would otherwise refuse only when
// the theme is shown:
//   - a value of "colors": "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits,
//     either case); "editor.foreground" and "editor.background" only "#RRGGBB" or
//     "#RRGGBBAA", since the library takes the default token colours from them;
//   - a rule's "foreground" or "background": "RRGGBB" or "RRGGBBAA", with or without a
//     leading "#" (the library ignores the alpha of a token colour).
// The component hands the text to the page as data, never as code, and defines every
// theme again in a restored page; SetTheme(name) chooses one.
//
// Should the library still refuse a theme (defining or showing it), the page keeps what
// it showed, goes back to the theme's definition before the refused one (or forgets a
// theme that had none) and reports it; the component then does the same: Theme() names
// the theme on show again (unless a later SetTheme is on its way), a restored page is
// given neither the refused definition nor the refused choice, and OnEditorThemeError
// tells the application. Only an application that defines a theme gets these reports.
#pragma once

#include "platform/object/Object.h"

#include <cstddef>
#include <functional>
#include <string>
#include <stdexcept>
#include <string_view>

namespace Kestroeditor {

/// A theme the page cannot take. The message says what is wrong: "theme \"ocean\": its
/// base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\"", "theme \"ocean\":
/// rules[2].foreground is \"green\", not a token colour ...", or where the text stops
/// being a JSON object, as for the editor options (EditorOptions.h).
class EThemeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The longest theme text, in UTF-16 units (1 MiB of them), and its deepest nesting.
inline constexpr std::size_t LongestThemeText = std::size_t{1} << 20;
inline constexpr std::size_t DeepestThemeNesting = 64;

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

/// The editor library refused the theme `theme` in the page, for `reason` (the library's
/// own words, such as "Illegal value for token color: green").
using TEditorThemeErrorEvent = std::function<void(Kestro::TObject& Sender, std::u16string theme, std::u16string reason)>;

}  // namespace Kestroeditor
