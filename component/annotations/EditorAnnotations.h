// Annotations of the text on show (TKestroEditor::Annotations()): diagnostics, gutter
// marks and highlights, the ranges that follow the text, and diff navigation.
// The value types of each come first, with what each does. None sends a script
// or makes the page post a message until the application uses it. Writers that take ranges
// or lines check them against the component's Content(), store first and then send; bad
// input throws EAnnotationError with nothing stored or sent.
#pragma once

#include "package/KestroEditorPackExport.h"
#include "platform/browser/DocumentChanges.h"
#include "platform/object/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

// ---- Ranges of the text -----------------------------------------------------
// A range of the document as the editor counts it: lines and columns from 1, columns in
// UTF-16 units (a character beyond U+FFFF counts two); the end column is the one after
// the last unit of the range, so that an empty range has its start and end equal. Lines
// end at CR LF, CR or LF, as the editor's models end them.

struct TTextRange {
    std::int32_t StartLine = 1;
    std::int32_t StartColumn = 1;
    std::int32_t EndLine = 1;
    std::int32_t EndColumn = 1;
    friend bool operator==(const TTextRange&, const TTextRange&) = default;
};

/// The range of the whole line `line` (from its first column to its end).
[[nodiscard]] constexpr TTextRange LineRange(std::int32_t line) noexcept { return TTextRange{line, 1, line, INT32_MAX}; }

// ---- The annotation error ---------------------------------------------------
// The error of the annotation writers (diagnostics, gutter marks, highlights and their
// kinds): what the application handed over cannot be shown, and nothing was stored or
// sent. The message says what is wrong and where, for example
//     diagnostic 3 of owner "lint": the range ends at line 12, and the document has 10 lines

class KESTROEDITOR_EXPORT EAnnotationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// ---- Diagnostics ------------------------------------------------------------
// Diagnostics: messages of a compiler, a linter or any other checker of the application,
// shown under the text of the document as the editor shows its own (a squiggle, the
// message when the pointer rests on it, a mark in the overview ruler).
//
//     editor->SetDiagnostics(u"lint", {{Kestroeditor::dsWarning, {3, 5, 3, 9}, u"unused variable 'x'", u"lint", u"W101"}});
//     editor->SetDiagnostics(u"lint", {});   // the owner's diagnostics are gone
//
// Each owner (the checker's name) has one list; a new list replaces the owner's old one
// and leaves other owners' alone. The lists belong to the document: a new document
// (SetContent, OpenFile, NewFile, CloseFile) starts with none; comparing the document
// with a file shows them on the modified side, and a restored page shows them again.
// In the page they move with the edits as the editor moves them, and the component moves
// its lists with the same edits (the page's verified changes; TextFollower.h), so that
// Diagnostics(), a compare, a restored page and a document shown again give them where
// the text now has them. A diagnostic whose text is deleted becomes an empty range at the
// place of the deletion (shown as the word there); one partly deleted keeps the rest.
// With no verified changes (an engine that keeps no copy of the text, such as the
// recording engine unless the test simulates changes) the lists stay as they were set.

/// How serious a diagnostic is.
enum class TDiagnosticSeverity : std::uint8_t { dsHint, dsInformation, dsWarning, dsError };
inline constexpr TDiagnosticSeverity dsHint = TDiagnosticSeverity::dsHint;
inline constexpr TDiagnosticSeverity dsInformation = TDiagnosticSeverity::dsInformation;
inline constexpr TDiagnosticSeverity dsWarning = TDiagnosticSeverity::dsWarning;
inline constexpr TDiagnosticSeverity dsError = TDiagnosticSeverity::dsError;

struct TDiagnostic {
    TDiagnosticSeverity Severity = dsError;
    /// Where it applies; an empty range marks the word at its start.
    TTextRange Range;
    /// What is wrong; not empty (the editor shows no diagnostic without a message).
    std::u16string Message;
    /// Who says so (shown beside the message); may be empty.
    std::u16string Source;
    /// The checker's code for it (shown beside the message); may be empty.
    std::u16string Code;
    friend bool operator==(const TDiagnostic&, const TDiagnostic&) = default;
};

/// The most diagnostics of one owner in one call, the most UTF-16 units of one
/// diagnostic's texts (message, source and code together: a long template error of a C++
/// compiler is a few thousand) and of all the call's texts together; more is refused
/// (EAnnotationError) before anything is sent. The page makes the editor's markers of a
/// call at once, on the page's one thread, which every editor of the process shares: a
/// call of 10,000 (what the editor has always shown in one call, and the scale benchmark
/// sets) holds it for several frames, 40 to 100 ms offscreen with software drawing, where
/// one typed key takes up to 30 ms (the browser tests log the figures): an application
/// with more splits them among owners, each call a step the other editors wait for.
inline constexpr std::size_t MostDiagnosticsPerOwner = 10000;
inline constexpr std::size_t LongestDiagnosticText = 16384;
inline constexpr std::size_t LongestDiagnosticsText = std::size_t{1} << 20;

