// Long strings from the page travel over Qt WebChannel's JSON with their backslashes
// and double quotes swapped for two markers, the C1 controls PRIVATE USE ONE and TWO,
// so that the channel's JSON holds no escape for them (Qt 6.4 reads escaped strings
// slowly). Only a string that holds neither marker travels so; the engine swaps them
// back, and the host receives exactly the string the page posted.
#pragma once

#include <QString>

#include <string>

namespace KestroQt {

/// What stands for a backslash in a marked string.
inline constexpr char16_t MarkedBackslash = 0x0091;
/// What stands for a double quote in a marked string.
inline constexpr char16_t MarkedQuote = 0x0092;
/// Strings shorter than this travel unmarked (the swap does not pay for itself).
inline constexpr int MarkedTextLength = 4096;

/// The string the page posted, from its marked form `text`.
inline std::u16string UnmarkedText(const QString& text) {
    std::u16string out(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
    for (char16_t& unit : out) unit = unit == MarkedBackslash ? u'\\' : unit == MarkedQuote ? u'"' : unit;
    return out;
}

}  // namespace KestroQt
