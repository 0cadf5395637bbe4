// The save point: Modified() against the text last saved or handed over, followed by the
// page's own version of its model once the application listens for it.
#include "component/KestroEditor.h"

#include "component/PageData.h"
#include "component/PageScripts.h"

#include <memory>

namespace Kestroeditor {
namespace {

// The members that every save point's data begins with.
TJsonObject SavePointMembers(bool modified, std::uint64_t savePoint, std::uint64_t lastEdit) {
    TJsonObject data;
    data.Number("savePoint", static_cast<std::int64_t>(savePoint))
        .Flag("modified", modified)
        .Number("edit", static_cast<std::int64_t>(lastEdit));
    return data;
}

}  // namespace

void TKestroEditor::SetOnEditorModifiedChange(TEditorModifiedChangeEvent handler) {
    FOnEditorModifiedChange = std::move(handler);
    if (FOnEditorModifiedChange) StartSavePointTracking();
}

void TKestroEditor::SetOnEditorDocumentModifiedChange(TEditorDocumentModifiedChangeEvent handler) {
    FOnEditorDocumentModifiedChange = std::move(handler);
    if (FOnEditorDocumentModifiedChange) StartSavePointTracking();
}

void TKestroEditor::StartSavePointTracking() {
    if (fSavePointTracked) return;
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
    const std::weak_ptr<const char> alive = fLifetime;  // the first handler may delete the editor
    ShowModifiedState(modified);
    if (!alive.expired()) RaiseDocumentModifiedChange(fDocuments.Shown(), modified);
}

void TKestroEditor::ShowModifiedState(bool modified) {
    if (modified == fModified) return;
    fModified = modified;
    // The writers raise the event as their last step; what its handler throws ends the
    // event only, so that the writer's own outcome stands.
    try {
        if (auto handler = FOnEditorModifiedChange) handler(*this, modified);
    } catch (...) {
    }
}

void TKestroEditor::RaiseDocumentModifiedChange(TDocumentId document, bool modified) {
    try {
        if (auto handler = FOnEditorDocumentModifiedChange) handler(*this, document, modified);
    } catch (...) {
    }
}

std::u16string TKestroEditor::SavePointData(bool modified, std::uint64_t savePoint) const {
    // {"savePoint":4,"modified":false,"edit":2,"base":"initial","prior":1}: the text
    // Content() holds, on that basis, is the save point (none when modified). "edit" is
    // the last edit sent, which the page's reports name (a reloaded page learns it here).
    TJsonObject data = SavePointMembers(modified, savePoint, fEdits.LastEdit());
    fEdits.AddBasis(data);
    return data.Json();
}

void TKestroEditor::SendSavePoint(bool modified, bool newDocument, std::uint64_t savePoint) {
    // With "document" instead of the basis, the model of the document handed over next
    // begins at the save point.
    if (!newDocument) {
        ExecuteScript(PageCallScript(PageScripts::SavePointCall, SavePointData(modified, savePoint)));
        return;
    }
    TJsonObject data = SavePointMembers(modified, savePoint, fEdits.LastEdit());
    data.Flag("document", true);
    ExecuteScript(PageCallScript(PageScripts::SavePointCall, data.Json()));
}

}  // namespace Kestroeditor