// ---- Gutter marks and highlights --------------------------------------------
// Gutter marks and highlights: what the application shows beside and behind lines of the
// document (bookmarks, breakpoints, the statement a debugger stopped at, its own search
// hits).
//
//     const auto id = editor->AddMark(u"breakpoint", 12);      // a red dot beside line 12
//     ... the user types a line above it ...
//     editor->Marks();                                         // {id, "breakpoint", 13}
//     editor->SetOnEditorGlyphMarginClick([&](TObject&, std::int32_t line, TMouseButton, TShiftState) {
//         editor->ToggleMark(u"breakpoint", line);
//     });
//     editor->SetHighlights(u"current-statement", {Kestroeditor::LineRange(13)});
//
// Marks sit in the glyph margin, the column left of the text, which the editor shows once
// the application has added a mark or set the click event. A mark is on a line and
// moves with it as the user edits above it (a line deleted with its mark leaves the mark
// on the line that takes its place); Marks() gives where the page last reported them.
// Highlights colour ranges of the text, and move with their text: in the page, and in the
// component with the page's verified changes, as diagnostics do (above).
//
// Kinds: marks "bookmark" and "breakpoint", highlights "current-statement" and
// "search-hit" are there from the start; DefineMarkKind and DefineHighlightKind add
// an application's own (or change the look of these). Marks and highlights belong to the
// document like diagnostics (above): a new document starts with none, a compare
// with a file and a restored page show them again (highlights where the component moved
// them, marks where they were last reported).

/// The component's number of a mark, from 1, never used again for another mark.
using TMarkId = std::uint32_t;

struct TGutterMark {
    TMarkId Id = 0;
    std::u16string Kind;
    /// The line (from 1) as the page last reported it, or where it was added.
    std::int32_t Line = 1;
    friend bool operator==(const TGutterMark&, const TGutterMark&) = default;
};

/// The look of a mark kind: `Glyph`, one or two characters (a text element such as
/// "●", "▶" or "B"), drawn in `Color`, a CSS hexadecimal colour "#rgb", "#rgba",
/// "#rrggbb" or "#rrggbbaa"; `Description` is shown when the pointer rests on the mark
/// (may be empty).
struct TMarkStyle {
    std::u16string Glyph;
    std::u16string Color;
    std::u16string Description;
};

/// The look of a highlight kind: `Background` and (may be empty: none) `Border`, CSS
/// hexadecimal colours as for marks; `WholeLine` colours each line of a range to the
/// view's edge.
struct THighlightStyle {
    std::u16string Background;
    std::u16string Border;
    bool WholeLine = false;
};

/// The most marks of a document, and the most highlighted ranges of one kind (as many as
/// the diagnostics of an owner: a mark on every line of a long file, every match of a
/// search). The page makes the decorations of a call at once (all marks, after a
/// restore), on the page's one thread, which every editor of the process shares: at
/// these bounds that holds it for tens of milliseconds, never for seconds (the browser
/// tests log the figures). Beyond them AddMark, ToggleMark and SetHighlights throw
/// EAnnotationError, with nothing stored or sent.
inline constexpr std::size_t MostMarks = 10000;
inline constexpr std::size_t MostHighlightsPerKind = 10000;

/// The user pressed a mouse button in the glyph margin beside `Line` (from 1).
using TEditorGlyphMarginClickEvent =
    std::function<void(Kestro::TObject& Sender, std::int32_t Line, Kestro::TMouseButton Button, Kestro::TShiftState Shift)>;
/// Marks moved with the user's edits; Marks() holds where they are now.
using TEditorMarksChangeEvent = std::function<void(Kestro::TObject& Sender)>;

// ---- Diff navigation --------------------------------------------------------
// Differences in compare mode: how many the diff editor found, which one the cursor of
// the modified side is in, and the way from one to the next.
//
//     editor->SetOnEditorDifferencesChange([](TObject&, std::int32_t count, std::int32_t current) {
//         status->setText(QString("difference %1 of %2").arg(current).arg(count));
//     });
//     editor->NextDifference();       // F7: the cursor goes to the next change, and the view shows it
//
// The diff editor computes the differences asynchronously after each change of either
// text; the page reports the count and the current difference whenever either changes,
// only while the event is set (the component tells the page when it is set, and again
// for each compare view it creates). A difference is a block of changed lines; one of
// deleted lines sits at the line before which they were.

