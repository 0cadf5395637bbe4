// How the engine runs scripts: in the page's global scope, in order, each by itself,
// with each result turned into JSON inside the page.
//
// A short script runs as an indirect eval (a script of its own: `var` and functions
// become globals) and reports its completion value. A long one (a content transfer of
// a large document) runs as it is, inside a try block, so that its text is neither
// escaped into a literal nor parsed twice: its `var`s and functions still become
// globals, its `let`, `const` and classes stay inside it, and its result reads null.
#pragma once

#include "platform/object/Object.h"

#include <QString>
#include <QVariant>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace KestroQt {

/// Scripts of at least this many code units run as they are, with null as their result
/// (unless they keep their result).
inline constexpr qsizetype LongScriptLength = 64 * 1024;

/// The result code reported for a script that threw or could not run (E_FAIL).
inline constexpr Kestro::HRESULT ScriptFailedResult = static_cast<Kestro::HRESULT>(0x80004005u);

/// The script that gives the page the helpers the calls of ScriptCalls use
/// (scripts/script-runner.js; once per document, running it again changes nothing). It
/// must run before them.
[[nodiscard]] QString ScriptHelpers();

/// The expression that stands for the text of `token` in a script: the page reads it from
/// the engine's scheme (TextScheme.h) with `kestroScripts.text`, a helper of ScriptHelpers.
[[nodiscard]] std::u16string OutOfBandReference(const QString& token);

/// Literals of at least this many units in a long script go out of band.
inline constexpr std::size_t OutOfBandLiteralUnits = 32 * 1024;

/// One call into the page and how many of the scripts it runs.
struct TScriptCall {
    QString Source;
    qsizetype Count = 0;
};

/// A script to run, and whether its result is wanted whatever its length.
struct TScriptText {
    QString Text;
    bool KeepsResult = false;
    bool IsCall = false;  ///< Text is already the call of a long script (LongScriptCall)
};

/// The call that runs the long script `script` as it is, built straight from its units
/// (one copy): what ScriptCalls makes of a long script that does not keep its result.
[[nodiscard]] QString LongScriptCall(std::u16string_view script);

/// The calls that run `scripts` in order, each by itself: short scripts (and those that
/// keep their result) one after the other in one call, each other long script in a
/// call of its own (so that even a syntax error in it stops no other). Each call gives
/// one outcome per script it runs, [true, result as JSON text] or [false, the error as
/// a JSON string] for one that threw (after writing the error to the console). Takes
/// the texts: nothing keeps a copy.
[[nodiscard]] std::vector<TScriptCall> ScriptCalls(std::vector<TScriptText> scripts);

/// What one script gave.
struct TScriptOutcome {
    bool Succeeded = false;
    std::u16string ResultAsJson = u"\"the page did not run the script\"";  ///< the result, or the error text, as JSON
};

/// Reads what one call of ScriptCalls gave for its `count` scripts; a missing or
/// unreadable outcome counts as a script that did not run.
[[nodiscard]] std::vector<TScriptOutcome> ReadOutcomes(const QVariant& value, qsizetype count);

/// The JSON text `json` as a value ("null" gives an invalid QVariant).
[[nodiscard]] QVariant JsonToVariant(const std::u16string& json);

}  // namespace KestroQt
