// Annotations of the text on show (TKestroEditor::Annotations()): diagnostics, gutter
// marks and highlights, the ranges that follow the text, and diff navigation.
// Diagnostics.h, GutterMarks.h and DiffNavigation.h say what each does. None sends a script
// or makes the page post a message until the application uses it. Writers that take ranges
// or lines check them against the component's Content(), store first and then send; bad
// input throws EAnnotationError with nothing stored or sent.
#pragma once

#include "component/annotations/AnnotationError.h"
#include "component/annotations/AnnotationState.h"
#include "component/annotations/DiffNavigation.h"
#include "component/annotations/Diagnostics.h"
#include "component/annotations/GutterMarks.h"
#include "component/annotations/TextRange.h"
#include "platform/browser/DocumentChanges.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TEditorPage;

/// The annotations of one editor. The document's own (diagnostics, marks, highlights) go
/// with the document on show (a document set aside keeps its own); the view's (the glyph
/// margin, the watch of differences) are sent again after each view the component creates;
/// the page's (the kinds) after a restored page. Owned by the component, which it must not
/// outlive.
class TEditorAnnotations {
public:
    explicit TEditorAnnotations(TEditorPage& page) noexcept : fPage(page) {}
    TEditorAnnotations(const TEditorAnnotations&) = delete;
    TEditorAnnotations& operator=(const TEditorAnnotations&) = delete;

    /// Sets the diagnostics of `owner` (not empty): they replace the owner's old ones; an
    /// empty list removes the owner. Throws EAnnotationError for a range outside
    /// Content(), an empty message, a severity outside TDiagnosticSeverity, more than
    /// MostDiagnosticsPerOwner (10,000) diagnostics, a diagnostic whose texts are longer
    /// than LongestDiagnosticText (16,384 units) or texts longer than
    /// LongestDiagnosticsText (1 Mi units) in all (Diagnostics.h says why). Cost: one pass
    /// over Content() to find its lines, and one script of about 60 units plus the texts
    /// per diagnostic.
    void SetDiagnostics(std::u16string owner, std::vector<TDiagnostic> diagnostics);
    /// Removes the diagnostics of every owner.
    void ClearDiagnostics();
    /// The diagnostics by owner, each where the text now has it: they move with the
    /// verified changes of the document on show, as the editor moves its markers
    /// (TextFollower.h says how, and what a deletion does to a range), so that a restored
    /// page, a compare and a document shown again get them there too. The Qt engine
    /// reports those changes while any diagnostic or highlight is set (at no cost
    /// otherwise); an engine that reports none (the recording engine, unless the caller
    /// simulates them) leaves the ranges as set. A list set while an edit of the
    /// application's is on its way follows from the page's confirmation of the edit on;
    /// the application's own edits move ranges once the page reports them. A document set
    /// aside keeps its ranges as they were (its late edits move them in its kept model).
    [[nodiscard]] const std::map<std::u16string, std::vector<TDiagnostic>>& Diagnostics() const noexcept {
        return fState.Document.Diagnostics;
    }

    /// Defines the mark kind `kind` (letters, digits, "-" and "_", at most 64) or changes
    /// the look of one; marks of it on show take the new look. Throws EAnnotationError for
    /// a bad name, a glyph that is empty, longer than 8 units or holds a control
    /// character, a colour that is not "#" and 3, 4, 6 or 8 hexadecimal digits, or a
    /// description longer than 4096 units.
    void DefineMarkKind(std::u16string kind, TMarkStyle style);
    /// Adds a mark of `kind` (built in or defined) on `line` of Content() and gives its
    /// number. Throws EAnnotationError for an unknown kind, a line outside the document,
    /// or a document that has MostMarks (10,000) marks already (GutterMarks.h).
    TMarkId AddMark(std::u16string kind, std::int32_t line);
    /// Removes the mark `id`; false when there is none.
    bool RemoveMark(TMarkId id);
    /// Removes every mark of `kind`, or every mark when `kind` is empty.
    void ClearMarks(std::u16string_view kind = {});
    /// Removes the marks of `kind` on `line` when there are any (false), else adds one
    /// (true). Throws as AddMark.
    bool ToggleMark(std::u16string kind, std::int32_t line);
    /// The marks (of `kind`, or all when it is empty), by line and then by number.
    [[nodiscard]] std::vector<TGutterMark> Marks(std::u16string_view kind = {}) const;
    /// The line of the first mark of `kind` after `line` (forward) or before it, going
    /// round the document's end; the line itself when its mark is the only one; 0 when
    /// there is none of `kind`.
    [[nodiscard]] std::int32_t NextMarkLine(std::u16string_view kind, std::int32_t line, bool forward = true) const;
    /// Raised when the user presses a mouse button in the glyph margin. Setting it shows
    /// the margin and makes the page report presses there, in every view from now on.
    [[nodiscard]] const TEditorGlyphMarginClickEvent& OnGlyphMarginClick() const noexcept { return fOnGlyphMarginClick; }
    void SetOnGlyphMarginClick(TEditorGlyphMarginClickEvent handler);
    /// Raised when the page reports marks moved by edits, after Marks() holds their lines.
    [[nodiscard]] const TEditorMarksChangeEvent& OnMarksChange() const noexcept { return fOnMarksChange; }
    void SetOnMarksChange(TEditorMarksChangeEvent handler) { fOnMarksChange = std::move(handler); }

