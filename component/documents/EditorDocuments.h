// Documents in one editor (TKestroEditor::OpenDocuments()): several documents side by side,
// one on show, as a tabbed editor has them (Documents.h says how a switch keeps every
// document's text). The document on show is the one every property, writer, file command
// and event of the component acts on. Every call returns at once; the page follows in order.
#pragma once

#include "component/documents/Documents.h"
#include "platform/browser/BrowserEngine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TEditorPage;

/// The documents of one editor. Owned by the component, which it must not outlive.
class TEditorDocuments {
public:
    explicit TEditorDocuments(TEditorPage& page) noexcept : fPage(page) {}
    TEditorDocuments(const TEditorDocuments&) = delete;
    TEditorDocuments& operator=(const TEditorDocuments&) = delete;

    /// The document on show (FirstDocument until another is shown).
    [[nodiscard]] TDocumentId Shown() const noexcept { return fRecords.Shown(); }
    /// Every document of the editor, in the order they were opened (never empty).
    [[nodiscard]] const std::vector<TDocumentId>& List() const noexcept { return fRecords.Order(); }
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

    // ---- For the component ---------------------------------------------------------
    /// The bookkeeping: the order, the one on show, those set aside.
    [[nodiscard]] TDocumentRecords& Records() noexcept { return fRecords; }
    [[nodiscard]] const TDocumentRecords& Records() const noexcept { return fRecords; }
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

private:
    bool SwitchTo(TDocumentId document, bool keepOutgoing);
    void SetAsideModified(TSetAsideDocument& document, bool modified);
    void AsideTextChanged(TSetAsideDocument& aside);
    void ShownLateText(const Kestro::TPlainText& text, std::optional<std::uint64_t> version);
    void RaiseKeptContentChange(TDocumentId document);
    void SendAsideSavePoint(TDocumentId document, bool modified);
    void OthersOfFileOutdated(TDocumentId saved);
    void RaiseChange();

    TEditorPage& fPage;
    TDocumentRecords fRecords;
    TEditorDocumentChangeEvent fOnChange;
    TEditorKeptContentChangeEvent fOnKeptContentChange;
    TEditorDocumentModifiedChangeEvent fOnModifiedChange;
    // Expires with the part (and the editor): a step after a handler checks it.
    std::shared_ptr<const char> fLifetime = std::make_shared<const char>('\0');
};

}  // namespace Kestroeditor
