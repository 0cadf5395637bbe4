// The menus of the example window and the view options they set: line numbers, word
// wrap, the minimap, zoom, inline compare, read-only, theme and language, the event
// log, the recent files, the encoding of the next save, overwrite mode, and the Edit
// menu, whose commands are the editor's own (undo, the clipboard, find, replace, go to
// line, toggle comment, format document).
#include "EditorWindow.h"

#include "DocumentTabs.h"
#include "EventLog.h"
#include "PageActions.h"
#include "RecentFiles.h"
#include "StatusPanel.h"

#include "component/KestroEditor.h"
#include "widget/KestroEditorWidget.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QWebEngineView>

#include <algorithm>

namespace KestroExample {

void TEditorWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"), QKeySequence::New, this, &TEditorWindow::NewDocument);
    file->addAction(QStringLiteral("&Open\u2026"), QKeySequence::Open, this, &TEditorWindow::Open);
    fRecent = new TRecentFiles(*file->addMenu(QStringLiteral("Open &Recent")), *fSettings, this);
    connect(fRecent, &TRecentFiles::Chosen, this, &TEditorWindow::OpenPath);
    file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, &TEditorWindow::Save);
    // Ctrl+Shift+S also where the desktop gives Save As no keys of its own.
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (!saveAsKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))) saveAsKeys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addAction(QStringLiteral("Save &As\u2026"), this, &TEditorWindow::SaveAs)->setShortcuts(saveAsKeys);
    QMenu* encodings = file->addMenu(QStringLiteral("&Encoding"));
    fEncodings = new QActionGroup(this);
    for (const TTextEncoding encoding : AllTextEncodings) {
        QAction* action = encodings->addAction(EncodingName(encoding), this, [this, encoding] { SetEncoding(encoding); });
        action->setCheckable(true);
        action->setData(static_cast<int>(encoding));
        action->setEnabled(encoding != TTextEncoding::Windows1252 || CanUseWindows1252());
        fEncodings->addAction(action);
    }
    file->addSeparator();
    file->addAction(QStringLiteral("Co&mpare with File\u2026"), QKeySequence(Qt::CTRL | Qt::Key_D), this, &TEditorWindow::Compare);
    fCloseCompareAction = file->addAction(QStringLiteral("C&lose Compare"), this, &TEditorWindow::CloseCompare);
    fCloseCompareAction->setEnabled(false);  // while a compare is on show
    file->addSeparator();
    // Ctrl+W on every platform (the system's own Close keys vary).
    file->addAction(QStringLiteral("&Close"), this, &TEditorWindow::CloseDocument)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    // While the editor has the focus, the browser view takes the editing keys (Ctrl+Z,
    // Ctrl+C, ...) for the editor itself, which does what these commands do; the other
    // chords reach the commands.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, fEditor, &KestroQt::TKestroEditorWidget::undo);
    edit->addAction(QStringLiteral("&Redo"), QKeySequence::Redo, fEditor, &KestroQt::TKestroEditorWidget::redo);
    edit->addSeparator();
    edit->addAction(QStringLiteral("Cu&t"), QKeySequence::Cut, this, [this] {
        fEditor->focusEditor();
        fEditor->cut();
    });
    edit->addAction(QStringLiteral("&Copy"), QKeySequence::Copy, this, [this] {
        fEditor->focusEditor();
        fEditor->copy();
    });
    edit->addAction(QStringLiteral("&Paste"), QKeySequence::Paste, fEditor, &KestroQt::TKestroEditorWidget::paste);
    edit->addAction(QStringLiteral("Select &All"), QKeySequence::SelectAll, this, [this] { RunEditorAction(QStringLiteral("editor.action.selectAll")); });
    edit->addSeparator();
    edit->addAction(QStringLiteral("&Find\u2026"), QKeySequence::Find, this, &TEditorWindow::Find);
    edit->addAction(QStringLiteral("R&eplace\u2026"), QKeySequence(Qt::CTRL | Qt::Key_H), this,
                    [this] { RunEditorAction(QStringLiteral("editor.action.startFindReplaceAction")); });
    edit->addAction(QStringLiteral("&Go to Line\u2026"), QKeySequence(Qt::CTRL | Qt::Key_G), this, &TEditorWindow::GoToLine);
    edit->addSeparator();
    edit->addAction(QStringLiteral("Toggle &Comment"), QKeySequence(Qt::CTRL | Qt::Key_Slash), this,
                    [this] { RunEditorAction(QStringLiteral("editor.action.commentLine")); });
    fFormatAction = edit->addAction(QStringLiteral("F&ormat Document"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F), this,
                                    [this] { RunEditorAction(QStringLiteral("editor.action.formatDocument")); });
    fFormatAction->setEnabled(false);  // until the document's language has a formatter
    edit->addSeparator();
    // The Insert key in the page switches it too (the window sees the page's key event).
    fOverwriteAction = edit->addAction(QStringLiteral("&Overwrite Mode"), this, &TEditorWindow::SetOverwrite);
    fOverwriteAction->setCheckable(true);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    const auto addChoice = [&](const QString& text, bool on, void (TEditorWindow::*set)(bool)) {
        QAction* action = view->addAction(text, this, set);
        action->setCheckable(true);
        action->setChecked(on);
    };
    addChoice(QStringLiteral("Line &Numbers"), fChoices.LineNumbers, &TEditorWindow::SetLineNumbers);
    addChoice(QStringLiteral("&Word Wrap"), fChoices.WordWrap, &TEditorWindow::SetWordWrap);
    addChoice(QStringLiteral("&Minimap"), fChoices.Minimap, &TEditorWindow::SetMinimap);
    view->addSeparator();
    QAction* zoomIn = view->addAction(QStringLiteral("Zoom &In"), this, [this] { Zoom(1); });
    zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    view->addAction(QStringLiteral("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus), this, [this] { Zoom(-1); });
    view->addAction(QStringLiteral("Reset &Zoom"), QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] { Zoom(0); });
    view->addSeparator();
    fInlineAction = view->addAction(QStringLiteral("&Inline Compare"), this, &TEditorWindow::SetInlineCompare);
    fInlineAction->setCheckable(true);
    QAction* readOnly = view->addAction(QStringLiteral("&Read Only"), this, &TEditorWindow::SetReadOnly);
    readOnly->setCheckable(true);

    QMenu* themes = view->addMenu(QStringLiteral("&Theme"));
    auto* themeGroup = new QActionGroup(this);
    for (const TTheme& theme : OfferedThemes()) {
        QAction* action = themes->addAction(theme.Name, this, [this, id = theme.Id] { SetTheme(id); });
        action->setCheckable(true);
        action->setChecked(theme.Id == fChoices.Theme);
        action->setData(theme.Id);
        themeGroup->addAction(action);
    }

    fLanguageMenu = view->addMenu(QStringLiteral("&Language"));
    fLanguages = new QActionGroup(this);
    FillLanguageMenu();
    view->addSeparator();
    // Round the tabs, as in a browser (the tab bar's own order).
    view->addAction(QStringLiteral("Ne&xt Tab"), QKeySequence(Qt::CTRL | Qt::Key_Tab), this, [this] { ShowTab(fTabs->Neighbour(1)); });
    QAction* previous = view->addAction(QStringLiteral("Pre&vious Tab"), this, [this] { ShowTab(fTabs->Neighbour(-1)); });
    // Shift+Tab comes as Backtab from most keyboards.
    previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    view->addSeparator();
    view->addAction(fEventLog->toggleViewAction());
}

