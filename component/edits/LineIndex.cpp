#include "component/edits/LineIndex.h"

#include <algorithm>

namespace Kestroeditor {
namespace {

// Units per block: an edit rescans two or three blocks, a place walks one entry a block.
constexpr std::size_t BlockUnits = 4096;

bool IsBreakEnd(std::u16string_view text, std::size_t at) noexcept {
    // A line begins at `at` when a LF ends there, or a CR that no LF follows.
    const char16_t before = text[at - 1];
    return before == u'\n' || (before == u'\r' && (at == text.size() || text[at] != u'\n'));
}

}  // namespace

void TLineIndex::Clear() noexcept {
    fBuilt = false;
    fData = nullptr;
    fSize = 0;
    fBlocks.clear();
}

void TLineIndex::Scan(std::u16string_view text, std::size_t from, std::size_t to, std::vector<TBlock>& into) {
    for (std::size_t start = from; start < to;) {
        const std::size_t end = std::min(to, start + BlockUnits);
        TBlock block;
        block.Length = static_cast<std::uint32_t>(end - start);
        block.Breaks = static_cast<std::uint32_t>(LineBreaksIn(text, start, end));
        if (block.Breaks != 0) {
            for (std::size_t at = end; at > start; --at) {
                if (IsBreakEnd(text, at)) {
                    block.LastLineStart = static_cast<std::int32_t>(at - start);
                    break;
                }
            }
        }
        into.push_back(block);
        start = end;
    }
}

void TLineIndex::Build(std::u16string_view text) {
    Clear();
    fBlocks.reserve(text.size() / BlockUnits + 1);
    Scan(text, 0, text.size(), fBlocks);
    fData = text.data();
    fSize = text.size();
    fBuilt = true;
}

TLineIndex::TLineStart TLineIndex::LineAt(std::u16string_view text, std::size_t offset) {
    if (!Indexes(text)) Build(text);
    TLineStart at;
    std::size_t blockStart = 0;
    for (std::size_t i = 0; i + 1 < fBlocks.size() && offset >= blockStart + fBlocks[i].Length; ++i) {
        const TBlock& block = fBlocks[i];
        at.Line += block.Breaks;
        if (block.LastLineStart >= 0) at.Start = blockStart + static_cast<std::size_t>(block.LastLineStart);
        blockStart += block.Length;
    }
    // The rest inside the block that holds the offset.
    at.Line += LineBreaksIn(text, blockStart, offset);
    for (std::size_t i = offset; i > blockStart; --i) {
        if (IsBreakEnd(text, i)) {
            at.Start = i;
            break;
        }
    }
    return at;
}

void TLineIndex::Edit(std::u16string& text, const std::vector<TTextEdit>& ordered) {
    const bool indexed = Indexes(text);
    ApplyEditsInPlace(text, ordered);  // on failure, the text and the index stay as they were
    if (!indexed) {
        Clear();
        return;
    }
    if (ordered.empty()) return;
    // The blocks from the one before the first edit (its last CR may have got an LF after
    // it) to the one that holds the last edit's end are scanned again, in the new text.
    const std::size_t from = ordered.front().Offset;
    const std::size_t to = ordered.back().Offset + ordered.back().Length;
    std::ptrdiff_t growth = 0;
    for (const TTextEdit& edit : ordered)
        growth += static_cast<std::ptrdiff_t>(edit.Text.size()) - static_cast<std::ptrdiff_t>(edit.Length);
    std::size_t first = 0, firstStart = 0;
    std::size_t start = 0;
    std::size_t last = fBlocks.empty() ? 0 : fBlocks.size() - 1;
    std::size_t lastEnd = fSize;
    for (std::size_t i = 0; i < fBlocks.size(); ++i) {
        const std::size_t end = start + fBlocks[i].Length;
        if (from < end || i + 1 == fBlocks.size()) {
            first = i > 0 ? i - 1 : 0;
            firstStart = i > 0 ? start - fBlocks[i - 1].Length : 0;
            break;
        }
        start = end;
    }
    start = firstStart;
    for (std::size_t i = first; i < fBlocks.size(); ++i) {
        const std::size_t end = start + fBlocks[i].Length;
        if (to < end || i + 1 == fBlocks.size()) {
            last = i;
            lastEnd = end;
            break;
        }
        start = end;
    }
    std::vector<TBlock> scanned;
    const auto newEnd = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(lastEnd) + growth);
    try {
        Scan(text, firstStart, newEnd, scanned);
        const auto at = fBlocks.begin() + static_cast<std::ptrdiff_t>(first);
        if (fBlocks.empty()) fBlocks = std::move(scanned);
        else fBlocks.insert(fBlocks.erase(at, fBlocks.begin() + static_cast<std::ptrdiff_t>(last) + 1), scanned.begin(), scanned.end());
    } catch (...) {
        Clear();  // built afresh at the next use
        return;
    }
    fData = text.data();
    fSize = text.size();
}

}  // namespace Kestroeditor
