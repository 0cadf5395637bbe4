// Places in the document, as offsets and as lines and columns, the way the page's editor
// counts them: lines end at CR LF, a lone CR or LF (U+2028 and the like are characters
// of a line); lines and columns count from 1, columns in UTF-16 units (a character beyond
// U+FFFF counts two). A byte order mark that the document begins with is kept apart from
// its lines by the editor: offset 1 is then line 1, column 1, and offset 0 is no place
// the editor can edit. Every function takes one pass over the text at most.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TLineIndex;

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
class ETextRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// The offset of `position` in `text`. Throws ETextRangeError for a line below 1 or
/// beyond the last, or a column below 1, beyond the line's end (its length plus one) or
/// just after a high surrogate; the end of a range (`rangeEnd`) may follow one at the end
/// of its line, as the editor allows.
[[nodiscard]] std::size_t OffsetOfPosition(std::u16string_view text, TTextPosition position, bool rangeEnd = false);

/// The positions of `offsets`, which must ascend (equal ones allowed); `rangeEnds[i]`
/// (when given) marks offsets[i] as the end of a range that is not empty. Throws
/// ETextRangeError for an offset beyond the text, between the CR and the LF of a line
/// break, just after a high surrogate (but for a range's end at the end of its line), or
/// on a leading byte order mark. With `lines` (an index of the text's lines, LineIndex.h)
/// the lines before the first offset are not counted again.
[[nodiscard]] std::vector<TTextPosition> PositionsOfOffsets(std::u16string_view text, const std::vector<std::size_t>& offsets,
                                                            const std::vector<bool>& rangeEnds = {}, TLineIndex* lines = nullptr);

/// The line breaks that begin in [from, to) of `text`, where `to` does not fall between a
/// CR and its LF: every LF, and every CR that no LF follows.
[[nodiscard]] std::size_t LineBreaksIn(std::u16string_view text, std::size_t from, std::size_t to) noexcept;

/// The number of lines of `text` (an empty text has one).
[[nodiscard]] std::int32_t LineCount(std::u16string_view text) noexcept;

}  // namespace Kestroeditor
