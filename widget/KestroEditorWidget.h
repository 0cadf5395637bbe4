// TKestroEditorWidget: the editor component as a Qt widget. It hosts one TKestroEditor on
// the Qt WebEngine browser engine, whose view fills the widget.
//
//     KestroQt::PrepareWebEngineProcess();   // in main, before the QApplication exists
//     QApplication app(argc, argv);
//     auto* editor = new KestroQt::TKestroEditorWidget(window);
//     editor->openFile(QStringLiteral("main.cpp"));
//
// The component's published properties are Qt properties of the same names, editable in
// Qt Designer and stored in .ui forms; its events are signals. Texts pass between QString
// and the component's UTF-16 strings unit for unit: nothing is converted to UTF-8 on the
// way, so unpaired surrogates survive. Everything runs on the GUI thread.
//
// The page posts its text a little after each edit; saveFile syncs with the page first,
// so that what is written is what the user sees. When the page's renderer goes (killed,
// crashed), the editor loads the page again and shows the document as it was
// (pageLost, then pageRestored); after three losses within a minute it stops
// (pageAbandoned), and content() can still be saved. The widget may be deleted from
// inside any of its own signals.
//
// Beyond the published properties, the application programs the editor (the
// component's "Programming the editor", KestroEditor.h): edits that keep the undo
// history and the cursor (replaceRange, applyEdits through editor(), replaceContent,
// insertText, undo, redo), the save point (Modified, modifiedChanged), the document's
// verified changes (documentChanged), the cursor, selection and view, the editor's own
// actions and the application's (runAction, addEditorAction, actionTriggered), host keys,
// and the page's readiness (PageReady, pageReady). The page reports the save point from
// the start, and the changes only once something is connected to documentChanged. What
// an Edit menu and a language tool wire to, in Qt's idioms (textChanged, undoAvailable,
// QActions, edit groups, lines and columns, lastError), is the block "Qt's editing idioms".
#pragma once

#include "platform/qt/KestroEditorQtExport.h"

// What a program with the widget calls besides it: PrepareWebEngineProcess() before
// its QApplication exists, and (when it wants them before the first widget) the Qt
// dialogs.
#include "platform/qt/WebEngineProcess.h"
// ---- Annotations and assistance
#include "widget/EditorAnnotations.h"
// ---- end of annotations and assistance

#include <QColor>
#include <QKeySequence>

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <stdexcept>

class QAction;
class QWebEngineView;

namespace Kestroeditor {
class TKestroEditor;
}

namespace KestroQt {

// ---- Places in the document -------------------------------------------------
// Places in the widget's document as lines and columns (TKestroEditorWidget, its block
// "Qt's editing idioms"): lines and columns from 1, columns in UTF-16 units, as the
// editor counts them (component/edits/EditorEdits.h: lines end at CR LF, CR or LF; a
// character beyond U+FFFF counts two).

/// A place in the document. Line 0 marks no place (isValid() false): what positionAt
/// gives for an offset the editor cannot hold.
struct TLineColumn {
    int line = 0;
    int column = 0;
    [[nodiscard]] constexpr bool isValid() const noexcept { return line > 0 && column > 0; }
    friend constexpr bool operator==(const TLineColumn&, const TLineColumn&) = default;
};

/// The primary selection: the end where it was started (`anchor`, which stays when the
/// cursor moves with Shift) and the end where the cursor is (`active`). Both are the
/// cursor when nothing is selected.
struct TSelectionRange {
    TLineColumn anchor{1, 1};
    TLineColumn active{1, 1};
    [[nodiscard]] constexpr bool isEmpty() const noexcept { return anchor == active; }
    friend constexpr bool operator==(const TSelectionRange&, const TSelectionRange&) = default;
};

class TQtWebEngineBrowserEngine;
class TWidgetAccessibility;
struct TCursorPosition;

/// Routes the component's dialogs to Qt message boxes, unless the process has already
/// installed a dialog handler of its own (a test that records dialogs, for example).
KESTROEDITORQT_EXPORT void UseQtMessageDialogsUnlessChosen();

/// One verified change of the document: `removedLength` UTF-16 units of content() from
/// `offset` on were replaced by `text` (documentChanged). The replaced range also as
/// lines and columns (from 1, columns in UTF-16 units; component/edits/EditorEdits.h) in the
/// text before the change, as a language server's incremental sync takes it: from
/// `startLine`, `startColumn` to `endLine`, `endColumn`. A whole text (documentChanged's
/// `wholeText`) replaces from 1, 1 to the end of what the changes before it left.
struct TTextChange {
    qsizetype offset = 0;
    qsizetype removedLength = 0;
    QString text;
    int startLine = 1;
    int startColumn = 1;
    int endLine = 1;
    int endColumn = 1;
};

class KESTROEDITORQT_EXPORT TKestroEditorWidget : public QWidget {
    Q_OBJECT

