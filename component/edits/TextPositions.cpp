#include "component/edits/EditorEdits.h"

#include "component/edits/LineIndex.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace Kestroeditor {
namespace {

constexpr char16_t ByteOrderMark = 0xFEFF;

std::size_t TextStart(std::u16string_view text) noexcept { return !text.empty() && text.front() == ByteOrderMark ? 1 : 0; }

// The editor takes a place just after a high surrogate as one inside a surrogate pair,
// paired or not, and moves it; such a place is refused rather than moved.
// The end of a range at the end of its line is left where it is.
bool FollowsHighSurrogate(std::u16string_view text, std::size_t offset, bool rangeEnd = false) noexcept {
    if (offset == 0 || offset > text.size() || text[offset - 1] < 0xD800 || text[offset - 1] > 0xDBFF) return false;
    const bool lineEnd = offset == text.size() || text[offset] == u'\r' || text[offset] == u'\n';
    return !(rangeEnd && lineEnd);
}

// The length of the line break at `i` (0 when none starts there).
std::size_t BreakAt(std::u16string_view text, std::size_t i) noexcept {
    if (text[i] == u'\n') return 1;
    if (text[i] != u'\r') return 0;
    return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// The line breaks that begin in [from, to) of `text`, where no CR LF straddles `to`:
// every LF, and every CR that no LF follows. Counted in blocks with 16-bit counters, a
// loop the compiler turns into vector code (a unit a cycle or better, where a loop that
// walks break by break takes several).
}  // namespace

std::size_t LineBreaksIn(std::u16string_view text, std::size_t from, std::size_t to) noexcept {
    const char16_t* const units = text.data();
    std::size_t breaks = 0;
    const std::size_t last = to > from ? to - 1 : from;  // the last unit is counted apart: its next may be beyond `to`
    for (std::size_t block = from; block < last;) {
        const std::size_t end = std::min(last, block + 0xFFFF);
        std::uint16_t counted = 0;
        for (std::size_t i = block; i < end; ++i) {
            const char16_t unit = units[i];
            counted = static_cast<std::uint16_t>(counted + ((unit == u'\n') | ((unit == u'\r') & (units[i + 1] != u'\n'))));
        }
        breaks += counted;
        block = end;
    }
    if (to > from) {
        const char16_t unit = units[to - 1];
        breaks += static_cast<std::size_t>(unit == u'\n' || (unit == u'\r' && (to == text.size() || units[to] != u'\n')));
    }
    return breaks;
}

namespace {

// The offset just after the next line break at or after `from`, or npos.
std::size_t NextLineStart(std::u16string_view text, std::size_t from) noexcept {
    for (std::size_t i = from; i < text.size(); ++i)
        if (const std::size_t length = BreakAt(text, i)) return i + length;
    return std::u16string_view::npos;
}

// The end of the line that starts at `start` (where its break begins, or the text's end).
std::size_t LineEnd(std::u16string_view text, std::size_t start) noexcept {
    std::size_t i = start;
    while (i < text.size() && text[i] != u'\n' && text[i] != u'\r') ++i;
    return i;
}

std::int32_t Clamped(std::size_t value) {
    constexpr auto most = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (value > most) throw ETextRangeError("the text has more lines or longer lines than a position can count");
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t LineCount(std::u16string_view text) noexcept {
    std::size_t lines = 1;
    for (std::size_t at = NextLineStart(text, TextStart(text)); at != std::u16string_view::npos; at = NextLineStart(text, at)) ++lines;
    return lines > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                                       : static_cast<std::int32_t>(lines);
}

std::size_t OffsetOfPosition(std::u16string_view text, TTextPosition position, bool rangeEnd) {
    if (position.Line < 1) throw ETextRangeError("line " + std::to_string(position.Line) + " is below 1");
    if (position.Column < 1) throw ETextRangeError("column " + std::to_string(position.Column) + " is below 1");
    std::size_t start = TextStart(text);
    for (std::int32_t line = 1; line < position.Line; ++line) {
        start = NextLineStart(text, start);
        if (start == std::u16string_view::npos)
            throw ETextRangeError("line " + std::to_string(position.Line) + " is beyond the last line, " + std::to_string(line));
    }
    const std::size_t end = LineEnd(text, start);
    const std::size_t column = static_cast<std::size_t>(position.Column);
    if (column - 1 > end - start)
        throw ETextRangeError("column " + std::to_string(position.Column) + " is beyond the end of line " +
                              std::to_string(position.Line) + ", which ends at column " + std::to_string(end - start + 1));
    const std::size_t offset = start + column - 1;
    if (FollowsHighSurrogate(text, offset, rangeEnd))
        throw ETextRangeError("column " + std::to_string(position.Column) + " of line " + std::to_string(position.Line) +
                              " follows a high surrogate, inside what the editor takes as a surrogate pair");
    return offset;
}

std::vector<TTextPosition> PositionsOfOffsets(std::u16string_view text, const std::vector<std::size_t>& offsets,
                                              const std::vector<bool>& rangeEnds) {
    return PositionsOfOffsets(text, offsets, rangeEnds, nullptr);
}

std::vector<TTextPosition> PositionsOfOffsets(std::u16string_view text, const std::vector<std::size_t>& offsets,
                                              const std::vector<bool>& rangeEnds, TLineIndex* lines) {
    std::vector<TTextPosition> positions;
    positions.reserve(offsets.size());
    const std::size_t textStart = TextStart(text);
    std::size_t line = 1;
    std::size_t lineStart = textStart;
    std::size_t scanned = textStart;  // every break before this has been counted
    for (std::size_t index = 0; index < offsets.size(); ++index) {
        const std::size_t offset = offsets[index];
        if (offset > text.size())
            throw ETextRangeError("offset " + std::to_string(offset) + " is beyond the end of the text, " + std::to_string(text.size()));
        if (offset < textStart) throw ETextRangeError("offset 0 is the byte order mark, which the editor keeps apart from the text");
        if (offset > 0 && text[offset - 1] == u'\r' && offset < text.size() && text[offset] == u'\n')
            throw ETextRangeError("offset " + std::to_string(offset) + " lies between the CR and the LF of a line break");
        if (FollowsHighSurrogate(text, offset, index < rangeEnds.size() && rangeEnds[index]))
            throw ETextRangeError("offset " + std::to_string(offset) +
                                  " follows a high surrogate, inside what the editor takes as a surrogate pair");
        if (offset < scanned) throw std::invalid_argument("offsets must ascend");
        if (lines != nullptr && index == 0 && offset > textStart) {
            const TLineIndex::TLineStart at = lines->LineAt(text, offset);
            line = at.Line;
            lineStart = std::max(at.Start, textStart);
            scanned = offset;
        }
        if (scanned < offset) {
            line += LineBreaksIn(text, scanned, offset);
            for (std::size_t i = offset; i > scanned; --i) {
                if (text[i - 1] == u'\n' || text[i - 1] == u'\r') {
                    lineStart = i;
                    break;
                }
            }
            scanned = offset;
        }
        positions.push_back({Clamped(line), Clamped(offset - lineStart + 1)});
    }
    return positions;
}

}  // namespace Kestroeditor
