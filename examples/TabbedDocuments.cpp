// The example window's tabs: one for each of the editor's documents, the document on
// show selected, "*" on those with unsaved changes. Choosing a tab, Ctrl+Tab and
// Ctrl+Shift+Tab show another document; a tab's close button and Ctrl+W close one, after
// a question when it has unsaved changes; closing the window asks once for them all. The
// files open in tabs come back at the next start (the session).
#include "EditorWindow.h"

#include "DiskWatcher.h"
#include "DocumentFiles.h"
#include "DocumentTabs.h"
#include "Session.h"
#include "StatusPanel.h"

#include "component/KestroEditor.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "widget/KestroEditorWidget.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace KestroExample {

void TEditorWindow::AddTabs() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fTabs = new TDocumentTabs(*fEditor, central);
    layout->addWidget(fTabs);
    layout->addWidget(fEditor, 1);
    setCentralWidget(central);
    // DocumentShown compares against fShown to learn which document is leaving, so it needs a
    // right value before the first switch is reported.
    fShown = fEditor->shownDocument();

    using Editor = KestroQt::TKestroEditorWidget;
    connect(fEditor, &Editor::shownDocumentChanged, this, &TEditorWindow::DocumentShown);
    connect(fEditor, &Editor::documentsChanged, this, &TEditorWindow::DocumentsChanged);
    // Each document keeps its own save point: a key, an undo back to it, a save, and the
    // late edits of a tab just set aside each come as that document's report.
    connect(fEditor, &Editor::documentModifiedChanged, this, [this](qulonglong document) {
        UpdateTabLabel(document);
        if (document == fShown) setWindowModified(IsModified());
    });
    connect(fTabs, &TDocumentTabs::ShowRequested, this, &TEditorWindow::ShowTab);
    connect(fTabs, &TDocumentTabs::CloseRequested, this, &TEditorWindow::CloseTab);
    // Rebuilt tabs need their names and marks again, also those of documents that are not on show.
    connect(fTabs, &TDocumentTabs::Rebuilt, this, [this] {
        for (const qulonglong document : fEditor->documents()) UpdateTabLabel(document);
    });
    UpdateTabLabel(fShown);
}

bool TEditorWindow::IsDocumentModified(qulonglong document) const {
    // The state of the document on show lives in the window's own fields, which IsModified looks
    // at; that of the others is in fSetAside.
    if (document == fShown) return IsModified();
    const auto aside = fSetAside.constFind(document);
    // An encoding chosen but not yet written counts as a change only when the document has a file:
    // an empty untitled document switched to UTF-16 has nothing to save.
    const bool encodingChosen = aside != fSetAside.cend() && !fEditor->documentFileName(document).isEmpty() &&
                                aside->Encoding != aside->SavedEncoding;
    return fEditor->documentModified(document) || encodingChosen;
}

bool TEditorWindow::ShowTab(qulonglong document) {
    if (document == 0) return false;
    if (document == fEditor->shownDocument()) return true;
    // Fetches the last edits from the page while this document is still on show. The switch goes
    // on even when the page does not answer.
    SyncWithPage();
    if (fEditor->showDocument(document)) return true;
    // The tab bar may already have selected the tab asked for, so the selection goes back to the
    // document that stayed on show.
    fTabs->setCurrentIndex(fTabs->IndexOf(fEditor->shownDocument()));
    Report(QStringLiteral("Could not show \u201C%1\u201D.").arg(DocumentName(fEditor->documentFileName(document))),
           QStringLiteral("Its text is too long for the editor page."));
    return false;
}

void TEditorWindow::CloseTab(qulonglong document) {
    if (document == 0 || !ConfirmDiscard(document)) return;
    fEditor->closeDocument(document);
}

// Compares the paths as text, so the caller has to spell a path as the editor holds it. The result
// 0 means no document, which ShowTab and CloseTab accept and ignore.
qulonglong TEditorWindow::DocumentOf(const QString& path) const {
    for (const qulonglong document : fEditor->documents())
        if (fEditor->documentFileName(document) == path) return document;
    return 0;
}

