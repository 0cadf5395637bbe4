// Messages of the page's change stream (platform/document/PageChangeStream.h) as the page writes
// them, and a plain reference of what they do to a text, for the unit tests and the
// fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KestroTest {

inline std::u16string Number(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

/// One change: `length` units at `offset` replaced with `text`.
struct TChange {
    std::uint64_t Offset = 0;
    std::uint64_t Length = 0;
    std::u16string Text;
};

/// A begin message of `stream` for a model of `document`.
inline std::u16string BeginMessage(std::uint64_t stream, std::uint64_t version, std::uint64_t length, bool bom = false,
                                   bool edited = false, std::u16string_view selection = u";", std::uint64_t document = 0) {
    return u"B;" + Number(stream) + u";" + Number(document) + u";" + Number(version) + u";" + Number(length) + u";" +
           (bom ? u"1;" : u"0;") + std::u16string(selection) + (edited ? u";1" : u";0");
}
inline std::u16string PieceMessage(std::uint64_t stream, std::u16string_view text) {
    return u"P;" + Number(stream) + u";" + std::u16string(text);
}
inline std::u16string EndMessage(std::uint64_t stream) { return u"E;" + Number(stream); }
inline std::u16string HandedMessage(std::uint64_t stream, std::u16string_view name) {
    return u"T;" + Number(stream) + u";" + std::u16string(name);
}
inline std::u16string ChangesMessage(std::uint64_t stream, std::uint64_t version, std::uint64_t lengthAfter,
                                     const std::vector<TChange>& changes) {
    std::u16string message = u"C;" + Number(stream) + u";" + Number(version) + u";" + Number(lengthAfter) + u";" +
                             Number(changes.size()) + u";";
    for (const TChange& change : changes)
        message += Number(change.Offset) + u";" + Number(change.Length) + u";" + Number(change.Text.size()) + u";" + change.Text;
    return message;
}
inline std::u16string SelectionMessage(std::uint64_t stream, std::uint64_t version, std::uint64_t start, std::uint64_t end) {
    return u"S;" + Number(stream) + u";" + Number(version) + u";" + Number(start) + u";" + Number(end);
}

/// The messages as one transport message of frames.
inline std::u16string Frames(const std::vector<std::u16string>& messages) {
    std::u16string frames;
    for (const std::u16string& message : messages) frames += Number(message.size()) + u";" + message;
    return frames;
}

/// `text` after `changes`, applied one after the other; false when one does not fit.
inline bool ApplyPlainly(std::u16string& text, const std::vector<TChange>& changes) {
    for (const TChange& change : changes) {
        if (change.Offset > text.size() || change.Length > text.size() - change.Offset) return false;
        text.replace(static_cast<std::size_t>(change.Offset), static_cast<std::size_t>(change.Length), change.Text);
    }
    return true;
}

}  // namespace KestroTest
