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
// component with the page's verified changes, as diagnostics do (Diagnostics.h).
//
// Kinds: marks "bookmark" and "breakpoint", highlights "current-statement" and
// "search-hit" are there from the start; DefineMarkKind and DefineHighlightKind add
// an application's own (or change the look of these). Marks and highlights belong to the
// document like diagnostics (Diagnostics.h): a new document starts with none, a compare
// with a file and a restored page show them again (highlights where the component moved
// them, marks where they were last reported).
#pragma once

#include "platform/object/Object.h"
#include "platform/object/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Kestroeditor {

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

}  // namespace Kestroeditor