// Tells whether the document on show can be used up by the next open, so that opening a file at
// the start does not leave an empty untitled tab beside it.
bool TEditorWindow::ShownIsUntouched() const {
    return fEditor->fileName().isEmpty() && fEditor->mode() == KestroQt::TKestroEditorWidget::emEditor && !IsModified() &&
           fEditor->editor().Content().empty();  // the component's text, not a copy of it
}

void TEditorWindow::BeforeNewTab() { SyncWithPage(); }

bool TEditorWindow::OpenByEditor(const QString& path, bool remember) {
    // An untouched document takes the file into its own tab; otherwise the file gets a new
    // document, whose identifier is 0 when the open failed.
    const bool opened = ShownIsUntouched() ? fEditor->openFile(path) : fEditor->openDocument(path) != 0;
    if (opened) Opened(path, EncodingOfFile(path), remember);
    return opened;
}

// Swaps the per-document state: the window's fields go into fSetAside under the outgoing document,
// and those of the incoming one are taken out of it. Everything below the swap reads the new
// fields, so it has to come after.
void TEditorWindow::DocumentShown(qulonglong document) {
    if (document == fShown) return;
    const qulonglong outgoing = fShown;
    // A document that was just closed is no longer listed and must not leave an entry behind.
    if (fEditor->documents().contains(outgoing)) fSetAside.insert(outgoing, {fSavedText, fEncoding, fSavedEncoding});
    fShown = document;
    const auto kept = fSetAside.constFind(document);
    const bool setAside = kept != fSetAside.cend();
    // Copied before the remove below, which makes the iterator invalid. A document without an
    // entry starts with its present text as the saved one and UTF-8; for a file opened through
    // OpenByEditor, the call of Opened follows with the file's encoding.
    const TDocumentFile file = setAside ? *kept : TDocumentFile{fEditor->content(), TTextEncoding::Utf8, TTextEncoding::Utf8};
    fSetAside.remove(document);
    fSavedText = file.SavedText;
    fEncoding = file.Encoding;
    fSavedEncoding = file.SavedEncoding;

    const QString path = fEditor->fileName();
    fWatcher->Watch(path);
    ApplyViewOptions();
    AskPageForLanguage();
    SetEncoding(fEncoding);
    fStatus->ShowEndOfLine();
    UpdateTitle();
    UpdateTabLabel(outgoing);
    // Only the file on show is watched: one changed while its tab was set aside is news now.
    if (setAside && !path.isEmpty()) QTimer::singleShot(0, this, [this, path] { ChangedOnDisk(path); });
}

void TEditorWindow::DocumentsChanged() {
    const QList<qulonglong> documents = fEditor->documents();
    // Drops the state of closed documents. erase already gives the next entry, so the iterator
    // moves on by itself only when an entry is kept.
    for (auto it = fSetAside.begin(); it != fSetAside.end();) {
        if (documents.contains(it.key()))
            ++it;
        else
            it = fSetAside.erase(it);
    }
}

void TEditorWindow::UpdateTabLabel(qulonglong document) {
    // Until AddTabs has created the tab bar there is nothing to label.
    if (fTabs == nullptr) return;
    const QString path = fEditor->documentFileName(document);
    fTabs->SetLabel(document, DocumentName(path), IsDocumentModified(document), path);
}

