// Scripts for what the widget has no call of its own for (the document's language,
// read-only in the diff view, overwrite mode), run through the browser control's script
// call. The editor's own actions (Find, Go to Line, ...) the menu runs with runAction.
#pragma once

#include <QString>
#include <QList>
#include <QStringList>

namespace KestroExample {

/// Gives the current document the language `language`; the page then reports it. An
/// identifier with characters other than letters, digits and "+-_." gives an empty script.
[[nodiscard]] QString SetLanguageScript(const QString& language);
/// Gives the language identifier of the current document (a script with a result).
[[nodiscard]] QString LanguageQueryScript();
/// Makes the editor the user types in (also the modified side of a diff) read-only or editable.
[[nodiscard]] QString ReadOnlyScript(bool readOnly);
/// Switches overwrite mode on or off in the editor the user types in, and lets the
/// Insert key there switch it (Overwrite.js); it stays with that view, so a new view
/// needs it again.
[[nodiscard]] QString OverwriteScript(bool on);
/// The language identifiers the Language menu offers first; the others Monaco knows
/// follow in a submenu.
[[nodiscard]] QStringList CommonLanguages();

/// A theme of Monaco's and the name the menu gives it.
struct TTheme {
    QString Id;    ///< Monaco's name, the editor's Theme property ("vs-dark")
    QString Name;  ///< for people ("Dark")
};
/// The themes offered in the menu.
[[nodiscard]] QList<TTheme> OfferedThemes();

}  // namespace KestroExample
