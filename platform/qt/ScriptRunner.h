// How the engine runs scripts: in the page's global scope, each by itself, with each
// result turned into JSON inside the page.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <vector>

namespace KestroQt {

/// The script that runs each of `scripts`, in order, as an indirect eval (global scope,
/// like a script of its own) and gives one [true, result as JSON text] per script, or
/// [false, the error text] for one that threw (after writing the error to the
/// console). A script that throws does not stop the ones after it, and results stay
/// small whatever a script gives (an editor object, say).
[[nodiscard]] QString WrappedScripts(const QStringList& scripts);

/// What one wrapped script gave.
struct TScriptOutcome {
    bool Succeeded = false;
    std::u16string ResultAsJson = u"null";  ///< "null" for no result or a failed script
};

/// Reads what WrappedScripts gave for `count` scripts; a missing or unreadable
/// outcome counts as a failed script.
[[nodiscard]] std::vector<TScriptOutcome> ReadOutcomes(const QVariant& value, qsizetype count);

/// The JSON text `json` as a value ("null" gives an invalid QVariant).
[[nodiscard]] QVariant JsonToVariant(const std::u16string& json);

}  // namespace KestroQt
