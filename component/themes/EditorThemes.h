// The editor's look beyond the page contract: the Monaco options the application chooses
// and the themes it defines (TKestroEditor::Themes()). The theme on show stays the
// component's Theme() / SetTheme(name); a theme defined here is shown by SetTheme(name).
#pragma once

#include "component/themes/CustomThemes.h"
#include "component/themes/EditorOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TEditorPage;

/// The options and the themes of one editor, sent again after every view the component
/// creates (the options) and after a restored page (the themes). Each call returns at
/// once; the page follows in order. Owned by the component, which it must not outlive.
class TEditorThemes {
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
    /// that is not a JSON object throws EEditorOptionsError (EditorOptions.h), and then
    /// nothing is stored or sent. The empty text stores "none" and sends nothing: the view
    /// on show keeps what it had, and views created later have the create scripts' options.
    void SetOptions(std::u16string options);

    /// Defines (or defines again) the theme `name` from `theme`, a JSON object text
    /// (CustomThemes.h), in the page at once and again in a restored page. Throws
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