    /// Defines the highlight kind `kind` (named as mark kinds) or changes the look of one.
    /// Throws EAnnotationError for a bad name or colour.
    void DefineHighlightKind(std::u16string kind, THighlightStyle style);
    /// Sets the highlighted ranges of `kind`, replacing its old ones (empty: none). Throws
    /// EAnnotationError for an unknown kind, a range outside Content(), or more than
    /// MostHighlightsPerKind (10,000) ranges (GutterMarks.h).
    void SetHighlights(std::u16string kind, std::vector<TTextRange> ranges);
    /// The highlights by kind, each where the text now has it (they follow the text as
    /// Diagnostics() do).
    [[nodiscard]] const std::map<std::u16string, std::vector<TTextRange>>& Highlights() const noexcept {
        return fState.Document.Highlights;
    }

    /// Compare mode: moves the cursor of the modified side to the next (previous)
    /// difference, going round at the end, and shows it. False, with nothing sent,
    /// outside compare mode.
    bool NextDifference();
    bool PreviousDifference();
    /// The differences as the page last reported them while OnDifferencesChange was set
    /// (0 and 0 before, and after each view the component creates).
    [[nodiscard]] std::int32_t DifferenceCount() const noexcept { return fState.DifferenceCount; }
    [[nodiscard]] std::int32_t CurrentDifference() const noexcept { return fState.CurrentDifference; }
    /// Raised with each report of the differences; setting it makes the page report them.
    [[nodiscard]] const TEditorDifferencesChangeEvent& OnDifferencesChange() const noexcept { return fOnDifferencesChange; }
    void SetOnDifferencesChange(TEditorDifferencesChangeEvent handler);

    // ---- For the component ---------------------------------------------------------
    /// A new text (not the document shown again): its annotations start empty.
    void ForgetDocument();
    /// Sends the document's annotations to the document on show (after a compare, a restore).
    void ApplyToDocument();
    /// Sends what each new view needs (after the view scripts, like the options).
    void ApplyToView();
    /// Sends the kinds defined (first in a restored page).
    void ApplyToPage();
    /// Swaps the annotations of the document on show with `other` (a document set aside).
    void ExchangeDocument(TDocumentAnnotations& other) noexcept { fState.Document.Swap(other); }
    /// Handles the annotations' page messages; false for a message of another kind.
    bool MessageReceived(std::u16string_view message);
    /// True while any range follows the text: the page's changes are wanted.
    [[nodiscard]] bool FollowsRanges() const noexcept;
    /// The document's ranges were replaced as a whole (another document shown).
    void RangesReplaced();
    /// Moves the ranges over a change event of the document on show.
    void FollowChanges(const Kestro::TDocumentChanges& changes);
    /// A content message became Content(): the lines are its, if they were not.
    void FollowContentTaken();
    /// The page confirmed the application's edit `edit`: lists that waited for it follow.
    void FollowEditConfirmed(std::uint64_t edit);
    /// The page is gone: no confirmation will come.
    void FollowPageLost();

private:
    void RangesSet(std::map<std::u16string, std::uint64_t>& waits, const std::u16string& key, bool set);
    void FollowRangesChanged();
    bool FollowChange(const Kestro::TTextChange& change);
    void SendMarkers(const std::u16string& owner, const std::vector<TDiagnostic>& diagnostics);
    void SendMarks(const std::vector<TGutterMark>& marks);
    void SendMarkKind(const std::u16string& kind, const TMarkStyle& style);
    void SendHighlightKind(const std::u16string& kind, const THighlightStyle& style);
    void SendHighlights(const std::u16string& kind, const std::vector<TTextRange>& ranges);
    void SendGlyphMargin();

    TEditorPage& fPage;
    TAnnotationState fState;
    TEditorGlyphMarginClickEvent fOnGlyphMarginClick;
    TEditorMarksChangeEvent fOnMarksChange;
    TEditorDifferencesChangeEvent fOnDifferencesChange;
};

}  // namespace Kestroeditor
