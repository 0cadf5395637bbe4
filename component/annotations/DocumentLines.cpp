/*
 * Scans a text once, records the offset at which each line starts, and answers every later
 * question from that table. A line's length comes from the next line's start, less the break
 * between them. The fault checks build on the count and the lengths, and return words for an error
 * message instead of throwing. The text itself is only viewed, and is read again to measure line
 * breaks.
 */
#include "component/annotations/DocumentLines.h"

#include <algorithm>
#include <climits>

namespace Kestroeditor {
namespace {

std::string LineCountWords(std::int32_t count) {
    return count == 1 ? std::string("1 line") : std::to_string(count) + " lines";
}

}  // namespace

TDocumentLines::TDocumentLines(std::u16string_view text) : fText(text) {
    fStarts.reserve(text.size() / 40 + 1);
    fStarts.push_back(0);
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin; p != end; ++p) {
        // Most units are neither break; one compare rules out both for every unit above CR.
        if (*p > u'\r') continue;
        if (*p == u'\n') {
            fStarts.push_back(static_cast<std::uint32_t>(p - begin + 1));
        } else if (*p == u'\r') {
            // Steps over the LF of a CR LF so that the pair counts as one break: "a\r\nb" gives
            // the starts 0 and 3.
            if (p + 1 != end && p[1] == u'\n') ++p;
            fStarts.push_back(static_cast<std::uint32_t>(p - begin + 1));
        }
    }
}

std::size_t TDocumentLines::Start(std::int32_t line) const noexcept {
    return line < 1 || line > Count() ? 0 : fStarts[static_cast<std::size_t>(line - 1)];
}

std::int32_t TDocumentLines::LineAt(std::size_t offset) const noexcept {
    // The index of the first start beyond `offset` equals the line number counted from 1: with
    // starts 0 and 3, offset 2 gives 1 and offset 3 gives 2.
    const auto after = std::upper_bound(fStarts.begin(), fStarts.end(), offset);
    return static_cast<std::int32_t>(after - fStarts.begin());
}

std::int32_t TDocumentLines::Length(std::int32_t line) const noexcept {
    if (line < 1 || line > Count()) return 0;
    const std::size_t index = static_cast<std::size_t>(line - 1);
    const std::size_t start = fStarts[index];
    std::size_t stop = index + 1 < fStarts.size() ? fStarts[index + 1] : fText.size();
    // The line break is not part of the line.
    if (stop > start && index + 1 < fStarts.size()) {
        --stop;
        if (stop > start && fText[stop] == u'\n' && fText[stop - 1] == u'\r') --stop;
    }
    return static_cast<std::int32_t>(stop - start);
}

std::optional<std::string> TDocumentLines::LineFault(std::int32_t line) const {
    if (line < 1) return "line " + std::to_string(line) + " is before the first line";
    if (line > Count())
        return "line " + std::to_string(line) + " is beyond the document, which has " + LineCountWords(Count());
    return std::nullopt;
}

std::optional<std::string> TDocumentLines::RangeFault(const TTextRange& range) const {
    const auto end = [&](const char* which, std::int32_t line, std::int32_t column) -> std::optional<std::string> {
        if (line < 1) return std::string("the range ") + which + " at line " + std::to_string(line) + ", before the first line";
        if (line > Count())
            return std::string("the range ") + which + " at line " + std::to_string(line) + ", and the document has " +
                   LineCountWords(Count());
        // The open end column is accepted for the end only, recognised by the word passed below,
        // so the two must stay the same.
        if (column == INT32_MAX && std::string_view(which) == "ends") return std::nullopt;
        const std::int32_t last = Length(line) + 1;
        if (column < 1 || column > last)
            return std::string("the range ") + which + " at column " + std::to_string(column) + " of line " +
                   std::to_string(line) + ", which has columns 1 to " + std::to_string(last);
        return std::nullopt;
    };
    if (auto fault = end("starts", range.StartLine, range.StartColumn)) return fault;
    if (auto fault = end("ends", range.EndLine, range.EndColumn)) return fault;
    // Equal positions pass as an empty range, and an end column of INT32_MAX is never before a
    // start column on its line.
    if (range.EndLine < range.StartLine || (range.EndLine == range.StartLine && range.EndColumn < range.StartColumn))
        return "the range ends before it starts";
    return std::nullopt;
}

}  // namespace Kestroeditor
