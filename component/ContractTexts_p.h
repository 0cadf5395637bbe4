// The text helpers of the component's page and file commands, as free functions (internal:
// not installed). TKestroEditor's own private helpers of the same names call these, so
// that what the component does and what its tests check is one code.
#pragma once

#include "component/MessageFields.h"
#include "platform/files/Paths.h"
#include "platform/text/TextEscape.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kestroeditor::ContractTexts {

/// The escape of a text for a single-quoted script literal (the platform's ten-step table).
[[nodiscard]] inline std::u16string JavaScriptStringEncode(std::u16string_view s) { return Kestro::EscapeText(s); }
/// Its inverse, as the page's messages are read.
[[nodiscard]] inline std::u16string JavaScriptStringDecode(std::u16string_view s) { return Kestro::UnescapeText(s); }
/// `count` units of `s` from `index` on (1-based); `defaultText` for a range outside it or
/// when the copy fails (out of memory).
[[nodiscard]] inline std::u16string SafeCopy(std::u16string_view s, std::int32_t index, std::int32_t count,
                                             std::u16string_view defaultText) {
    try {
        if (const auto range = SafeView(s, index, count)) return std::u16string(*range);
    } catch (...) {
        // A failed copy gives the default, like a range outside the text.
    }
    return std::u16string(defaultText);
}
/// The file name of `path` without its folder, in the platform's path style.
[[nodiscard]] inline std::u16string CutFileName(std::u16string_view path) { return Kestro::CutFileName(path); }

}  // namespace Kestroeditor::ContractTexts
