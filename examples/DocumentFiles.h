// The example's own reading and writing of whole files, for what the editor does not
// do itself: files in other encodings than UTF-8. The editor's strict read and its
// durable write stay as they are; these work beside them, with Qt alone.
#pragma once

#include "TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace KestroExample {

/// A whole file's bytes, or why they could not be read.
struct TFileBytes {
    QByteArray Bytes;
    QString Problem;  ///< empty when read
};

/// Reads the whole file `path`. The problem says, in words for the person at the
/// keyboard, that it does not exist, is a folder, or what the system said.
[[nodiscard]] TFileBytes ReadWholeFile(const QString& path);

/// The encoding the editor's own read takes for the file `path`, by its byte-order
/// mark: UTF-8 without one, and when the file cannot be read.
[[nodiscard]] TTextEncoding EncodingOfFile(const QString& path);

/// Writes `bytes` to `path`, whole or not at all: a temporary file beside it, flushed
/// to disk and renamed over it (QSaveFile), which keeps the mode of a file that is
/// there and writes through a symbolic link to its target. Gives what the system said
/// when it fails (and the file is as it was), empty when written.
[[nodiscard]] QString WriteWholeFile(const QString& path, QByteArrayView bytes);

}  // namespace KestroExample