    // Published: shown in Qt Designer and stored in forms.
    Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
    Q_PROPERTY(QString OriginalFileName READ originalFileName WRITE setOriginalFileName)
    Q_PROPERTY(TEditorMode Mode READ mode WRITE setMode)
    // Its default, false, is what Qt Designer's reset gives; a form then leaves it out.
    Q_PROPERTY(bool InlineCompare READ inlineCompare WRITE setInlineCompare RESET resetInlineCompare)
    Q_PROPERTY(QString Language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString Theme READ theme WRITE setTheme)
    // Monaco editor options as a JSON object text; empty (none) is the default.
    Q_PROPERTY(QString EditorOptions READ editorOptions WRITE setEditorOptions RESET resetEditorOptions)

    // Run time only.
    Q_PROPERTY(QString Content READ content WRITE setContent NOTIFY contentChanged DESIGNABLE false STORED false)
    Q_PROPERTY(QString OriginalContent READ originalContent WRITE setOriginalContent DESIGNABLE false STORED false)
    Q_PROPERTY(QString ModifiedContent READ modifiedContent WRITE setModifiedContent NOTIFY contentChanged
                   DESIGNABLE false STORED false)
    Q_PROPERTY(QString SelectedContent READ selectedContent NOTIFY selectedContentChanged DESIGNABLE false STORED false)
    Q_PROPERTY(double Version READ version CONSTANT DESIGNABLE false STORED false)
    Q_PROPERTY(int CursorLine READ cursorLine NOTIFY cursorPositionChanged DESIGNABLE false STORED false)
    Q_PROPERTY(int CursorColumn READ cursorColumn NOTIFY cursorPositionChanged DESIGNABLE false STORED false)
    Q_PROPERTY(int SelectionLength READ selectionLength NOTIFY selectionLengthChanged DESIGNABLE false STORED false)
    // The save point and the page's readiness are states of a running page, not of a form.
    Q_PROPERTY(bool Modified READ isModified WRITE setModified NOTIFY modifiedChanged DESIGNABLE false STORED false)
    Q_PROPERTY(bool PageReady READ isPageReady NOTIFY pageReady DESIGNABLE false STORED false)
    // Key chords are the application's, set with its shortcuts at run time.
    Q_PROPERTY(QStringList HostKeys READ hostKeys WRITE setHostKeys DESIGNABLE false STORED false)
    // Documents in one editor: the document on show (run time only).
    Q_PROPERTY(qulonglong ShownDocument READ shownDocument WRITE showDocument NOTIFY shownDocumentChanged DESIGNABLE false
                   STORED false)

public:
    /// The view: a single editor, or a diff editor of an original against the document.
    /// The same values as the component's TEditorMode.
    enum TEditorMode { emEditor, emCompare };
    Q_ENUM(TEditorMode)

    /// Creates the editor: shows the missing-page dialog when the editor page is not
    /// installed (a Qt message box unless the process installed a dialog handler of its
    /// own), then starts loading the page. Returns before the page is ready; everything
    /// the editor is told meanwhile reaches the page in order.
    explicit TKestroEditorWidget(QWidget* parent = nullptr);
    /// Sends nothing to the page; the view goes away with the widget.
    ~TKestroEditorWidget() override;

    // ---- Published properties ---------------------------------------------------------

    /// Path of the file behind the document; empty for a new document. Stored only.
    [[nodiscard]] QString fileName() const;
    void setFileName(const QString& value);
    /// Compare mode: path of the file behind the original side. Stored only.
    [[nodiscard]] QString originalFileName() const;
    void setOriginalFileName(const QString& value);
    /// The view mode; the writer re-creates the view when the mode changes.
    [[nodiscard]] TEditorMode mode() const;
    void setMode(TEditorMode value);
    /// Compare mode: differences inline instead of side by side. Default false, which a
    /// form does not store; writing it outside compare mode does nothing.
    [[nodiscard]] bool inlineCompare() const;
    void setInlineCompare(bool value);
    /// Sets InlineCompare back to its default, false.
    void resetInlineCompare();
    /// Language identifier of the document, as the page last reported it.
    [[nodiscard]] QString language() const;
    void setLanguage(const QString& value);
    /// Name of the editor theme ("vs-dark" by default); the writer applies it at once.
    [[nodiscard]] QString theme() const;
    void setTheme(const QString& value);

    /// Monaco editor options as a JSON object text, for example
    /// {"lineNumbers":"on","wordWrap":"on","minimap":{"enabled":false},"fontSize":15};
    /// empty for none. The writer applies them at once, and the editor applies them
    /// again to every view it creates (both sides of the diff editor). A text that is
    /// not a JSON object is refused: false, a warning in Qt's log that says why, and the
    /// options stay as they were. Empty: none from now on (the view on show keeps what
    /// it has until the next view).
    [[nodiscard]] QString editorOptions() const;
    bool setEditorOptions(const QString& options);
    /// Sets EditorOptions back to its default, none.
    void resetEditorOptions();

    // ---- Run-time properties ----------------------------------------------------------

