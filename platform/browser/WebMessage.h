// The arguments of a page message, as the browser control hands them to its handler.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Kestro {

/// A text an engine holds plainly (not escaped), in two pieces that follow each other,
/// with a byte order mark before them when `ByteOrderMark`; the pieces are views.
struct TPlainText {
    bool ByteOrderMark = false;
    std::u16string_view Front;
    std::u16string_view Back;

    /// The number of UTF-16 units of the whole text, the byte order mark included.
    [[nodiscard]] std::size_t Size() const noexcept { return (ByteOrderMark ? 1 : 0) + Front.size() + Back.size(); }
    /// Makes `out` the whole text. Its buffer is kept when it holds the text with little
    /// room to spare, and replaced by one of the text's size otherwise, so that a
    /// document's string never holds much more memory than its text needs.
    void AssignTo(std::u16string& out) const;
};

/// One message posted by the page: either a string or a structured value (JSON), or a
/// message that an engine built from a text it holds plainly. Movable, not copyable:
/// the arguments of a plain-text message view the engine's text, which stays valid only
/// while the message is delivered.
class KESTROEDITOR_EXPORT TWebMessageReceivedEventArgs {
public:
    /// A message the page posted as a string.
    static TWebMessageReceivedEventArgs FromString(std::u16string message) {
        return TWebMessageReceivedEventArgs(std::move(message), true);
    }
    /// A message the page posted as a structured value, given as JSON text.
    static TWebMessageReceivedEventArgs FromJson(std::u16string json) {
        return TWebMessageReceivedEventArgs(std::move(json), false);
    }
    /// The string message `kind;<text escaped>` that the page would have posted for
    /// `text` (its text messages, such as "content_change"), from the text as the engine
    /// holds it. The string is built only when it is read; a reader that takes the plain
    /// text (TryGetPlainText) skips the escape and the decode. `text` must stay valid
    /// while the arguments live.
    static TWebMessageReceivedEventArgs FromPlainText(std::u16string kind, TPlainText text) {
        TWebMessageReceivedEventArgs args(std::move(kind), true);
        args.fPlain = text;
        return args;
    }

    TWebMessageReceivedEventArgs(TWebMessageReceivedEventArgs&&) noexcept = default;
    TWebMessageReceivedEventArgs& operator=(TWebMessageReceivedEventArgs&&) noexcept = default;
    TWebMessageReceivedEventArgs(const TWebMessageReceivedEventArgs&) = delete;
    TWebMessageReceivedEventArgs& operator=(const TWebMessageReceivedEventArgs&) = delete;

    /// Copies the message into `message` and gives true when the page posted a string;
    /// gives false and leaves `message` alone otherwise.
    bool TryGetWebMessageAsString(std::u16string& message) const {
        if (!fIsString) return false;
        message = MessageText();
        return true;
    }
    /// Like TryGetWebMessageAsString without the copy: `message` views the arguments'
    /// own text and stays valid while they live.
    bool TryGetWebMessageAsStringView(std::u16string_view& message) const {
        if (!fIsString) return false;
        message = MessageText();
        return true;
    }
    /// The message as JSON: a string message as a JSON string literal is not offered;
    /// this is the posted text for structured values and empty for strings.
    [[nodiscard]] std::u16string_view WebMessageAsJson() const noexcept {
        return fIsString ? std::u16string_view() : std::u16string_view(fText);
    }
    /// Makes the arguments of a plain-text message hold their message string themselves
    /// and let go of the text they view: for an engine about to change that text while
    /// the arguments are still out. Nothing for other messages.
    void OwnText();
    /// True for a message built from a plain text (FromPlainText): its kind and its text.
    bool TryGetPlainText(std::u16string_view& kind, TPlainText& text) const noexcept {
        if (!fPlain) return false;
        kind = fText;
        text = *fPlain;
        return true;
    }

private:
    TWebMessageReceivedEventArgs(std::u16string text, bool isString)
        : fText(std::move(text)), fIsString(isString) {}
    // The message string; that of a plain-text message is built on the first read.
    [[nodiscard]] const std::u16string& MessageText() const;

    std::u16string fText;                   // the message; the kind of a plain-text one
    bool fIsString;
    std::optional<TPlainText> fPlain;
    mutable std::optional<std::u16string> fBuilt;  // the message string of a plain-text one
};

}  // namespace Kestro
