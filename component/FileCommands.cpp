// File commands: open, save and compare text files.
#include "component/KestroEditor.h"
#include "component/documents/EditorDocuments_p.h"
#include "component/edits/EditTracking.h"

#include "component/ContractTexts_p.h"

#include "platform/files/FileServices.h"
#include "platform/files/Paths.h"

#include <exception>
#include <memory>

namespace Kestroeditor {

bool TKestroEditor::OpenFile(std::u16string strFileName) {
    try {
        // Leaving compare mode comes first and stays when the open then fails.
        if (fMode == emCompare) SetMode(emEditor);
        if (!Kestro::FileExists(strFileName)) return false;
        std::u16string text = Kestro::TFile::ReadAllText(strFileName);
        // A text the page cannot take is refused before anything changes.
        CheckTransferFits(EditorTransferLength(text, strFileName, fLanguage));
        fFileName = std::move(strFileName);
        fContent = std::move(text);
        fEdits.ShownTextReplaced();
        fAnnotations.ForgetDocument();
        TransferContent(true);  // what SetContent(fContent) does, without a copy of the text
        return true;
    } catch (...) {
        return false;
    }
}

bool TKestroEditor::SaveFile(std::u16string strFileName) {
    try {
        Kestro::TFile::WriteAllText(strFileName, fContent);
        fFileName = std::move(strFileName);
    } catch (...) {
        return false;
    }
    const std::weak_ptr<const char> alive = fLifetime;  // a handler of the events may delete the editor
    try {
        SetModified(false);  // the document as written is its save point
        if (!alive.expired()) fDocuments.ShownSaved();
    } catch (...) {
        // The file is written; a save point the page could not be told of stays unknown.
    }
    return true;
}

bool TKestroEditor::SaveFile() { return SaveFile(fFileName); }

bool TKestroEditor::CompareFile(std::u16string strOriginalFileName) {
    if (!Kestro::FileExists(fFileName)) return false;
    if (!Kestro::FileExists(strOriginalFileName)) return false;
    // The original is read first, so that a pair too long for the page is refused with
    // nothing changed. An error of the read reaches the caller (no catch-all here), after
    // the mode change and the new original's name have taken effect, as when the read
    // came after them.
    std::u16string text;
    std::exception_ptr readError;
    try {
        text = Kestro::TFile::ReadAllText(strOriginalFileName);
    } catch (...) {
        readError = std::current_exception();
    }
    if (!readError && CompareTransferLength(text, strOriginalFileName, fContent, fFileName) > LongestScript()) return false;
    SetMode(emCompare);
    fOriginalFileName = std::move(strOriginalFileName);
    if (readError) std::rethrow_exception(readError);
    fOriginalContent = std::move(text);
    TransferContent(false);  // the document's text in the diff view: as modified as it was
    fAnnotations.ApplyToDocument();  // the document itself, shown on the modified side
    return true;
}

std::u16string TKestroEditor::CutFileName(std::u16string_view path) { return ContractTexts::CutFileName(path); }

}  // namespace Kestroeditor
