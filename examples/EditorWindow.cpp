// The document side of the example window: open, save, close, the title, unsaved
// changes and the file's encoding. (Compare is in Comparing.cpp, changes made on disk by
// other programs in DiskChanges.cpp.)
#include "EditorWindow.h"

#include "DiskWatcher.h"
#include "DocumentFiles.h"
#include "DocumentTabs.h"
#include "EventLog.h"
#include "FileDrops.h"
#include "FileProblems.h"
#include "AccessibilityHelp.h"
#include "LanguageServers.h"
#include "PageActions.h"
#include "RecentFiles.h"
#include "StatusPanel.h"

#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "widget/KestroEditorWidget.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>

#include <cstdio>

namespace KestroExample {
namespace {

// "“→” (U+2192) on line 3": a character of `text` at `index`, for a question.
QString CharacterAt(const QString& text, qsizetype index) {
    const qsizetype length = text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(index, length);
    const char32_t code = character.toUcs4().value(0);
    return QStringLiteral("\u201C%1\u201D (U+%2) on line %3")
        .arg(character, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')))
        .arg(QStringView(text).first(index).count(u'\n') + 1);
}

}  // namespace

TEditorWindow::TEditorWindow(QWidget* parent)
    : QMainWindow(parent),
      fEditor(new KestroQt::TKestroEditorWidget(this)),
      fWatcher(new TDiskWatcher(this)),
      fStatus(new TStatusPanel(*statusBar(), *fEditor)),
      fSettings(new QSettings(this)),
      fChoices(TViewChoices::Load(*fSettings)) {
    AddTabs();
    fEventLog = new TEventLog(*fEditor, this);
    addDockWidget(Qt::BottomDockWidgetArea, fEventLog);
    BuildMenus();
    AddAnnotations();
    AddAccessibilityHelp(*menuBar(), *this);  // Help stays the last menu
    resize(1100, 700);
    restoreGeometry(fSettings->value(QStringLiteral("window/geometry")).toByteArray());
    fEditor->setTheme(fChoices.Theme);
    fEditor->setEditorOptions(fChoices.EditorOptions());

    // "Compare with File" (Ctrl+D) and the tab commands are the window's: the editor leaves
    // its own Ctrl+D (add the next match to the selection) to it, and the browser view the
    // others.
    fEditor->setHostKeys({QStringLiteral("Ctrl+D"), QStringLiteral("Ctrl+W"), QStringLiteral("Ctrl+Tab"),
                          QStringLiteral("Ctrl+Shift+Tab")});
    connect(fEditor, &KestroQt::TKestroEditorWidget::languageChanged, this, &TEditorWindow::LanguageReported);
    connect(fEditor, &KestroQt::TKestroEditorWidget::keyDown, this, [this](quint16 key, Qt::KeyboardModifiers modifiers) {
        constexpr quint16 InsertKey = 45;  // the page's (DOM) key code of Insert
        if (key == InsertKey && modifiers == Qt::NoModifier) SetOverwrite(!fOverwrite);
    });
    connect(fWatcher, &TDiskWatcher::Changed, this, &TEditorWindow::ChangedOnDisk);
    connect(new TFileDrops(*this), &TFileDrops::FileDropped, this, &TEditorWindow::OpenPath);
    // A message's tooltip (the full path of the file it names) goes with it.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty()) statusBar()->setToolTip(QString());
    });
    FollowPage();
    RunPageScript(OverwriteScript(fOverwrite));
    AskPageForLanguageNames();
    fStatus->ShowLanguage(fLanguageNames.Name(fLanguage));
    fStatus->ShowEncoding(EncodingName(fEncoding));
    UpdateTitle();
}

TEditorWindow::~TEditorWindow() = default;

TLanguageServers& TEditorWindow::UseLanguageServers() {
    if (!fLanguageServers) fLanguageServers = new TLanguageServers(*this, *fEditor);
    return *fLanguageServers;
}

bool TEditorWindow::OpenPath(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (const qulonglong open = DocumentOf(absolute)) {
        if (!ShowTab(open)) return false;
        fRecent->Add(absolute);
        return true;
    }
    BeforeNewTab();
    if (OpenByEditor(absolute)) return true;
    // The editor reads UTF-8 only; a file in another encoding can still be read here.
    const TOpenProblem problem = OpenProblem(absolute);
    if (problem.NotUtf8 && !fQuiet && CanUseWindows1252()) {
        if (OfferWindows1252(absolute, problem.Why)) return OpenInEncoding(absolute, TTextEncoding::Windows1252, true);
    } else {
        Report(QStringLiteral("Could not open \u201C%1\u201D.").arg(absolute), problem.Why);
    }
    ApplyViewOptions();  // a failed open still leaves the diff view
    UpdateTitle();
    return false;
}

