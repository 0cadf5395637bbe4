// Documents in one editor (an addition beyond the page contract): an application opens several
// documents into one TKestroEditor, each with its own text model in the page, file name,
// language, undo history and view state (cursor, selections, scroll position, folding),
// and switches the one on show, as a tabbed editor does.
//
//     auto& documents = editor->OpenDocuments();
//     const TDocumentId b = documents.Open(u"b.cpp");   // shown; the first document is kept
//     documents.Show(a);                                 // a comes back as it was left
//     documents.Save(b);                                 // b's text to b.cpp, a stays on show
//     documents.Close(b);
//
// Every editor has one document from the start (FirstDocument), and an application that
// never opens another sees every script and message exactly as an editor without this
// addition. The properties, writers, file commands and events of the editor act on the
// document on show, as they did on the only one: Content(), FileName(), Language(),
// OriginalContent(), SelectedContent() are its, a transfer (SetContent, OpenFile, ...)
// replaces its text, SaveFile() writes it to its own file, the events tell of it.
//
// How a switch keeps every document's text (the page's edits arrive a little after they
// happen, and nothing here waits for the page):
//   - Every text handed over still starts a new document of the engine's fence
//     (TBrowserEngine::BeginKeptDocument, with the editor's number for the document as the
//     key and TDocumentStart::NewText): edits of a model that a transfer replaced never
//     reach any document's text.
//   - A switch sets the document on show aside: the page keeps its model (with its undo
//     history) and view state, and the engine keeps wanting its edits. Edits the user made
//     just before the switch, which reach the engine after it, go to that document's own
//     text (KeptDocumentChanged), never to the document on show. The page finishes sending
//     a whole text of a model it set aside before it sends the next one, so nothing of it
//     is dropped on the way.
//   - A late text comes with the page's version of the model when the engine knows it:
//     the document's basis for the application's edits moves to it and stays known.
//   - The content held back for an application's edit that the page had not confirmed
//     at the switch (the user typed meanwhile) goes with the document set aside: the
//     page's confirmation makes it that document's text, unless a late text of it came
//     first (it is newer). A sync comes after that confirmation.
//   - Showing a document again (TDocumentStart::ShowsKept) begins a new number for its
//     kept model: its late edits still count as its own, and the page's whole text of it,
//     once drawn, checks the engine's copy again.
//   - A sync (the Qt engine's) is true only once every document's late edits have reached
//     it; a document whose late edits may be lost (a broken copy, never expected from the
//     page) keeps syncs false until it is shown again, when its whole text comes back.
//   - The compare view shows new models of the texts, as CompareFile always did: a
//     switch leaves the compare view first, and a document set aside from it, or from a
//     view created since its last transfer, comes back with its text as a new model (its
//     undo history does not survive the compare view, as for the single document).
//   - A page that is lost takes every model with it. The editor keeps each document's
//     text and the page's last report of its view state; the restored page shows the
//     document on show with its view state, and each other document comes back, with its
//     own view state, when it is shown (a transfer of its text then).
//
// The page reports view states on its own (a message kind only an editor with documents
// receives, after a switch and a little after the view of the document on show changed),
// so that a restored page and a document shown again get them back.
#pragma once

#include "component/annotations/AnnotationState.h"
#include "component/edits/EditTracking.h"
#include "component/annotations/GutterMarks.h"
#include "component/annotations/TextRange.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

/// Names one document of an editor. An editor numbers its documents from 1 and never
/// gives a number twice; NoDocument names none.
enum class TDocumentId : std::uint64_t {};
inline constexpr TDocumentId NoDocument{};
/// The document every editor has from the start.
inline constexpr TDocumentId FirstDocument{1};

/// What an editor holds of one of its documents: views into the editor's own texts, valid
/// until the next call that changes the editor's documents or their texts (a page message
/// included).
struct TDocumentInfo {
    TDocumentId Id = NoDocument;
    std::u16string_view FileName;
    std::u16string_view Language;
    std::u16string_view Content;
    bool Shown = false;  ///< the document on show
    bool Modified = false;  ///< differs from its save point (Modified() for the one on show)
};

/// The editor's documents changed: one opened, closed or shown. `shown` is on show now.
using TEditorDocumentChangeEvent = std::function<void(Kestro::TObject& Sender, TDocumentId shown)>;
/// A document set aside got the user's late edits (made just before it was set aside, and
/// come after): its whole text, which the editor now holds for it.
using TEditorKeptContentChangeEvent =
    std::function<void(Kestro::TObject& Sender, TDocumentId document, const std::u16string& content)>;
/// A document's own Modified state changed (the one on show, or one set aside: saved by
/// its handle, or changed by late edits). A switch changes no document's state.
using TEditorDocumentModifiedChangeEvent =
    std::function<void(Kestro::TObject& Sender, TDocumentId document, bool modified)>;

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
