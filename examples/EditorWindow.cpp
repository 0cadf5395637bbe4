// The document side of the example window: open, save, close, compare, the title,
// unsaved changes and changes made on disk by other programs.
#include "EditorWindow.h"

#include "DiskWatcher.h"
#include "FileDrops.h"
#include "FileProblems.h"
#include "RecentFiles.h"
#include "StatusPanel.h"

#include "platform/files/FileServices.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "widget/KestroEditorWidget.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>

#include <cstdio>
#include <exception>

namespace KestroExample {
namespace {

QString DisplayName(const QString& path) {
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

}  // namespace

TEditorWindow::TEditorWindow(QWidget* parent)
    : QMainWindow(parent),
      fEditor(new KestroQt::TKestroEditorWidget(this)),
      fWatcher(new TDiskWatcher(this)),
      fStatus(new TStatusPanel(*statusBar(), *fEditor)),
      fSettings(new QSettings(this)),
      fChoices(TViewChoices::Load(*fSettings)) {
    setCentralWidget(fEditor);
    BuildMenus();
    resize(1100, 700);
    restoreGeometry(fSettings->value(QStringLiteral("window/geometry")).toByteArray());
    fEditor->setTheme(fChoices.Theme);
    fEditor->setEditorOptions(fChoices.EditorOptions());

    connect(fEditor, &KestroQt::TKestroEditorWidget::contentChanged, this, &TEditorWindow::ContentEdited);
    connect(fEditor, &KestroQt::TKestroEditorWidget::languageChanged, this, &TEditorWindow::LanguageReported);
    connect(fWatcher, &TDiskWatcher::Changed, this, &TEditorWindow::ChangedOnDisk);
    connect(new TFileDrops(*this), &TFileDrops::FileDropped, this, &TEditorWindow::OpenPath);
    FollowPage();
    UpdateTitle();
}

TEditorWindow::~TEditorWindow() = default;

bool TEditorWindow::OpenPath(const QString& path) {
    if (!ConfirmDiscard()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!fEditor->openFile(absolute)) {
        Report(QStringLiteral("Could not open \u201C%1\u201D.").arg(absolute), OpenProblem(absolute));
        ApplyViewOptions();  // a failed open still leaves the diff view
        UpdateTitle();
        return false;
    }
    DocumentReplaced();
    fRecent->Add(absolute);
    statusBar()->showMessage(QStringLiteral("Opened %1").arg(absolute), 4000);
    return true;
}

bool TEditorWindow::ComparePath(const QString& originalPath) {
    const QString original = QFileInfo(originalPath).absoluteFilePath();
    const QString document = fEditor->fileName();
    if (document.isEmpty()) {
        Report(QStringLiteral("Could not compare."),
               QStringLiteral("The document has no file yet: save it first, then compare it with another file."));
        return false;
    }
    if (!QFileInfo(document).isFile()) {
        Report(QStringLiteral("Could not compare."),
               QStringLiteral("The document's file \u201C%1\u201D no longer exists: save the document again first.").arg(document));
        return false;
    }
    if (!fEditor->compareFile(original)) {
        Report(QStringLiteral("Could not compare with \u201C%1\u201D.").arg(original), OpenProblem(original));
        ApplyViewOptions();
        UpdateTitle();
        return false;
    }
    ApplyViewOptions();
    AskPageForLanguage();
    UpdateTitle();
    return true;
}

bool TEditorWindow::Save() {
    if (fEditor->fileName().isEmpty()) return SaveAs();
    return SaveTo(fEditor->fileName());
}

bool TEditorWindow::SaveTo(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!fEditor->saveFile(absolute)) {
        // Try the write once more to learn what the system says about it.
        const QString problem = SaveProblem(absolute, fEditor->content());
        if (!problem.isEmpty()) {
            Report(QStringLiteral("Could not save \u201C%1\u201D.").arg(absolute), problem);
            return false;
        }
        fEditor->setFileName(absolute);
    }
    fSavedText = fEditor->content();
    fWatcher->Watch(absolute);
    fRecent->Add(absolute);
    UpdateTitle();
    if (!fEditor->lastSaveSynced()) {
        // Saved what the window holds; the page did not confirm that it holds every edit.
        const QString warning = QStringLiteral("Saved %1, but the editor did not answer: its last edits may be missing.").arg(absolute);
        statusBar()->showMessage(warning);
        if (fQuiet) std::fprintf(stderr, "%s\n", qUtf8Printable(warning));
        return true;
    }
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(absolute), 4000);
    return true;
}

