// Ranges that follow the text (TextFollower.h): the lines of the page's text, and the
// editor's rule for moving a decoration's edges over one change.
#include "component/annotations/TextFollower.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace Kestroeditor {
namespace {

constexpr std::size_t LongestFollowedText = std::numeric_limits<std::uint32_t>::max();

// Calls `onBreak(offset of the break's first unit, its width)` for each line break of
// `text`: CR LF, CR or LF.
template <class TOnBreak>
void ForEachBreak(std::u16string_view text, TOnBreak&& onBreak) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        // Most units are neither break; one compare rules out both for every unit above CR.
        if (c > u'\r') continue;
        if (c == u'\n') {
            onBreak(i, 1u);
        } else if (c == u'\r') {
            const bool pair = i + 1 < size && text[i + 1] == u'\n';
            onBreak(i, pair ? 2u : 1u);
            if (pair) ++i;
        }
    }
}

}  // namespace

void TTextFollower::Take(std::u16string_view text) {
    if (text.size() >= LongestFollowedText) {
        Forget();
        return;
    }
    fLines.clear();
    fLines.reserve(text.size() / 40 + 1);
    std::uint32_t start = 0;
    ForEachBreak(text, [&](std::size_t at, unsigned width) {
        fLines.push_back(TLine{start, static_cast<std::uint32_t>(at)});
        start = static_cast<std::uint32_t>(at + width);
    });
    fLines.push_back(TLine{start, static_cast<std::uint32_t>(text.size())});
    fKnown = true;
}

void TTextFollower::Forget() noexcept {
    fKnown = false;
    fLines.clear();
    fPending.clear();
}

std::size_t TTextFollower::LineIndexOf(std::uint32_t offset) const noexcept {
    const auto after = std::upper_bound(fLines.begin(), fLines.end(), offset, [](std::uint32_t at, const TLine& line) { return at < line.Start; });
    return static_cast<std::size_t>(after - fLines.begin()) - 1;  // the first line starts at 0
}

TTextFollower::TPlace TTextFollower::PlaceOf(std::uint32_t offset) const noexcept {
    const std::size_t index = LineIndexOf(offset);
    const TLine& line = fLines[index];
    return TPlace{static_cast<std::int32_t>(index + 1), static_cast<std::int32_t>(std::min(offset, line.End) - line.Start + 1)};
}

std::uint32_t TTextFollower::OffsetOf(std::int32_t line, std::int32_t column) const noexcept {
    const std::size_t index = static_cast<std::size_t>(std::clamp<std::int32_t>(line, 1, LineCount()) - 1);
    const TLine& at = fLines[index];
    const std::uint32_t into = column < 1 ? 0u : static_cast<std::uint32_t>(column - 1);
    return at.Start + std::min(into, at.End - at.Start);
}

// The editor's own rule (its decorations' tree accepting an edit, the user's edits moving
// no marker by force): an edge sticks to the unit before it (a range's end) or after it
// (its start) where an insertion meets it.
std::uint32_t TTextFollower::MovedOffset(std::uint32_t offset, bool sticksToPrevious) const noexcept {
    enum class TSemantics { EdgeDefined, Stay };
    const auto before = [&](std::uint32_t check, TSemantics semantics) {
        if (offset != check) return offset < check;
        return semantics == TSemantics::Stay || sticksToPrevious;
    };
    const std::uint32_t deleted = fTo - fFrom;
    const std::uint32_t common = std::min(deleted, fInserted);
    if (before(fFrom, deleted > 0 ? TSemantics::Stay : TSemantics::EdgeDefined)) return offset;
    if (common > 0 && before(fFrom + common, deleted > fInserted ? TSemantics::Stay : TSemantics::EdgeDefined)) return offset;
    if (before(fTo, TSemantics::EdgeDefined)) return fFrom + fInserted;
    return offset - deleted + fInserted;
}

