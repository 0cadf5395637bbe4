// How the engine runs a script: in the page's global scope, by itself, with its result
// turned into JSON inside the page.
#pragma once

#include <QString>
#include <QVariant>

#include <string>

namespace KestroQt {

/// The script that runs `script` as an indirect eval (global scope, like a script of
/// its own) and gives [true, result as JSON text] or, when `script` throws, [false,
/// the error text] after writing the error to the console. The result stays small
/// whatever `script` gives (an editor object, say), and a throwing script does not
/// disturb the ones after it.
[[nodiscard]] QString WrappedScript(const QString& script);

/// What a wrapped script gave.
struct TScriptOutcome {
    bool Succeeded = false;
    std::u16string ResultAsJson = u"null";  ///< "null" for no result or a failed script
};

/// Reads the value a wrapped script gave (anything else counts as a failed script).
[[nodiscard]] TScriptOutcome ReadOutcome(const QVariant& value);

/// The JSON text `json` as a value ("null" gives an invalid QVariant).
[[nodiscard]] QVariant JsonToVariant(const std::u16string& json);

}  // namespace KestroQt
