// Programming the editor (TKestroEditor::Edits()): the application's edits of the text on
// show that keep the undo history, the save point, the verified change lists, and the
// cursor, selection and view. None of it sends a script until the application uses it.
//
// Everything here addresses the editor the user types in: the single editor, or the
// modified side of the diff editor. Places count UTF-16 units of Content(); lines and
// columns count as the places below say. A call with a place or an id the editor cannot
// take throws (ETextRangeError, std::invalid_argument for overlapping edits,
// EKeyChordError, EEditorActionError) before anything is stored or sent.
//
// How Content() and the page agree. The edits below that give their result (the
// range replacements, ApplyEdits, ReplaceContent) change Content() before they return
// and send one edit script; the page applies it to the model on show, as one step of
// its undo history, and reports it like an edit of the user's, which reaches the
// engine's copy of the document. The component takes no content message until the page
// has confirmed that everything the edit changed has been reported (a page message of
// its own, "kestro_edited"), keeping only the latest; then that text becomes Content().
// It is the text the edit left unless the user typed meanwhile, and the content event
// fires only when it differs from Content(): an application's own edit raises no
// OnEditorContentChange; an edit made while the user types raises one, with the page's
// whole text, which holds both.
//
// An edit applies to the text it was computed on. Each edit names its basis (the
// version of the page's text that Content() was taken from, which an engine that keeps
// a copy reports with every change, and the component's own edits on top), and the page
// places it over every change made since that Content() lacked (the user's keys, an
// undo), as collaborative editors do: a user's insertion at the start or the end of an
// edited range stays the user's, outside the range, and an insertion at the place where
// the user typed goes after the typed text. An edit that cannot be placed so (a change
// Content() lacked touched the inside of one of its ranges, or the page no longer knows
// the basis: its bounded log of recent changes has moved past it, or an earlier edit it
// builds on was refused) is refused, never applied by guess: the page's text stays, it
// becomes Content() (with OnEditorContentChange), and OnEditRefused tells which
// edit and why. With an engine that reports no versions (the recording engine) the
// basis is unknown and the places stand as given.
// InsertAtCursor, Undo and Redo leave Content() as it is; the page decides their result
// and the content event brings it, like the user's own edit. Applications that drive
// the editor with the recording engine post "kestro_edited;<n>" after the content of
// edit n, as the page does (or "kestro_edited;<n>;overlap" for a refused one).
#pragma once

#include "package/KestroEditorPackExport.h"
#include "platform/browser/DocumentChanges.h"
#include "platform/object/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

// ---- Places in the document -------------------------------------------------
// Places in the document, as offsets and as lines and columns, the way the page's editor
// counts them: lines end at CR LF, a lone CR or LF (U+2028 and the like are characters
// of a line); lines and columns count from 1, columns in UTF-16 units (a character beyond
// U+FFFF counts two). A byte order mark that the document begins with is kept apart from
// its lines by the editor: offset 1 is then line 1, column 1, and offset 0 is no place
// the editor can edit. Every function takes one pass over the text at most.

/// A place in the document: line and column from 1, the column in UTF-16 units.
struct TTextPosition {
    std::int32_t Line = 1;
    std::int32_t Column = 1;
    friend bool operator==(const TTextPosition&, const TTextPosition&) = default;
};

/// A place or range that is not in the document. The message says which and why: "line
/// 12 is beyond the last line, 10", "column 9 is beyond the end of line 3, which ends at
/// column 5", "offset 40 is beyond the end of the text, 35", "offset 6 lies between the
/// CR and the LF of a line break", "offset 3 follows a high surrogate, inside what the
/// editor takes as a surrogate pair" (the editor moves such a place, so it is refused,
/// whether the surrogate is paired or not), "offset 0 is the byte order mark, which the
/// editor keeps apart from the text".
class KESTROEDITOR_EXPORT ETextRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// The offset of `position` in `text`. Throws ETextRangeError for a line below 1 or
/// beyond the last, or a column below 1, beyond the line's end (its length plus one) or
/// just after a high surrogate; the end of a range (`rangeEnd`) may follow one at the end
/// of its line, as the editor allows.
[[nodiscard]] KESTROEDITOR_EXPORT std::size_t OffsetOfPosition(std::u16string_view text, TTextPosition position, bool rangeEnd = false);

