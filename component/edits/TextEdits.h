// The pure work on texts behind the application's edits (TTextEdit, EditorEdits.h):
// checking a group, applying it, and the smallest edit between two texts. Internal.
#pragma once

#include "component/edits/EditorEdits.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TLineIndex;

/// `edits` in the order they apply to `text` (by offset; insertions at one offset in the
/// order given), all checked: each range inside the text (ETextRangeError otherwise), no
/// two overlapping (std::invalid_argument: "the edits at offsets 4 and 6 overlap").
[[nodiscard]] std::vector<TTextEdit> OrderedEdits(std::u16string_view text, std::vector<TTextEdit> edits);

/// Applies `ordered` (as OrderedEdits gives them, every offset in the text before the
/// edits) to `text`, in one pass that allocates the result once.
[[nodiscard]] std::u16string AppliedEdits(std::u16string_view text, const std::vector<TTextEdit>& ordered);

/// Applies `ordered` (as for AppliedEdits) to `text` in its own buffer: each stretch
/// between the edits moves once, and no memory is taken while the result fits into the
/// buffer. A result that does not fit goes into one new buffer with a sixteenth to spare,
/// so that the edits that follow fit into it.
void ApplyEditsInPlace(std::u16string& text, const std::vector<TTextEdit>& ordered);

/// The one edit that turns `from` into `to`, keeping their common beginning and end,
/// never beginning or ending just after a high surrogate or inside a CR LF; an empty
/// edit at the end when they are equal (a place the edit could not have ends at 0). `keepFirst` units of `from` are always kept (a byte order mark).
[[nodiscard]] TTextEdit SmallestEdit(std::u16string_view from, std::u16string_view to, std::size_t keepFirst = 0);

/// A place for the page: [line,column].
[[nodiscard]] std::u16string PositionJson(TTextPosition position);

/// The page's list of `ordered` (as OrderedEdits gives them) by lines and columns of
/// `text`: [{"from":[1,1],"to":[1,4],"text":"..."}, ...]. With `lines`, an index of
/// `text`'s lines, the lines before the first edit are not counted again.
[[nodiscard]] std::u16string EditPlacesJson(std::u16string_view text, const std::vector<TTextEdit>& ordered, TLineIndex* lines = nullptr);

}  // namespace Kestroeditor