// The common languages first, then every other one Monaco knows in a submenu; by
// name, as the page's Monaco gives them (identifiers until it has answered).
void TEditorWindow::FillLanguageMenu() {
    for (QAction* action : fLanguages->actions()) fLanguages->removeAction(action);
    fLanguageMenu->clear();
    const QStringList known = fLanguageNames.Ids();
    QStringList common;
    for (const QString& id : CommonLanguages())
        if (known.isEmpty() || known.contains(id)) common << id;
    if (common.size() > 1)  // plain text stays first
        std::sort(common.begin() + 1, common.end(), [this](const QString& a, const QString& b) {
            return fLanguageNames.Name(a).compare(fLanguageNames.Name(b), Qt::CaseInsensitive) < 0;
        });
    const auto add = [this](QMenu& menu, const QString& id) {
        QAction* action = menu.addAction(fLanguageNames.Name(id), this, [this, id] { SetLanguage(id); });
        action->setCheckable(true);
        action->setData(id);
        action->setChecked(id == fLanguage || (fLanguage.isEmpty() && id == QStringLiteral("plaintext")));
        fLanguages->addAction(action);
    };
    for (const QString& id : common) add(*fLanguageMenu, id);
    if (known.size() <= common.size()) return;
    fLanguageMenu->addSeparator();
    QMenu* others = fLanguageMenu->addMenu(QStringLiteral("&Other Languages"));
    for (const QString& id : known)
        if (!common.contains(id)) add(*others, id);
}

void TEditorWindow::AskPageForLanguageNames() {
    QPointer<TEditorWindow> window(this);
    fEditor->engine().EvaluateScript(TLanguageNames::QueryScript().toStdU16String(), [window](const QVariant& result) {
        if (!window || !window->fLanguageNames.Take(result)) return;
        window->FillLanguageMenu();
        window->fStatus->ShowLanguage(window->fLanguageNames.Name(window->fLanguage));
    });
}