    /// The document's text (compare mode: the modified side); the writer shows it.
    [[nodiscard]] QString content() const;
    void setContent(const QString& value);
    /// Compare mode: the original text; shown at the next content transfer.
    [[nodiscard]] QString originalContent() const;
    void setOriginalContent(const QString& value);
    /// The same text as content(); the writer stores it without telling the page.
    [[nodiscard]] QString modifiedContent() const;
    void setModifiedContent(const QString& value);
    /// The selected text, as the page last reported it.
    [[nodiscard]] QString selectedContent() const;
    /// The component's version number, 1.01.
    [[nodiscard]] double version() const;
    /// The primary cursor's line, from 1, as the page last reported it (1 before), or as
    /// setCursorPosition or setSelection set it: from the moment the call returns.
    [[nodiscard]] int cursorLine() const;
    /// The primary cursor's column, from 1, in UTF-16 units as Monaco counts them: a
    /// character beyond U+FFFF (an emoji, say) counts two. 1 before the first report;
    /// set at once by setCursorPosition and setSelection, as cursorLine().
    [[nodiscard]] int cursorColumn() const;
    /// The length of the primary selection in UTF-16 units; 0 when nothing is selected.
    /// Set at once by setCursorPosition (0) and setSelection.
    [[nodiscard]] int selectionLength() const;

    /// Whether the document differs from its save point (the text last opened, saved or
    /// handed over); see the component's Modified(). The page follows its undo history
    /// from the start, whether or not anything is connected to modifiedChanged: undoing
    /// back to the saved text makes it false again (once the page has reported it).
    [[nodiscard]] bool isModified() const;
    /// false: content() becomes the save point; true: modified until the next save point.
    void setModified(bool modified);
    /// True once the page has run the editor's start-up (and again once a lost page is
    /// back); false before, while a lost page loads again, and when the page cannot run.
    [[nodiscard]] bool isPageReady() const;
    /// The host keys in their normal form ("Ctrl+D"): chords the editor leaves to the
    /// application's shortcuts.
    [[nodiscard]] QStringList hostKeys() const;
    /// Sets the host keys: chords of one stroke in Qt's portable text ("Ctrl+D", "F7")
    /// that neither the browser view nor the editor takes, so that the window's
    /// QShortcut or QAction for them fires while the editor has the focus (the view takes
    /// the editing keys, Ctrl+Z, Ctrl+C, ..., for itself otherwise). False, with a warning
    /// in Qt's log saying why, for a chord that cannot be read; the keys then stay as they were.
    bool setHostKeys(const QStringList& chords);

    /// How long saveFile waits for the page at most, in milliseconds.
    static constexpr int DefaultSyncTimeout = 5000;
    /// Whether the sync before the last saveFile succeeded (true before any save). When
    /// false, the file holds content() as it was, and the page's last edits may be missing.
    [[nodiscard]] bool lastSaveSynced() const;

    // ---- Access to the parts ----------------------------------------------------------

    /// The hosted component, for everything the widget does not wrap (its script call,
    /// its handler slots). A handler assigned to one of the component's event slots
    /// replaces the widget's, so that event's signal then stays silent. The control's
    /// own message event (OnWebMessageReceived) is the component's: the widget leaves it
    /// alone, and a handler that replaces it silences the component, as it documents.
    [[nodiscard]] Kestroeditor::TKestroEditor& editor() const noexcept;
    /// The browser engine that shows the page (it reads script results back). Its
    /// page-event handler belongs to the widget (the page signals come from it).
    [[nodiscard]] TQtWebEngineBrowserEngine& engine() const noexcept;
    /// The browser view inside the widget; its focusProxy() takes the keyboard input.
    [[nodiscard]] QWebEngineView* view() const noexcept;

    // ---- Documents in one editor (an addition; component/documents/EditorDocuments.h) ------------
    // Documents are named by the editor's numbers (from 1; 0 names none). Everything else
    // of the widget (properties, slots, signals) is about the document on show.

