// Themes of the application's own: a name and a JSON object text in the form of the
// editor library's theme data, for example
//     {"base":"vs-dark","inherit":true,
//      "rules":[{"token":"comment","foreground":"6a9955","fontStyle":"italic"}],
//      "colors":{"editor.background":"#1b2430","editor.foreground":"#d8dee9"}}
// "base" is one of the built-in themes "vs", "vs-dark", "hc-black", "hc-light"; with
// "inherit" true the base's rules and colours apply where the theme sets none. "rules"
// (token rules: "token", and "foreground"/"background" as "rrggbb", "fontStyle") and
// "colors" (the editor's colour names with "#rrggbb" or "#rrggbbaa") may be left out.
// The component hands the text to the page as data, never as code, and defines every
// theme again in a restored page; SetTheme(name) chooses one.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace Kestroeditor {

/// A theme the page cannot take. The message says what is wrong: "theme \"ocean\": its
/// base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\"", or where the text
/// stops being a JSON object, as for the editor options (EditorOptions.h).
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
/// object. Throws EThemeError otherwise, with the reason.
void CheckThemeDefinition(std::u16string_view name, std::u16string_view text);

}  // namespace Kestroeditor
