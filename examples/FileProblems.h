// Why a file could not be opened or saved, in words for the person at the keyboard.
#pragma once

#include <QString>

namespace KestroExample {

/// Why the file `path` cannot be opened as text: missing, a folder, not readable, or
/// not valid text (with the byte offset), as the system reports it.
[[nodiscard]] QString OpenProblem(const QString& path);

/// Why `text` cannot be written to `path`, as the system reports it. Tries the write
/// once more to learn the reason; when that succeeds, gives an empty text.
[[nodiscard]] QString SaveProblem(const QString& path, const QString& text);

}  // namespace KestroExample