    /// The document on show (1 until another is shown).
    [[nodiscard]] qulonglong shownDocument() const;
    /// Every document, in the order they were opened.
    [[nodiscard]] QList<qulonglong> documents() const;
    /// The file name, language and text the editor holds of `document` (empty for one it
    /// does not have; for the document on show, fileName(), language() and content()).
    [[nodiscard]] QString documentFileName(qulonglong document) const;
    [[nodiscard]] QString documentLanguage(qulonglong document) const;
    [[nodiscard]] QString documentContent(qulonglong document) const;
    /// Whether `document` differs from its save point (isModified() for the document on
    /// show; false for one the editor does not have). Each document keeps its own: a save
    /// by its handle sets its save point, late edits of it make it modified.
    [[nodiscard]] bool documentModified(qulonglong document) const;
    /// One replacement of applyDocumentEdits: the range from (fromLine, fromColumn) to
    /// (toLine, toColumn), lines and columns from 1 as replaceLineRange counts them, by `text`.
    struct TDocumentEdit {
        int fromLine = 1;
        int fromColumn = 1;
        int toLine = 1;
        int toColumn = 1;
        QString text;
    };
    /// Applies `edits` to `document` as one step of its own undo history, without showing
    /// it (the component's OpenDocuments().ApplyEdits): documentContent(document) holds the
    /// result at once, the document is modified (documentModifiedChanged), and the document
    /// on show, its cursor and view stay as they are; the document on show itself takes
    /// them as replaceLineRange does. Every range counts in the text before the edits, and
    /// none may overlap. False, with nothing changed (lastError() says why), for a document
    /// the editor does not have or a range it cannot take. editRefused names the edit if
    /// the page cannot place it over the user's late edits of that document; the page's
    /// text is then the document's (documentContentChanged).
    bool applyDocumentEdits(qulonglong document, const QList<TDocumentEdit>& edits);

public slots:
    /// Opens the text file `path` into a new document and shows it; the document on show
    /// is set aside with its model, undo history and view state. 0, with nothing changed,
    /// when the file is missing or cannot be read.
    qulonglong openDocument(const QString& path);
    /// A new empty document with the language `language` (empty: plain text), shown.
    qulonglong newDocument(const QString& language = QString());
    /// Shows `document` as it was left; false for one the editor does not have.
    bool showDocument(qulonglong document);
    /// Closes `document` (the one on show closes for its neighbour, the only one for a new
    /// empty document); false for one the editor does not have.
    bool closeDocument(qulonglong document);
    /// Syncs with the page (sync()), then writes the text of `document` to its own file;
    /// false when it has none or the write fails. lastSaveSynced() tells of the sync.
    /// Every other document of the same file (the file opened twice) whose text differs
    /// from the one written is modified from then on, and documentModifiedChanged tells
    /// of each that was not.
    bool saveDocument(qulonglong document);
    /// Syncs, then writes the text of `document` to `path`, which becomes its file name.
    bool saveDocument(qulonglong document, const QString& path);

signals:
    /// A document was opened or closed: documents() changed.
    void documentsChanged();
    /// Another document is on show (openDocument, newDocument, showDocument, closeDocument).
    void shownDocumentChanged(qulonglong document);
    /// A document set aside got the user's late edits (typed just before it was set
    /// aside): its whole text. Late edits of the document on show raise contentChanged.
    void documentContentChanged(qulonglong document, const QString& content);
    /// A document's own modified state changed: the one on show (after modifiedChanged)
    /// or one set aside. A switch changes no document's state; modifiedChanged tells of
    /// isModified() then. Once something is connected, the page follows the save point as
    /// for modifiedChanged.
    void documentModifiedChanged(qulonglong document, bool modified);

    // ---- End of documents in one editor ----------------------------------------------------

public slots:
    /// Opens the text file `path` into the single editor. False, with the document
    /// unchanged, when the file is missing or cannot be read.
    bool openFile(const QString& path);
    /// Syncs with the page (sync()), then writes the text back to fileName(); false
    /// when there is none or the write fails. A sync that fails does not stop the save:
    /// what content() holds is written, and lastSaveSynced() then gives false. The
    /// document saved is the one on show when it is called, also when another is shown
    /// while it waits for the page (saveDocument(shownDocument())); false when that one
    /// was closed meanwhile. Other documents of the same file whose text differs from the
    /// one written become modified (documentModifiedChanged).
    bool saveFile();
    /// Syncs with the page, then writes the text to `path`, which becomes fileName();
    /// false when the write fails, and the file on disk then keeps its previous content.
    /// As saveFile(), of the document on show when it is called.
    bool saveFile(const QString& path);
    /// Waits, running the event loop, until every edit the page has made has reached
    /// content(), at most `timeoutMs` milliseconds. True when it has; false when the
    /// page did not answer in time, is lost or has stopped (content() then holds the
    /// edits that did arrive, and the last ones may be missing).
    bool sync(int timeoutMs = DefaultSyncTimeout);
    /// Shows the diff of the file `originalPath` (original) against the text (modified).
    /// False when fileName() or `originalPath` names no existing file, or when reading
    /// the original fails.
    bool compareFile(const QString& originalPath);
    /// Clears the document and both file names and returns to the single editor.
    void closeFile();
    /// Starts a new empty document with the language `language` (empty: plain text).
    void newFile(const QString& language = QString());
    /// Makes the single editor read-only or editable until the next mode change.
    void setReadOnly(bool readOnly);

    // The slots below address the editor the user types in (compare mode: the modified
    // side). Each one that takes a place, an id or a chord gives false, with lastError()
    // and a warning in Qt's log that say why, when the editor cannot take it, and then
    // nothing changes. Each edit that changes content() raises textChanged.

