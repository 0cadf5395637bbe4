/*
 * Connects the window's documents to language servers run as outside programs, clangd for C and
 * C++ and pylsp for Python. A change in the editor's documents or their languages leads to a pass
 * that creates the missing clients, stores them by language and attaches them to the editor. The
 * menu commands then look up the client by the language of the document on show, and a refusal
 * ends up in the status bar. Answers come back as client signals, which fill the references list,
 * ask for a new name or refresh the state label.
 */
#include "LanguageServers.h"

#include "language/LanguageClient.h"
#include "widget/KestroEditorWidget.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>

namespace KestroExample {

using KestroQt::TLanguageClient;
using KestroQt::TLanguageServer;

namespace {

// The editor's own answer wins unless it is empty or "plaintext"; then the file suffix decides, in
// lower case, so "Foo.HPP" gives cpp. A suffix not listed, as in "notes.txt", returns the editor's
// answer unchanged, and ProgramOf finds no server for it.
QString LanguageOfDocument(const KestroQt::TKestroEditorWidget& editor, qulonglong document) {
    const QString language = editor.documentLanguage(document);
    if (!language.isEmpty() && language != QStringLiteral("plaintext")) return language;
    const QString suffix = QFileInfo(editor.documentFileName(document)).suffix().toLower();
    if (suffix == QStringLiteral("py")) return QStringLiteral("python");
    if (suffix == QStringLiteral("c")) return QStringLiteral("c");
    if (QStringList{QStringLiteral("cpp"), QStringLiteral("cc"), QStringLiteral("cxx"), QStringLiteral("h"), QStringLiteral("hpp")}
            .contains(suffix)) {
        return QStringLiteral("cpp");
    }
    return language;
}

// The switch has no default, so a state added to the enum without a case here falls through to the
// empty text at the end.
QString StateName(TLanguageServer::TState state) {
    switch (state) {
    case TLanguageServer::NotStarted:
    case TLanguageServer::Starting: return QStringLiteral("starting");
    case TLanguageServer::Indexing: return QStringLiteral("indexing");
    case TLanguageServer::Ready: return QStringLiteral("ready");
    case TLanguageServer::NotInstalled: return QStringLiteral("not installed");
    case TLanguageServer::Failed: return QStringLiteral("failed");
    case TLanguageServer::Stopped: return QStringLiteral("stopped");
    }
    return {};
}

}  // namespace

TLanguageServers::TLanguageServers(QMainWindow& window, KestroQt::TKestroEditorWidget& editor)
    : QObject(&window), fWindow(window), fEditor(editor), fState(new QLabel(&window)),
      fReferencesPanel(new QDockWidget(QStringLiteral("References"), &window)), fReferences(new QListWidget(fReferencesPanel)) {
    fState->setObjectName(QStringLiteral("languageServerState"));
    window.statusBar()->addPermanentWidget(fState);
    fReferencesPanel->setObjectName(QStringLiteral("referencesPanel"));
    fReferencesPanel->setWidget(fReferences);
    window.addDockWidget(Qt::BottomDockWidgetArea, fReferencesPanel);
    fReferencesPanel->hide();
    // Each item carries its path, line and column in three data roles, set where the references
    // arrive. A file that is already open is shown in its own document instead of being opened
    // again; the match is an exact comparison with the absolute path.
    connect(fReferences, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QString path = item->data(Qt::UserRole).toString();
        const int line = item->data(Qt::UserRole + 1).toInt();
        const int column = item->data(Qt::UserRole + 2).toInt();
        for (const qulonglong document : fEditor.documents()) {
            if (QFileInfo(fEditor.documentFileName(document)).absoluteFilePath() == path) {
                fEditor.showDocument(document);
                fEditor.setCursorPosition(line, column);
                fEditor.focusEditor();
                return;
            }
        }
        if (fEditor.openDocument(path)) fEditor.setCursorPosition(line, column);
    });

