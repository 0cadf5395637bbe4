// TLanguageClient: the server's life and the documents it is told of.
#include "language/LanguageClient.h"

#include "language/LanguageClientPrivate.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace KestroQt {

namespace {

// The folder is ignored and the start of the name decides, so "/usr/bin/clangd-18" counts as
// clangd. For an unknown program the list is empty, and a client made without languages then opens
// no document.
QStringList DefaultLanguages(const QStringList& command) {
    const QString program = command.isEmpty() ? QString() : QFileInfo(command.first()).fileName();
    if (program.startsWith(QStringLiteral("clangd"))) return {QStringLiteral("cpp"), QStringLiteral("c")};
    if (program.startsWith(QStringLiteral("pylsp")) || program.startsWith(QStringLiteral("pyls"))) return {QStringLiteral("python")};
    return {};
}

/// The language of a file by its extension, for a document the page has not named yet.
QString LanguageOfPath(const QString& path) {
    // Only the last suffix counts, in any case: "Main.CPP" gives "cpp". A ".h" is taken as C++,
    // and an unknown suffix gives an empty string, which leaves the choice to the editor's own
    // language.
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList cpp{QStringLiteral("cpp"), QStringLiteral("cc"), QStringLiteral("cxx"), QStringLiteral("hpp"),
                                 QStringLiteral("hh"), QStringLiteral("hxx"), QStringLiteral("h"), QStringLiteral("ipp")};
    if (cpp.contains(suffix)) return QStringLiteral("cpp");
    if (suffix == QStringLiteral("c")) return QStringLiteral("c");
    if (suffix == QStringLiteral("py") || suffix == QStringLiteral("pyw")) return QStringLiteral("python");
    return {};
}

}  // namespace

// `command` is read by three initialisers and is therefore copied to the server, not moved. The
// signals are connected before start(), so that nothing the server reports while starting is
// missed.
TLanguageClient::TLanguageClient(QStringList command, QString rootFolder, QStringList languages, QObject* parent)
    : QObject(parent),
      fServer(std::make_unique<TLanguageServer>(command, std::move(rootFolder))),
      fLanguages(languages.isEmpty() ? DefaultLanguages(command) : std::move(languages)),
      fOwner(command.isEmpty() ? QStringLiteral("language server") : QFileInfo(command.first()).fileName()) {
    connect(fServer.get(), &TLanguageServer::stateChanged, this, &TLanguageClient::stateChanged);
    connect(fServer.get(), &TLanguageServer::initialized, this, &TLanguageClient::ServerReady);
    connect(fServer.get(), &TLanguageServer::crashed, this, &TLanguageClient::ServerCrashed);
    connect(fServer.get(), &TLanguageServer::notification, this, &TLanguageClient::Notification);
    fServer->start();
}

TLanguageClient::~TLanguageClient() {
    // No signal of the client's from here on: its receivers may be going too.
    fServer->disconnect(this);
    // The editors' signals are cut before the server stops, as their slots use the entries and
    // would still send notifications.
    for (auto& attached : fEditors) {
        for (const auto& connection : attached->connections) disconnect(connection);
    }
    fServer->stop();
    for (auto& attached : fEditors) {
        // An editor that is already gone has no sources, diagnostics or actions left to take back.
        if (!attached->editor) continue;
        attached->editor->setDiagnostics(fOwner, {});
        SetAssistSources(*attached, false);
        for (const QString& language : fLanguages) {
            attached->editor->setCompletionSource(language, {});
            attached->editor->setHoverSource(language, {});
        }
        for (const QString& id : attached->actionIds) attached->editor->removeEditorAction(id);
    }
}