/// The positions of `offsets`, which must ascend (equal ones allowed); `rangeEnds[i]`
/// (when given) marks offsets[i] as the end of a range that is not empty. Throws
/// ETextRangeError for an offset beyond the text, between the CR and the LF of a line
/// break, just after a high surrogate (but for a range's end at the end of its line), or
/// on a leading byte order mark.
[[nodiscard]] KESTROEDITOR_EXPORT std::vector<TTextPosition> PositionsOfOffsets(std::u16string_view text, const std::vector<std::size_t>& offsets,
                                                            const std::vector<bool>& rangeEnds = {});

/// The number of lines of `text` (an empty text has one).
[[nodiscard]] KESTROEDITOR_EXPORT std::int32_t LineCount(std::u16string_view text) noexcept;

/// Replaces the `Length` UTF-16 units from `Offset` on with `Text`: an insertion when
/// Length is 0, a deletion when Text is empty.
struct TTextEdit {
    std::size_t Offset = 0;
    std::size_t Length = 0;
    std::u16string Text;
    friend bool operator==(const TTextEdit&, const TTextEdit&) = default;
};

class TEditorPage;
class TLineIndex;
class TEditTracking;
class TKestroEditor;
class TEditorDocuments;
class TEditorAnnotations;
class TEditorAssist;

/// The document came to differ from its save point (true), or to equal it again (false).
using TEditorModifiedChangeEvent = std::function<void(Kestro::TObject& Sender, bool modified)>;
/// One verified change event of the shown document (see TEditorEdits::OnTextChanges).
using TEditorTextChangesEvent = std::function<void(Kestro::TObject& Sender, const Kestro::TDocumentChanges& changes)>;
/// The page did not apply the application's edit number `edit` (ReplaceRange, ApplyEdits,
/// ReplaceContent): `reason` says why, in a sentence. Content() then holds the page's text.
using TEditorEditRefusedEvent = std::function<void(Kestro::TObject& Sender, std::uint64_t edit, const std::u16string& reason)>;

/// How RevealLine scrolls: the line to the middle of the view, or only when it is outside it.
enum class TRevealMode : std::uint8_t { rmCenter, rmCenterIfOutside };
inline constexpr TRevealMode rmCenter = TRevealMode::rmCenter;
inline constexpr TRevealMode rmCenterIfOutside = TRevealMode::rmCenterIfOutside;

/// The edits, save point and change lists of one editor's document on show. Owned by the
/// component, which it must not outlive.
class KESTROEDITOR_EXPORT TEditorEdits {
public:
    explicit TEditorEdits(TEditorPage& page);
    ~TEditorEdits();
    TEditorEdits(const TEditorEdits&) = delete;
    TEditorEdits& operator=(const TEditorEdits&) = delete;

    /// Replaces the `length` units from `offset` on with `text`, as one step of the undo
    /// history; the cursor and the rest of the text stay. Content() holds the result at
    /// once; an edit that changes nothing sends nothing. Throws ETextRangeError for a
    /// range beyond the text, one that begins or ends inside a CR LF or a surrogate pair,
    /// or one that touches a leading byte order mark (offset 0). Returns the edit's number
    /// (OnEditRefused names it), 0 when nothing was sent.
    std::uint64_t ReplaceRange(std::size_t offset, std::size_t length, std::u16string text);
    /// The same for the range from `from` to `to` (lines and columns; `to` not before
    /// `from`). Throws ETextRangeError for a line beyond the last, a column beyond its
    /// line's end, or `to` before `from`.
    std::uint64_t ReplaceRange(TTextPosition from, TTextPosition to, std::u16string text);
    /// Applies several edits as one step of the undo history. Every offset counts in the
    /// text before the edits; they must not overlap (insertions at one offset go in the
    /// order given). Throws as ReplaceRange does, and std::invalid_argument for edits
    /// that overlap, before anything changes. Returns the edit's number, 0 when nothing
    /// was sent.
    std::uint64_t ApplyEdits(std::vector<TTextEdit> edits);
    /// Makes the text `text` by one edit of the document on show, not a new document: only
    /// the units between the common beginning and end of the two texts change, so the
    /// undo history, the cursor and the scroll position outside them stay. A text that
    /// drops or adds a leading byte order mark (which the editor keeps apart) is handed
    /// over as SetContent does instead (and 0 is returned). Returns the edit's number, 0
    /// when nothing was sent as an edit.
    std::uint64_t ReplaceContent(std::u16string text);
    /// Puts `text` in the place of the selection (each cursor's, with several), as a paste
    /// does, as one step of the undo history; the cursor ends after it. Nothing happens in
    /// a read-only editor. Content() follows when the page reports it.
    void InsertAtCursor(std::u16string text);
    /// Undoes the last step of the page's undo history (the user's typing, or an
    /// application edit); Content() follows when the page reports it.
    void Undo();
    /// Redoes the last step undone; Content() follows when the page reports it.
    void Redo();
    /// The page refused one of the edits above (see "How Content() and the page agree").
    /// What the handler throws ends the event only.
    [[nodiscard]] const TEditorEditRefusedEvent& OnEditRefused() const noexcept { return fOnEditRefused; }
    void SetOnEditRefused(TEditorEditRefusedEvent handler) { fOnEditRefused = std::move(handler); }