void TEditorWindow::SetInlineCompare(bool on) {
    fInline = on;
    fEditor->setInlineCompare(on);  // takes effect in the diff view; kept for the next one
}

void TEditorWindow::SetReadOnly(bool on) {
    fReadOnly = on;
    if (fEditor->mode() == KestroQt::TKestroEditorWidget::emEditor)
        fEditor->setReadOnly(on);
    else
        RunPageScript(ReadOnlyScript(on));
}

void TEditorWindow::SetTheme(const QString& theme) {
    fChoices.Theme = theme;
    fChoices.Save(*fSettings);
    fEditor->setTheme(theme);
}

void TEditorWindow::SetLineNumbers(bool on) {
    fChoices.LineNumbers = on;
    ViewChoicesChanged();
}

void TEditorWindow::SetWordWrap(bool on) {
    fChoices.WordWrap = on;
    ViewChoicesChanged();
}

void TEditorWindow::SetMinimap(bool on) {
    fChoices.Minimap = on;
    ViewChoicesChanged();
}

void TEditorWindow::Zoom(int steps) {
    if (steps == 0)
        fChoices.FontSize = TViewChoices::DefaultFontSize;
    else
        fChoices.Zoom(steps);
    ViewChoicesChanged();
}

// The editor keeps its options and gives them to every view it creates.
void TEditorWindow::ViewChoicesChanged() {
    fChoices.Save(*fSettings);
    fEditor->setEditorOptions(fChoices.EditorOptions());
}

// The page reports the new language back, and the component keeps it.
void TEditorWindow::SetLanguage(const QString& language) { RunPageScript(SetLanguageScript(language)); }

void TEditorWindow::LanguageReported(const QString& language) {
    fLanguage = language;
    fStatus->ShowLanguage(fLanguageNames.Name(language));
    const QString checked = language.isEmpty() ? QStringLiteral("plaintext") : language;
    for (QAction* action : fLanguages->actions()) action->setChecked(action->data().toString() == checked);
    // The editor library formats these languages itself (its web workers).
    static const QStringList formatted = {QStringLiteral("json"),       QStringLiteral("html"),       QStringLiteral("css"),
                                          QStringLiteral("scss"),       QStringLiteral("less"),       QStringLiteral("javascript"),
                                          QStringLiteral("typescript"), QStringLiteral("handlebars"), QStringLiteral("razor")};
    fFormatAction->setEnabled(formatted.contains(language));
}

// The page reports a language when it changes within a document, not the one a new
// document takes from its file's extension; that one the window asks for.
void TEditorWindow::AskPageForLanguage() {
    QPointer<TEditorWindow> window(this);
    fEditor->engine().EvaluateScript(LanguageQueryScript().toStdU16String(), [window](const QVariant& result) {
        if (window) window->LanguageReported(result.toString());
    });
}

// The encoding of the next save; the file changes only then.
void TEditorWindow::SetEncoding(TTextEncoding encoding) {
    fEncoding = encoding;
    for (QAction* action : fEncodings->actions()) action->setChecked(action->data().toInt() == static_cast<int>(encoding));
    fStatus->ShowEncoding(EncodingName(encoding));
    setWindowModified(IsModified());
    UpdateTabLabel(fShown);
}

void TEditorWindow::SetOverwrite(bool on) {
    if (on == fOverwrite) return;
    fOverwrite = on;
    fOverwriteAction->setChecked(on);
    fStatus->ShowOverwrite(on);
    RunPageScript(OverwriteScript(on));
}

void TEditorWindow::Find() { RunEditorAction(QStringLiteral("actions.find")); }

void TEditorWindow::GoToLine() { RunEditorAction(QStringLiteral("editor.action.gotoLine")); }

// The editor's own action, in the editor the person types in, with the keyboard there
// (the find widget and the prompts take it).
void TEditorWindow::RunEditorAction(const QString& id) {
    fEditor->focusEditor();
    fEditor->runAction(id);
}

// A new view (after a mode change) starts editable, side by side, in 'vs-dark' and in
// insert mode; the window's choices apply again (the editor itself applies its
// EditorOptions).
void TEditorWindow::ApplyViewOptions() {
    AnnotationsAfterView();
    fEditor->setTheme(fChoices.Theme);
    RunPageScript(OverwriteScript(fOverwrite));  // also lets the Insert key switch it in the new view
    if (fEditor->mode() == KestroQt::TKestroEditorWidget::emCompare) {
        if (fInline) fEditor->setInlineCompare(true);
        if (fReadOnly) RunPageScript(ReadOnlyScript(true));
    } else if (fReadOnly) {
        fEditor->setReadOnly(true);
    }
}

void TEditorWindow::RunPageScript(const QString& script) {
    if (!script.isEmpty()) fEditor->editor().ExecuteScript(script.toStdU16String());
}

}  // namespace KestroExample
