// The example editor's session: the files open in its tabs when it closed, in the tabs'
// order, each with the encoding it was read or written in, its cursor and its bookmarks,
// and the one on show, kept in the application's QSettings so that the next start opens
// them again.
#pragma once

#include "TextEncoding.h"

#include <QList>
#include <QString>

class QSettings;

namespace KestroExample {

/// One file of a session.
struct TSessionFile {
    QString Path;  ///< absolute
    TTextEncoding Encoding = TTextEncoding::Utf8;
    int Line = 1;    ///< the cursor's, from 1
    int Column = 1;  ///< the cursor's, from 1 (UTF-16 units)
    QList<int> Bookmarks;  ///< the lines with a bookmark, ascending
    friend bool operator==(const TSessionFile&, const TSessionFile&) = default;
};

struct TSession {
    QList<TSessionFile> Files;
    int Shown = -1;  ///< index into Files of the file on show; -1: none of them (a new document)
    friend bool operator==(const TSession&, const TSession&) = default;

    /// The session last saved in `settings`; empty when there is none. Entries that are
    /// not files of a session (no path, an encoding this program does not know) are
    /// left out, and Shown is -1 unless it names one of the files kept. A cursor that
    /// names no place (a line or column below 1) is at the start, and bookmarks that
    /// name no line are left out.
    [[nodiscard]] static TSession Load(QSettings& settings);
    /// Replaces the session in `settings` with this one.
    void Save(QSettings& settings) const;
};

}  // namespace KestroExample