bool TEditorWindow::OfferWindows1252(const QString& path, const QString& why) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Not UTF-8 text"),
                    QStringLiteral("Could not open \u201C%1\u201D as UTF-8 text.").arg(path), QMessageBox::Open | QMessageBox::Cancel,
                    this);
    box.setInformativeText(why +
                           QStringLiteral("\n\nOpen it as Windows-1252 (Western European) text? Saving then writes it in "
                                          "Windows-1252 again, unless you choose UTF-8 in File \u203A Encoding."));
    box.button(QMessageBox::Open)->setText(QStringLiteral("Open as Windows-1252"));
    box.setDefaultButton(QMessageBox::Open);
    return box.exec() == QMessageBox::Open;
}

// The window reads the file and hands its text to the editor, as the editor's own open
// would: the single editor, the file's name, then the text, whose model takes its
// language from the name.
bool TEditorWindow::OpenInEncoding(const QString& path, TTextEncoding encoding, bool newTab, bool remember) {
    const TFileBytes file = ReadWholeFile(path);
    const std::optional<QString> text = file.Problem.isEmpty() ? DecodeText(file.Bytes, encoding) : std::nullopt;
    if (!text) {
        Report(QStringLiteral("Could not open \u201C%1\u201D.").arg(path),
               file.Problem.isEmpty() ? QStringLiteral("It is not %1 text.").arg(EncodingName(encoding)) : file.Problem);
        ApplyViewOptions();
        UpdateTitle();
        return false;
    }
    if (newTab && !ShownIsUntouched()) fEditor->newDocument();
    fEditor->setMode(KestroQt::TKestroEditorWidget::emEditor);
    fEditor->setFileName(path);
    fEditor->setContent(*text);
    Opened(path, encoding, remember);
    return true;
}

void TEditorWindow::Opened(const QString& path, TTextEncoding encoding, bool remember) {
    fEncoding = fSavedEncoding = encoding;
    DocumentReplaced();
    if (!remember) return;
    fRecent->Add(path);
    const QString name = DocumentName(path);
    ShowMessage(encoding == TTextEncoding::Utf8 ? QStringLiteral("Opened %1").arg(name)
                                                : QStringLiteral("Opened %1 (%2)").arg(name, EncodingName(encoding)),
                path, 4000);
}

bool TEditorWindow::Save() {
    if (fEditor->fileName().isEmpty()) return SaveAs();
    return SaveTo(fEditor->fileName());
}

bool TEditorWindow::SaveTo(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute == fEditor->fileName() && !ConfirmOverwrite(absolute)) return false;
    bool synced = true;
    if (fEncoding != TTextEncoding::Utf8) {
        if (!SaveEncoded(absolute, synced)) return false;
        fEditor->setModified(false);  // the window wrote the file: the text as saved is the save point
    } else if (fEditor->saveFile(absolute)) {
        synced = fEditor->lastSaveSynced();
    } else {
        Report(QStringLiteral("Could not save \u201C%1\u201D.").arg(absolute), SaveProblem(absolute, fEditor->content().toUtf8()));
        return false;
    }
    fSavedText = fEditor->content();
    fSavedEncoding = fEncoding;
    fRemoved = false;
    WatchFiles();
    fRecent->Add(absolute);
    UpdateTitle();
    const QString name = DocumentName(absolute);
    if (!synced) {
        // Saved what the window holds; the page did not confirm that it holds every edit.
        const QString warning = QStringLiteral("Saved %1, but the editor did not answer: its last edits may be missing.").arg(name);
        ShowMessage(warning, absolute);
        if (fQuiet) std::fprintf(stderr, "%s (%s)\n", qUtf8Printable(warning), qUtf8Printable(absolute));
        return true;
    }
    ShowMessage(fEncoding == TTextEncoding::Utf8 ? QStringLiteral("Saved %1").arg(name)
                                                 : QStringLiteral("Saved %1 (%2)").arg(name, EncodingName(fEncoding)),
                absolute, 4000);
    return true;
}

// Saves in an encoding the editor does not write: syncs with the page as the editor's
// save does, then writes the text's bytes the way the editor writes a file (whole or
// not at all). A character the encoding cannot hold is not dropped: the person may
// save in UTF-8 instead.
bool TEditorWindow::SaveEncoded(const QString& path, bool& synced) {
    synced = SyncWithPage();
    const QString text = fEditor->content();
    if (const std::optional<qsizetype> at = FirstUnencodable(text, fEncoding)) {
        const QString what = QStringLiteral("%1 cannot hold every character of \u201C%2\u201D.")
                                 .arg(EncodingName(fEncoding), DocumentName(path));
        const QString first = QStringLiteral("The first is %1.").arg(CharacterAt(text, *at));
        if (fQuiet) {
            Report(what, first);
            return false;
        }
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Save"), what, QMessageBox::Save | QMessageBox::Cancel, this);
        box.setInformativeText(first + QStringLiteral(" Save the file as UTF-8 instead?"));
        box.button(QMessageBox::Save)->setText(QStringLiteral("Save as UTF-8"));
        if (box.exec() != QMessageBox::Save) return false;
        SetEncoding(TTextEncoding::Utf8);
        if (!fEditor->saveFile(path)) {
            Report(QStringLiteral("Could not save \u201C%1\u201D.").arg(path), SaveProblem(path, fEditor->content().toUtf8()));
            return false;
        }
        synced = fEditor->lastSaveSynced();
        return true;
    }
    const std::optional<QByteArray> bytes = EncodeText(text, fEncoding);
    const QString problem = bytes ? WriteWholeFile(path, *bytes)
                                  : QStringLiteral("The text cannot be written in %1.").arg(EncodingName(fEncoding));
    if (!problem.isEmpty()) {
        Report(QStringLiteral("Could not save \u201C%1\u201D.").arg(path), problem);
        return false;
    }
    fEditor->setFileName(path);
    return true;
}