    /// Whether the document differs from its save point. The save point is the text of a
    /// new document (SetContent, OpenFile, NewFile, CloseFile) and the text Content() holds
    /// when SaveFile succeeds or SetModified(false) is called. CompareFile shows the same
    /// text in the diff view and leaves Modified() as it was (unsaved edits stay unsaved).
    /// While an OnModifiedChange handler is set (from the moment the first one is
    /// set on), the page compares its own version of the model (Monaco's alternative
    /// version id) with the save point's, so undoing back to the saved text makes it false
    /// again; without one the page reports nothing, and Modified() is true from the first
    /// change after the save point on. The application's own edits make it true at once.
    [[nodiscard]] bool Modified() const noexcept { return fModified; }
    /// false: Content() becomes the save point; true: the document counts as modified
    /// until the next save point.
    void SetModified(bool modified);
    [[nodiscard]] const TEditorModifiedChangeEvent& OnModifiedChange() const noexcept { return fOnModifiedChange; }
    /// Sets the handler; the first non-empty one starts the page's reports (one script).
    void SetOnModifiedChange(TEditorModifiedChangeEvent handler);

    /// Each verified change event of the shown document, in order, exactly as the engine
    /// applied it to its copy (Kestro::TDocumentChanges, with the page's version after
    /// it), before the content message that holds it: for an application that keeps its
    /// own copy of the text (a language server's incremental sync). A copy made afresh
    /// (a new model shown, a whole text the engine asked for again) is one change covering
    /// the document: offset 0, RemovedLength the length that the events before left (or
    /// Content()'s length when the handler was set), the whole text. Starting from
    /// Content() when the handler is set and replaying every event gives the page's text.
    /// Only an engine that keeps a copy (the Qt engine) reports them; while no handler is
    /// set and no diagnostic or highlight follows the text (Diagnostics()), the engine
    /// copies no text for them (the application's edits and the save point take only the
    /// page's versions, and nothing at all is gathered without them).
    [[nodiscard]] const TEditorTextChangesEvent& OnTextChanges() const noexcept { return fOnTextChanges; }
    void SetOnTextChanges(TEditorTextChangesEvent handler);

    /// Puts the cursor at `position` (no selection) and scrolls it into view if needed.
    /// Throws ETextRangeError for a place outside Content().
    void SetCursorPosition(TTextPosition position);
    /// Selects from `anchor` to `active` (the cursor's end); either may come first.
    void SetSelection(TTextPosition anchor, TTextPosition active);
    /// Scrolls line `line` into the middle of the view (rmCenter), or only when it is
    /// outside the view (rmCenterIfOutside). Throws ETextRangeError for a line beyond the last.
    void RevealLine(std::int32_t line, TRevealMode mode = rmCenter);
    /// Gives the editor the page's keyboard focus (the browser view itself needs the
    /// toolkit's focus too; the widget gives both).
    void FocusEditor();

