// The example window's tabs: one for each of the editor's documents, the document on
// show selected, "*" on those with unsaved changes. Choosing a tab, Ctrl+Tab and
// Ctrl+Shift+Tab show another document; a tab's close button and Ctrl+W close one, after
// a question when it has unsaved changes; closing the window asks once for them all. The
// files open in tabs come back at the next start (the session), each with its cursor and
// its bookmarks.
#include "EditorWindow.h"

#include "Bookmarks.h"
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

#include <algorithm>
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
    connect(fTabs, &TDocumentTabs::ShowRequested, this, [this](qulonglong document) { ShowTab(document); });
    connect(fEditor, &Editor::cursorPositionChanged, this, [this] { fCursorReported = true; });
    connect(fTabs, &TDocumentTabs::CloseRequested, this, &TEditorWindow::CloseTab);
    connect(fTabs, &TDocumentTabs::Rebuilt, this, [this] {
        for (const qulonglong document : fEditor->documents()) UpdateTabLabel(document);
    });
    UpdateTabLabel(fShown);
}

bool TEditorWindow::IsDocumentModified(qulonglong document) const {
    if (document == fShown) return IsModified();
    const auto aside = fSetAside.constFind(document);
    const bool ofFile = aside != fSetAside.cend() && !fEditor->documentFileName(document).isEmpty();
    const bool encodingChosen = ofFile && aside->Encoding != aside->SavedEncoding;
    return fEditor->documentModified(document) || encodingChosen || (ofFile && aside->Removed);
}

TEditorWindow::TDocumentFile TEditorWindow::ShownFile() const { return {fSavedText, fEncoding, fSavedEncoding, fRemoved}; }

void TEditorWindow::TakeShownFile(const TDocumentFile& file) {
    fSavedText = file.SavedText;
    fEncoding = file.Encoding;
    fSavedEncoding = file.SavedEncoding;
    fRemoved = file.Removed;
}

bool TEditorWindow::ShowTab(qulonglong document, bool rememberPlace) {
    if (document == 0) return false;
    if (fCompare != 0) {
        // Another tab, or the compared document's own: the compare ends first.
        if (document == fCompare) document = fCompared;
        CloseCompare();
    }
    if (document == fEditor->shownDocument()) return true;
    SyncWithPage();
    if (rememberPlace) RememberPlace();
    if (fEditor->showDocument(document)) return true;
    fTabs->setCurrentIndex(fTabs->IndexOf(fEditor->shownDocument()));
    Report(QStringLiteral("Could not show \u201C%1\u201D.").arg(DocumentName(fEditor->documentFileName(document))),
           QStringLiteral("Its text is too long for the editor page."));
    return false;
}

void TEditorWindow::CloseTab(qulonglong document) {
    if (document == 0) return;
    if (fCompare != 0) {
        if (document == fCompare) document = fCompared;
        CloseCompare();
    }
    if (!ConfirmDiscard(document)) return;
    fEditor->closeDocument(document);
}

qulonglong TEditorWindow::DocumentOf(const QString& path) const {
    for (const qulonglong document : fEditor->documents())
        if (document != fCompare && fEditor->documentFileName(document) == path) return document;
    return 0;
}

// Tells whether the document on show can be used up by the next open, so that opening a file at
// the start does not leave an empty untitled tab beside it.
bool TEditorWindow::ShownIsUntouched() const {
    return fEditor->fileName().isEmpty() && fEditor->mode() == KestroQt::TKestroEditorWidget::emEditor && !IsModified() &&
           fEditor->editor().Content().empty();  // the component's text, not a copy of it
}

void TEditorWindow::BeforeNewTab(bool rememberPlace) {
    CloseCompare();
    SyncWithPage();
    if (rememberPlace) RememberPlace();
}

void TEditorWindow::RememberPlace() {
    if (fShown != 0 && fShown != fCompare) fPlaces.insert(fShown, PlaceOf(fShown));
}

TEditorWindow::TPlace TEditorWindow::PlaceOf(qulonglong document) const {
    TPlace place = fPlaces.value(document);
    if (document != fShown) return place;
    // The cursor the editor holds may still be the one of the document shown before,
    // until the page has told this one's.
    if (fCursorReported) {
        place.Line = std::max(1, fEditor->cursorLine());
        place.Column = std::max(1, fEditor->cursorColumn());
    }
    place.Bookmarks = fBookmarks != nullptr ? fBookmarks->Lines() : QList<int>();
    return place;
}

void TEditorWindow::GoToPlace(const TPlace& place) {
    // Lines end at LF (a CR before it is the line's end too).
    const QString text = fEditor->content();
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    const int line = std::clamp(place.Line, 1, static_cast<int>(lines.size()));
    QStringView lineText = lines[line - 1];
    if (lineText.endsWith(u'\r')) lineText.chop(1);
    const int column = std::clamp(place.Column, 1, static_cast<int>(lineText.size()) + 1);
    fEditor->setCursorPosition(line, column);
    QList<int> bookmarks;
    for (const int marked : place.Bookmarks)
        if (marked <= lines.size()) bookmarks << marked;
    if (fBookmarks != nullptr) fBookmarks->Add(bookmarks);
}

