// What TLanguageClient keeps of each attached editor and document (LanguageClient.h).
#pragma once

#include "language/LanguageClient.h"
#include "language/LspText.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaObject>
#include <QSet>

namespace KestroQt {

struct TLanguageClient::TDocument {
    QString uri;
    QString languageId;
    int version = 0;
    /// Requests about this document that typing in it makes stale (hover, definition, ...).
    QSet<int> positional;
    int completion = 0;   ///< the completion request in flight (0: none)
    /// Counts the completion requests asked and given up: an answer is delivered only
    /// while no later one was.
    unsigned completionsAsked = 0;
    /// The editor's number of the last completion request answered, and its items as the
    /// server gave them, in the list's order: the details of one are resolved from them
    /// (only when the server resolves items; 0 and empty otherwise).
    int completionQuery = 0;
    QList<QJsonObject> completionItems;
    /// Changes sent to the server, to tell whether the editor reported a host edit.
    unsigned changesSent = 0;
    /// The whole text the server was last given (didOpen, or a change of the whole text),
    /// while no change has followed it: a whole text the editor hands over again that
    /// equals it is not sent again. A shared copy of the editor's.
    QString wholeText;
};

/// The documentation of an item (a text, or markup) as markdown.
[[nodiscard]] QString DocumentationOf(const QJsonValue& documentation);
/// A completion item of the server as the editor's.
[[nodiscard]] TCompletionEntry EntryOf(const QJsonObject& item);

struct TLanguageClient::TEditor {
    QPointer<TKestroEditorWidget> editor;
    QHash<qulonglong, TDocument> documents;   // by the editor's document number
    qulonglong shown = 0;
    /// The text of each document as it was set aside, to tell whether the whole text the
    /// editor hands over when it is shown again is new.
    QHash<qulonglong, QString> setAside;
    QList<QMetaObject::Connection> connections;
    QStringList actionIds;
};

}  // namespace KestroQt
