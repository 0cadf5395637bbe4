// The example window and the files of its documents on disk, as gedit and Kate have it:
// a file another program changed offers a reload (which keeps the cursor where it can),
// a file that was removed leaves its document with unsaved changes (its text is only in
// the editor now), and a save over a file changed or removed since it was opened or
// saved says so and asks first.
#include "EditorWindow.h"

#include "DocumentFiles.h"
#include "DocumentTabs.h"
#include "FileProblems.h"

#include "widget/KestroEditorWidget.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace KestroExample {

void TEditorWindow::ChangedOnDisk(const QString& path) {
    const bool removed = !QFileInfo(path).isFile();
    for (const qulonglong document : fEditor->documents())
        if (fEditor->documentFileName(document) == path) SetRemoved(document, removed);
    // Only the file on show is asked about: one changed while its tab was set aside is
    // news when the tab is shown again.
    if (fAskingAboutDisk || path != fEditor->fileName()) return;
    if (removed) {
        ShowMessage(QStringLiteral("%1 was removed from disk; save to keep the text.").arg(DocumentName(path)), path);
        return;
    }
    // Our own saves, and writes that leave the text as it was, are no news. An
    // unreadable file is still a change worth a question; the reload says why.
    const TFileBytes file = ReadWholeFile(path);
    if (file.Problem.isEmpty() && DecodeText(file.Bytes, fSavedEncoding) == fSavedText) return;
    if (fQuiet) return;
    fAskingAboutDisk = true;
    const QString question = IsModified()
        ? QStringLiteral("Another program changed \u201C%1\u201D.\n\nReload it and lose your unsaved changes?").arg(DocumentName(path))
        : QStringLiteral("Another program changed \u201C%1\u201D.\n\nReload it?").arg(DocumentName(path));
    const auto answer = QMessageBox::question(this, QStringLiteral("File changed on disk"), question,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    fAskingAboutDisk = false;
    if (answer != QMessageBox::Yes || path != fEditor->fileName()) return;
    CloseCompare();  // the document itself takes the file's text
    Reload(path);
}

void TEditorWindow::SetRemoved(qulonglong document, bool removed) {
    if (document == fShown) {
        if (fRemoved == removed) return;
        fRemoved = removed;
        setWindowModified(IsModified());
    } else {
        const auto aside = fSetAside.find(document);
        if (aside == fSetAside.end() || aside->Removed == removed) return;
        aside->Removed = removed;
    }
    UpdateTabLabel(document);
}

// Reads the file again into its tab, in the encoding it was read or written in last;
// what the document held (its text, a new encoding) goes, as the person chose. The
// cursor and the bookmarks stay where the new text has their lines.
void TEditorWindow::Reload(const QString& path) {
    const TPlace place = PlaceOf(fShown);
    fSavedText = fEditor->content();
    fEncoding = fSavedEncoding;
    bool reloaded = false;
    if (fSavedEncoding == TTextEncoding::Windows1252) {
        reloaded = OpenInEncoding(path, fSavedEncoding, false, false);
    } else if (fEditor->openFile(path)) {
        Opened(path, EncodingOfFile(path), false);
        reloaded = true;
    } else {
        Report(QStringLiteral("Could not open \u201C%1\u201D.").arg(path), OpenProblem(path).Why);
        ApplyViewOptions();
        UpdateTitle();
    }
    if (!reloaded) return;
    GoToPlace(place);
    const QString name = DocumentName(path);
    ShowMessage(fEncoding == TTextEncoding::Utf8 ? QStringLiteral("Reloaded %1").arg(name)
                                                 : QStringLiteral("Reloaded %1 (%2)").arg(name, EncodingName(fEncoding)),
                path, 4000);
}

bool TEditorWindow::ConfirmOverwrite(const QString& path) {
    const bool removed = !QFileInfo::exists(path);
    if (!removed) {
        const TFileBytes file = ReadWholeFile(path);
        if (file.Problem.isEmpty() && DecodeText(file.Bytes, fSavedEncoding) == fSavedText) return true;
    }
    const QString name = DocumentName(path);
    const QString what = removed ? QStringLiteral("\u201C%1\u201D was removed from disk since it was opened or saved.").arg(name)
                                 : QStringLiteral("Another program changed \u201C%1\u201D on disk since it was opened or saved.").arg(name);
    if (fQuiet) {
        if (removed) return true;  // nothing on disk is lost
        Report(QStringLiteral("Not saved: %1").arg(what), QStringLiteral("Saving would write over those changes."));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Save"), what, QMessageBox::Save | QMessageBox::Cancel, this);
    box.setInformativeText(removed ? QStringLiteral("Saving writes the file again with the text in the editor. Save it?")
                                   : QStringLiteral("Saving writes over those changes. Save it anyway?"));
    if (!removed) box.button(QMessageBox::Save)->setText(QStringLiteral("Save Anyway"));
    // Writing over another program's changes is never what Enter does.
    box.setDefaultButton(removed ? QMessageBox::Save : QMessageBox::Cancel);
    return box.exec() == QMessageBox::Save;
}

}  // namespace KestroExample
