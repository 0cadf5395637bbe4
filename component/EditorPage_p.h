// The one way the component's parts (actions and keys, themes and options, annotations,
// assist, edits, documents) reach the page and the component: the component implements
// it (TKestroEditor::TPageLink, KestroEditor.cpp) and hands it to each part it owns.
// Internal: not installed.
//
// A part sends through RunScript, in order with the component's own scripts, and reads or
// changes what the component holds only through the calls below; it never reaches the
// component's private members. Every call runs on the user-interface thread and returns at
// once; none waits for the page.
#pragma once

#include "component/annotations/EditorAnnotations.h"
#include "component/edits/EditTracking.h"
#include "component/edits/TextEdits.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/browser/DocumentChanges.h"
#include "platform/object/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TEditorAnnotations;
class TEditorEdits;
struct TSetAsideDocument;
struct TTextEdit;
class TLineIndex;

class TEditorPage {
public:
    TEditorPage(const TEditorPage&) = delete;
    TEditorPage& operator=(const TEditorPage&) = delete;

    // ---- Every part --------------------------------------------------------------------
    /// Hands `script` to the browser control, after every script handed over before.
    virtual void RunScript(std::u16string script) = 0;
    /// The longest script the page can run (TBrowserEngine::LongestScript).
    [[nodiscard]] virtual std::size_t LongestPageScript() const noexcept = 0;
    /// The text on show: Content() (compare mode: the modified side).
    [[nodiscard]] virtual const std::u16string& ShownText() const noexcept = 0;
    /// True while the diff editor is on show.
    [[nodiscard]] virtual bool Comparing() const noexcept = 0;
    /// The component, as the sender of the parts' events.
    [[nodiscard]] virtual Kestro::TObject& EventSender() noexcept = 0;

    // ---- The engine --------------------------------------------------------------------
    /// Tells the engine what of the page's changes to report.
    virtual void WantDocumentChanges(Kestro::TDocumentChangesWanted wanted) = 0;
    /// Hands `answer` back with the page's request `id` when the engine can carry it;
    /// false when it cannot (the part sends a script then).
    virtual bool AnswerRequest(std::uint32_t id, std::u16string_view answer) = 0;
    /// The engine's fence of kept documents (TBrowserEngine::BeginKeptDocument, ForgetKeptDocument).
    virtual void BeginKeptDocument(std::uint64_t key, Kestro::TDocumentStart start) = 0;
    virtual void ForgetKeptDocument(std::uint64_t key) = 0;

    // ---- Between the parts (the component knows which part holds what) -----------------
    /// The number of the application's edit on its way (sent, its confirmation not yet
    /// come: Content() has its result, the page's reports may not), 0 when none is.
    [[nodiscard]] virtual std::uint64_t EditOnItsWay() const noexcept = 0;
    /// What the annotations want of the page's changes changed: the edits part tells the engine.
    virtual void ChangesWantedChanged() = 0;
    /// True while any range of the annotations follows the text (the changes' texts are wanted).
    [[nodiscard]] virtual bool RangesFollowText() const noexcept = 0;
    /// The page moved the mark `id` of a document set aside to `line` (its kept model's
    /// late edits); nothing when no document has it.
    virtual void MarkMovedAside(TMarkId id, std::int32_t line) = 0;
    /// The document on show changed its own Modified state (the documents' event).
    virtual void ShownDocumentModifiedChanged(bool modified) = 0;
    /// The edits and annotations parts, whose state the documents part carries with each
    /// document.
    [[nodiscard]] virtual TEditorEdits& EditsPart() noexcept = 0;
    [[nodiscard]] virtual TEditorAnnotations& AnnotationsPart() noexcept = 0;

    // ---- The text on show and its document ---------------------------------------------
    /// Applies an application's edits, already checked and in order (OrderedEdits), to
    /// Content() in place, and brings `lines`, an index of its lines, up to date (TLineIndex::Edit).
    virtual void EditShownText(const std::vector<TTextEdit>& ordered, TLineIndex& lines) = 0;
    /// Hands `text` over as a new document, as SetContent does (throws as it does).
    virtual void HandOverText(std::u16string text) = 0;
    /// FileName() and Language() of the component.
    [[nodiscard]] virtual const std::u16string& ShownFileName() const noexcept = 0;
    [[nodiscard]] virtual const std::u16string& ShownLanguage() const noexcept = 0;
    /// True when the transfer of these texts to the single editor fits in a page script.
    [[nodiscard]] virtual bool TextFits(std::u16string_view content, std::u16string_view fileName,
                                        std::u16string_view language) const = 0;
    /// Leaves the compare view for the single editor (a mode change), when it is on show.
    virtual void LeaveCompareView() = 0;
    /// Swaps the texts of the document on show (content, original, file names, language,
    /// selection) with those of `document`.
    virtual void ExchangeShownTexts(TSetAsideDocument& document) noexcept = 0;
    /// Hands the text on show to the single editor as a new model, whose save point is
    /// `savePoint` (modified against it when `modified`).
    virtual void SendShownText(std::uint64_t savePoint, bool modified) = 0;
    /// Content() becomes `text`, a late text the page reported of the document on show.
    virtual void AssignShownText(const Kestro::TPlainText& text) = 0;
    /// Raises OnEditorContentChange with Content().
    virtual void RaiseContentChange() = 0;
    /// SaveFile() and SaveFile(path) of the component.
    virtual bool SaveShown() = 0;
    virtual bool SaveShownAs(std::u16string fileName) = 0;

protected:
    TEditorPage() = default;
    ~TEditorPage() = default;
};

}  // namespace Kestroeditor