    // The window's Go menu (bookmarks, differences) gets the server's entries below its
    // own; a window without one gets it before Help, which stays the last menu.
    QMenuBar* bar = window.menuBar();
    QMenu* go = nullptr;
    // Stays null when the bar has no Help menu; insertMenu then appends the new menu at the end.
    QAction* help = nullptr;
    for (QAction* entry : bar->actions()) {
        if (entry->menu() == nullptr) continue;
        // The titles are compared with their mnemonic marks, so a change of "&Go" or "&Help" where
        // the window builds its menus has to be made here too.
        if (entry->text() == QStringLiteral("&Go")) go = entry->menu();
        if (entry->text() == QStringLiteral("&Help")) help = entry;
    }
    if (go != nullptr) {
        go->addSeparator();
    } else {
        go = new QMenu(QStringLiteral("&Go"), bar);
        bar->insertMenu(help, go);
    }
    // The editor takes the keys itself (the client's editor actions); the menu shows them.
    go->addAction(QStringLiteral("Go to &Definition\tF12"), this, [this] { GoToDefinition(false); });
    go->addAction(QStringLiteral("Go to D&eclaration"), this, [this] { GoToDefinition(true); });
    go->addAction(QStringLiteral("Find &References\tShift+F12"), this, &TLanguageServers::FindReferences);
    // The menu knows no word under the cursor, so the dialog starts empty; a request from the
    // client passes the word along.
    go->addAction(QStringLiteral("Re&name Symbol...\tF2"), this, [this] { Rename(QString()); });
    go->addAction(QStringLiteral("&Format Document with the Server"), this, &TLanguageServers::FormatDocument);

    connect(&editor, &KestroQt::TKestroEditorWidget::documentsChanged, this, &TLanguageServers::DocumentsChanged);
    connect(&editor, &KestroQt::TKestroEditorWidget::languageChanged, this, &TLanguageServers::DocumentsChanged);
    connect(&editor, &KestroQt::TKestroEditorWidget::shownDocumentChanged, this, &TLanguageServers::ShowState);
    // Covers the documents open before the signals were connected. It comes last because it ends
    // in ShowState, which needs the label.
    DocumentsChanged();
}

// Clients are shared and can outlive this object, and their signals lead to code that uses the
// editor and the window. A client stored under both cpp and c is visited twice, which does no
// harm.
TLanguageServers::~TLanguageServers() {
    // The editor may be gone already (the window deletes its children in turn).
    for (const auto& client : std::as_const(fClients)) client->disconnect(this);
}

// Null when no client was stored for the language; the callers test for that.
TLanguageClient* TLanguageServers::Client(const QString& language) const { return fClients.value(language).get(); }

QString TLanguageServers::ProgramOf(const QString& language) {
    if (language == QStringLiteral("cpp") || language == QStringLiteral("c")) return QStringLiteral("clangd");
    if (language == QStringLiteral("python")) return QStringLiteral("pylsp");
    return {};
}

// For C and C++ this is the nearest folder upwards that holds compile_commands.json:
// /work/app/src/main.cpp gives /work/app when the file is there. Without one up to the root, and
// for Python at once, it is the document's own folder. A document without a file starts from the
// current directory.
QString TLanguageServers::ProjectOf(const QString& language, const QString& path) {
    const QString folder = path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
    if (language != QStringLiteral("python")) {
        for (QDir dir(folder);; ) {
            if (dir.exists(QStringLiteral("compile_commands.json"))) return dir.absolutePath();
            if (!dir.cdUp()) break;
        }
    }
    return folder;
}