bool TTextFollower::Begin(const Kestro::TTextChange& change) {
    if (!fKnown) return false;
    const std::size_t length = Length();
    if (change.Offset > length || change.RemovedLength > length - change.Offset ||
        length - change.RemovedLength + change.Text.size() >= LongestFollowedText) {
        Forget();
        return false;
    }
    fFrom = static_cast<std::uint32_t>(change.Offset);
    fTo = static_cast<std::uint32_t>(change.Offset + change.RemovedLength);
    fInserted = static_cast<std::uint32_t>(change.Text.size());
    fFromPlace = PlaceOf(fFrom);
    fToPlace = PlaceOf(fTo);
    fInsertedBreaks = 0;
    std::size_t lastLineStart = 0;
    ForEachBreak(change.Text, [&](std::size_t at, unsigned width) {
        ++fInsertedBreaks;
        lastLineStart = at + width;
    });
    fLastInsertedLength = static_cast<std::int32_t>(change.Text.size() - lastLineStart);
    fPending.clear();
    return true;
}

void TTextFollower::Move(TTextRange& range) {
    const auto less = [](std::int32_t lineA, std::int32_t columnA, const TPlace& b) {
        return lineA < b.Line || (lineA == b.Line && columnA < b.Column);
    };
    const auto greater = [](std::int32_t lineA, std::int32_t columnA, const TPlace& b) {
        return lineA > b.Line || (lineA == b.Line && columnA > b.Column);
    };
    // An edge after the change's units moves with the text after them.
    const auto shift = [this](std::int32_t& line, std::int32_t& column, bool keepsColumn) {
        if (line > fToPlace.Line) {
            line += fInsertedBreaks - (fToPlace.Line - fFromPlace.Line);
            return;
        }
        const std::int32_t insertedEnd = fInsertedBreaks == 0 ? fFromPlace.Column + static_cast<std::int32_t>(fInserted) : fLastInsertedLength + 1;
        line = fFromPlace.Line + fInsertedBreaks;
        if (!keepsColumn) column = insertedEnd + (column - fToPlace.Column);
    };

    // Quick rejection: a range wholly before the change's first line stays as it is, and
    // one wholly after its last line too when the change keeps the number of lines.
    if (range.EndLine < fFromPlace.Line) return;
    if (range.StartLine > fToPlace.Line && fInsertedBreaks == fToPlace.Line - fFromPlace.Line) return;

    // The end as a column of its line (INT32_MAX stands for the line's end).
    const TLine& endLine = fLines[static_cast<std::size_t>(std::clamp<std::int32_t>(range.EndLine, 1, LineCount()) - 1)];
    const std::int32_t endLineEnd = static_cast<std::int32_t>(endLine.End - endLine.Start + 1);
    const bool endAtLineEnd = range.EndColumn > endLineEnd;
    const std::int32_t endColumn = endAtLineEnd ? endLineEnd : range.EndColumn;

    TPending pending{&range, false, false, 0, 0, endAtLineEnd};
    if (less(range.StartLine, range.StartColumn, fFromPlace)) {
        // stays
    } else if (greater(range.StartLine, range.StartColumn, fToPlace)) {
        shift(range.StartLine, range.StartColumn, false);
    } else {
        pending.HasStart = true;
        pending.Start = MovedOffset(OffsetOf(range.StartLine, range.StartColumn), false);
    }
    if (less(range.EndLine, endColumn, fFromPlace)) {
        // stays
    } else if (greater(range.EndLine, endColumn, fToPlace)) {
        shift(range.EndLine, range.EndColumn, endAtLineEnd);
    } else {
        pending.HasEnd = true;
        // The end of a line sticks to what is typed there, as the line's end does.
        pending.End = MovedOffset(OffsetOf(range.EndLine, endColumn), !endAtLineEnd);
    }
    if (pending.HasStart || pending.HasEnd) fPending.push_back(pending);
}