bool TEditorWindow::OpenByEditor(const QString& path, bool remember) {
    // An untouched document takes the file into its own tab; otherwise the file gets a new
    // document, whose identifier is 0 when the open failed.
    const bool opened = ShownIsUntouched() ? fEditor->openFile(path) : fEditor->openDocument(path) != 0;
    if (opened) Opened(path, EncodingOfFile(path), remember);
    return opened;
}

void TEditorWindow::DocumentShown(qulonglong document) {
    if (document == fShown) return;
    const qulonglong outgoing = fShown;
    if (fEditor->documents().contains(outgoing)) fSetAside.insert(outgoing, ShownFile());
    fShown = document;
    fCursorReported = false;
    const auto kept = fSetAside.constFind(document);
    const bool setAside = kept != fSetAside.cend();
    TakeShownFile(setAside ? *kept : TDocumentFile{fEditor->content(), TTextEncoding::Utf8, TTextEncoding::Utf8, false});
    fSetAside.remove(document);

    const QString path = fEditor->fileName();
    WatchFiles();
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
    fSetAside.removeIf([&](const auto& entry) { return !documents.contains(entry.key()); });
    fPlaces.removeIf([&](const auto& entry) { return !documents.contains(entry.key()); });
    // A message about a tab that closed is not about anything on show.
    if (fMessageDocument != 0 && !documents.contains(fMessageDocument)) {
        fMessageDocument = 0;
        statusBar()->clearMessage();
    }
    if (fCompare != 0 && !documents.contains(fCompare)) {
        fCompare = fCompared = 0;
        fTabs->SetStandIn(0, 0);
    }
    WatchFiles();
}

void TEditorWindow::WatchFiles() {
    QStringList paths;
    for (const qulonglong document : fEditor->documents()) paths << fEditor->documentFileName(document);
    fWatcher->Watch(paths);
}

void TEditorWindow::UpdateTabLabel(qulonglong document) {
    if (fTabs == nullptr) return;
    // While a compare is on show, the compared document's tab tells of the compare's state.
    const bool compare = fCompare != 0 && (document == fCompare || document == fCompared);
    const qulonglong source = compare ? fCompare : document;
    const QString path = fEditor->documentFileName(source);
    fTabs->SetLabel(compare ? fCompared : document, DocumentName(path), IsDocumentModified(source), path);
}

bool TEditorWindow::ConfirmDiscardAll() {
    CloseCompare();
    const bool synced = SyncWithPage();
    const bool unknown = !synced && !fEditor->engine().IsPageAbandoned();
    QList<qulonglong> modified;
    QStringList names;
    for (const qulonglong document : fEditor->documents()) {
        if (!IsDocumentModified(document) && !(unknown && document == fShown)) continue;
        modified << document;
        names << QStringLiteral("\u201C%1\u201D").arg(DocumentName(fEditor->documentFileName(document)));
    }
    if (modified.isEmpty()) return true;
    if (modified.size() == 1) return ConfirmDiscard(modified.first());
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
        if (path.isEmpty() || document == fCompare) continue;
        if (document == fShown) session.Shown = static_cast<int>(session.Files.size());
        const auto aside = fSetAside.constFind(document);
        const TPlace place = PlaceOf(document);
        session.Files.append({path, aside != fSetAside.cend() ? aside->SavedEncoding : fSavedEncoding, place.Line, place.Column,
                              place.Bookmarks});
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
        if (DocumentOf(file.Path) != 0) continue;
        // The editor may not have told the cursor of the file restored before: its place
        // is the session's.
        BeforeNewTab(false);
        bool opened = false;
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
        const TPlace place{file.Line, file.Column, file.Bookmarks};
        GoToPlace(place);
        fPlaces.insert(fEditor->shownDocument(), place);
        if (i == session.Shown) shown = fEditor->shownDocument();
    }
    if (shown != 0) ShowTab(shown, false);
    QStringList notes;
    const auto names = [](const QStringList& list) {
        QStringList named;
        for (const QString& path : list) named << DocumentName(path);
        return named.join(QStringLiteral(", "));
    };
    if (!gone.isEmpty()) notes << QStringLiteral("%1 no longer %2").arg(names(gone), gone.size() == 1 ? u"exists" : u"exist");
    if (!unreadable.isEmpty()) notes << QStringLiteral("%1 could not be read").arg(names(unreadable));
    if (!notes.isEmpty())
        ShowMessage(QStringLiteral("Not reopened from the last session: %1.").arg(notes.join(QStringLiteral("; "))),
                    (gone + unreadable).join(u'\n'));
}

}  // namespace KestroExample
