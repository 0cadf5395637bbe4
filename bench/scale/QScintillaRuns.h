// The same operations on QScintilla, the native editor widget a user might pick instead.
#pragma once

#include "bench/scale/Samples.h"

#include <QString>

#include <string>

namespace KestroBench {

/// Milliseconds of each QScintilla operation, one value per repetition.
struct TQScintillaFigures {
    TSamples SetText;         ///< setText of the whole document
    TSamples OpenFile;        ///< reading the UTF-8 file, decoding it and setText
    TSamples KeyAndReadBack;  ///< a real key press ("a"), then text() of the whole document
};

/// Runs the operations on a C++-highlighting QScintilla widget (shown, offscreen or not)
/// holding `text`, which is also the content of the file at `path`.
[[nodiscard]] TQScintillaFigures MeasureQScintilla(const std::u16string& text, const QString& path, int repetitions);

}  // namespace KestroBench
