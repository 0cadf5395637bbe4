// The bookkeeping of an editor's documents (EditorDocuments_p.h).
#include "component/documents/EditorDocuments_p.h"

#include <algorithm>
#include <utility>

namespace Kestroeditor {

TSetAsideDocument* TDocumentRecords::FindSetAside(TDocumentId id) noexcept {
    const auto found = std::find_if(fSetAside.begin(), fSetAside.end(), [id](const TSetAsideDocument& d) { return d.Id == id; });
    return found == fSetAside.end() ? nullptr : &*found;
}

const TSetAsideDocument* TDocumentRecords::FindSetAside(TDocumentId id) const noexcept {
    return const_cast<TDocumentRecords*>(this)->FindSetAside(id);
}

bool TDocumentRecords::Contains(TDocumentId id) const noexcept {
    return id != NoDocument && std::find(fOrder.begin(), fOrder.end(), id) != fOrder.end();
}

TDocumentId TDocumentRecords::Add(TSetAsideDocument document) {
    const TDocumentId id{fLastNumber + 1};
    document.Id = id;
    document.InPage = false;
    fSetAside.push_back(std::move(document));
    fOrder.push_back(id);
    ++fLastNumber;
    fInUse = true;
    return id;
}

TSetAsideDocument TDocumentRecords::Show(TDocumentId id, TSetAsideDocument outgoing) {
    TSetAsideDocument incoming;
    incoming.Id = id;
    const auto found = std::find_if(fSetAside.begin(), fSetAside.end(), [id](const TSetAsideDocument& d) { return d.Id == id; });
    if (found != fSetAside.end()) {
        incoming = std::move(*found);
        fSetAside.erase(found);
    }
    if (outgoing.Id != NoDocument) fSetAside.push_back(std::move(outgoing));
    fShown = id;
    fShownView = incoming.ViewState;
    fShownInPage = false;
    return incoming;
}

void TDocumentRecords::Remove(TDocumentId id) {
    if (id == fShown) return;
    std::erase(fOrder, id);
    std::erase_if(fSetAside, [id](const TSetAsideDocument& d) { return d.Id == id; });
}

TDocumentId TDocumentRecords::Neighbour(TDocumentId id) const noexcept {
    const auto found = std::find(fOrder.begin(), fOrder.end(), id);
    if (found == fOrder.end()) return NoDocument;
    if (found + 1 != fOrder.end()) return *(found + 1);
    return found == fOrder.begin() ? NoDocument : *(found - 1);
}

void TDocumentRecords::TextHandedOver(bool inSingleEditor) {
    fShownInPage = inSingleEditor;
    if (fRestoring == NoDocument) fShownView.clear();
}

void TDocumentRecords::PageLost() noexcept {
    fShownInPage = false;
    for (TSetAsideDocument& document : fSetAside) {
        document.InPage = false;
        document.EditAwaited = 0;  // no confirmation will come; the text held is handed over on show
    }
}

}  // namespace Kestroeditor
