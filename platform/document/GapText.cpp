#include "platform/document/GapText.h"

#include <algorithm>
#include <cstring>

namespace Kestro {

std::u16string TGapText::Text() const {
    std::u16string text;
    text.reserve(Size());
    text.append(Front());
    text.append(Back());
    return text;
}

std::u16string TGapText::Cut(std::size_t index, std::size_t count) const {
    std::u16string cut;
    cut.reserve(count);
    const std::u16string_view front = Front();
    const std::u16string_view back = Back();
    if (index < front.size()) {
        const std::size_t take = std::min(count, front.size() - index);
        cut.append(front.substr(index, take));
        index += take;
        count -= take;
    }
    if (count != 0) cut.append(back.substr(index - front.size(), count));
    return cut;
}

void TGapText::Clear() noexcept {
    std::u16string().swap(fBuffer);
    fGapStart = fGapEnd = 0;
}

void TGapText::Reserve(std::size_t capacity) {
    // Taken, not yet written: appends fill it in place, and a gap widens into it.
    fBuffer.reserve(std::max(capacity, fBuffer.size()));
}

void TGapText::MoveGap(std::size_t index) {
    char16_t* data = fBuffer.data();
    if (index < fGapStart) {
        const std::size_t moved = fGapStart - index;
        std::memmove(data + fGapEnd - moved, data + index, moved * sizeof(char16_t));
        fGapStart -= moved;
        fGapEnd -= moved;
    } else if (index > fGapStart) {
        const std::size_t moved = index - fGapStart;
        std::memmove(data + fGapStart, data + fGapEnd, moved * sizeof(char16_t));
        fGapStart += moved;
        fGapEnd += moved;
    }
}

// Makes the gap at least `room` units wide, with some to spare so that growing text
// seldom moves the whole buffer.
void TGapText::WidenGap(std::size_t room) {
    if (GapSize() >= room) return;
    const std::size_t size = Size();
    if (fBuffer.capacity() - size >= room) {
        // The buffer has room reserved: the gap takes all of it, and only the text after
        // the gap moves.
        const std::size_t back = fBuffer.size() - fGapEnd;
        fBuffer.resize(fBuffer.capacity());
        char16_t* data = fBuffer.data();
        std::memmove(data + fBuffer.size() - back, data + fGapEnd, back * sizeof(char16_t));
        fGapEnd = fBuffer.size() - back;
        return;
    }
    const std::size_t gap = std::max(room, size / 8 + 1024);
    std::u16string grown;
    grown.resize(size + gap);
    const std::u16string_view front = Front();
    const std::u16string_view back = Back();
    std::memcpy(grown.data(), front.data(), front.size() * sizeof(char16_t));
    std::memcpy(grown.data() + front.size() + gap, back.data(), back.size() * sizeof(char16_t));
    fBuffer.swap(grown);
    fGapEnd = fGapStart + gap;
}

void TGapText::Assign(std::u16string text) noexcept {
    fBuffer.swap(text);  // a swap, as a move from a short string keeps the old buffer
    fGapStart = fGapEnd = fBuffer.size();
}

void TGapText::Append(std::u16string_view units) {
    MoveGap(Size());
    if (GapSize() == 0) {  // the text fills the buffer: grow it at its end
        fBuffer.append(units);
        fGapStart = fGapEnd = fBuffer.size();
        return;
    }
    WidenGap(units.size());
    std::memcpy(fBuffer.data() + fGapStart, units.data(), units.size() * sizeof(char16_t));
    fGapStart += units.size();
}

bool TGapText::Replace(std::size_t index, std::size_t count, std::u16string_view units) {
    const std::size_t size = Size();
    if (index > size || count > size - index) return false;
    MoveGap(index);
    fGapEnd += count;  // the replaced units join the gap
    WidenGap(units.size());
    std::memcpy(fBuffer.data() + fGapStart, units.data(), units.size() * sizeof(char16_t));
    fGapStart += units.size();
    return true;
}

}  // namespace Kestro
