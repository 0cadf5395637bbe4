// Long string literals taken out of a script, so that a browser engine can hand their
// texts to the page another way than through its script parser (which grows slower than
// the length of a literal, and which holds strings of at most 2^29 - 24 units).
//
//     TLiteralsOutOfBand split = TakeLongLiterals(script, 65536, [](std::size_t n) { return u"take(" + ... + u")"; });
//     // split.Script runs the same as `script`, each long literal replaced by the
//     // expression the caller chose; split.Texts[n] is literal n's text, in UTF-8.
//
// Only scripts that are certain to read the same are changed: the script is scanned as
// JavaScript tokens (strings, comments, the rest), and a script with anything whose
// reading needs more than that (a template literal, a slash that is no comment, which
// may start a regular expression) keeps all its literals. A literal is taken only when
// its text can travel as UTF-8 exactly (no unpaired surrogate), its escapes are the
// plain ones (no legacy octal escape), and it stands where an expression does (not as
// a property name before ':'). Standard C++ only.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestro {

/// A script with its long literals taken out.
struct TLiteralsOutOfBand {
    std::u16string Script;            ///< the script, each taken literal replaced; empty when none was taken
    std::vector<std::string> Texts;   ///< the texts of the taken literals, in order, as UTF-8
};

/// Gives `reference(n)`, the expression that stands for the text of taken literal n.
using TLiteralReference = std::function<std::u16string(std::size_t n)>;

/// Takes out of `script` every string literal of at least `minimumUnits` units (quotes
/// included) that can travel exactly, replacing each with `reference(n)`. Nothing is
/// taken (Texts empty, Script empty) when the script cannot be read for certain or holds
/// no such literal. May throw std::bad_alloc.
[[nodiscard]] KESTROEDITOR_EXPORT TLiteralsOutOfBand TakeLongLiterals(std::u16string_view script, std::size_t minimumUnits,
                                                  const TLiteralReference& reference);

/// True when `script` reads for certain as tokens (as TakeLongLiterals requires) and each
/// offset of `opens` (ascending) is the opening quote of an empty single-quoted literal
/// ('') that stands where an expression does. Linear in the script's length.
[[nodiscard]] bool StandAsEmptyLiterals(std::u16string_view script, const std::vector<std::size_t>& opens);

}  // namespace Kestro
