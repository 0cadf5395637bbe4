// TLanguageClient: the server's edits applied to the editors' documents and to files.
#include "language/LanguageClient.h"

#include "language/LanguageClientPrivate.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

#include <algorithm>

namespace KestroQt {

namespace {

bool WriteEditsToFile(const QString& path, const QList<TLspEdit>& edits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    QSaveFile saved(path);
    if (!saved.open(QIODevice::WriteOnly)) return false;
    saved.write(Applied(text, edits).toUtf8());
    return saved.commit();
}

}  // namespace

bool TLanguageClient::ApplyToDocument(TEditor& attached, qulonglong document, const QList<TLspEdit>& edits) {
    if (!attached.editor || !attached.editor->documents().contains(document)) return false;
    if (edits.isEmpty()) return true;
    TKestroEditorWidget& editor = *attached.editor;
    const qulonglong shown = editor.shownDocument();
    if (document != shown) return ApplyToHiddenDocument(attached, document, edits);
    bool applied = true;
    {
        TUndoGroup group(editor);
        for (const TLspEdit& edit : LastFirst(edits)) {
            applied = editor.replaceLineRange(edit.start.line, edit.start.column, edit.end.line, edit.end.column, edit.text) && applied;
        }
    }
    if (!applied) fLastError = editor.lastError();
    if (const auto found = attached.documents.find(document); found != attached.documents.end()) {
        fHostEdits.append(THostEdit{attached.editor, document, found->changesSent});
    }
    return applied;
}

bool TLanguageClient::ApplyToHiddenDocument(TEditor& attached, qulonglong document, const QList<TLspEdit>& edits) {
    // A document that is not on show takes the edits without being shown, as one step of
    // its own undo history; the server hears of them here, since no change list of the
    // page reports them.
    TKestroEditorWidget& editor = *attached.editor;
    const QList<TLspEdit> ordered = LastFirst(edits);
    QList<TKestroEditorWidget::TDocumentEdit> replacements;
    replacements.reserve(ordered.size());
    for (const TLspEdit& edit : ordered) replacements.append({edit.start.line, edit.start.column, edit.end.line, edit.end.column, edit.text});
    if (!editor.applyDocumentEdits(document, replacements)) {
        fLastError = editor.lastError();
        return false;
    }
    const auto found = attached.documents.find(document);
    if (found == attached.documents.end()) return true;
    // Its text as set aside, so that showing it again tells the server nothing new.
    if (attached.setAside.contains(document)) attached.setAside.insert(document, editor.documentContent(document));
    CancelPositional(*found);
    // The last edit first: each range is still where the server placed it when it comes.
    QJsonArray contentChanges;
    for (const TLspEdit& edit : ordered) {
        contentChanges.append(QJsonObject{{QStringLiteral("range"), RangeOf(edit.start, edit.end)}, {QStringLiteral("text"), edit.text}});
    }
    ++found->version;
    found->wholeText = QString();
    ++found->changesSent;
    fServer->notify(QStringLiteral("textDocument/didChange"),
                    QJsonObject{{QStringLiteral("textDocument"),
                                 QJsonObject{{QStringLiteral("uri"), found->uri}, {QStringLiteral("version"), found->version}}},
                                {QStringLiteral("contentChanges"), contentChanges}});
    return true;
}

void TLanguageClient::HostEditsMade() {
    // The editor reports a host edit as a change of its document only while its copy of
    // the page's text is sure; otherwise the page's text comes whole later, at the next
    // key. After a sync every report has come: a document that got none is given its text.
    QList<THostEdit> edits = std::move(fHostEdits);
    fHostEdits.clear();
    QList<QPointer<TKestroEditorWidget>> synced;
    for (const THostEdit& edit : edits) {
        if (!edit.editor || synced.contains(edit.editor)) continue;
        synced.append(edit.editor);
        edit.editor->sync(2000);
    }
    for (const THostEdit& edit : edits) {
        TDocument* document = DocumentOf(edit.editor, edit.document);
        if (!document || document->changesSent != edit.changesSent) continue;
        if (TEditor* attached = Find(*edit.editor)) SendWholeText(*attached, edit.document, edit.editor->documentContent(edit.document), 0);
    }
}

bool TLanguageClient::rename(TKestroEditorWidget& editor, const QString& newName, std::function<void(bool)> done) {
    TEditor* attached = Find(editor);
    TDocument* document = attached ? Shown(*attached) : nullptr;
    if (!document) return Refuse(QStringLiteral("The document on show is not one of %1's").arg(fOwner));
    if (newName.trimmed().isEmpty()) return Refuse(QStringLiteral("The new name is empty"));
    const QJsonObject params{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), document->uri}}},
                             {QStringLiteral("position"), PositionOf({editor.cursorLine(), editor.cursorColumn()})},
                             {QStringLiteral("newName"), newName}};
    // The versions the edit is computed on: a document typed in meanwhile refuses it.
    QHash<QString, int> versions;
    for (const auto& each : fEditors) {
        for (const TDocument& open : each->documents) versions.insert(open.uri, open.version);
    }
    const int id = fServer->request(QStringLiteral("textDocument/rename"), params, [this, versions, done](const TLanguageServer::TAnswer& reply) {
        bool applied = false;
        if (!reply.ok()) {
            fLastError = reply.error.value(QStringLiteral("message")).toString();
        } else {
            bool stale = false;
            for (const auto& each : fEditors) {
                for (const TDocument& open : each->documents) {
                    if (versions.contains(open.uri) && versions.value(open.uri) != open.version) stale = true;
                }
            }
            if (stale) fLastError = QStringLiteral("The rename was refused: a document changed while the server computed it");
            else applied = ApplyWorkspaceEdit(reply.result.toObject());
        }
        if (!applied) emit editRefused(fLastError);
        if (done) done(applied);
    });
    return id != 0 || Refuse(QStringLiteral("%1 is not running").arg(fOwner));
}

