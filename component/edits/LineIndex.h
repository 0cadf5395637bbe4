// Where the lines of the text on show begin, kept in step with the application's edits,
// so that the line and column of an edit's places are found without counting the line
// breaks of the whole text before them (a millisecond at 10 MiB, for every edit).
//
// The index cuts the text into blocks of a few thousand units and holds, for each, its
// length, its line breaks and where its last line begins. Built on the first use (one
// pass over the text); an edit made through Edit() rescans only the blocks it touched.
// It holds no view of the text: each call is given the text, and the index is used only
// for the text it was last built or updated for (its address and length the same, and
// no Clear() since). Whoever changes the text in any other way calls Clear().
//
// Line breaks are CR LF, CR or LF, as the editor's models end them.
#pragma once

#include "component/edits/EditorEdits.h"
#include "component/edits/TextEdits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

class TLineIndex;

/// PositionsOfOffsets (EditorEdits.h) with `lines`, an index of the text's lines (when
/// not null): the lines before the first offset are not counted again.
[[nodiscard]] std::vector<TTextPosition> PositionsOfOffsets(std::u16string_view text, const std::vector<std::size_t>& offsets,
                                                            const std::vector<bool>& rangeEnds, TLineIndex* lines);

/// The line breaks that begin in [from, to) of `text`, where `to` does not fall between a
/// CR and its LF: every LF, and every CR that no LF follows.
[[nodiscard]] std::size_t LineBreaksIn(std::u16string_view text, std::size_t from, std::size_t to) noexcept;

class TLineIndex {
public:
    /// Where the line that holds `offset` begins, as PositionsOfOffsets counts it.
    struct TLineStart {
        std::size_t Line = 1;   ///< from 1
        std::size_t Start = 0;  ///< the offset of its first unit
    };

    /// The text changed in a way the index did not see: it starts afresh at its next use.
    void Clear() noexcept;
    /// The line that holds `offset` of `text` (at most its length; not between a CR and
    /// its LF). Builds the index first when it is not that of `text`.
    [[nodiscard]] TLineStart LineAt(std::u16string_view text, std::size_t offset);
    /// Applies `ordered` (as OrderedEdits gives them) to `text` in place
    /// (ApplyEditsInPlace) and brings an index of `text` up to date with it.
    void Edit(std::u16string& text, const std::vector<TTextEdit>& ordered);

private:
    struct TBlock {
        std::uint32_t Length = 0;
        std::uint32_t Breaks = 0;
        std::int32_t LastLineStart = -1;  // where the line after its last break begins, from the block's start; -1: no break
    };
    [[nodiscard]] bool Indexes(std::u16string_view text) const noexcept {
        return fBuilt && text.data() == fData && text.size() == fSize;
    }
    void Build(std::u16string_view text);
    // The blocks of text[from, to), appended to `into`.
    static void Scan(std::u16string_view text, std::size_t from, std::size_t to, std::vector<TBlock>& into);

    std::vector<TBlock> fBlocks;
    const char16_t* fData = nullptr;
    std::size_t fSize = 0;
    bool fBuilt = false;
};

}  // namespace Kestroeditor