bool TEditorWindow::ConfirmDiscardAll() {
    const bool synced = SyncWithPage();
    // When the page is merely silent, the document on show may have edits that never arrived, so
    // it counts as modified even if it looks unchanged. An abandoned page sends nothing more, so
    // there the text already held decides.
    const bool unknown = !synced && !fEditor->engine().IsPageAbandoned();
    QList<qulonglong> modified;
    QStringList names;
    for (const qulonglong document : fEditor->documents()) {
        if (!IsDocumentModified(document) && !(unknown && document == fShown)) continue;
        modified << document;
        names << QStringLiteral("\u201C%1\u201D").arg(DocumentName(fEditor->documentFileName(document)));
    }
    if (modified.isEmpty()) return true;
    // A single document gets the question that closing its tab asks.
    if (modified.size() == 1) return ConfirmDiscard(modified.first());
    // With nobody to answer, the documents are kept and the caller is told not to go on.
    if (fQuiet) {
        Report(QStringLiteral("Unsaved changes kept."), QStringLiteral("Nobody is there to answer whether to drop them."));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved changes"),
                    QStringLiteral("%1 documents have unsaved changes: %2.").arg(modified.size()).arg(names.join(QStringLiteral(", "))),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(synced ? QStringLiteral("Save them all before closing?")
                                  : QStringLiteral("The editor did not answer: its last edits may be missing. "
                                                   "Save what it holds before closing?"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Save All"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Discard All"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save:
            // Each on show in turn: an untitled one asks for its file, each saves in its encoding.
            for (const qulonglong document : modified)
                if (!ShowTab(document) || !Save()) return false;
            return true;
        case QMessageBox::Discard: return true;
        default: return false;
    }
}

void TEditorWindow::KeepSession() {
    TSession session;
    for (const qulonglong document : fEditor->documents()) {
        const QString path = fEditor->documentFileName(document);
        if (path.isEmpty()) continue;
        // Taken before the append, so the size is the index this file is about to get. With tabs
        // a.txt, an untitled one and b.txt on show, Shown is 1; with the untitled one on show it
        // stays -1.
        if (document == fShown) session.Shown = static_cast<int>(session.Files.size());
        const auto aside = fSetAside.constFind(document);
        // The document on show has no entry, because DocumentShown took it out, so the window's
        // field serves. The saved encoding is stored rather than the chosen one, since it is the
        // one the file on disk can be read with.
        session.Files.append({path, aside != fSetAside.cend() ? aside->SavedEncoding : fSavedEncoding});
    }
    session.Save(*fSettings);
}

void TEditorWindow::RestoreSession() {
    const TSession session = TSession::Load(*fSettings);
    QStringList gone;
    QStringList unreadable;
    qulonglong shown = 0;
    for (int i = 0; i < session.Files.size(); ++i) {
        const TSessionFile& file = session.Files[i];
        if (!QFileInfo(file.Path).isFile()) {
            gone << file.Path;
            continue;
        }
        // Skips a file that is already open or listed twice.
        if (DocumentOf(file.Path) != 0) continue;
        BeforeNewTab();
        bool opened = false;
        // Nothing in the bytes marks a file as Windows-1252, so the stored encoding is passed on
        // for it. For the others OpenByEditor looks at the file as it is now, which may differ
        // from what the session says.
        if (file.Encoding != TTextEncoding::Windows1252) {
            opened = OpenByEditor(file.Path, false);
        } else {
            const TFileBytes bytes = ReadWholeFile(file.Path);
            // Checked first: the open would say what went wrong in a message box.
            if (bytes.Problem.isEmpty() && DecodeText(bytes.Bytes, file.Encoding))
                opened = OpenInEncoding(file.Path, file.Encoding, true, false);
        }
        if (!opened) {
            unreadable << file.Path;
            continue;
        }
        // Keeps the document's identifier, not its index: files skipped on the way would shift the
        // index.
        if (i == session.Shown) shown = fEditor->shownDocument();
    }
    // Each successful open brings its document on show, so the remembered one is shown again at
    // the end. If it could not be opened, the last one opened stays.
    if (shown != 0) ShowTab(shown);
    QStringList notes;
    const auto names = [](const QStringList& list) {
        QStringList named;
        for (const QString& path : list) named << DocumentName(path);
        return named.join(QStringLiteral(", "));
    };
    // With two files gone and one unreadable the notes join to "a.txt, b.txt no longer exist;
    // c.txt could not be read".
    if (!gone.isEmpty()) notes << QStringLiteral("%1 no longer %2").arg(names(gone), gone.size() == 1 ? u"exists" : u"exist");
    if (!unreadable.isEmpty()) notes << QStringLiteral("%1 could not be read").arg(names(unreadable));
    if (!notes.isEmpty())
        ShowMessage(QStringLiteral("Not reopened from the last session: %1.").arg(notes.join(QStringLiteral("; "))),
                    (gone + unreadable).join(u'\n'));
}

}  // namespace KestroExample