void TTextFollower::End(const Kestro::TTextChange& change) {
    // The lines the change touched become the lines of its result.
    const std::size_t first = LineIndexOf(fFrom);
    const std::size_t last = LineIndexOf(fTo);
    const std::uint32_t delta = fInserted - (fTo - fFrom);  // modulo 2^32, as the offsets after it move
    const std::uint32_t lastEnd = std::max(fLines[last].End, fTo) + delta;
    fFresh.clear();
    std::uint32_t start = fLines[first].Start;
    ForEachBreak(change.Text, [&](std::size_t offset, unsigned width) {
        fFresh.push_back(TLine{start, fFrom + static_cast<std::uint32_t>(offset)});
        start = fFrom + static_cast<std::uint32_t>(offset + width);
    });
    fFresh.push_back(TLine{start, lastEnd});
    const auto begin = fLines.begin() + static_cast<std::ptrdiff_t>(first);
    const std::size_t replaced = last - first + 1;
    const std::size_t kept = std::min(replaced, fFresh.size());
    std::copy_n(fFresh.begin(), kept, begin);
    if (fFresh.size() < replaced) fLines.erase(begin + static_cast<std::ptrdiff_t>(kept), begin + static_cast<std::ptrdiff_t>(replaced));
    else fLines.insert(begin + static_cast<std::ptrdiff_t>(kept), fFresh.begin() + static_cast<std::ptrdiff_t>(kept), fFresh.end());
    const std::size_t at = first + fFresh.size() - 1;  // the change's last line in the result
    if (delta != 0)
        for (auto line = fLines.begin() + static_cast<std::ptrdiff_t>(at + 1); line != fLines.end(); ++line) {
            line->Start += delta;
            line->End += delta;
        }

    // Edges the change's units touched, placed in the lines of the result.
    for (const TPending& pending : fPending) {
        TTextRange& range = *pending.Range;
        if (pending.HasStart) {
            const TPlace place = PlaceOf(pending.Start);
            range.StartLine = place.Line;
            range.StartColumn = place.Column;
        }
        if (pending.HasEnd) {
            const TPlace place = PlaceOf(pending.End);
            range.EndLine = place.Line;
            const bool atLineEnd = pending.End == fLines[static_cast<std::size_t>(place.Line - 1)].End;
            const bool empty = pending.End == (pending.HasStart ? pending.Start : OffsetOf(range.StartLine, range.StartColumn));
            range.EndColumn = pending.EndAtLineEnd && atLineEnd && !empty ? INT32_MAX : place.Column;
        }
        if (range.EndLine < range.StartLine || (range.EndLine == range.StartLine && range.EndColumn < range.StartColumn)) {
            range.EndLine = range.StartLine;
            range.EndColumn = range.StartColumn;
        }
    }
    fPending.clear();
}

void TTextFollower::Clamp(TTextRange& range) const noexcept {
    if (!fKnown) return;
    const auto clamp = [this](std::int32_t& line, std::int32_t& column, bool endOfLine) {
        if (line > LineCount()) {
            line = LineCount();
            column = INT32_MAX;  // the text's end
        }
        if (line < 1) line = 1;
        const TLine& at = fLines[static_cast<std::size_t>(line - 1)];
        const std::int32_t lineEnd = static_cast<std::int32_t>(at.End - at.Start + 1);
        if (column == INT32_MAX && endOfLine) return;
        column = std::clamp(column, 1, lineEnd);
    };
    const bool endOfLine = range.EndColumn == INT32_MAX;
    clamp(range.StartLine, range.StartColumn, false);
    clamp(range.EndLine, range.EndColumn, endOfLine);
    if (range.EndLine < range.StartLine || (range.EndLine == range.StartLine && range.EndColumn < range.StartColumn)) {
        range.EndLine = range.StartLine;
        range.EndColumn = range.StartColumn;
    }
}

}  // namespace Kestroeditor