// Of fShown, whose fields these are (the editor may show the next one already, while it
// tells of the switch).
bool TEditorWindow::IsModified() const {
    const bool ofFile = !fEditor->documentFileName(fShown).isEmpty();
    return fEditor->documentModified(fShown) || (ofFile && (fEncoding != fSavedEncoding || fRemoved));
}

void TEditorWindow::closeEvent(QCloseEvent* event) {
    if (!ConfirmDiscardAll()) {
        event->ignore();
        return;
    }
    KeepSession();
    fSettings->setValue(QStringLiteral("window/geometry"), saveGeometry());
    fSettings->sync();
    event->accept();
}

void TEditorWindow::NewDocument() {
    BeforeNewTab();
    fEditor->newDocument();
    fEncoding = fSavedEncoding = TTextEncoding::Utf8;
    DocumentReplaced();
}

// Each file chosen in a tab of its own, in the order the dialog gives them.
void TEditorWindow::Open() {
    const QStringList paths = QFileDialog::getOpenFileNames(this, QStringLiteral("Open"), QFileInfo(fEditor->fileName()).path());
    for (const QString& path : paths) OpenPath(path);
}

bool TEditorWindow::SaveAs() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), fEditor->fileName());
    return !path.isEmpty() && SaveTo(path);
}

void TEditorWindow::CloseDocument() { CloseTab(fEditor->shownDocument()); }

void TEditorWindow::Compare() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Compare with"), QFileInfo(fEditor->fileName()).path());
    if (!path.isEmpty()) ComparePath(path);
}

void TEditorWindow::DocumentReplaced() {
    fSavedText = fEditor->content();
    fRemoved = false;
    WatchFiles();
    ApplyViewOptions();
    AskPageForLanguage();
    SetEncoding(fEncoding);
    fStatus->ShowEndOfLine();
    UpdateTitle();
}

void TEditorWindow::UpdateTitle() {
    QString title = DocumentName(fEditor->fileName()) + QStringLiteral("[*]");
    if (fEditor->mode() == KestroQt::TKestroEditorWidget::emCompare)
        title += QStringLiteral(" \u2194 ") + DocumentName(fEditor->originalFileName());
    setWindowTitle(title + QStringLiteral(" \u2014 KestroEditor"));
    setWindowFilePath(fEditor->fileName());  // where the system shows it, with the full path
    setWindowModified(IsModified());
    UpdateTabLabel(fEditor->shownDocument());
    if (fCloseCompareAction != nullptr) fCloseCompareAction->setEnabled(fCompare != 0);
}

bool TEditorWindow::ConfirmDiscard(qulonglong document) {
    if (document == 0) document = fEditor->shownDocument();
    // The question compares what the page shows, not what had reached the window.
    const bool synced = SyncWithPage();
    // A page that did not answer (and is not known to be gone) may hold edits the
    // window has not seen: better to ask.
    const bool unknown = !synced && !fEditor->engine().IsPageAbandoned();
    if (!IsDocumentModified(document) && !unknown) return true;
    if (fQuiet) {
        Report(QStringLiteral("Unsaved changes kept."), QStringLiteral("Nobody is there to answer whether to drop them."));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved changes"),
                    QStringLiteral("\u201C%1\u201D has unsaved changes.").arg(DocumentName(fEditor->documentFileName(document))),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(synced ? QStringLiteral("Save them before going on?")
                                  : QStringLiteral("The editor did not answer: its last edits may be missing. "
                                                   "Save what it holds before going on?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return ShowTab(document) && Save();
        case QMessageBox::Discard: return true;
        default: return false;
    }
}

void TEditorWindow::Report(const QString& what, const QString& why) {
    if (fQuiet) {
        std::fprintf(stderr, "%s %s\n", qUtf8Printable(what), qUtf8Printable(why));
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("KestroEditor"), what, QMessageBox::Ok, this);
    box.setInformativeText(why);
    box.exec();
}

void TEditorWindow::ShowMessage(const QString& text, const QString& path, int timeoutMs) {
    // A message that names a document's file (first) is about that document's tab.
    const QString first = path.section(u'\n', 0, 0);
    fMessageDocument = first.isEmpty() ? 0 : first == fEditor->fileName() ? fEditor->shownDocument() : DocumentOf(first);
    statusBar()->showMessage(text, timeoutMs);
    statusBar()->setToolTip(path);
}

}  // namespace KestroExample
