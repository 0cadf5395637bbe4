// Scripts that reach the editor page's own Monaco actions (Find, Go to Line, the
// document's language, read-only). Application shortcuts do not reach the page, so the
// menu runs these through the browser control's script call.
#pragma once

#include <QString>
#include <QStringList>

namespace KestroExample {

/// Opens Monaco's find widget in the editor the user types in.
[[nodiscard]] QString FindScript();
/// Opens Monaco's "go to line" prompt.
[[nodiscard]] QString GoToLineScript();
/// Gives the current document the language `language`; the page then reports it. An
/// identifier with characters other than letters, digits and "+-_." gives an empty script.
[[nodiscard]] QString SetLanguageScript(const QString& language);
/// Gives the language identifier of the current document (a script with a result).
[[nodiscard]] QString LanguageQueryScript();
/// Makes the editor the user types in (also the modified side of a diff) read-only or editable.
[[nodiscard]] QString ReadOnlyScript(bool readOnly);
/// The language identifiers offered in the menu.
[[nodiscard]] QStringList OfferedLanguages();
/// The themes offered in the menu.
[[nodiscard]] QStringList OfferedThemes();

}  // namespace KestroExample
