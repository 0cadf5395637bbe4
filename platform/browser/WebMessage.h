// The arguments of a page message, as the browser control hands them to its handler.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Kestro {

/// One message posted by the page: either a string or a structured value (JSON).
class TWebMessageReceivedEventArgs {
public:
    /// A message the page posted as a string.
    static TWebMessageReceivedEventArgs FromString(std::u16string message) {
        return TWebMessageReceivedEventArgs(std::move(message), true);
    }
    /// A message the page posted as a structured value, given as JSON text.
    static TWebMessageReceivedEventArgs FromJson(std::u16string json) {
        return TWebMessageReceivedEventArgs(std::move(json), false);
    }

    /// Copies the message into `message` and gives true when the page posted a string;
    /// gives false and leaves `message` alone otherwise.
    bool TryGetWebMessageAsString(std::u16string& message) const {
        if (!fIsString) return false;
        message = fText;
        return true;
    }
    /// Like TryGetWebMessageAsString without the copy: `message` views the arguments'
    /// own text and stays valid while they live.
    bool TryGetWebMessageAsStringView(std::u16string_view& message) const noexcept {
        if (!fIsString) return false;
        message = fText;
        return true;
    }
    /// The message as JSON: a string message as a JSON string literal is not offered;
    /// this is the posted text for structured values and empty for strings.
    [[nodiscard]] std::u16string_view WebMessageAsJson() const noexcept {
        return fIsString ? std::u16string_view() : std::u16string_view(fText);
    }

private:
    TWebMessageReceivedEventArgs(std::u16string text, bool isString)
        : fText(std::move(text)), fIsString(isString) {}

    std::u16string fText;
    bool fIsString;
};

}  // namespace Kestro