    /// Replaces the `length` units from `offset` on (UTF-16 units of content()) with
    /// `text`, as one step of the undo history; content() holds the result at once, and
    /// contentChanged does not fire for it (see the component's "How Content() and the
    /// page agree").
    bool replaceRange(int offset, int length, const QString& text);
    /// The same for lines and columns from 1 (columns in UTF-16 units).
    bool replaceLineRange(int fromLine, int fromColumn, int toLine, int toColumn, const QString& text);
    /// Makes the text `text` by one smallest edit of the document on show (undo history,
    /// cursor and scroll position outside it stay); not a new document, unlike setContent.
    bool replaceContent(const QString& text);
    /// Puts `text` in the place of the selection, as a paste does; content() follows when
    /// the page reports it (contentChanged).
    bool insertText(const QString& text);
    /// Undoes the last step of the editor's history; content() follows (contentChanged).
    void undo();
    /// Redoes the last step undone; content() follows (contentChanged).
    void redo();
    /// Cuts or copies the selection to the system clipboard, through the browser view, as
    /// the keys do.
    void cut();
    void copy();
    /// Puts the clipboard's text in the place of the selection (insertText); nothing in a
    /// read-only editor.
    void paste();
    /// Puts the cursor at `line`, `column` (from 1) and scrolls it into view. The cursor
    /// getters hold the place when the call returns (cursorPositionChanged and the
    /// selection's signals fire then for what changed); the page's report of the same
    /// place raises nothing again. A report of the page's that was on its way before the
    /// call may show the place before it for a moment, until the page's next report.
    bool setCursorPosition(int line, int column);
    /// Selects from the anchor to the active end (where the cursor goes); the getters
    /// hold it at once, as for setCursorPosition (selectionLength() costs a look-up of
    /// the text's lines, see lineCount()).
    bool setSelection(int anchorLine, int anchorColumn, int activeLine, int activeColumn);
    /// Scrolls `line` into the middle of the view; only when it is outside the view with
    /// `onlyIfOutside`.
    bool revealLine(int line, bool onlyIfOutside = false);
    /// Gives the editor the keyboard focus: the browser view Qt's, the editor the page's.
    void focusEditor();
    /// Runs one of the editor's own actions (Kestroeditor::EditorActionIds(): "actions.find",
    /// "editor.action.startFindReplaceAction", "editor.action.gotoLine",
    /// "editor.action.formatDocument", "editor.action.commentLine", "editor.foldAll", ...)
    /// or one added with addEditorAction.
    bool runAction(const QString& id);
    /// Adds an action of the application's to the editor (and to every view it makes and a
    /// restored page): `keyChord` (Qt's portable text, one or two strokes, "Ctrl+Shift+K",
    /// "Ctrl+K, Ctrl+C"; empty: none) runs it while the editor has the focus, and with
    /// `contextMenu` the editor's context menu offers it. Running it emits
    /// actionTriggered(id), from this widget only.
    bool addEditorAction(const QString& id, const QString& label, const QString& keyChord = QString(), bool contextMenu = false);
    /// Takes the application's action `id` away; false when there is none.
    bool removeEditorAction(const QString& id);

signals:
    /// The user changed the text in the page: its whole new text. Texts the application
    /// hands over (setContent, openFile, ...) raise nothing, as with the component;
    /// textChanged() tells of every change, without the text. The text is made a QString
    /// only while something is connected here.
    void contentChanged(const QString& content);
    /// The page reports the document's (new) language.
    void languageChanged(const QString& language);
    /// The page reports a new selection: its text (empty when nothing is selected); a
    /// report of the same text as before raises nothing. Comes from the component's
    /// OnEditorSelectionChange, which the widget sets.
    void selectedContentChanged(const QString& selectedContent);
    /// The primary cursor moved to `line`, `column` (from 1; columns in UTF-16 units) in
    /// the editor the user types in (compare mode: the modified side). The page reports
    /// at most once a frame, so a burst of moves gives one signal; it comes through the
    /// engine's own channel, not as a page message.
    void cursorPositionChanged(int line, int column);
    /// The length of the primary selection changed (UTF-16 units; 0: nothing selected).
    void selectionLengthChanged(int length);
    /// A mouse button went up in the page, at x, y in the page's coordinates.
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    /// A mouse button went down in the page.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    /// The pointer moved in the page.
    void mouseMove(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    /// A key went up in the page; `key` is the page's key code (the DOM keyCode).
    void keyUp(quint16 key, Qt::KeyboardModifiers modifiers);
    /// A key went down in the page.
    void keyDown(quint16 key, Qt::KeyboardModifiers modifiers);
    /// The page is gone (`why`: its renderer was killed, crashed, ...) and is being
    /// loaded again; edits made after its last message are lost.
    void pageLost(const QString& why);
    /// The page is back and shows the document as the editor holds it.
    void pageRestored();
    /// The page was lost too often and is not loaded again (`why` says so); the editor
    /// shows nothing, and content() can still be saved.
    void pageAbandoned(const QString& why);
    /// The document came to differ from its save point (true) or to equal it again (false).
    void modifiedChanged(bool modified);
    /// The page did not apply an edit of replaceRange, replaceLineRange or replaceContent
    /// (the user had changed the text it replaces, or the page no longer knew the text it
    /// was computed on): `reason` says which. content() then holds the page's text, and
    /// contentChanged tells of it.
    void editRefused(const QString& reason);
    /// The user ran the application's action `id` (its key chord or its menu entry).
    void actionTriggered(const QString& id);
    /// The page has run the editor's start-up, or a lost page is back and has run the
    /// restore: scripts and slots now take effect at once.
    void pageReady();
    /// One verified change event of the document, exactly as the engine applied it, before
    /// the contentChanged that holds it: `version` is the page's version after it; with
    /// `wholeText` the one change replaces all of the text the events before left (a new
    /// model shown, or the copy made afresh). Replaying every event on a copy that starts
    /// from content() when the first connection is made, and again whenever the
    /// application hands over a text (setContent, openFile, ...), gives the page's text.
    /// Nothing is gathered for it while nothing is connected.
    void documentChanged(const QList<KestroQt::TTextChange>& changes, qulonglong version, bool wholeText);

protected:
    /// Starts the page's reports of the changes (and of annotations) once their signal
    /// has a receiver.
    void connectNotify(const QMetaMethod& signal) override;
    /// Leaves the host keys' ShortcutOverride events to Qt's shortcuts.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CursorReported(const TCursorPosition& position);
    /// Before a save: syncs with the page and keeps whether it answered (lastSaveSynced);
    /// false when the widget was deleted while it waited.
    bool SyncBeforeSave();
    void WatchReadiness();
    void WatchHostKeys();
    // Documents in one editor: signals what changed since the last call.
    void DocumentsChanged();

    struct Private;
    std::unique_ptr<Private> d;

    // ---- Annotations and assistance (beyond the page contract) ------------------------
    // The component's (TKestroEditor, "Annotations and assistance") with Qt's types;
    // widget/EditorAnnotations.h holds them. A writer refused for bad input gives false
    // (0 for addMark) and writes why to Qt's log; nothing is stored or sent then. Nothing
    // reaches the page until the application uses an addition: the glyph margin shows
    // once a mark is added or glyphMarginClicked is connected, and the page reports its
    // differences once differencesChanged is connected.
    Q_PROPERTY(int DifferenceCount READ differenceCount NOTIFY differencesChanged DESIGNABLE false STORED false)
    Q_PROPERTY(int CurrentDifference READ currentDifference NOTIFY differencesChanged DESIGNABLE false STORED false)

public:
    /// Sets the diagnostics of `owner` (component: SetDiagnostics); an empty list removes them.
    bool setDiagnostics(const QString& owner, const QList<TDiagnosticItem>& diagnostics);
    /// Defines a mark kind drawn as `glyph` (one or two characters) in `color`, with
    /// `description` shown when the pointer rests on it.
    bool defineMarkKind(const QString& kind, const QString& glyph, const QColor& color, const QString& description = QString());
    /// Defines a highlight kind: `background`, and `border` when valid; `wholeLine` colours whole lines.
    bool defineHighlightKind(const QString& kind, const QColor& background, const QColor& border = QColor(), bool wholeLine = false);
    /// Sets the highlighted ranges of `kind` (empty: none).
    bool setHighlights(const QString& kind, const QList<TTextRange>& ranges);
    /// The lines of the marks of `kind` (empty: all), in order, as the page last reported them.
    [[nodiscard]] QList<int> markLines(const QString& kind = QString()) const;
    /// Answers the page's completion requests for `language` with `source` (empty: none);
    /// each character of `triggerCharacters` asks too when typed.
    bool setCompletionSource(const QString& language, TCompletionSource source, const QString& triggerCharacters = QString());
    /// Answers the page's hover requests for `language` with `source` (empty: none).
    bool setHoverSource(const QString& language, THoverSource source);
    /// How long the page waits for an answer, in milliseconds (1000 by default; 1 to 60000).
    [[nodiscard]] int assistTimeout() const;
    bool setAssistTimeout(int milliseconds);
    /// Defines the theme `name` from a JSON object text (component/themes/EditorThemes.h);
    /// setTheme(name) shows it. False, with a warning that says why, for a bad name or
    /// text (a colour the editor library cannot read included); themeRefused() tells of
    /// a theme that the page refuses later all the same.
    bool defineTheme(const QString& name, const QString& theme);
    /// Compare mode: the differences as the page last reported them (component/annotations/EditorAnnotations.h).
    [[nodiscard]] int differenceCount() const;
    [[nodiscard]] int currentDifference() const;

public slots:
    /// Adds a mark of `kind` on `line` and gives its number (0: refused).
    int addMark(const QString& kind, int line);
    bool removeMark(int id);
    /// Removes the marks of `kind`, or all marks when it is empty.
    void clearMarks(const QString& kind = QString());
    /// Removes the marks of `kind` on `line`, or adds one when there is none: true when added.
    bool toggleMark(const QString& kind, int line);
    /// The line of the next (previous) mark of `kind` from `line`, going round; 0: none.
    [[nodiscard]] int nextMarkLine(const QString& kind, int line, bool forward = true) const;
    void clearDiagnostics();
    /// Compare mode: the cursor of the modified side to the next (previous) difference.
    bool nextDifference();
    bool previousDifference();

signals:
    /// The user pressed `button` in the glyph margin beside `line`.
    void glyphMarginClicked(int line, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    /// Edits moved marks; markLines() gives where they are now.
    void marksMoved();
    /// Compare mode: the count of differences and the one the cursor is in (0: none).
    void differencesChanged(int count, int current);
    /// The editor library refused the theme `name` for `reason`; theme() names the theme
    /// on show again (component/themes/EditorThemes.h).
    void themeRefused(const QString& name, const QString& reason);

private:
    void ConnectAnnotations();
    /// Tells the page to report what an annotation signal needs once it has a receiver.
    void AnnotationSignalConnected(const QMetaMethod& signal);
    // ---- end of annotations and assistance ----------------------------------------------

    // ---- Signature help and completion details (widget/EditorAnnotations.h) ----------
    // Answered by the application as completion is; nothing is registered in the page
    // until a source is set (WidgetSignatureHelp.cpp).
public:
    /// Answers the page's signature help requests for `language` with `source` (empty:
    /// none). Typing a character of `triggerCharacters` asks; one of `retriggerCharacters`
    /// asks again while signatures show.
    bool setSignatureHelpSource(const QString& language, TSignatureHelpSource source, const QString& triggerCharacters = QStringLiteral("(,"),
                                const QString& retriggerCharacters = QStringLiteral(")"));
    /// Answers the page's requests for the detail and documentation of the completion item
    /// the user selects, for `language`, with `source` (empty: none).
    bool setCompletionDetailsSource(const QString& language, TCompletionDetailsSource source);

private:
    // ---- end of signature help and completion details ----------------------------------

    // ---- Qt's editing idioms (what an Edit menu and a language tool wire to) ------------
    // QPlainTextEdit's and QScintilla's calls, on the widget's document: the text as
    // lines, undo, redo and copy availability, the selection's range, edit groups, host
    // keys and application commands as QKeySequences and QActions, and one error model.
    //
    // Errors: every call below and above that gives false (or an invalid value) for what
    // it was given keeps why in lastError(), and writes it to Qt's log as before; the same
    // call clears lastError() when it succeeds. Calls that cannot refuse leave it as it
    // is. The file calls (openFile, saveFile, ...) give false for a failed read or write
    // without a reason and leave lastError() alone.
    Q_PROPERTY(bool UndoAvailable READ isUndoAvailable NOTIFY undoAvailable DESIGNABLE false STORED false)
    Q_PROPERTY(bool RedoAvailable READ isRedoAvailable NOTIFY redoAvailable DESIGNABLE false STORED false)

public:
    /// Why the last call that refused refused ("replaceRange: offset 99 is beyond the end
    /// of the text, 6"); empty when that call succeeded, or before any such call.
    [[nodiscard]] QString lastError() const;

    // The text of content(). The first call after content() changed takes one pass over
    // it (a few milliseconds for 10 MiB); later calls cost a look-up until it changes
    // again. A change made through editor() directly, bypassing the widget, is seen once
    // content()'s length or storage changes, or after the widget's next change.

    /// The number of lines (an empty text has one).
    [[nodiscard]] int lineCount() const;
    /// The text of line `n` (from 1), without its line break; empty, with lastError(),
    /// for a line that does not exist.
    [[nodiscard]] QString line(int n) const;
    /// The length of content() in UTF-16 units (a leading byte order mark counts one).
    [[nodiscard]] int length() const;
    /// The line and column of `offset` (UTF-16 units of content()); an invalid place,
    /// with lastError(), for an offset beyond the text, between the CR and the LF of a
    /// line break, after a high surrogate, or on a leading byte order mark.
    [[nodiscard]] TLineColumn positionAt(int offset) const;
    /// The offset of `line`, `column`; -1, with lastError(), for a place beyond the text.
    [[nodiscard]] int offsetAt(int line, int column) const;

    /// Whether the editor's undo (redo) has a step to take, as the page last reported it
    /// (Monaco's model.canUndo(), canRedo()); false before the first report and for a
    /// new document. The page reports with the cursor, at most once a frame.
    [[nodiscard]] bool isUndoAvailable() const;
    [[nodiscard]] bool isRedoAvailable() const;
    /// The primary selection's anchor and active end (the cursor), as the page last
    /// reported it or as setCursorPosition or setSelection last set it. Columns count
    /// UTF-16 units: an emoji counts two.
    [[nodiscard]] TSelectionRange selectionRange() const;

    /// Sets the host keys from QKeySequences of one stroke each (as setHostKeys(const
    /// QStringList&)); false, with lastError(), for an empty sequence, one of more than
    /// one stroke or one the editor cannot read, and then the keys stay as they were.
    bool setHostKeys(const QList<QKeySequence>& keys);
    /// setHostKeys({QStringLiteral("Ctrl+D"), ...}): the texts' call (a braced list of
    /// texts would otherwise fit both lists).
    bool setHostKeys(std::initializer_list<QString> chords) { return setHostKeys(QStringList(chords)); }

    /// Puts the application's `action` in the editor (as addEditorAction with an id of
    /// the widget's making): its text (mnemonics removed) is the label, its first
    /// shortcut the key chord, and with `contextMenu` the editor's context menu offers
    /// it. Running it in the editor (its chord while the editor has the focus, its menu
    /// entry) triggers the action, as its own shortcut would. The editor follows the
    /// action: a change of its text or shortcut reaches the editor; while it is disabled
    /// or hidden the editor does not offer it; when it is destroyed it goes. The widget
    /// does not own it. False, with lastError(), for a null action or one the editor
    /// cannot take (empty text, a shortcut of more than two strokes); an action added
    /// again keeps its place and takes `contextMenu`. The action itself is not added to
    /// the widget (QWidget::addAction stays Qt's).
    bool addEditorAction(QAction* action, bool contextMenu = true);
    /// Takes `action` out of the editor; false, with lastError(), for one not added.
    bool removeEditorAction(QAction* action);

public slots:
    /// Opens an edit group: the widget's edits from now on (replaceRange,
    /// replaceLineRange, replaceContent, insertText) until the matching endUndoAction are
    /// one step of the page's undo history (QScintilla's beginUndoAction). Groups nest;
    /// the outermost pair counts. A group lasts until the event loop runs next at the
    /// latest (also one that sync() or a dialog runs): one left open is closed then, with
    /// a warning in Qt's log, so that it never takes in the user's later typing. Keys
    /// the page takes in the instant between two edits of a group may join its step.
    void beginUndoAction();
    /// Closes the edit group begun last; false, with lastError(), when none is open.
    bool endUndoAction();

signals:
    /// content() changed: the user's edits, the application's (replaceRange, ...,
    /// undo, redo as the page reports them), and texts handed over (setContent,
    /// openFile, newFile, closeFile, another document shown). Costs no copy of the text;
    /// contentChanged(const QString&) carries it, and its text is made only while
    /// something is connected to it.
    void textChanged();
    /// isUndoAvailable() (isRedoAvailable()) changed.
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    /// The primary selection became non-empty (true) or empty (false): what Copy and Cut
    /// can act on.
    void copyAvailable(bool available);
    /// selectionRange() changed.
    void selectionRangeChanged(int anchorLine, int anchorColumn, int activeLine, int activeColumn);

private:
    struct EditState;
    std::unique_ptr<EditState> s;  // what the calls above keep
    void ConnectEditState();
    /// Runs `call`, a component call that may refuse its input by throwing a TError:
    /// false, with the reason in lastError() and Qt's log, when it does; true, and
    /// lastError() empty, when it does not (widget/WidgetCalls.h).
    template <class TError = std::logic_error, class TCall>
    bool Refusing(const char* what, TCall&& call) const;
    /// Refuses the call `what` for `why`: false, with lastError() and Qt's log.
    bool Refuse(const char* what, const QString& why) const;
    /// A call that can refuse succeeded: lastError() is empty.
    void Succeeded() const;
    /// content() changed: the text's lines are made again at the next call, textChanged.
    void ContentReplaced();
    /// The cursor or the selection was set: the getters hold it before the page answers.
    void CursorSet(int anchorLine, int anchorColumn, int activeLine, int activeColumn);
    /// The editor ran the application's action `id`.
    void EditorActionRan(const QString& id);
    void CloseUndoGroupLeftOpen(unsigned group);
    // ---- end of Qt's editing idioms ------------------------------------------------------

    // ---- Accessibility (widget/WidgetAccessibility.h) ----------------------------------
    // The widget's accessible name is the document's file name (", modified" while it is;
    // in compare mode "Original: <file>, Modified: <file>"), its description the editor
    // and the language. While an assistive technology is active (or the process chose
    // TAccessibility::On in PrepareWebEngineProcess), the editor in the page is readable
    // too: Monaco's accessibility support, the editors named after their documents,
    // another document, mode or a restored page announced, and the focus back in the
    // editor's text when a menu or dialog closes. With none, nothing reaches the page.
    std::unique_ptr<TWidgetAccessibility> a;
    void AccessibleNamesChanged();
};

/// An edit group for the time of a scope: beginUndoAction() when made, endUndoAction()
/// when it goes (nothing when the widget went first), so that the widget's edits made
/// meanwhile are one step of the editor's undo history.
///
///     {
///         KestroQt::TUndoGroup group(*editor);
///         editor->replaceRange(0, 3, QStringLiteral("int"));
///         editor->insertText(QStringLiteral(";"));
///     }   // one Ctrl+Z undoes both
class KESTROEDITORQT_EXPORT TUndoGroup {
public:
    explicit TUndoGroup(TKestroEditorWidget& editor);
    ~TUndoGroup();
    TUndoGroup(const TUndoGroup&) = delete;
    TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
    QPointer<TKestroEditorWidget> fEditor;
};

}  // namespace KestroQt

Q_DECLARE_METATYPE(KestroQt::TTextChange)
