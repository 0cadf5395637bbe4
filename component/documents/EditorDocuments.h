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

#include "package/KestroEditorPackExport.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

class TEditorPage;
class TKestroEditor;
class TDocumentRecords;
struct TSetAsideDocument;

/// The documents of one editor. Owned by the component, which it must not outlive.
class KESTROEDITOR_EXPORT TEditorDocuments {
public:
    explicit TEditorDocuments(TEditorPage& page);
    ~TEditorDocuments();
    TEditorDocuments(const TEditorDocuments&) = delete;
    TEditorDocuments& operator=(const TEditorDocuments&) = delete;

    /// The document on show (FirstDocument until another is shown).
    [[nodiscard]] TDocumentId Shown() const noexcept;
    /// Every document of the editor, in the order they were opened (never empty).
    [[nodiscard]] const std::vector<TDocumentId>& List() const noexcept;
    /// What the editor holds of `document` (Id NoDocument for one it does not have); for
    /// the document on show, what FileName(), Language() and Content() give.
    [[nodiscard]] TDocumentInfo Info(TDocumentId document) const;
    /// Reads the text file `strFileName` (as OpenFile does) into a new document, placed
    /// last, and shows it; the document on show is set aside, its model kept in the page.
    /// Its language is the page's for the file, reported as for OpenFile. NoDocument, with
    /// nothing changed, when the file is missing or unreadable or its text too long for
    /// the page. Leaves the compare view first, also when the open then fails.
    TDocumentId Open(std::u16string strFileName);
    /// A new empty document with the language `strLanguage`, placed last and shown; the
    /// document on show is set aside. Leaves the compare view first.
    TDocumentId New(std::u16string strLanguage);
    /// Shows `document` as it was left (its text, undo history and view state; a document
    /// set aside from the compare view or from a lost page comes back as its text with its
    /// view state); the document on show is set aside. True when the editor has it: its
    /// own call for the document on show sends nothing. False, with nothing changed, for
    /// a document it does not have, or whose text would now be too long for the page.
    /// Leaves the compare view first (not for the document on show).
    bool Show(TDocumentId document);
    /// Closes `document`: its model and text go, and late edits of it count for nothing.
    /// The document on show closes for the one after it in List() (the one before when it
    /// is last), shown; the only document closes for a new empty one with the same
    /// language. False for a document the editor does not have.
    bool Close(TDocumentId document);
    /// Writes the text the editor holds of `document` to its own file (SaveFile() for the
    /// document on show); false when it has none or the write fails, as SaveFile().
    /// Every save (SaveFile included) makes the other documents of the same file name
    /// whose text differs from the one written modified: their text is no longer the file's.
    bool Save(TDocumentId document);
    /// Writes the text of `document` to `strFileName`, which becomes its file name; false
    /// (the file keeps its previous content) when the write fails or the editor does not
    /// have the document.
    bool Save(TDocumentId document, std::u16string strFileName);

    /// Applies `edits` to `document` as one step of its own undo history, without showing
    /// it: the document on show goes the usual way (Edits().ApplyEdits); another one's text
    /// (Info(document).Content) holds the result at once, its kept model in the page takes
    /// the edits (an undo once it is shown undoes them), and it is modified. The document
    /// on show, its cursor and its view stay as they are. Offsets count in the document's
    /// text before the edits, which must not overlap; throws as Edits().ApplyEdits does
    /// (ETextRangeError, std::invalid_argument) before anything changes, and
    /// std::invalid_argument for a document the editor does not have. Returns the edit's
    /// number (OnEditRefused names it when the page cannot place it over late edits of the
    /// document that the editor had not received: the page's text then becomes the
    /// document's), 0 when nothing was sent. A document whose model the page does not keep
    /// (set aside from the compare view or a lost page) gets its text when it is shown.
    /// (TTextEdit: EditorEdits.h.)
    std::uint64_t ApplyEdits(TDocumentId document, std::vector<struct TTextEdit> edits);