std::shared_ptr<TLanguageClient> TLanguageClient::forProject(const QStringList& command, const QString& rootFolder, const QStringList& languages) {
    // By the server's command and the project's folder as one path spells it.
    static QHash<QString, std::weak_ptr<TLanguageClient>> clients;
    // The separators keep the arguments apart, so {"a", "b"} and {"a b"} are different keys.
    // Cleaning makes "/p/x/../y/" and "/p/y" one folder; symbolic links are not resolved. The
    // languages are not part of the key: a later caller with other languages gets the living
    // client with the languages it was made with.
    const QString key = command.join(QChar(0)) + QChar(1) + QDir::cleanPath(QFileInfo(rootFolder).absoluteFilePath());
    if (std::shared_ptr<TLanguageClient> living = clients.value(key).lock()) return living;
    // The map holds weak pointers, so a client ends with its last user and leaves an expired
    // entry, which is dropped when the next client is made.
    for (auto each = clients.begin(); each != clients.end();) each = each->expired() ? clients.erase(each) : std::next(each);
    auto made = std::make_shared<TLanguageClient>(command, rootFolder, languages);
    clients.insert(key, made);
    return made;
}

TLanguageServer::TState TLanguageClient::state() const noexcept { return fServer->state(); }

TLanguageClient::TEditor* TLanguageClient::Find(const TKestroEditorWidget& editor) const {
    for (const auto& attached : fEditors) {
        if (attached->editor == &editor) return attached.get();
    }
    return nullptr;
}

// The result points into `documents`: it is good only until an entry is opened or closed, and
// callers must look it up again after a Reconcile.
TLanguageClient::TDocument* TLanguageClient::Shown(TEditor& attached) const {
    const auto found = attached.documents.find(attached.shown);
    return found == attached.documents.end() ? nullptr : &*found;
}

bool TLanguageClient::serves(const TKestroEditorWidget& editor, qulonglong document) const {
    const TEditor* attached = Find(editor);
    return attached && attached->documents.contains(document);
}

// An open document has a version of at least 1, so -1 can't be mistaken for one.
int TLanguageClient::documentVersion(const TKestroEditorWidget& editor, qulonglong document) const {
    const TEditor* attached = Find(editor);
    if (!attached || !attached->documents.contains(document)) return -1;
    return attached->documents.value(document).version;
}

// Attaching twice does nothing the second time. The slots below hold a reference to the entry,
// which stays good because fEditors moves only the unique_ptr and not the entry itself.
void TLanguageClient::attach(TKestroEditorWidget& editor) {
    if (Find(editor)) return;
    auto owned = std::make_unique<TEditor>();
    TEditor& attached = *owned;
    attached.editor = &editor;
    attached.shown = editor.shownDocument();
    fEditors.push_back(std::move(owned));
    TKestroEditorWidget* widget = &editor;
    auto& c = attached.connections;
    // By the time destroyed() is emitted the entry's pointer may already read as null, so a null
    // editor is matched as well as the widget's address.
    c.append(connect(widget, &QObject::destroyed, this, [this, widget] {
        std::erase_if(fEditors, [widget](const auto& each) { return each->editor == nullptr || each->editor == widget; });
    }));
    c.append(connect(widget, &TKestroEditorWidget::documentsChanged, this, [this, &attached] { Reconcile(attached); }));
    // A new language can bring a document into the client's care or take it out, so it needs the
    // same comparison as a changed list of documents.
    c.append(connect(widget, &TKestroEditorWidget::languageChanged, this, [this, &attached] { Reconcile(attached); }));
    c.append(connect(widget, &TKestroEditorWidget::shownDocumentChanged, this,
                     [this, &attached](qulonglong document) { ShownChanged(attached, document); }));
    c.append(connect(widget, &TKestroEditorWidget::documentChanged, this,
                     [this, &attached](const QList<TTextChange>& changes, qulonglong version, bool wholeText) {
                         Changed(attached, changes, version, wholeText);
                     }));
    // This signal carries no version; the 0 makes SendWholeText count on from the last version
    // sent.
    c.append(connect(widget, &TKestroEditorWidget::documentContentChanged, this,
                     [this, &attached](qulonglong document, const QString& content) {
                         if (attached.documents.contains(document)) SendWholeText(attached, document, content, 0);
                     }));
    c.append(connect(widget, &TKestroEditorWidget::documentModifiedChanged, this, [this, &attached](qulonglong document, bool modified) {
        // Back at the save point: a save (or an undo to it), which the server is told of.
        const auto found = attached.documents.find(document);
        if (modified || found == attached.documents.end()) return;
        fServer->notify(QStringLiteral("textDocument/didSave"),
                        QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), found->uri}}}});
    }));
    SetSources(attached);
    AddActions(attached);
    // Opens the documents the editor already holds, for which no signal will come.
    Reconcile(attached);
}

