// Ranges that follow the text: the lines of the page's text as its verified changes build
// it (Kestro::TTextChange, offsets in UTF-16 units of the text with its byte order mark),
// and the move of ranges over each change, exactly as the editor moves the decorations
// that show diagnostics and highlights (they never grow when the user types at their
// edges). So a range the component holds stays where the page shows it, and a page that
// is shown again (a restore, a document shown again) gets it where the text now has it.
//
//     TTextFollower lines;
//     lines.Take(text);                                  // the page's text now
//     lines.Follow(change, [&](auto&& move) { for (TTextRange& r : ranges) move(r); });
//
// How a range moves over a change that replaces the units [from, to) with a text:
//   - before the range (to at or before its start): the range moves with the text after
//     it (its lines and, on the change's last line, its columns);
//   - after the range (from at or after its end): the range stays;
//   - an insertion at its start goes before it (the range moves on), at its end after it
//     (the range stays): typing at an edge never widens it; inside it, it widens it; an
//     empty range moves on with what is typed at its place;
//   - a deletion of all of the range (and more) collapses it to the deletion's place, an
//     empty range there (the editor shows an empty diagnostic as the word at its place);
//     a deletion of part of it keeps what remains, and an edge inside the deleted units
//     goes to the deletion's place;
//   - a replacement keeps an edge inside the replaced units where it was as long as the
//     new text reaches it, else at the new text's end.
// An end column past its line's end (INT32_MAX, LineRange's "to the end of its line", EditorAnnotations.h)
// stands for that end: text typed at the line's end goes inside the range, and the end
// stays INT32_MAX while its edge is at a line's end and the range is not empty (a line
// joined to the next one ends the range where the line ended).
//
// Line breaks are CR LF, CR or LF, as TDocumentLines reads them. The editor's models end
// every line alike and never place an edit between the CR and LF of a line break; a
// change that joins a CR and an LF into one break is read as two.
//
// Cost: four bytes and four more per line, built in one pass over the text. Follow costs a
// look-up in the lines for the change, the lines after it moved (a pass of additions), and
// a few comparisons per range; only an edge that the change's units touch needs its offset.
// Nothing here allocates per range. Standard C++ only.
#pragma once

#include "component/annotations/EditorAnnotations.h"
#include "platform/browser/DocumentChanges.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TTextFollower {
public:
    /// True while the lines are known (Take since the last Forget or a change that did not fit).
    [[nodiscard]] bool Known() const noexcept { return fKnown; }
    /// The length of the text the lines are of.
    [[nodiscard]] std::size_t Length() const noexcept { return fKnown ? fLines.back().End : 0; }
    /// The number of lines (0 when not known).
    [[nodiscard]] std::int32_t LineCount() const noexcept { return fKnown ? static_cast<std::int32_t>(fLines.size()) : 0; }

    /// The lines of `text`, the page's text now. A text of 4 Gi units or more is not followed.
    void Take(std::u16string_view text);
    /// The lines are not known any more (nothing follows until the next Take).
    void Forget() noexcept;

    /// Moves each range that `each` hands to the move it is given over `change`, then takes
    /// the change into the lines. False, with nothing moved and the lines forgotten, when
    /// the lines are not known or the change does not fit them (the text is not theirs).
    /// `each` is called once, with a callable `move(TTextRange&)`; the ranges must stay in
    /// place while it runs, and each must lie inside the text (as TDocumentLines checks).
    template <class TEach>
    bool Follow(const Kestro::TTextChange& change, TEach&& each) {
        if (!Begin(change)) return false;
        each([this](TTextRange& range) { Move(range); });
        End(change);
        return true;
    }

    /// Puts a range that may lie beyond the text (the text came anew) inside it: a line
    /// beyond the last to the text's end, a column beyond its line's end to that end.
    void Clamp(TTextRange& range) const noexcept;

private:
    struct TLine {
        std::uint32_t Start;  // the offset of its first unit
        std::uint32_t End;    // the offset after its last unit, before its line break
    };
    struct TPlace {
        std::int32_t Line;
        std::int32_t Column;
    };
    // An edge the change's units touch: where it goes, taken into the lines after the change.
    struct TPending {
        TTextRange* Range;
        bool HasStart, HasEnd;
        std::uint32_t Start, End;
        bool EndAtLineEnd;  // the end stood for its line's end (INT32_MAX)
    };

    bool Begin(const Kestro::TTextChange& change);
    void Move(TTextRange& range);
    void End(const Kestro::TTextChange& change);

    [[nodiscard]] std::size_t LineIndexOf(std::uint32_t offset) const noexcept;
    [[nodiscard]] TPlace PlaceOf(std::uint32_t offset) const noexcept;
    [[nodiscard]] std::uint32_t OffsetOf(std::int32_t line, std::int32_t column) const noexcept;
    [[nodiscard]] std::uint32_t MovedOffset(std::uint32_t offset, bool sticksToPrevious) const noexcept;

    std::vector<TLine> fLines;  // never empty while known
    bool fKnown = false;

    // The change under way (Begin to End).
    std::uint32_t fFrom = 0, fTo = 0, fInserted = 0;
    TPlace fFromPlace{}, fToPlace{};
    std::int32_t fInsertedBreaks = 0;
    std::int32_t fLastInsertedLength = 0;  // the units of the inserted text after its last break
    std::vector<TPending> fPending;
    std::vector<TLine> fFresh;  // the lines of a change's result, kept for the next
};

}  // namespace Kestroeditor
