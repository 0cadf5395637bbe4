// The example editor's main window: documents in tabs over one TKestroEditorWidget (the
// editor keeps every document; the tab bar shows the one on show), with file
// commands, recent files, compare, view options, Find and Go to Line, overwrite mode, a
// status bar as editors have one (cursor, language, line endings, encoding, insert or
// overwrite), an event log, reload on outside changes (a save over a file changed or
// removed on disk asks first, and a document whose file was removed has unsaved changes)
// and opening of dropped files.
// Files that are not UTF-8 open as Windows-1252 when the person agrees, and every file
// is saved in the encoding it came in unless the person chooses another. Every command
// of the menus acts on the document on show. The window's size, the view choices, the
// theme, the recent files and the session (the files open in tabs, with their cursors and
// bookmarks) are kept between runs in the application's QSettings.
#pragma once

#include "LanguageNames.h"
#include "TextEncoding.h"
#include "ViewChoices.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QSettings;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TBookmarks;
class TDifferences;
class TDiskWatcher;
class TDocumentTabs;
class TWhitespaceProblems;
class TEventLog;
class TLanguageServers;
class TRecentFiles;
class TStatusPanel;

class TEditorWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TEditorWindow(QWidget* parent = nullptr);
    ~TEditorWindow() override;

    /// The editor inside the window.
    [[nodiscard]] KestroQt::TKestroEditorWidget& Editor() const noexcept { return *fEditor; }

    /// Opens `path` in a new tab (in the tab on show when that is an untouched new
    /// document), or shows its tab when it is open already; says what went wrong when it
    /// fails. A file that is not UTF-8 opens as Windows-1252 when the person agrees.
    bool OpenPath(const QString& path);
    /// Opens the files of the last session again, each in the encoding it was in, and
    /// shows the one that was on show. Files that no longer exist, or cannot be read now,
    /// are skipped, with a note in the status bar naming them.
    void RestoreSession();
    /// The tab bar above the editor.
    [[nodiscard]] TDocumentTabs& Tabs() const noexcept { return *fTabs; }
    /// Whether `document` has changes to save (IsModified() for the document on show).
    [[nodiscard]] bool IsDocumentModified(qulonglong document) const;
    /// Compares the document's file (modified side) with `originalPath`, in the tab of the
    /// document: the diff's modified side is the document's text, with its cursor.
    bool ComparePath(const QString& originalPath);
    /// Ends the compare (File > Close Compare; also showing, opening or closing a tab):
    /// the document comes back in the single editor with its undo history, holding what
    /// the diff's modified side held (an edit made there is one step to undo), the cursor
    /// where it was there. Nothing when there is no compare.
    void CloseCompare();
    /// Whether a compare is on show.
    [[nodiscard]] bool IsComparing() const noexcept { return fCompare != 0; }
    /// Saves the document on show to its file, or asks for one; says what went wrong when
    /// it fails. The other tabs' files are not touched.
    bool Save();
    /// Saves to `path`, which becomes the document's file, in Encoding().
    bool SaveTo(const QString& path);
    /// True when the text of the document on show (or, for a file, its encoding) differs
    /// from the file as last opened or saved (undoing back to the saved text counts as
    /// unmodified), an encoding was chosen since, or its file was removed from disk (the
    /// text is then only in the editor).
    [[nodiscard]] bool IsModified() const;
    /// The encoding the document's file came in, or the one chosen since (File >
    /// Encoding): the next save writes it.
    [[nodiscard]] TTextEncoding Encoding() const noexcept { return fEncoding; }
    /// Whether typed characters replace the ones after the cursor (the Insert key).
    [[nodiscard]] bool Overwrite() const noexcept { return fOverwrite; }
    /// The event log panel (View > Event Log).
    [[nodiscard]] TEventLog& EventLog() const noexcept { return *fEventLog; }
    /// Quiet: problems go to standard error and nothing asks (for unattended runs).
    void SetQuiet(bool quiet) { fQuiet = quiet; }
    /// The view choices in force (the View menu's, kept between runs).
    [[nodiscard]] const TViewChoices& ViewChoices() const noexcept { return fChoices; }
    /// The files opened or saved last, newest first (File > Open Recent).
    [[nodiscard]] const TRecentFiles& RecentFiles() const noexcept { return *fRecent; }
    /// Attaches the language servers found on the machine (clangd, pylsp) to the editor,
    /// with the Go menu, the references panel and their state in the status bar
    /// (LanguageServers.h). Once; the window's own C++ completion gives way to clangd's.
    TLanguageServers& UseLanguageServers();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Commands of the menu.
    void NewDocument();
    void Open();
    bool SaveAs();
    void CloseDocument();  // the tab on show
    void Compare();
    void SetInlineCompare(bool on);
    void SetReadOnly(bool on);
    void SetTheme(const QString& theme);
    void SetLineNumbers(bool on);
    void SetWordWrap(bool on);
    void SetMinimap(bool on);
    void Zoom(int steps);  // 0: back to the default size
    void SetLanguage(const QString& language);
    void SetEncoding(TTextEncoding encoding);
    void SetOverwrite(bool on);
    void Find();
    void GoToLine();
    void RunEditorAction(const QString& id);

    // Files in other encodings than the editor's own (the window reads and writes them).
    // `newTab`: in a new tab, unless the one on show is an untouched new document.
    // `remember`: the person opened it (File > Open Recent and the status bar say so).
    bool OpenInEncoding(const QString& path, TTextEncoding encoding, bool newTab, bool remember = true);
    bool OfferWindows1252(const QString& path, const QString& why);
    bool SaveEncoded(const QString& path, bool& synced);
    void Opened(const QString& path, TTextEncoding encoding, bool remember = true);
    void Reload(const QString& path);
    /// Before a save over the document's own file `path`: when another program changed or
    /// removed it since it was opened or saved, says so and asks; true to go on.
    bool ConfirmOverwrite(const QString& path);
    /// Whether the file of `document` is gone from disk; the tab and the title follow.
    void SetRemoved(qulonglong document, bool removed);
    /// Watches the files of every document.
    void WatchFiles();

    // Window state.
    void BuildMenus();
    void FillLanguageMenu();
    void AskPageForLanguageNames();
    void DocumentReplaced();
    void ApplyViewOptions();
    void ViewChoicesChanged();
    void UpdateTitle();
    void LanguageReported(const QString& language);
    void AskPageForLanguage();
    void ChangedOnDisk(const QString& path);
    /// Asks about the unsaved changes of `document` (0: the one on show) before they
    /// would be lost; true to go on.
    bool ConfirmDiscard(qulonglong document = 0);
    void Report(const QString& what, const QString& why);
    /// Shows `text` in the status bar (for `timeoutMs`, 0: until the next), with `path`,
    /// the file it names, as the bar's tooltip while it shows.
    void ShowMessage(const QString& text, const QString& path = QString(), int timeoutMs = 0);

    // The editor's page (PageRecovery.cpp): its losses and returns in the status bar.
    void FollowPage();
    /// Syncs the editor with its page; false (and says so in the status bar) when the
    /// page did not answer, so that its last edits may be missing.
    bool SyncWithPage();
    void RunPageScript(const QString& script);

    // ---- Tabs (TabbedDocuments.cpp): one for each of the editor's documents.
    void AddTabs();
    /// Where the cursor of a document is and which lines have bookmarks.
    struct TPlace {
        int Line = 1;
        int Column = 1;
        QList<int> Bookmarks;
    };
    /// Keeps the place of the document on show, before another one is shown.
    void RememberPlace();
    /// The place of `document`: the one on show as it is now, the others as they were left.
    [[nodiscard]] TPlace PlaceOf(qulonglong document) const;
    /// Puts the document on show at `place`, within its text as it is now.
    void GoToPlace(const TPlace& place);
    /// Shows `document` in the editor (after a sync, so that the document set aside has
    /// all its edits and its save point).
    bool ShowTab(qulonglong document, bool rememberPlace = true);
    void CloseTab(qulonglong document);
    /// The document whose file is `path` (absolute); 0 for none.
    [[nodiscard]] qulonglong DocumentOf(const QString& path) const;
    /// True when the document on show is a new one nobody typed in (no file, no text).
    [[nodiscard]] bool ShownIsUntouched() const;
    /// Before another document is opened or created: a compare ends, and the one on show
    /// syncs first and keeps its place (unless `rememberPlace` is false).
    void BeforeNewTab(bool rememberPlace = true);
    /// Opens `path` with the editor's own read (UTF-8, and UTF-16 by its mark) in the tab
    /// on show when it is untouched, else in a new tab; false when it cannot.
    bool OpenByEditor(const QString& path, bool remember = true);
    /// The editor shows another document: the window's fields for the document on show
    /// go with the document set aside, the incoming one's take their place.
    void DocumentShown(qulonglong document);
    void DocumentsChanged();
    void UpdateTabLabel(qulonglong document);
    /// Asks once about every tab with unsaved changes; true to go on (all saved or dropped).
    bool ConfirmDiscardAll();
    void KeepSession();

    // What the window keeps of each document's file, for the one on show in the fields
    // below, for those set aside here.
    struct TDocumentFile {
        QString SavedText;
        TTextEncoding Encoding = TTextEncoding::Utf8;
        TTextEncoding SavedEncoding = TTextEncoding::Utf8;
        bool Removed = false;  // the file was removed from disk since it was opened or saved
    };
    /// The fields of the document on show, as a record.
    [[nodiscard]] TDocumentFile ShownFile() const;
    void TakeShownFile(const TDocumentFile& file);
    QHash<qulonglong, TDocumentFile> fSetAside;
    qulonglong fShown = 0;  // the document the fields below belong to
    QHash<qulonglong, TPlace> fPlaces;  // of the documents set aside, as they were left
    bool fCursorReported = false;       // the page told the cursor of the one on show since it came
    qulonglong fMessageDocument = 0;    // the document the status bar's message is about; 0: none
    // A compare is a document of its own (fCompare) with the file and the text of the
    // document compared (fCompared), shown in that document's tab: the document keeps its
    // model, undo history and view while the diff is on show.
    qulonglong fCompare = 0;
    qulonglong fCompared = 0;
    QAction* fCloseCompareAction = nullptr;
    /// Takes the compare's document away again, with nothing carried over (a compare that
    /// could not be shown).
    void DropCompare();
    TDocumentTabs* fTabs = nullptr;

    KestroQt::TKestroEditorWidget* fEditor;
    TLanguageServers* fLanguageServers = nullptr;
    TDiskWatcher* fWatcher;
    TStatusPanel* fStatus;
    QSettings* fSettings;
    TViewChoices fChoices;
    TRecentFiles* fRecent = nullptr;
    TEventLog* fEventLog = nullptr;
    TLanguageNames fLanguageNames;
    QString fLanguage;  // the identifier of the document's language, as the page last said
    QMenu* fLanguageMenu = nullptr;
    QActionGroup* fLanguages = nullptr;
    QActionGroup* fEncodings = nullptr;
    QAction* fInlineAction = nullptr;
    QAction* fOverwriteAction = nullptr;
    QAction* fFormatAction = nullptr;  // Edit > Format Document, for languages with a formatter
    QString fSavedText;  // the text as last opened or saved, against which a change on disk is news
    bool fRemoved = false;  // the file was removed from disk since it was opened or saved
    TTextEncoding fEncoding = TTextEncoding::Utf8;       // the next save's
    TTextEncoding fSavedEncoding = TTextEncoding::Utf8;  // the file's, as last opened or saved
    bool fOverwrite = false;
    bool fReadOnly = false;
    bool fInline = false;
    bool fQuiet = false;
    bool fAskingAboutDisk = false;

    // ---- Annotations and assistance (WindowAnnotations.cpp): bookmarks, the compare's
    // differences, C++ completion, the trailing-whitespace check.
    void AddAnnotations();
    // After each view and document: the differences' commands and field, the check.
    void AnnotationsAfterView();
    TBookmarks* fBookmarks = nullptr;
    TDifferences* fDifferences = nullptr;
    TWhitespaceProblems* fWhitespace = nullptr;
};

}  // namespace KestroExample