bool TEditorWindow::IsModified() const { return fEditor->content() != fSavedText; }

void TEditorWindow::closeEvent(QCloseEvent* event) {
    if (!ConfirmDiscard()) {
        event->ignore();
        return;
    }
    fSettings->setValue(QStringLiteral("window/geometry"), saveGeometry());
    fSettings->sync();
    event->accept();
}

void TEditorWindow::NewDocument() {
    if (!ConfirmDiscard()) return;
    fEditor->newFile();
    DocumentReplaced();
}

void TEditorWindow::Open() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QFileInfo(fEditor->fileName()).path());
    if (!path.isEmpty()) OpenPath(path);
}

bool TEditorWindow::SaveAs() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), fEditor->fileName());
    return !path.isEmpty() && SaveTo(path);
}

void TEditorWindow::CloseDocument() {
    if (!ConfirmDiscard()) return;
    fEditor->closeFile();
    DocumentReplaced();
}

void TEditorWindow::Compare() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Compare with"), QFileInfo(fEditor->fileName()).path());
    if (!path.isEmpty()) ComparePath(path);
}

void TEditorWindow::DocumentReplaced() {
    fSavedText = fEditor->content();
    fWatcher->Watch(fEditor->fileName());
    ApplyViewOptions();
    AskPageForLanguage();
    UpdateTitle();
}

void TEditorWindow::UpdateTitle() {
    QString title = DisplayName(fEditor->fileName()) + QStringLiteral("[*]");
    if (fEditor->mode() == KestroQt::TKestroEditorWidget::emCompare)
        title += QStringLiteral(" \u2194 ") + DisplayName(fEditor->originalFileName());
    setWindowTitle(title + QStringLiteral(" \u2014 KestroEditor"));
    setWindowModified(IsModified());
}

void TEditorWindow::ContentEdited() { setWindowModified(IsModified()); }

void TEditorWindow::ChangedOnDisk(const QString& path) {
    if (fAskingAboutDisk || path != fEditor->fileName()) return;
    if (!QFileInfo(path).isFile()) {
        statusBar()->showMessage(QStringLiteral("%1 was removed from disk; save to keep the text.").arg(path));
        return;
    }
    try {
        // Our own saves, and writes that leave the text as it was, are no news.
        if (QStringView(Kestro::TFile::ReadAllText(path.toStdU16String())) == fSavedText) return;
    } catch (const std::exception&) {
        // An unreadable file is still a change worth a question; the reload says why.
    }
    if (fQuiet) return;
    fAskingAboutDisk = true;
    const QString question = IsModified()
        ? QStringLiteral("Another program changed \u201C%1\u201D.\n\nReload it and lose your unsaved changes?").arg(path)
        : QStringLiteral("Another program changed \u201C%1\u201D.\n\nReload it?").arg(path);
    const auto answer = QMessageBox::question(this, QStringLiteral("File changed on disk"), question,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    fAskingAboutDisk = false;
    if (answer != QMessageBox::Yes) return;
    fSavedText = fEditor->content();  // the user chose to drop the changes: no second question
    OpenPath(path);
}

bool TEditorWindow::ConfirmDiscard() {
    // The question compares what the page shows, not what had reached the window.
    const bool synced = SyncWithPage();
    // A page that did not answer (and is not known to be gone) may hold edits the
    // window has not seen: better to ask.
    const bool unknown = !synced && !fEditor->engine().IsPageAbandoned();
    if (!IsModified() && !unknown) return true;
    if (fQuiet) {
        Report(QStringLiteral("Unsaved changes kept."), QStringLiteral("Nobody is there to answer whether to drop them."));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved changes"),
                    QStringLiteral("\u201C%1\u201D has unsaved changes.").arg(DisplayName(fEditor->fileName())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(synced ? QStringLiteral("Save them before going on?")
                                  : QStringLiteral("The editor did not answer: its last edits may be missing. "
                                                   "Save what it holds before going on?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return Save();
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

}  // namespace KestroExample