    // ---- For the component ---------------------------------------------------------
    /// The basis of Content() and the edit awaited (EditTracking.h).
    [[nodiscard]] TEditTracking& Tracking() noexcept { return fTracking; }
    [[nodiscard]] const TEditTracking& Tracking() const noexcept { return fTracking; }
    /// The application edits, or placed the cursor, from now on: the page's versions matter.
    void StartTracking();
    /// Tells the engine what the change lists and the parts need of the page's changes.
    void UpdateChangesWanted();
    /// The page reports on the save point from now on (once a modified handler is set).
    void StartSavePointTracking();
    [[nodiscard]] bool SavePointTracked() const noexcept { return fSavePointTracked; }
    /// The number of the save point now, and a new one (the page's reports of older ones
    /// no longer count).
    [[nodiscard]] std::uint64_t SavePoint() const noexcept { return fSavePoint; }
    std::uint64_t NextSavePoint() noexcept { return ++fSavePoint; }
    /// The save point's data for the page: Content() on its basis is the save point
    /// `savePoint` (none when `modified`).
    [[nodiscard]] std::u16string SavePointData(bool modified, std::uint64_t savePoint) const;
    /// A new document is handed over next, whose save point is `savePoint` (modified
    /// against it when `modified`): the page's model begins there, and the basis is its text.
    void DocumentHandedOver(std::uint64_t savePoint, bool modified);
    /// The document on show's own state changed: the modified event, then the page's
    /// document event (EditorPage_p.h), unless the first handler deleted the editor.
    void SetModifiedState(bool modified);
    /// Another document came on show with its own state: the modified event only.
    void ShowModifiedState(bool modified);
    /// Content() was replaced or changed other than by the application's edits: the index
    /// of its lines that the edits keep starts afresh.
    void ShownTextReplaced() noexcept;
    /// A text the page reported became Content(): modified, unless the page reports on the
    /// save point itself.
    void ContentReported() noexcept {
        if (!fSavePointTracked) fModified = true;
    }
    /// The page's report on the save point ("<save point>;<1|0>;<edit>").
    void ModifiedReported(std::u16string_view fields);
    /// Tells OnEditRefused.
    void RaiseEditRefused(std::uint64_t edit, const std::u16string& reason);
    /// The change lists start afresh from `text` (its length and, for a handler, its end).
    void ReportFrom(std::u16string_view text);
    /// Where the change lists stand (kept over a document shown again as a new model).
    struct TReport {
        std::size_t Length = 0;
        TTextPosition End;
    };
    [[nodiscard]] TReport Report() const noexcept { return {fReportedLength, fReportedEnd}; }
    void SetReport(TReport report) noexcept {
        fReportedLength = report.Length;
        fReportedEnd = report.End;
    }
    /// The engine reported verified changes of the document on show: notes the page's
    /// version (before anything else reads the changes).
    void VersionNoted(const Kestro::TDocumentChanges& changes) noexcept;
    /// Then fills in a whole text's range and hands the changes to OnTextChanges.
    void ChangesReported(Kestro::TDocumentChanges& changes);

private:
    void SendPageEdit(std::string_view member, std::u16string_view value);
    void CheckScriptFits(const std::u16string& script) const;
    void SendSavePoint(bool modified, bool newDocument, std::uint64_t savePoint);
    void SendSelection(TTextPosition anchor, TTextPosition active);

    TEditorPage& fPage;
    // The basis of Content() and the edit awaited (EditTracking.h, internal); fTracking
    // names the object d holds.
    std::unique_ptr<TEditTracking> d;
    TEditTracking& fTracking;
    // An index of the lines of Content(), for the places of the application's edits
    // (LineIndex.h, internal); fLines names the object it holds.
    std::unique_ptr<TLineIndex> fLineIndex;
    TLineIndex& fLines;
    bool fTrackingStarted = false;  // the application has edited, or placed the cursor
    Kestro::TDocumentChangesWanted fWanted = Kestro::TDocumentChangesWanted::None;  // as told to the engine
    bool fModified = false;
    bool fSavePointTracked = false;  // a modified handler has been set: the page reports
    std::uint64_t fSavePoint = 0;    // numbers save points; the page's reports name theirs
    std::size_t fReportedLength = 0;  // the length the change events so far leave
    TTextPosition fReportedEnd;       // and where that text ends (kept while a change handler is set)
    TEditorModifiedChangeEvent fOnModifiedChange;
    TEditorTextChangesEvent fOnTextChanges;
    TEditorEditRefusedEvent fOnEditRefused;
    // Expires with the part (and the editor): a step after a handler checks it.
    std::shared_ptr<const char> fLifetime = std::make_shared<const char>('\0');
};

}  // namespace Kestroeditor
