#include "component/edits/TextEdits.h"

#include "component/data/JsonWriter.h"
#include "component/data/PageData.h"
#include "component/edits/LineIndex.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Kestroeditor {
namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// True when a cut just before `at` in `text` falls after a high surrogate (the editor
// takes it as inside a pair) or between a CR and its LF.
bool CutsUnitPair(std::u16string_view text, std::size_t at) {
    if (at == 0 || at > text.size()) return false;
    return IsHigh(text[at - 1]) || (at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n');
}

}  // namespace

std::vector<TTextEdit> OrderedEdits(std::u16string_view text, std::vector<TTextEdit> edits) {
    for (const TTextEdit& edit : edits) {
        if (edit.Offset > text.size())
            throw ETextRangeError("offset " + std::to_string(edit.Offset) + " is beyond the end of the text, " + std::to_string(text.size()));
        if (edit.Length > text.size() - edit.Offset)
            throw ETextRangeError("the range of " + std::to_string(edit.Length) + " units from offset " + std::to_string(edit.Offset) +
                                  " goes beyond the end of the text, " + std::to_string(text.size()));
    }
    std::stable_sort(edits.begin(), edits.end(), [](const TTextEdit& a, const TTextEdit& b) {
        // An insertion at the start of a range comes before it.
        return a.Offset != b.Offset ? a.Offset < b.Offset : (a.Length == 0 && b.Length != 0);
    });
    for (std::size_t i = 1; i < edits.size(); ++i) {
        const TTextEdit& before = edits[i - 1];
        const TTextEdit& after = edits[i];
        const bool overlap = after.Offset < before.Offset + before.Length ||
                             (after.Offset == before.Offset && before.Length != 0 && after.Length != 0);
        if (overlap)
            throw std::invalid_argument("the edits at offsets " + std::to_string(before.Offset) + " and " +
                                        std::to_string(after.Offset) + " overlap");
    }
    return edits;
}

std::u16string AppliedEdits(std::u16string_view text, const std::vector<TTextEdit>& ordered) {
    std::size_t length = text.size();
    for (const TTextEdit& edit : ordered) length = length - edit.Length + edit.Text.size();
    std::u16string result;
    result.reserve(length);
    std::size_t at = 0;
    for (const TTextEdit& edit : ordered) {
        result.append(text.substr(at, edit.Offset - at));
        result.append(edit.Text);
        at = edit.Offset + edit.Length;
    }
    result.append(text.substr(at));
    return result;
}

void ApplyEditsInPlace(std::u16string& text, const std::vector<TTextEdit>& ordered) {
    const std::size_t before = text.size();
    std::size_t after = before;
    for (const TTextEdit& edit : ordered) after = after - edit.Length + edit.Text.size();
    if (after > text.capacity()) {
        // (A string's own growth would double the buffer: a document's string keeps to its size.)
        std::u16string grown;
        grown.reserve(after + after / 16);
        std::size_t at = 0;
        for (const TTextEdit& edit : ordered) {
            grown.append(text, at, edit.Offset - at);
            grown.append(edit.Text);
            at = edit.Offset + edit.Length;
        }
        grown.append(text, at);
        text.swap(grown);
        return;
    }
    // The stretch after edit i moves by the growths of the edits up to it. Stretches that
    // move left go first, from the left: each lands before the next one's source; then
    // those that move right, from the right. The edits' texts go in last, where no
    // stretch is any more.
    if (after > before) text.resize(after);
    char16_t* const data = text.data();
    const auto growth = [](const TTextEdit& edit) {
        return static_cast<std::ptrdiff_t>(edit.Text.size()) - static_cast<std::ptrdiff_t>(edit.Length);
    };
    const auto move = [&](std::size_t i, std::ptrdiff_t shift) {
        const std::size_t from = ordered[i].Offset + ordered[i].Length;
        const std::size_t to = i + 1 < ordered.size() ? ordered[i + 1].Offset : before;
        if (shift != 0 && to > from) std::char_traits<char16_t>::move(data + from + shift, data + from, to - from);
    };
    std::ptrdiff_t shift = 0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        shift += growth(ordered[i]);
        if (shift < 0) move(i, shift);
    }
    for (std::size_t i = ordered.size(); i-- > 0;) {
        if (shift > 0) move(i, shift);
        shift -= growth(ordered[i]);
    }
    for (const TTextEdit& edit : ordered) {
        std::char_traits<char16_t>::copy(data + edit.Offset + shift, edit.Text.data(), edit.Text.size());
        shift += growth(edit);
    }
    if (after < before) text.resize(after);
}

TTextEdit SmallestEdit(std::u16string_view from, std::u16string_view to, std::size_t keepFirst) {
    const std::size_t most = std::min(from.size(), to.size());
    std::size_t prefix = std::min(keepFirst, most);
    while (prefix < most && from[prefix] == to[prefix]) ++prefix;
    while (prefix > keepFirst && (CutsUnitPair(from, prefix) || CutsUnitPair(to, prefix))) --prefix;
    std::size_t suffix = 0;
    while (suffix < most - prefix && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix]) ++suffix;
    // (The end may follow a high surrogate at the end of a line; backing off is as good.)
    while (suffix > 0 && (CutsUnitPair(from, from.size() - suffix) || CutsUnitPair(to, to.size() - suffix))) --suffix;
    return TTextEdit{prefix, from.size() - prefix - suffix, std::u16string(to.substr(prefix, to.size() - prefix - suffix))};
}

std::u16string PositionJson(TTextPosition position) {
    std::u16string json = u"[";
    AppendJsonInteger(json, position.Line);
    json += u',';
    AppendJsonInteger(json, position.Column);
    json += u']';
    return json;
}

std::u16string EditPlacesJson(std::u16string_view text, const std::vector<TTextEdit>& ordered, TLineIndex* lines) {
    std::vector<std::size_t> offsets;
    std::vector<bool> ends;
    offsets.reserve(2 * ordered.size());
    for (const TTextEdit& edit : ordered) {
        offsets.push_back(edit.Offset);
        offsets.push_back(edit.Offset + edit.Length);
        ends.push_back(false);
        ends.push_back(edit.Length != 0);
    }
    const std::vector<TTextPosition> positions = PositionsOfOffsets(text, offsets, ends, lines);
    std::u16string list = u"[";
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0) list += u",";
        list += TJsonObject().Raw("from", PositionJson(positions[2 * i])).Raw("to", PositionJson(positions[2 * i + 1])).Text("text", ordered[i].Text).Json();
    }
    list += u"]";
    return list;
}

}  // namespace Kestroeditor
