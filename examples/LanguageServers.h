// The example's language servers: the ones it finds on the machine (clangd for C and C++,
// pylsp for Python), each a TLanguageClient attached to the window's editor once a
// document of its language is open. The project of clangd is the folder of the nearest
// compile_commands.json above the first C or C++ file (else that file's folder); pylsp's
// is the first Python file's folder. One client serves one language for the window, and
// windows on the same project share it (TLanguageClient::forProject): one server process.
//
// Adds the Go menu (Go to Definition F12, Go to Declaration, Find References Shift+F12,
// Rename Symbol F2, Format Document with the server), a bottom panel with the references
// found, and the server's state for the tab on show in the status bar (starting,
// indexing, ready, not installed).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QDockWidget;
class QLabel;
class QListWidget;
class QMainWindow;

namespace KestroQt {
class TKestroEditorWidget;
class TLanguageClient;
}  // namespace KestroQt

namespace KestroExample {

class TLanguageServers : public QObject {
    Q_OBJECT

public:
    /// Adds the Go menu to `window`'s menu bar, the references panel (hidden until
    /// references are found) and the state to its status bar.
    TLanguageServers(QMainWindow& window, KestroQt::TKestroEditorWidget& editor);
    /// Shuts the servers down (shutdown, exit).
    ~TLanguageServers() override;

    /// The client of `language` (the editor's language id), null when none runs.
    [[nodiscard]] KestroQt::TLanguageClient* Client(const QString& language) const;
    /// The text of the state in the status bar for the tab on show (empty: no server's language).
    [[nodiscard]] QString StateText() const;
    [[nodiscard]] QDockWidget& ReferencesPanel() const noexcept { return *fReferencesPanel; }

private:
    void DocumentsChanged();
    void ShowState();
    void GoToDefinition(bool declaration);
    void FindReferences();
    void Rename(const QString& word);
    void FormatDocument();
    [[nodiscard]] QString LanguageOnShow() const;
    /// The server program of `language` and the project folder for `path`.
    [[nodiscard]] static QString ProgramOf(const QString& language);
    [[nodiscard]] static QString ProjectOf(const QString& language, const QString& path);

    QMainWindow& fWindow;
    KestroQt::TKestroEditorWidget& fEditor;
    QHash<QString, std::shared_ptr<KestroQt::TLanguageClient>> fClients;   // by language
    QLabel* fState;
    QDockWidget* fReferencesPanel;
    QListWidget* fReferences;
};

}  // namespace KestroExample
