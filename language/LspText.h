// Conversions between the protocol's texts and places and the editor's: positions (the
// protocol counts lines and UTF-16 characters from 0, the editor lines and columns from 1,
// UTF-16 units too, so one is the other plus one), text edits, document URIs, snippets
// and markup. Pure functions of their arguments. Internal: the client, its tests and the
// tests' fake server use them.
#pragma once

#include "language/LanguageServer.h"  // TLspPlace, TLspEdit, TLspLocation

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace KestroQt {

/// The protocol's Position of an editor place, and back (a missing field counts 0).
[[nodiscard]] QJsonObject PositionOf(TLspPlace place);
[[nodiscard]] TLspPlace PlaceOf(const QJsonValue& position);
/// The protocol's Range of two places.
[[nodiscard]] QJsonObject RangeOf(TLspPlace start, TLspPlace end);

/// The TextEdit objects of `edits` (a JSON array), in the order the server gave them.
[[nodiscard]] QList<TLspEdit> EditsOf(const QJsonValue& edits);
/// `edits` ordered last first, so that applying each in turn leaves the places of the
/// ones still to come as they were (edits at the same place keep the server's order).
[[nodiscard]] QList<TLspEdit> LastFirst(QList<TLspEdit> edits);
/// `text` with `edits` applied (lines end at CR LF, CR or LF; a place beyond a line's end
/// or the text's counts as that end). For files that no editor holds.
[[nodiscard]] QString Applied(QString text, const QList<TLspEdit>& edits);

/// A Location or LocationLink, or an array of them, as a list.
[[nodiscard]] QList<TLspLocation> LocationsOf(const QJsonValue& value);

/// The file: URI of a local path, and the path of a file: URI (empty for another scheme).
[[nodiscard]] QString UriOfPath(const QString& path);
[[nodiscard]] QString PathOfUri(const QString& uri);

/// The text a snippet inserts, with its tab stops and placeholders as plain text:
/// "push_back(${1:const T &value})$0" gives "push_back(const T &value)".
[[nodiscard]] QString PlainTextOfSnippet(const QString& snippet);
/// The markdown paragraphs of a hover's `contents` (MarkupContent, MarkedString or an
/// array of them); code in a MarkedString with a language becomes a fenced block.
[[nodiscard]] QStringList MarkdownOf(const QJsonValue& contents);

}  // namespace KestroQt
