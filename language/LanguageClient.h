// TLanguageClient: a language server (clangd, pylsp, ...) attached to editors. One client
// is one server process for one language and one project folder, shared by every editor
// and every document attached to it.
//
//     KestroQt::TLanguageClient clangd({QStringLiteral("clangd")}, projectFolder, {QStringLiteral("cpp"), QStringLiteral("c")});
//     clangd.attach(*editor);   // diagnostics, completion, hover, F12, Shift+F12, F2 from now on
//
// What it does for an attached editor, through the widget's public API only:
// - Documents: every document of the client's languages (documents(), documentLanguage(),
//   or its file's extension when the page has not named it yet) is opened on the server
//   (`didOpen`) with its text; the verified changes of the document on show go as
//   incremental `didChange`s (lines and UTF-16 columns from the change lists, never the
//   whole text, except when the editor hands over a whole text or late edits of a
//   document set aside); a save goes as `didSave`, a closed document as `didClose`.
//   Versions are the editor's.
// - Diagnostics: the server's `publishDiagnostics` become the editor's diagnostics of the
//   owner named after the server's program ("clangd"); those of a document not on show
//   are kept and shown with it. At most Kestroeditor::MostDiagnosticsPerOwner per document.
// - Completion (snippets inserted as snippets; their detail as plain text) and hover
//   (markdown) answer the editor's requests for the client's languages. A request the
//   editor gives up, or one superseded by the next, is cancelled on the server
//   (`$/cancelRequest`) and its late answer dropped.
// - Go to definition and declaration (F12, Ctrl+click), find references (Shift+F12:
//   referencesFound), rename (F2: renameRequested, then rename()), document and range
//   formatting, document symbols. Edits are host edits: one undo step per document.
//
// Faults: a server that is not installed or cannot start gives one warning and state()
// NotInstalled or Failed; the editors work on without it. A server that dies is started
// again with a back-off and gets every open document again (LanguageServer.h). A server
// that floods or writes malformed frames is bounded and handled in slices.
//
// The client does not own the editors; an editor deleted first is forgotten. Destroying
// the client sends shutdown and exit, and leaves the editors without its sources.
#pragma once

#include "language/KestroLanguageClientExport.h"

#include "language/LanguageServer.h"
#include "widget/KestroEditorWidget.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace KestroQt {

/// A symbol of a document's outline (documentSymbol), with its children.
struct TLspSymbol {
    QString name;
    QString detail;
    int kind = 0;   ///< the protocol's SymbolKind
    TLspPlace start;
    TLspPlace end;
    QList<TLspSymbol> children;
};

class KESTROLANGUAGE_EXPORT TLanguageClient : public QObject {
    Q_OBJECT

public:
    /// `command`: the server and its arguments; `rootFolder`: the project (workspace)
    /// folder; `languages`: the editor's language ids the server serves (empty: guessed
    /// from the program, "cpp" and "c" for clangd, "python" for pylsp). Starts the server.
    TLanguageClient(QStringList command, QString rootFolder, QStringList languages = {}, QObject* parent = nullptr);
    ~TLanguageClient() override;

    /// The client of `command` for the project `rootFolder`, shared: while one caller holds
    /// it, every other gets the same client (one server process for every editor and
    /// document of the project); a new one is made when none lives. `languages` counts
    /// only when the client is made. On the GUI thread only.
    static std::shared_ptr<TLanguageClient> forProject(const QStringList& command, const QString& rootFolder, const QStringList& languages = {});

    /// Attaches `editor`: its documents of the client's languages go to the server, and
    /// the server answers its diagnostics, completion and hover, F12, Shift+F12 and F2.
    /// Attaching again does nothing.
    void attach(TKestroEditorWidget& editor);
    /// Takes `editor` away: its documents are closed on the server, its diagnostics of
    /// the server removed, its completion and hover sources of the client's languages emptied.
    void detach(TKestroEditorWidget& editor);

    [[nodiscard]] TLanguageServer& server() noexcept { return *fServer; }
    [[nodiscard]] TLanguageServer::TState state() const noexcept;
    /// The owner name of the server's diagnostics in the editors.
    [[nodiscard]] QString owner() const { return fOwner; }
    [[nodiscard]] const QStringList& languages() const noexcept { return fLanguages; }
    /// Whether the client serves the document `document` of `editor`.
    [[nodiscard]] bool serves(const TKestroEditorWidget& editor, qulonglong document) const;
    /// The server's version of `document` of `editor` (-1: not open on the server).
    [[nodiscard]] int documentVersion(const TKestroEditorWidget& editor, qulonglong document) const;
    /// Why the last feature call failed (no server, nothing found, stale version, ...).
    [[nodiscard]] QString lastError() const { return fLastError; }