// Can run any number of times, since a language that has a client is skipped. The first document
// of a language settles the project folder. A program that was not found is looked for again on
// each run, so one installed meanwhile is picked up.
void TLanguageServers::DocumentsChanged() {
    for (const qulonglong document : fEditor.documents()) {
        const QString language = LanguageOfDocument(fEditor, document);
        const QString program = ProgramOf(language);
        if (program.isEmpty() || fClients.contains(language)) continue;
        if (QStandardPaths::findExecutable(program).isEmpty()) continue;   // "not installed" in the status bar
        const QStringList languages = language == QStringLiteral("python") ? QStringList{QStringLiteral("python")}
                                                                           : QStringList{QStringLiteral("cpp"), QStringLiteral("c")};
        // Shared with the other windows of the project: one server process for all of them.
        auto client = TLanguageClient::forProject(QStringList{program}, ProjectOf(language, fEditor.documentFileName(document)), languages);
        connect(client.get(), &TLanguageClient::stateChanged, this, &TLanguageServers::ShowState);
        connect(client.get(), &TLanguageClient::referencesFound, this, [this](KestroQt::TKestroEditorWidget* in, const QList<KestroQt::TLspLocation>& found) {
            if (in != &fEditor) return;   // another window's
            fReferences->clear();
            for (const KestroQt::TLspLocation& location : found) {
                auto* item = new QListWidgetItem(QStringLiteral("%1:%2:%3").arg(QDir::toNativeSeparators(location.path)).arg(location.start.line).arg(location.start.column), fReferences);
                // The path is kept as the client gave it, because activation compares it with Qt's
                // slash-separated form; native separators are only for the text shown.
                item->setData(Qt::UserRole, location.path);
                item->setData(Qt::UserRole + 1, location.start.line);
                item->setData(Qt::UserRole + 2, location.start.column);
            }
            // An empty result also opens the panel, with the title "References (0)".
            fReferencesPanel->setWindowTitle(QStringLiteral("References (%1)").arg(found.size()));
            fReferencesPanel->show();
        });
        connect(client.get(), &TLanguageClient::renameRequested, this,
                [this](KestroQt::TKestroEditorWidget* in, const QString& word) {
                    if (in == &fEditor) Rename(word);
                });
        connect(client.get(), &TLanguageClient::editRefused, this,
                [this](const QString& why) { fWindow.statusBar()->showMessage(why, 5000); });
        // Stored under both cpp and c, so a C document after a C++ one finds the same client.
        // Storing comes before attaching, so a document signal raised meanwhile would not create a
        // second one.
        for (const QString& each : languages) fClients.insert(each, client);
        client->attach(fEditor);
    }
    // A shared client may have reached its state before the connection above, so the label is read
    // afresh here.
    ShowState();
}

QString TLanguageServers::LanguageOnShow() const { return LanguageOfDocument(fEditor, fEditor.shownDocument()); }

// Gives for example "clangd: indexing", "pylsp: not installed" when there is no client, and
// nothing for a language without a server, which empties the label.
QString TLanguageServers::StateText() const {
    const QString language = LanguageOnShow();
    const QString program = ProgramOf(language);
    if (program.isEmpty()) return {};
    const TLanguageClient* client = Client(language);
    return QStringLiteral("%1: %2").arg(program, client ? StateName(client->state()) : QStringLiteral("not installed"));
}

void TLanguageServers::ShowState() { fState->setText(StateText()); }

void TLanguageServers::GoToDefinition(bool declaration) {
    // The client declared in the condition stays in scope in the body, where null tells a missing
    // server from a request the client turned down.
    if (TLanguageClient* client = Client(LanguageOnShow()); !client || !client->goToDefinition(fEditor, {}, declaration)) {
        fWindow.statusBar()->showMessage(client ? client->lastError() : QStringLiteral("No language server for this document"), 5000);
    }
}

void TLanguageServers::FindReferences() {
    // Success shows nothing here; the list is filled when referencesFound arrives.
    if (TLanguageClient* client = Client(LanguageOnShow()); !client || !client->findReferences(fEditor)) {
        fWindow.statusBar()->showMessage(client ? client->lastError() : QStringLiteral("No language server for this document"), 5000);
    }
}

void TLanguageServers::Rename(const QString& word) {
    TLanguageClient* client = Client(LanguageOnShow());
    if (!client) {
        fWindow.statusBar()->showMessage(QStringLiteral("No language server for this document"), 5000);
        return;
    }
    bool ok = false;
    const QString name = QInputDialog::getText(&fWindow, QStringLiteral("Rename Symbol"), QStringLiteral("New name:"), QLineEdit::Normal, word, &ok);
    // Cancelling, an empty name or the unchanged word sends nothing to the server.
    if (!ok || name.isEmpty() || name == word) return;
    if (!client->rename(fEditor, name)) fWindow.statusBar()->showMessage(client->lastError(), 5000);
}

void TLanguageServers::FormatDocument() {
    if (TLanguageClient* client = Client(LanguageOnShow()); !client || !client->formatDocument(fEditor)) {
        fWindow.statusBar()->showMessage(client ? client->lastError() : QStringLiteral("No language server for this document"), 5000);
    }
}

}  // namespace KestroExample
