// The example editor's main window: one document in a TKestroEditorWidget, with file
// commands, recent files, compare, view options, Find and Go to Line, a status bar fed
// by the editor's events, reload on outside changes and opening of dropped files. The
// window's size, the view choices, the theme and the recent files are kept between runs
// in the application's QSettings.
#pragma once

#include "ViewChoices.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QActionGroup;
class QSettings;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TDiskWatcher;
class TRecentFiles;
class TStatusPanel;

class TEditorWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TEditorWindow(QWidget* parent = nullptr);
    ~TEditorWindow() override;

    /// The editor inside the window.
    [[nodiscard]] KestroQt::TKestroEditorWidget& Editor() const noexcept { return *fEditor; }

    /// Opens `path` after asking about unsaved changes; says what went wrong when it fails.
    bool OpenPath(const QString& path);
    /// Compares the document's file (modified side) with `originalPath`.
    bool ComparePath(const QString& originalPath);
    /// Saves to the document's file, or asks for one; says what went wrong when it fails.
    bool Save();
    /// Saves to `path`, which becomes the document's file.
    bool SaveTo(const QString& path);
    /// True when the text differs from the file as last opened or saved.
    [[nodiscard]] bool IsModified() const;
    /// Quiet: problems go to standard error and nothing asks (for unattended runs).
    void SetQuiet(bool quiet) { fQuiet = quiet; }
    /// The view choices in force (the View menu's, kept between runs).
    [[nodiscard]] const TViewChoices& ViewChoices() const noexcept { return fChoices; }
    /// The files opened or saved last, newest first (File > Open Recent).
    [[nodiscard]] const TRecentFiles& RecentFiles() const noexcept { return *fRecent; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Commands of the menu.
    void NewDocument();
    void Open();
    bool SaveAs();
    void CloseDocument();
    void Compare();
    void SetInlineCompare(bool on);
    void SetReadOnly(bool on);
    void SetTheme(const QString& theme);
    void SetLineNumbers(bool on);
    void SetWordWrap(bool on);
    void SetMinimap(bool on);
    void Zoom(int steps);  // 0: back to the default size
    void SetLanguage(const QString& language);
    void Find();
    void GoToLine();

    // Window state.
    void BuildMenus();
    void DocumentReplaced();
    void ApplyViewOptions();
    void ViewChoicesChanged();
    void UpdateTitle();
    void ContentEdited();
    void LanguageReported(const QString& language);
    void AskPageForLanguage();
    void ChangedOnDisk(const QString& path);
    bool ConfirmDiscard();
    void Report(const QString& what, const QString& why);

    // The editor's page (PageRecovery.cpp): its losses and returns in the status bar.
    void FollowPage();
    /// Syncs the editor with its page; false (and says so in the status bar) when the
    /// page did not answer, so that its last edits may be missing.
    bool SyncWithPage();
    void RunPageScript(const QString& script);

    KestroQt::TKestroEditorWidget* fEditor;
    TDiskWatcher* fWatcher;
    TStatusPanel* fStatus;
    QSettings* fSettings;
    TViewChoices fChoices;
    TRecentFiles* fRecent = nullptr;
    QActionGroup* fLanguages = nullptr;
    QAction* fInlineAction = nullptr;
    QString fSavedText;  // the text as last opened or saved
    bool fReadOnly = false;
    bool fInline = false;
    bool fQuiet = false;
    bool fAskingAboutDisk = false;
};

}  // namespace KestroExample
