// A UTF-16 text that takes many small replacements near one another cheaply: the text
// lives in one buffer with a gap at the place of the last edit, so typing at one place
// moves nothing but the gap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kestro {

class TGapText {
public:
    /// The number of UTF-16 units of the text.
    [[nodiscard]] std::size_t Size() const noexcept { return fBuffer.size() - GapSize(); }
    /// The text before the gap and the text after it; together, in this order, the text.
    [[nodiscard]] std::u16string_view Front() const noexcept { return {fBuffer.data(), fGapStart}; }
    [[nodiscard]] std::u16string_view Back() const noexcept {
        return {fBuffer.data() + fGapEnd, fBuffer.size() - fGapEnd};
    }
    /// The whole text as one string (a copy).
    [[nodiscard]] std::u16string Text() const;
    /// The `count` units from `index` on; the range must lie inside the text.
    [[nodiscard]] std::u16string Cut(std::size_t index, std::size_t count) const;

    /// Empties the text and gives its memory back.
    void Clear() noexcept;
    /// Takes room for a text of `capacity` units at once, which Append and Replace then
    /// fill without moving the text; the text stays as it is (may throw std::bad_alloc).
    void Reserve(std::size_t capacity);
    /// Appends `units` at the end.
    void Append(std::u16string_view units);
    /// Makes `text` the text, taking its buffer: its spare capacity becomes room for the
    /// next edits. The old text's memory goes.
    void Assign(std::u16string text) noexcept;
    /// Replaces the `count` units from `index` on with `units`; false (and nothing
    /// changed) when the range does not lie inside the text.
    bool Replace(std::size_t index, std::size_t count, std::u16string_view units);

private:
    [[nodiscard]] std::size_t GapSize() const noexcept { return fGapEnd - fGapStart; }
    void MoveGap(std::size_t index);
    void WidenGap(std::size_t room);

    std::u16string fBuffer;  // the text with the gap [fGapStart, fGapEnd) inside
    std::size_t fGapStart = 0;
    std::size_t fGapEnd = 0;
};

}  // namespace Kestro