bool TLanguageClient::ApplyWorkspaceEdit(const QJsonObject& edit) {
    struct TFileEdit {
        QString uri;
        int version = -1;   // -1: any
        QList<TLspEdit> edits;
    };
    QList<TFileEdit> files;
    if (edit.contains(QStringLiteral("documentChanges"))) {
        for (const QJsonValue& change : edit.value(QStringLiteral("documentChanges")).toArray()) {
            const QJsonObject object = change.toObject();
            if (object.contains(QStringLiteral("kind"))) {
                fLastError = QStringLiteral("The rename was refused: it creates, renames or deletes files");
                return false;
            }
            const QJsonObject textDocument = object.value(QStringLiteral("textDocument")).toObject();
            const QJsonValue version = textDocument.value(QStringLiteral("version"));
            files.append(TFileEdit{textDocument.value(QStringLiteral("uri")).toString(), version.isDouble() ? version.toInt() : -1,
                                   EditsOf(object.value(QStringLiteral("edits")))});
        }
    } else {
        const QJsonObject changes = edit.value(QStringLiteral("changes")).toObject();
        for (auto file = changes.begin(); file != changes.end(); ++file) files.append(TFileEdit{file.key(), -1, EditsOf(file.value())});
    }
    if (files.isEmpty()) {
        fLastError = QStringLiteral("Nothing to rename here");
        return false;
    }
    // Every document first is checked, then every edit is made: a stale version refuses
    // the whole edit before any document is touched.
    struct TTarget {
        TEditor* attached;
        qulonglong document;
    };
    QList<QList<TTarget>> targets;
    for (const TFileEdit& file : files) {
        QList<TTarget> holders;
        for (const auto& each : fEditors) {
            for (auto open = each->documents.begin(); open != each->documents.end(); ++open) {
                if (open->uri != file.uri) continue;
                if (file.version >= 0 && file.version != open->version) {
                    fLastError = QStringLiteral("The rename was refused: %1 is at version %2, the server's edit is for version %3")
                                     .arg(PathOfUri(file.uri))
                                     .arg(open->version)
                                     .arg(file.version);
                    return false;
                }
                holders.append(TTarget{each.get(), open.key()});
            }
        }
        targets.append(holders);
    }
    bool applied = true;
    struct TWork {
        TTarget target;
        const QList<TLspEdit>* edits;
    };
    QList<TWork> work;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!targets[i].isEmpty()) {
            // A file open in several documents: each takes the edit (the editor keeps them apart).
            for (const TTarget& target : targets[i]) work.append(TWork{target, &files[i].edits});
            continue;
        }
        const QString path = PathOfUri(files[i].uri);
        const bool written = fFileEdits ? fFileEdits(path, files[i].edits) : WriteEditsToFile(path, files[i].edits);
        if (!written) {
            fLastError = QStringLiteral("The rename could not change %1").arg(path);
            applied = false;
        }
    }
    // Each document takes its edits where it is: the one on show in the editor, the others
    // kept aside as they are (nothing is shown for them).
    for (const TWork& each : work) applied = ApplyToDocument(*each.target.attached, each.target.document, *each.edits) && applied;
    HostEditsMade();
    return applied;
}

}  // namespace KestroQt
