// Compare in the example window: the diff of the document (modified side) against another
// file, in the document's own tab, until File > Close Compare (or another tab, a new one,
// or closing the tab) ends it. The diff is a document of the editor's own, made for it
// with the file and the text of the document compared, so that the document keeps its
// model in the page with its undo history and view; when the compare ends, the document
// is shown again, takes what the diff's modified side holds as one edit to undo, and its
// cursor goes where the cursor was there.
#include "EditorWindow.h"

#include "DocumentTabs.h"
#include "FileProblems.h"

#include "widget/KestroEditorWidget.h"

#include <QFileInfo>

#include <utility>

namespace KestroExample {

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
    if (fCompare == 0) {
        // What the diff's modified side starts from: the document as the page has it.
        SyncWithPage();
        RememberPlace();
        const qulonglong compared = fShown;
        const TPlace place = PlaceOf(compared);
        const TDocumentFile file = ShownFile();
        const QString text = fEditor->content();
        const bool modified = fEditor->isModified();
        const qulonglong compare = fEditor->newDocument();
        fCompare = compare;
        fCompared = compared;
        fTabs->SetStandIn(compare, compared);
        TakeShownFile(file);
        fEditor->setFileName(document);
        fEditor->setContent(text);
        if (modified) fEditor->setModified(true);
        if (!fEditor->compareFile(original)) {
            DropCompare();
            Report(QStringLiteral("Could not compare with \u201C%1\u201D.").arg(original), OpenProblem(original).Why);
            return false;
        }
        GoToPlace({place.Line, place.Column, {}});
        fPlaces.insert(compare, {place.Line, place.Column, {}});  // until the page tells the diff's cursor
    } else if (!fEditor->compareFile(original)) {
        // Another original for the compare on show; the diff stays as it was.
        Report(QStringLiteral("Could not compare with \u201C%1\u201D.").arg(original), OpenProblem(original).Why);
        ApplyViewOptions();
        UpdateTitle();
        return false;
    }
    ApplyViewOptions();
    AskPageForLanguage();
    UpdateTitle();
    ShowMessage(QStringLiteral("Comparing %1 with %2").arg(DocumentName(document), DocumentName(original)),
                document + QLatin1Char('\n') + original, 4000);
    return true;
}

void TEditorWindow::CloseCompare() {
    if (fCompare == 0) return;
    const qulonglong compare = fCompare;
    const qulonglong compared = fCompared;
    SyncWithPage();  // every edit of the diff's modified side
    const bool onShow = fShown == compare;
    const QString text = fEditor->documentContent(compare);
    const bool modified = fEditor->documentModified(compare);
    const TDocumentFile file = onShow ? ShownFile() : fSetAside.value(compare);
    const TPlace place = PlaceOf(compare);
    fCompare = fCompared = 0;
    if (!fEditor->showDocument(compared)) {  // its model is in the page: nothing to hand over, nothing to refuse
        fCompare = compare;
        fCompared = compared;
        return;
    }
    // A save in the diff wrote the file: the compare's record of it is the newer one.
    TakeShownFile(file);
    if (fEditor->content() != text) fEditor->replaceContent(text);
    // A save there wrote this text; the document was made modified by it, as the file's
    // text was no longer its own.
    if (!modified && fEditor->isModified()) fEditor->setModified(false);
    fEditor->closeDocument(compare);
    fTabs->SetStandIn(0, 0);
    // Where the cursor went in the diff (the document's own place until the page told it).
    if (onShow) GoToPlace({place.Line, place.Column, {}});
    UpdateTitle();
}

void TEditorWindow::DropCompare() {
    const qulonglong compare = std::exchange(fCompare, 0);
    const qulonglong compared = std::exchange(fCompared, 0);
    fEditor->showDocument(compared);
    fEditor->closeDocument(compare);
    fTabs->SetStandIn(0, 0);
    UpdateTitle();
}

}  // namespace KestroExample