void TLanguageClient::detach(TKestroEditorWidget& editor) {
    TEditor* attached = Find(editor);
    if (!attached) return;
    // Disconnecting first keeps the clean-up below from calling back into an entry that is being
    // taken apart.
    for (const auto& connection : attached->connections) disconnect(connection);
    // keys() is a copy, which lets Close erase from `documents` during the loop.
    for (const qulonglong document : attached->documents.keys()) Close(*attached, document);
    editor.setDiagnostics(fOwner, {});
    SetAssistSources(*attached, false);
    for (const QString& language : fLanguages) {
        editor.setCompletionSource(language, {});
        editor.setHoverSource(language, {});
    }
    for (const QString& id : attached->actionIds) editor.removeEditorAction(id);
    // The entry is erased last: `attached` points to it and the lines above still read it.
    std::erase_if(fEditors, [attached](const auto& each) { return each.get() == attached; });
}

QString TLanguageClient::LanguageIdOf(const TKestroEditorWidget& editor, qulonglong document) const {
    const QString language = editor.documentLanguage(document);
    // Between the client's own languages the file's extension decides: the page names a
    // header "c" and a source "cpp", and while documents are switched (a rename's edits)
    // it names the one on show a moment after the switch; each change of the name would
    // close and open the document on the server again.
    const QString guessed = LanguageOfPath(editor.documentFileName(document));
    // With "cpp" and "c" served, "list.h" stays "cpp" even when the page calls it "c". A
    // "main.cpp" the user has set to "markdown" fails the second test and the one below, so it is
    // not served. "notes.txt" set to "cpp" has no guess and is served by the editor's language.
    if (fLanguages.contains(guessed) && (fLanguages.contains(language) || language.isEmpty() || language == QStringLiteral("plaintext"))) {
        return guessed;
    }
    if (fLanguages.contains(language)) return language;
    return {};
}

// Brings the server's open documents in line with the editor's: closes those that are gone,
// reopens those whose URI or language changed, and opens new ones. When nothing differs it sends
// nothing, so it may be called on any signal.
void TLanguageClient::Reconcile(TEditor& attached) {
    if (!attached.editor) return;
    TKestroEditorWidget& editor = *attached.editor;
    const QList<qulonglong> documents = editor.documents();
    for (const qulonglong document : attached.documents.keys()) {
        if (!documents.contains(document)) Close(attached, document);
    }
    for (const qulonglong document : documents) {
        const QString languageId = LanguageIdOf(editor, document);
        const QString path = editor.documentFileName(document);
        // A document without a file needs a URI of its own; the widget's address keeps document 1
        // of one editor apart from document 1 of another.
        const QString uri = path.isEmpty() ? QStringLiteral("untitled:Untitled-%1-%2").arg(quintptr(&editor)).arg(document)
                                           : UriOfPath(QFileInfo(path).absoluteFilePath());
        const auto found = attached.documents.find(document);
        // The protocol has no message for a new name or language, so the document is closed here
        // and opened again by the next line, or stays closed when its language is no longer
        // served.
        if (found != attached.documents.end() && (found->uri != uri || found->languageId != languageId)) Close(attached, document);
        if (!languageId.isEmpty() && !attached.documents.contains(document)) Open(attached, document, uri, languageId);
    }
}