    /// Raised as the last step of every call that opens, closes or shows a document, with
    /// the document then on show. Empty by default. What the handler throws ends the
    /// event only.
    [[nodiscard]] const TEditorDocumentChangeEvent& OnChange() const noexcept { return fOnChange; }
    void SetOnChange(TEditorDocumentChangeEvent handler) { fOnChange = std::move(handler); }
    /// Raised when edits the user made to a document just before it was set aside arrive
    /// after it: the document and the whole text the editor now holds for it. (Late edits
    /// of the document on show raise OnEditorContentChange, as any edit of it does.)
    [[nodiscard]] const TEditorKeptContentChangeEvent& OnKeptContentChange() const noexcept { return fOnKeptContentChange; }
    void SetOnKeptContentChange(TEditorKeptContentChangeEvent handler) { fOnKeptContentChange = std::move(handler); }
    /// Raised when a document's own Modified state changes: the one on show (after the
    /// edits' OnModifiedChange), one set aside that Save saved or late edits changed, one
    /// whose file another document's save wrote with another text, or one shown again
    /// whose page corrects the state it was set aside with. A switch by itself changes no
    /// document's state (OnModifiedChange tells of Modified() then). Setting the first
    /// non-empty one starts the page's save-point reports, as the edits' SetOnModifiedChange
    /// does. What the handler throws ends the event only.
    [[nodiscard]] const TEditorDocumentModifiedChangeEvent& OnModifiedChange() const noexcept { return fOnModifiedChange; }
    void SetOnModifiedChange(TEditorDocumentModifiedChangeEvent handler);

private:
    friend class TKestroEditor;
    // ---- For the component ---------------------------------------------------------
    /// The bookkeeping: the order, the one on show, those set aside.
    [[nodiscard]] TDocumentRecords& Records() noexcept { return *fRecords; }
    [[nodiscard]] const TDocumentRecords& Records() const noexcept { return *fRecords; }
    /// Tells the page which document to show (`kept`: its kept model, else a model the
    /// transfer that follows makes) with its view state, and which to set aside.
    void SendShowDocument(TDocumentId show, TDocumentId aside, bool kept, std::u16string_view view, bool modified = false);
    /// The document on show was written to its file: the others of that file that hold
    /// another text are modified.
    void ShownSaved();
    /// Tells OnModifiedChange of `document`.
    void RaiseModifiedChange(TDocumentId document, bool modified);
    /// A document set aside (or the one on show, under an earlier number) got late edits.
    void KeptDocumentChanged(std::uint64_t key, const Kestro::TPlainText& text, std::optional<std::uint64_t> version);
    /// The page confirmed `edit`, one a document set aside awaited: the text held for it
    /// becomes the document's. False when no document set aside awaited it.
    bool AsideEditConfirmed(std::uint64_t edit);
    /// Takes the page's view-state report; false for any other message.
    bool MessageReceived(std::u16string_view message);

    bool SwitchTo(TDocumentId document, bool keepOutgoing);
    void SetAsideModified(TSetAsideDocument& document, bool modified);
    void AsideTextChanged(TSetAsideDocument& aside);
    void ShownLateText(const Kestro::TPlainText& text, std::optional<std::uint64_t> version);
    void RaiseKeptContentChange(TDocumentId document);
    void SendAsideSavePoint(TDocumentId document, bool modified);
    void OthersOfFileOutdated(TDocumentId saved);
    void RaiseChange();

    TEditorPage& fPage;
    std::unique_ptr<TDocumentRecords> fRecords;  // EditorDocuments_p.h
    TEditorDocumentChangeEvent fOnChange;
    TEditorKeptContentChangeEvent fOnKeptContentChange;
    TEditorDocumentModifiedChangeEvent fOnModifiedChange;
    // Expires with the part (and the editor): a step after a handler checks it.
    std::shared_ptr<const char> fLifetime = std::make_shared<const char>('\0');
};

}  // namespace Kestroeditor