/// The differences as the page last reported them: `Count` of them, the cursor in the
/// `Current`th (from 1; 0 when it is in none).
using TEditorDifferencesChangeEvent = std::function<void(Kestro::TObject& Sender, std::int32_t Count, std::int32_t Current)>;

// ---- The annotations part -----------------------------------------------------------

class TEditorPage;
class TKestroEditor;
class TEditorDocuments;
struct TEditorAnnotationsPrivate;
struct TDocumentAnnotations;

/// The annotations of one editor. The document's own (diagnostics, marks, highlights) go
/// with the document on show (a document set aside keeps its own); the view's (the glyph
/// margin, the watch of differences) are sent again after each view the component creates;
/// the page's (the kinds) after a restored page. Owned by the component, which it must not
/// outlive.
class KESTROEDITOR_EXPORT TEditorAnnotations {
public:
    explicit TEditorAnnotations(TEditorPage& page);
    ~TEditorAnnotations();
    TEditorAnnotations(const TEditorAnnotations&) = delete;
    TEditorAnnotations& operator=(const TEditorAnnotations&) = delete;

    /// Sets the diagnostics of `owner` (not empty): they replace the owner's old ones; an
    /// empty list removes the owner. Throws EAnnotationError for a range outside
    /// Content(), an empty message, a severity outside TDiagnosticSeverity, more than
    /// MostDiagnosticsPerOwner (10,000) diagnostics, a diagnostic whose texts are longer
    /// than LongestDiagnosticText (16,384 units) or texts longer than
    /// LongestDiagnosticsText (1 Mi units) in all (the diagnostics above say why). Cost: one pass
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
    [[nodiscard]] const std::map<std::u16string, std::vector<TDiagnostic>>& Diagnostics() const noexcept;

    /// Defines the mark kind `kind` (letters, digits, "-" and "_", at most 64) or changes
    /// the look of one; marks of it on show take the new look. Throws EAnnotationError for
    /// a bad name, a glyph that is empty, longer than 8 units or holds a control
    /// character, a colour that is not "#" and 3, 4, 6 or 8 hexadecimal digits, or a
    /// description longer than 4096 units.
    void DefineMarkKind(std::u16string kind, TMarkStyle style);
    /// Adds a mark of `kind` (built in or defined) on `line` of Content() and gives its
    /// number. Throws EAnnotationError for an unknown kind, a line outside the document,
    /// or a document that has MostMarks (10,000) marks already (above).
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
    /// MostHighlightsPerKind (10,000) ranges (above).
    void SetHighlights(std::u16string kind, std::vector<TTextRange> ranges);
    /// The highlights by kind, each where the text now has it (they follow the text as
    /// Diagnostics() do).
    [[nodiscard]] const std::map<std::u16string, std::vector<TTextRange>>& Highlights() const noexcept;

    /// Compare mode: moves the cursor of the modified side to the next (previous)
    /// difference, going round at the end, and shows it. False, with nothing sent,
    /// outside compare mode.
    bool NextDifference();
    bool PreviousDifference();
    /// The differences as the page last reported them while OnDifferencesChange was set
    /// (0 and 0 before, and after each view the component creates).
    [[nodiscard]] std::int32_t DifferenceCount() const noexcept;
    [[nodiscard]] std::int32_t CurrentDifference() const noexcept;
    /// Raised with each report of the differences; setting it makes the page report them.
    [[nodiscard]] const TEditorDifferencesChangeEvent& OnDifferencesChange() const noexcept { return fOnDifferencesChange; }
    void SetOnDifferencesChange(TEditorDifferencesChangeEvent handler);

private:
    // ---- For the component ---------------------------------------------------------
    friend class TKestroEditor;
    friend class TEditorDocuments;
    /// A new text (not the document shown again): its annotations start empty.
    void ForgetDocument();
    /// Sends the document's annotations to the document on show (after a compare, a restore).
    void ApplyToDocument();
    /// Sends what each new view needs (after the view scripts, like the options).
    void ApplyToView();
    /// Sends the kinds defined (first in a restored page).
    void ApplyToPage();
    /// Swaps the annotations of the document on show with `other` (a document set aside).
    void ExchangeDocument(TDocumentAnnotations& other) noexcept;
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
    std::unique_ptr<TEditorAnnotationsPrivate> d;  // EditorAnnotations_p.h
    TEditorGlyphMarginClickEvent fOnGlyphMarginClick;
    TEditorMarksChangeEvent fOnMarksChange;
    TEditorDifferencesChangeEvent fOnDifferencesChange;
};

}  // namespace Kestroeditor
