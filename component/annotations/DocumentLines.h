// The lines of a text, for checking that a range or a line the application names lies
// inside the document: where each line starts and how long it is (its line break not
// counted). Lines end at CR LF, CR or LF, as the editor's models end them; U+2028,
// U+2029 and U+0085 do not end a line.
//
// Cost: one pass over the text and four bytes per line; a 10 MiB text of 60-unit lines
// takes a few milliseconds.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "component/annotations/EditorAnnotations.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class KESTROEDITOR_EXPORT TDocumentLines {
public:
    /// The lines of `text` (the view must stay valid while the object is used).
    explicit TDocumentLines(std::u16string_view text);

    /// The number of lines: 1 for an empty text, and one more than the line breaks.
    [[nodiscard]] std::int32_t Count() const noexcept { return static_cast<std::int32_t>(fStarts.size()); }
    /// The length of line `line` (from 1, at most Count()) in UTF-16 units.
    [[nodiscard]] std::int32_t Length(std::int32_t line) const noexcept;
    /// The offset of the first unit of line `line` (from 1, at most Count()); 0 for another.
    [[nodiscard]] std::size_t Start(std::int32_t line) const noexcept;
    /// The line that holds `offset` (at most the text's length): the last line starting
    /// at or before it. Cost: a binary search.
    [[nodiscard]] std::int32_t LineAt(std::size_t offset) const noexcept;

    /// Nothing when `range` lies inside the text: its start before or at its end, each
    /// on a line of the text at a column from 1 to the line's length + 1 (an end column
    /// of INT32_MAX stands for the end of its line). Otherwise what is wrong, in words:
    /// "the range ends at line 12, and the document has 10 lines".
    [[nodiscard]] std::optional<std::string> RangeFault(const TTextRange& range) const;
    /// Nothing when `line` is a line of the text; otherwise what is wrong, in words.
    [[nodiscard]] std::optional<std::string> LineFault(std::int32_t line) const;

private:
    std::u16string_view fText;
    std::vector<std::uint32_t> fStarts;  // the offset of each line's first unit
};

}  // namespace Kestroeditor
