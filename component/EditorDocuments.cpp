// The bookkeeping of an editor's documents (Documents.h).
#include "component/Documents.h"

#include <algorithm>
#include <utility>

namespace Kestroeditor {

// Gives null for an id that is not set aside, which includes a document that Show has taken out.
// The pointer leads into fSetAside itself, so it must not be kept once that entry is erased.
TSetAsideDocument* TEditorDocuments::FindSetAside(TDocumentId id) noexcept {
    const auto found = std::find_if(fSetAside.begin(), fSetAside.end(), [id](const TSetAsideDocument& d) { return d.Id == id; });
    return found == fSetAside.end() ? nullptr : &*found;
}

const TSetAsideDocument* TEditorDocuments::FindSetAside(TDocumentId id) const noexcept {
    // The cast only shares the search; the overload called changes no member.
    return const_cast<TEditorDocuments*>(this)->FindSetAside(id);
}

bool TEditorDocuments::Contains(TDocumentId id) const noexcept {
    return id != NoDocument && std::find(fOrder.begin(), fOrder.end(), id) != fOrder.end();
}

// Numbers only go up and Remove never gives one back, so an id is not used twice. The new document
// starts set aside and outside the page; Show brings it on show.
TDocumentId TEditorDocuments::Add(TSetAsideDocument document) {
    const TDocumentId id{fLastNumber + 1};
    document.Id = id;
    document.InPage = false;
    fSetAside.push_back(std::move(document));
    fOrder.push_back(id);
    ++fLastNumber;
    fInUse = true;
    return id;
}

// Swaps the document on show. The incoming one leaves fSetAside before the outgoing one enters,
// and an outgoing NoDocument is dropped. fOrder stays as it is, so switching does not reorder
// documents.
TSetAsideDocument TEditorDocuments::Show(TDocumentId id, TSetAsideDocument outgoing) {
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

// The document on show is left alone; another must be shown first.
void TEditorDocuments::Remove(TDocumentId id) {
    if (id == fShown) return;
    std::erase(fOrder, id);
    std::erase_if(fSetAside, [id](const TSetAsideDocument& d) { return d.Id == id; });
}

// Prefers the next document, then the previous: in the order 1, 2, 3, the neighbour of 2 is 3 and
// that of 3 is 2. Ask before Remove, since an id no longer listed gives NoDocument.
TDocumentId TEditorDocuments::Neighbour(TDocumentId id) const noexcept {
    const auto found = std::find(fOrder.begin(), fOrder.end(), id);
    if (found == fOrder.end()) return NoDocument;
    if (found + 1 != fOrder.end()) return *(found + 1);
    return found == fOrder.begin() ? NoDocument : *(found - 1);
}

void TEditorDocuments::TextHandedOver(bool inSingleEditor) {
    fShownInPage = inSingleEditor;
    // The kept view state belongs to the earlier text, so it is cleared unless a restore is under
    // way.
    if (fRestoring == NoDocument) fShownView.clear();
}

void TEditorDocuments::PageLost() noexcept {
    fShownInPage = false;
    for (TSetAsideDocument& document : fSetAside) document.InPage = false;
}

}  // namespace Kestroeditor
