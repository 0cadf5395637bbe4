// The save point: Modified() against the text last saved or handed over, followed by the
// page's own version of its model once the application listens for it.
#include "component/KestroEditor.h"

#include "component/PageData.h"
#include "component/PageScripts.h"

namespace Kestroeditor {

void TKestroEditor::SetOnEditorModifiedChange(TEditorModifiedChangeEvent handler) {
    FOnEditorModifiedChange = std::move(handler);
    if (!FOnEditorModifiedChange || fSavePointTracked) return;
    fSavePointTracked = true;
    UpdateDocumentChangesWanted();
    SendSavePoint(fModified, false, fSavePoint);
}

void TKestroEditor::SetModified(bool modified) {
    ++fSavePoint;  // the page's reports of the save point before no longer count
    if (fSavePointTracked) SendSavePoint(modified, false, fSavePoint);
    SetModifiedState(modified);
}

void TKestroEditor::SetModifiedState(bool modified) {
    if (modified == fModified) return;
    fModified = modified;
    // The writers raise the event as their last step; what its handler throws ends the
    // event only, so that the writer's own outcome stands.
    try {
        if (auto handler = FOnEditorModifiedChange) handler(*this, modified);
    } catch (...) {
    }
}

void TKestroEditor::SendSavePoint(bool modified, bool newDocument, std::uint64_t savePoint) {
    // {"savePoint":4,"modified":false,"edit":2,"base":"initial","prior":1}: the text
    // Content() holds, on that basis, is the save point (none when modified); with
    // "document", the model of the document handed over next begins at it. "edit" is the
    // last edit sent, which the page's reports name (a reloaded page learns it here).
    TJsonObject data;
    data.Number("savePoint", static_cast<std::int64_t>(savePoint))
        .Flag("modified", modified)
        .Number("edit", static_cast<std::int64_t>(fEdits.LastEdit()));
    if (newDocument) data.Flag("document", true);
    else fEdits.AddBasis(data);
    ExecuteScript(PageCallScript(PageScripts::SavePointCall, data.Json()));
}

}  // namespace Kestroeditor