void TLanguageClient::Open(TEditor& attached, qulonglong document, const QString& uri, const QString& languageId) {
    TDocument& opened = attached.documents[document];
    opened.uri = uri;
    opened.languageId = languageId;
    opened.version = std::max(opened.version, 1);
    // Kept to recognise the same text when the editor hands it over again; Changed clears it with
    // the first partial edit.
    opened.wholeText = attached.editor->documentContent(document);
    fServer->notify(QStringLiteral("textDocument/didOpen"),
                    QJsonObject{{QStringLiteral("textDocument"),
                                 QJsonObject{{QStringLiteral("uri"), uri},
                                             {QStringLiteral("languageId"), languageId},
                                             {QStringLiteral("version"), opened.version},
                                             {QStringLiteral("text"), opened.wholeText}}}});
    ShowDiagnostics(attached, document);
}

void TLanguageClient::Close(TEditor& attached, qulonglong document) {
    const auto found = attached.documents.find(document);
    if (found == attached.documents.end()) return;
    CancelPositional(*found);
    // Copied before the erase, which destroys the record it is read from. The search below must
    // come after the erase, or it would find this very document and never send didClose.
    const QString uri = found->uri;
    attached.documents.erase(found);
    attached.setAside.remove(document);
    // Another attached document of the same file keeps it open on the server.
    for (const auto& each : fEditors) {
        for (const TDocument& other : each->documents) {
            if (other.uri == uri) return;
        }
    }
    fServer->notify(QStringLiteral("textDocument/didClose"),
                    QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}});
}

void TLanguageClient::Changed(TEditor& attached, const QList<TTextChange>& changes, qulonglong version, bool wholeText) {
    if (!attached.editor) return;
    const qulonglong shown = attached.editor->shownDocument();
    // A change may arrive before the signal that another document is shown. Switching first books
    // the change to the right document, and the late signal then finds nothing to do.
    if (shown != attached.shown) ShownChanged(attached, shown);
    TDocument* document = Shown(attached);
    if (!document) {
        if (wholeText) Reconcile(attached);   // a new file's text, perhaps of the client's language now
        return;
    }
    if (wholeText) {
        // A document shown again hands over its text whole: only news goes to the server.
        const auto setAside = attached.setAside.find(shown);
        const QString text = changes.isEmpty() ? QString() : changes.last().text;
        // The text is known if it equals the copy made when the document was set aside or the last
        // whole text sent. A null wholeText means partial edits have gone out since, so it proves
        // nothing. The comparison comes before the remove, which ends the iterator's life.
        const bool known = (setAside != attached.setAside.end() && *setAside == text) ||
                           (!document->wholeText.isNull() && document->wholeText == text);
        attached.setAside.remove(shown);
        if (known) {
            // Takes on the editor's version without telling the server, but never goes back: 5
            // here and 3 from the editor stays 5.
            document->version = std::max<int>(document->version, int(version));
            return;
        }
        // The file behind the document may have changed too (openFile).
        Reconcile(attached);
        // Reconcile may have closed or reopened the document, so the earlier pointer can't be
        // used. If it was reopened, didOpen carried the content of before the change, and the new
        // text follows as a didChange.
        document = Shown(attached);
        // content() takes the change after this signal: the change holds the text.
        if (document) SendWholeText(attached, shown, text, version);
        return;
    }
    CancelPositional(*document);
    // The protocol applies the changes one after another, each to the result of the one before, so
    // they must keep the order they came in.
    QJsonArray contentChanges;
    for (const TTextChange& change : changes) {
        contentChanges.append(QJsonObject{{QStringLiteral("range"), RangeOf({change.startLine, change.startColumn},
                                                                            {change.endLine, change.endColumn})},
                                          {QStringLiteral("text"), change.text}});
    }
    // The version must rise with each change sent. From 5, an editor's version of 12 gives 12,
    // while one of 3 gives 6.
    document->version = std::max(document->version + 1, int(version));
    // The edited text is not assembled here; null marks it as unknown, so that a later hand-over
    // of the whole text is not compared with a stale one.
    document->wholeText = QString();
    ++document->changesSent;
    fServer->notify(QStringLiteral("textDocument/didChange"),
                    QJsonObject{{QStringLiteral("textDocument"),
                                 QJsonObject{{QStringLiteral("uri"), document->uri}, {QStringLiteral("version"), document->version}}},
                                {QStringLiteral("contentChanges"), contentChanges}});
}