    // Features on the document on show of `editor`, at its cursor. Each gives false (with
    // lastError()) when it cannot ask (no server, a document the client does not serve);
    // `done` runs once with the outcome, and never when the request was cancelled because
    // the user typed in the document meanwhile.

    /// Goes to the definition (`declaration`: the declaration) of the symbol at the cursor:
    /// a document of the same editor is shown, a file not open is opened in it, a document
    /// of another attached editor is handed to the application (locationInOtherEditor);
    /// the place is selected and revealed. `done(false)`: nothing found.
    bool goToDefinition(TKestroEditorWidget& editor, std::function<void(bool found)> done = {}, bool declaration = false);
    /// The references of the symbol at the cursor, its declaration included; also as
    /// referencesFound.
    bool findReferences(TKestroEditorWidget& editor, std::function<void(const QList<TLspLocation>&)> done = {});
    /// Renames the symbol at the cursor to `newName`: the server's workspace edit is
    /// applied to every attached editor's open documents (one undo step each) and to
    /// files that none holds (fileEdits, or the file itself). Refused as a whole, with
    /// lastError(), when a document changed since the server computed the edit.
    bool rename(TKestroEditorWidget& editor, const QString& newName, std::function<void(bool applied)> done = {});
    /// Formats the document on show (`range`: only from `from` to `to`) with host edits:
    /// one undo step. Dropped when the document changed meanwhile.
    bool formatDocument(TKestroEditorWidget& editor, std::function<void(bool applied)> done = {});
    bool formatRange(TKestroEditorWidget& editor, TLspPlace from, TLspPlace to, std::function<void(bool applied)> done = {});
    /// The server's completion list at `line`, `column` of the document on show, the way
    /// the editor's completion requests get it (after the page's last keys have reached the
    /// server), converted and bounded as the editor takes it. A later call, or a completion
    /// request of the editor, supersedes it: `done` then never runs.
    bool complete(TKestroEditorWidget& editor, int line, int column, std::function<void(const QList<TCompletionEntry>&)> done);
    /// The outline of the document on show.
    bool documentSymbols(TKestroEditorWidget& editor, std::function<void(const QList<TLspSymbol>&)> done);

    /// How edits of a rename reach a file that no attached editor holds: the handler gives
    /// whether it applied them. Without one the client writes the file itself (UTF-8).
    using TFileEdits = std::function<bool(const QString& path, const QList<TLspEdit>& edits)>;
    void setFileEdits(TFileEdits handler) { fFileEdits = std::move(handler); }

signals:
    /// state() changed (starting, indexing, ready, not installed, ...).
    void stateChanged(KestroQt::TLanguageServer::TState state);
    /// A definition (or a reference chosen elsewhere) lies in a document of another
    /// attached editor: the application shows that editor; the client has shown the
    /// document there and selected the place.
    void locationInOtherEditor(KestroQt::TKestroEditorWidget* editor, qulonglong document, int line, int column);
    /// Shift+F12 in `editor` found these references.
    void referencesFound(KestroQt::TKestroEditorWidget* editor, const QList<KestroQt::TLspLocation>& references);
    /// F2 in `editor` on `word`: the application asks for the new name and calls rename().
    void renameRequested(KestroQt::TKestroEditorWidget* editor, const QString& word);
    /// A rename or a format was refused (`why`).
    void editRefused(const QString& why);

private:
    struct TDocument;
    struct TEditor;

