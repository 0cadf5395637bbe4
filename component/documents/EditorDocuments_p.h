// The records of the documents in one editor (TEditorDocuments keeps them): internal,
// not installed. EditorDocuments.h says how a switch keeps every document's text.
#pragma once

#include "component/annotations/EditorAnnotations_p.h"
#include "component/documents/EditorDocuments.h"
#include "component/edits/EditTracking.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {
/// A document set aside: what the editor holds of it while another is on show.
struct TSetAsideDocument {
    TDocumentId Id = NoDocument;
    std::u16string Content;
    std::u16string OriginalContent;
    std::u16string FileName;
    std::u16string OriginalFileName;
    std::u16string Language;
    std::u16string SelectedContent;
    std::u16string ViewState;  ///< the page's last report of its view state (JSON); empty: none
    bool InPage = false;       ///< the page keeps its model: showing it again sends no text
    bool Modified = false;     ///< differs from its save point
    /// Saved by its handle while set aside, with its kept model's text as the save point:
    /// late edits that come after the save show that the saved text was older.
    bool SavedAside = false;
    /// What its text was taken from (the application's edits), and an edit of it the page
    /// had not confirmed when it was set aside, with the content held for that edit.
    TSetAsideEdits Edits;
    /// The last of the application's edits of it (ApplyEdits) that its kept model took and
    /// the page has not confirmed yet; 0: none. Until then late texts of it are older than
    /// Content (they lack the edit) and change nothing: the confirmation brings the page's
    /// text when the page placed the edit over changes Content lacked.
    std::uint64_t EditAwaited = 0;
    // Its annotations (diagnostics, marks where the page last reported them, highlights).
    TDocumentAnnotations Annotations;
};

/// The documents of one editor: their order, the one on show and those set aside, and
/// what the page holds of them. Bookkeeping only: the documents part (TEditorDocuments,
/// DocumentCommands.cpp) moves the texts and talks to the page.
class TDocumentRecords {
public:
    /// The document on show.
    [[nodiscard]] TDocumentId Shown() const noexcept { return fShown; }
    /// Every document, in the order it was opened (the first one first).
    [[nodiscard]] const std::vector<TDocumentId>& Order() const noexcept { return fOrder; }
    /// True once a second document was opened: the page keeps documents from then on.
    [[nodiscard]] bool InUse() const noexcept { return fInUse; }
    /// The document set aside as `id`; null for the one on show or an unknown id.
    [[nodiscard]] TSetAsideDocument* FindSetAside(TDocumentId id) noexcept;
    [[nodiscard]] const TSetAsideDocument* FindSetAside(TDocumentId id) const noexcept;
    /// The documents set aside, in no particular order.
    [[nodiscard]] std::vector<TSetAsideDocument>& SetAsideDocuments() noexcept { return fSetAside; }
    /// True for every document of the editor.
    [[nodiscard]] bool Contains(TDocumentId id) const noexcept;

    /// Numbers `document` as a new document, placed last and set aside (not in the page):
    /// Show shows it. Gives its number.
    TDocumentId Add(TSetAsideDocument document);
    /// Makes `id` the document on show: takes its record out and gives it back (empty for
    /// a new one); `outgoing`, the document on show until now, is set aside unless it is
    /// NoDocument's record (a document closed). The caller exchanges the texts.
    TSetAsideDocument Show(TDocumentId id, TSetAsideDocument outgoing);
    /// Takes the document `id` out of the order (the one on show is never taken out).
    void Remove(TDocumentId id);
    /// The document shown when `id` closes: the one after it, or the one before it.
    [[nodiscard]] TDocumentId Neighbour(TDocumentId id) const noexcept;

    /// The view state of the document on show, as the page last reported it.
    [[nodiscard]] const std::u16string& ShownView() const noexcept { return fShownView; }
    void SetShownView(std::u16string view) { fShownView = std::move(view); }
    /// True while the page's view shows the model of the document on show that its last
    /// transfer or show put there (no view created since, not the compare view).
    [[nodiscard]] bool ShownInPage() const noexcept { return fShownInPage; }
    /// A text of the document on show was handed to the page's view (`inSingleEditor`: the
    /// single editor, where a model is kept): its old view state no longer applies.
    void TextHandedOver(bool inSingleEditor);
    /// The page showed a kept model of the document on show again.
    void KeptModelShown() noexcept { fShownInPage = true; }
    /// The page created a view: no model of a document is on show in it.
    void ViewCreated() noexcept { fShownInPage = false; }
    /// The page is lost, and every model with it.
    void PageLost() noexcept;

    /// The document a transfer hands its text to: the one on show, or the one a restore
    /// shows (RestoringAs).
    [[nodiscard]] TDocumentId HandOverTarget() const noexcept { return fRestoring != NoDocument ? fRestoring : fShown; }
    /// While a restore shows the page what the editor held when it was lost: the document
    /// on show then. NoDocument ends it.
    void RestoringAs(TDocumentId id) noexcept { fRestoring = id; }

private:
    TDocumentId fShown = FirstDocument;
    std::uint64_t fLastNumber = 1;
    std::vector<TDocumentId> fOrder{FirstDocument};
    std::vector<TSetAsideDocument> fSetAside;
    std::u16string fShownView;
    bool fShownInPage = false;
    bool fInUse = false;
    TDocumentId fRestoring = NoDocument;
};

}  // namespace Kestroeditor
