// The example editor's main window: one document in a TKestroEditorWidget, with file
// commands, compare, view options, Find and Go to Line, a status bar fed by the
// editor's events, reload on outside changes and opening of dropped files.
#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QActionGroup;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TDiskWatcher;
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
    void SetLanguage(const QString& language);
    void Find();
    void GoToLine();

    // Window state.
    void BuildMenus();
    void DocumentReplaced();
    void ApplyViewOptions();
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
    QActionGroup* fLanguages = nullptr;
    QAction* fInlineAction = nullptr;
    QString fSavedText;  // the text as last opened or saved
    QString fTheme = QStringLiteral("vs-dark");
    bool fReadOnly = false;
    bool fInline = false;
    bool fQuiet = false;
    bool fAskingAboutDisk = false;
};

}  // namespace KestroExample