// Replaces the server's text by a single change without a range, which the protocol reads as the
// whole document. A document that is not open is passed over. The text is remembered, so handing
// over the same one again sends nothing.
void TLanguageClient::SendWholeText(TEditor& attached, qulonglong document, const QString& text, qulonglong version) {
    const auto found = attached.documents.find(document);
    if (found == attached.documents.end()) return;
    CancelPositional(*found);
    found->version = std::max(found->version + 1, int(version));
    found->wholeText = text;
    ++found->changesSent;
    fServer->notify(QStringLiteral("textDocument/didChange"),
                    QJsonObject{{QStringLiteral("textDocument"),
                                 QJsonObject{{QStringLiteral("uri"), found->uri}, {QStringLiteral("version"), found->version}}},
                                {QStringLiteral("contentChanges"), QJsonArray{QJsonObject{{QStringLiteral("text"), text}}}}});
}

void TLanguageClient::ShownChanged(TEditor& attached, qulonglong document) {
    if (!attached.editor || document == attached.shown) return;
    // The text of the document set aside, to know its whole text again when it comes back
    // (a shared copy: nothing is copied unless it changes).
    if (attached.documents.contains(attached.shown) && attached.editor->documents().contains(attached.shown)) {
        // Only for a document still served and still in the editor; one that was just closed has
        // no content to ask for.
        attached.setAside.insert(attached.shown, attached.editor->documentContent(attached.shown));
    }
    // Set before Reconcile, so that the code called from here already finds the new document as
    // the one on show.
    attached.shown = document;
    Reconcile(attached);
    ShowDiagnostics(attached, document);
}

void TLanguageClient::ServerReady() {
    for (auto& attached : fEditors) {
        if (!attached->editor) continue;
        SetSources(*attached);
        // A new server process knows no document: each is opened again with its text.
        const QList<qulonglong> open = attached->documents.keys();
        for (const qulonglong document : open) {
            const TDocument was = attached->documents.value(document);
            // Removed directly and not through Close: the new process never had the document open
            // and must get no didClose. Open then makes a fresh record, whose version starts at 1
            // again.
            attached->documents.remove(document);
            Open(*attached, document, was.uri, was.languageId);
        }
        // The loop above reuses the old URIs and languages; this corrects those that no longer
        // hold and adds documents not opened so far.
        Reconcile(*attached);
    }
}

void TLanguageClient::ServerCrashed() {
    // The stored diagnostics go along with those on show, or they could come back when a document
    // is next shown.
    fDiagnostics.clear();
    for (auto& attached : fEditors) {
        if (!attached->editor) continue;
        attached->editor->setDiagnostics(fOwner, {});
        for (TDocument& document : attached->documents) {
            // These requests died with the process and will get no reply. The document records
            // themselves stay, since ServerReady opens the documents again from them.
            document.positional.clear();
            document.completion = 0;
        }
    }
}

void TLanguageClient::Notification(const QString& method, const QJsonValue& params) {
    // Other notifications are ignored, which the protocol allows for those a client does not
    // handle.
    if (method == QStringLiteral("textDocument/publishDiagnostics")) PublishDiagnostics(params.toObject());
}

}  // namespace KestroQt
