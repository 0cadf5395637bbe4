// Why a file could not be opened or saved, in words for the person at the keyboard.
#pragma once

#include <QString>

namespace KestroExample {

/// Why the editor did not open `path`.
struct TOpenProblem {
    /// Missing, a folder, not readable, or not valid UTF-8 text (where, and which byte).
    QString Why;
    /// The file reads, has no byte-order mark and is not UTF-8: it may be text in a
    /// single-byte encoding, which the window can offer to open it as.
    bool NotUtf8 = false;
};

/// Why the editor's read refuses the file `path`, from the example's own look at it.
[[nodiscard]] TOpenProblem OpenProblem(const QString& path);

/// Why `bytes` could not be written to `path`: makes the write once more up to the
/// last step, as the system reports it, and drops it (the file stays as it is).
[[nodiscard]] QString SaveProblem(const QString& path, const QByteArray& bytes);

}  // namespace KestroExample