    // Documents (LanguageClient.cpp)
    void Reconcile(TEditor& attached);
    void Open(TEditor& attached, qulonglong document, const QString& uri, const QString& languageId);
    void Close(TEditor& attached, qulonglong document);
    void Changed(TEditor& attached, const QList<TTextChange>& changes, qulonglong version, bool wholeText);
    void SendWholeText(TEditor& attached, qulonglong document, const QString& text, qulonglong version);
    void ShownChanged(TEditor& attached, qulonglong document);
    void ServerReady();
    void ServerCrashed();
    void Notification(const QString& method, const QJsonValue& params);
    void PublishDiagnostics(const QJsonObject& params);
    void ShowDiagnostics(TEditor& attached, qulonglong document);
    [[nodiscard]] QString LanguageIdOf(const TKestroEditorWidget& editor, qulonglong document) const;
    TEditor* Find(const TKestroEditorWidget& editor) const;
    TDocument* Shown(TEditor& attached) const;
    /// The document `document` of `editor` as the client keeps it; null when the editor
    /// went, was detached or the document is no longer served (for answers that come late).
    TDocument* DocumentOf(const QPointer<TKestroEditorWidget>& editor, qulonglong document) const;

    // Features (LanguageFeatures.cpp)
    void SetSources(TEditor& attached);
    void Complete(TEditor& attached, const TAssistQuery& query, TCompletionAnswer answer);
    void Hover(TEditor& attached, const TAssistQuery& query, THoverAnswer answer);
    /// The completion list at the query's place, after the page's last keys: asked at
    /// once, and again if the sync finds keys the server had not been told of. The first
    /// request's id (0: none went); `deliver` runs at most once.
    int AskSynced(TEditor& attached, const TAssistQuery& query, std::function<void(const QList<TCompletionEntry>&)> deliver);
    /// Asks the server for the list at the query's place (superseding the one in flight);
    /// `deliver` gets it. The request's id, 0 when none went.
    int RequestCompletion(TEditor& attached, const TAssistQuery& query, std::function<void(const QList<TCompletionEntry>&)> deliver);
    void HoverNow(TEditor& attached, const TAssistQuery& query, THoverAnswer answer);
    bool Refuse(const QString& why);
    /// Runs `then` once the server has been told of every key the page has taken: the page
    /// reports its changes a little after them and may ask for completion first. From the
    /// event loop's next turn (a sync cannot run inside the page's message), after a sync;
    /// nothing when the editor went meanwhile.
    void AfterSync(TEditor& attached, std::function<void(TEditor& attached)> then);
    /// A request about the document on show that typing in it cancels.
    int Positional(TEditor& attached, const QString& method, QJsonObject params, TLanguageServer::TAnswerHandler handler);
    void CancelPositional(TDocument& document);
    void Reveal(TKestroEditorWidget& editor, const TLspLocation& location);
    void AddActions(TEditor& attached);
    void ActionRan(TEditor& attached, const QString& id);
    void ActionNow(TEditor& attached, const QString& id);

    // Edits (WorkspaceEdits.cpp)
    /// Applies `edits` to `document`: the one on show as the user's edit group, another one
    /// without showing it (ApplyToHiddenDocument).
    bool ApplyToDocument(TEditor& attached, qulonglong document, const QList<TLspEdit>& edits);
    /// Applies `edits` to a document that is not on show and tells the server (didChange).
    bool ApplyToHiddenDocument(TEditor& attached, qulonglong document, const QList<TLspEdit>& edits);
    bool ApplyWorkspaceEdit(const QJsonObject& edit);
    /// After host edits: the server gets the text of each edited document the editor did
    /// not report a change of (after a sync).
    void HostEditsMade();
    struct THostEdit {
        QPointer<TKestroEditorWidget> editor;
        qulonglong document = 0;
        unsigned changesSent = 0;
    };
    QList<THostEdit> fHostEdits;

    std::unique_ptr<TLanguageServer> fServer;
    QStringList fLanguages;
    QString fOwner;
    QString fLastError;
    TFileEdits fFileEdits;
    std::vector<std::unique_ptr<TEditor>> fEditors;
    /// The server's last diagnostics of each document URI, shown with the document.
    QHash<QString, QList<TDiagnosticItem>> fDiagnostics;

    // ---- Signature help and completion details (LanguageAssist.cpp) --------------------
    /// Sets (or with `on` false takes away) the editor's signature help and completion
    /// details sources, as far as the server offers them.
    void SetAssistSources(TEditor& attached, bool on);
    void SignatureHelp(TEditor& attached, const TAssistQuery& query, TSignatureHelpAnswer answer);
    void SignatureHelpNow(TEditor& attached, const TAssistQuery& query, TSignatureHelpAnswer answer);
    void ResolveCompletion(TEditor& attached, const TAssistQuery& query, TCompletionDetailsAnswer answer);
};

}  // namespace KestroQt
