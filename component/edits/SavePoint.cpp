// The save point: Modified() against the text last saved or handed over, followed by the
// page's own version of its model once the application listens for it.
#include "component/edits/EditorEdits.h"

#include "component/EditorPage_p.h"
#include "component/edits/LineIndex.h"

#include "component/MessageFields.h"
#include "component/data/PageData.h"
#include "component/PageScripts.h"

#include <memory>
#include <optional>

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

TEditorEdits::TEditorEdits(TEditorPage& page)
    : fPage(page), d(std::make_unique<TEditTracking>()), fTracking(*d), fLineIndex(std::make_unique<TLineIndex>()), fLines(*fLineIndex) {}
TEditorEdits::~TEditorEdits() = default;

void TEditorEdits::ShownTextReplaced() noexcept { fLines.Clear(); }

void TEditorEdits::VersionNoted(const Kestro::TDocumentChanges& changes) noexcept { fTracking.VersionNoted(changes.Version); }

void TEditorEdits::SetOnModifiedChange(TEditorModifiedChangeEvent handler) {
    fOnModifiedChange = std::move(handler);
    if (fOnModifiedChange) StartSavePointTracking();
}

void TEditorEdits::StartSavePointTracking() {
    if (fSavePointTracked) return;
    fSavePointTracked = true;
    UpdateChangesWanted();
    SendSavePoint(fModified, false, fSavePoint);
}

void TEditorEdits::SetModified(bool modified) {
    ++fSavePoint;  // the page's reports of the save point before no longer count
    if (fSavePointTracked) SendSavePoint(modified, false, fSavePoint);
    SetModifiedState(modified);
}

void TEditorEdits::SetModifiedState(bool modified) {
    if (modified == fModified) return;
    const std::weak_ptr<const char> alive = fLifetime;  // the first handler may delete the editor
    ShowModifiedState(modified);
    if (!alive.expired()) fPage.ShownDocumentModifiedChanged(modified);
}

void TEditorEdits::ShowModifiedState(bool modified) {
    if (modified == fModified) return;
    fModified = modified;
    // The writers raise the event as their last step; what its handler throws ends the
    // event only, so that the writer's own outcome stands.
    try {
        if (auto handler = fOnModifiedChange) handler(fPage.EventSender(), modified);
    } catch (...) {
    }
}

void TEditorEdits::DocumentHandedOver(std::uint64_t savePoint, bool modified) {
    if (fSavePointTracked) SendSavePoint(modified, true, savePoint);
    fTracking.NewDocument();
}

void TEditorEdits::ModifiedReported(std::u16string_view fields) {
    const std::optional<std::uint64_t> savePoint = DecimalToUInt64(TakeField(fields));
    const std::u16string_view flag = TakeField(fields);
    const std::optional<std::uint64_t> edit = DecimalToUInt64(fields);
    // A report of a save point gone by, or from before the page took the last edit
    // sent (whose result the component already holds), is out of date.
    if (!savePoint || !edit || *savePoint != fSavePoint || *edit < fTracking.LastEdit() || !fSavePointTracked) return;
    if (flag == u"1" || flag == u"0") SetModifiedState(flag == u"1");
}

void TEditorEdits::RaiseEditRefused(std::uint64_t edit, const std::u16string& reason) {
    if (auto handler = fOnEditRefused) handler(fPage.EventSender(), edit, reason);
}

std::u16string TEditorEdits::SavePointData(bool modified, std::uint64_t savePoint) const {
    // {"savePoint":4,"modified":false,"edit":2,"base":"initial","prior":1}: the text
    // Content() holds, on that basis, is the save point (none when modified). "edit" is
    // the last edit sent, which the page's reports name (a reloaded page learns it here).
    TJsonObject data = SavePointMembers(modified, savePoint, fTracking.LastEdit());
    fTracking.AddBasis(data);
    return data.Json();
}

void TEditorEdits::SendSavePoint(bool modified, bool newDocument, std::uint64_t savePoint) {
    // With "document" instead of the basis, the model of the document handed over next
    // begins at the save point.
    if (!newDocument) {
        fPage.RunScript(PageCallScript(PageScripts::SavePointCall, SavePointData(modified, savePoint)));
        return;
    }
    TJsonObject data = SavePointMembers(modified, savePoint, fTracking.LastEdit());
    data.Flag("document", true);
    fPage.RunScript(PageCallScript(PageScripts::SavePointCall, data.Json()));
}

}  // namespace Kestroeditor
