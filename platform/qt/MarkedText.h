// Long strings from the page travel over Qt WebChannel's JSON with their backslashes
// and double quotes swapped for two markers, the C1 controls PRIVATE USE ONE and TWO,
// so that the channel's JSON holds no escape for them (Qt 6.4 reads escaped strings
// slowly). Only a string that holds neither marker travels so; the engine swaps them
// back, and the host receives exactly the string the page posted.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace KestroQt {

/// What stands for a backslash in a marked string.
inline constexpr char16_t MarkedBackslash = 0x0091;
/// What stands for a double quote in a marked string.
inline constexpr char16_t MarkedQuote = 0x0092;
/// Strings shorter than this travel unmarked (the swap does not pay for itself).
inline constexpr int MarkedTextLength = 4096;

/// A long message of the page's change stream in its marked form starts with this.
inline constexpr char16_t MarkedChangesPrefix = u'M';

/// The message of the change stream the page sent, from its marked form `text` (without
/// the prefix): each U+E000 + c, for the C0 controls c, the double quote and the
/// backslash, back to c.
inline std::u16string UnmarkedChanges(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out) {
        const unsigned code = static_cast<unsigned>(unit) - 0xE000u;
        if (code < 0x20u || code == 0x22u || code == 0x5Cu) unit = static_cast<char16_t>(code);
    }
    return out;
}

/// The string the page posted, from its marked form `text`.
inline std::u16string UnmarkedText(const QString& text) {
    std::u16string out(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
    for (char16_t& unit : out) unit = unit == MarkedBackslash ? u'\\' : unit == MarkedQuote ? u'"' : unit;
    return out;
}

}  // namespace KestroQt
