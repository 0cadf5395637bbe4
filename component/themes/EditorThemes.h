// The editor's look beyond the page contract: the Monaco options the application chooses
// and the themes it defines (TKestroEditor::Themes()). The theme on show stays the
// component's Theme() / SetTheme(name); a theme defined here is shown by SetTheme(name).
#pragma once

#include "package/KestroEditorPackExport.h"
#include "platform/object/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

// ---- Editor options ---------------------------------------------------------
// Editor options that the application chooses for the page's editors: a JSON object
// text of Monaco editor options, for example
//     {"lineNumbers":"on","wordWrap":"on","minimap":{"enabled":false},"fontSize":15}
// The component keeps the text and hands it to the page as data (an escaped string
// that the page parses with JSON.parse), never as script code.

/// A text given as editor options that is not a JSON object. The message says what is
/// wrong and where: "editor options must be a JSON object: expected ':' at line 1,
/// column 6 (offset 5)" (columns and offsets in UTF-16 units).
class KESTROEDITOR_EXPORT EEditorOptionsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The longest options text the page is given, in UTF-16 units (1 MiB of them).
inline constexpr std::size_t LongestEditorOptionsText = std::size_t{1} << 20;
/// The deepest nesting of objects and arrays in an options text (the outermost object
/// counts 1); the editor library applies options by recursion, and deeper ones exhaust
/// the page's stack, so that no option at all applies.
inline constexpr std::size_t DeepestEditorOptionsNesting = 64;

// ---- Themes of the application's own ----------------------------------------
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

/// A theme the page cannot take. The message says what is wrong: "theme \"ocean\": its
/// base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\"", "theme \"ocean\":
/// rules[2].foreground is \"green\", not a token colour ...", or where the text stops
/// being a JSON object, as for the editor options (above).
class KESTROEDITOR_EXPORT EThemeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The longest theme text, in UTF-16 units (1 MiB of them), and its deepest nesting.
inline constexpr std::size_t LongestThemeText = std::size_t{1} << 20;
inline constexpr std::size_t DeepestThemeNesting = 64;

/// The editor library refused the theme `theme` in the page, for `reason` (the library's
/// own words, such as "Illegal value for token color: green").
using TEditorThemeErrorEvent = std::function<void(Kestro::TObject& Sender, std::u16string theme, std::u16string reason)>;

class TEditorPage;

/// The options and the themes of one editor, sent again after every view the component
/// creates (the options) and after a restored page (the themes). Each call returns at
/// once; the page follows in order. Owned by the component, which it must not outlive.
class KESTROEDITOR_EXPORT TEditorThemes {
public:
    /// Sends nothing until it is used.
    explicit TEditorThemes(TEditorPage& page) noexcept : fPage(page) {}
    TEditorThemes(const TEditorThemes&) = delete;
    TEditorThemes& operator=(const TEditorThemes&) = delete;

    /// Monaco editor options chosen by the application, as a JSON object text (empty:
    /// none, the default), read back as written.
    [[nodiscard]] const std::u16string& Options() const noexcept { return fOptions; }
    /// Checks the text, stores it and sends it to the page at once (one script); it is
    /// sent again after every view the component creates (each mode change), to the single
    /// editor or to both sides of the diff editor, after the scripts of that view. A text
    /// that is not a JSON object throws EEditorOptionsError (above), and then
    /// nothing is stored or sent. The empty text stores "none" and sends nothing: the view
    /// on show keeps what it had, and views created later have the create scripts' options.
    void SetOptions(std::u16string options);

    /// Defines (or defines again) the theme `name` from `theme`, a JSON object text
    /// (above), in the page at once and again in a restored page. Throws
    /// EThemeError for a bad name or text (a colour the library cannot read included), with
    /// nothing stored or sent. Once a theme is defined, the theme writer's script is
    /// kestroSetTheme, through which the page reports a refusal.
    void Define(std::u16string name, std::u16string theme);
    /// Raised when the page reports that the editor library refused a theme, after the
    /// component's Theme() names the theme on show again. Empty by default.
    [[nodiscard]] const TEditorThemeErrorEvent& OnError() const noexcept { return fOnError; }
    void SetOnError(TEditorThemeErrorEvent handler) { fOnError = std::move(handler); }

    // ---- For the component ---------------------------------------------------------
    /// Sends the options to the view just created, when there are any.
    void ApplyToView();
    /// Defines every theme again in a restored page (each as last accepted).
    void ApplyToPage();
    /// True once a theme is defined: the theme writer then sends SendChoice's script.
    [[nodiscard]] bool DefinesThemes() const noexcept { return fDefined; }
    /// The theme writer's script once a theme is defined: numbered, so that a refusal
    /// reported for an earlier choice does not undo a later one.
    void SendChoice(const std::u16string& theme);
    /// What the page reported of a refused theme.
    struct TRefusal {
        std::u16string Theme;   // the theme refused
        std::u16string Shown;   // the theme the page shows instead (empty: unchanged)
        std::u16string Reason;  // the library's words
        bool Latest = false;    // it answers the last choice sent: Theme() is Shown now
    };
    /// Takes the page's report of a refused theme (its JSON object): goes back to the
    /// definition before the refused one, or forgets a theme that had none. Nothing for a
    /// report that names no theme, or while no theme is defined.
    [[nodiscard]] std::optional<TRefusal> Refused(std::u16string_view report);
    /// Tells OnError of `refusal`, once the component's state follows it.
    void RaiseError(TRefusal refusal);

private:
    struct TDefinition {
        std::u16string Name;
        std::u16string Text;
        // The text before the last definition, which the page goes back to when it
        // refuses this one; none after a restored page (which was given Text only).
        std::optional<std::u16string> Previous;
    };
    void SendDefinition(const TDefinition& definition);

    TEditorPage& fPage;
    std::u16string fOptions;
    std::vector<TDefinition> fThemes;  // in the order first defined
    bool fDefined = false;             // a theme was defined: the page reports on themes
    std::uint64_t fChoice = 0;         // the number of the last theme choice sent
    TEditorThemeErrorEvent fOnError;
};

}  // namespace Kestroeditor
