// Long texts from the page travel over Qt WebChannel's JSON in a marked form, so that the
// JSON holds no escapes (Qt 6.4 reads escaped strings slowly): each unit that JSON would
// escape (the C0 controls, the double quote, the backslash) is written as the private-use
// unit MarkBase + its code, U+E000 to U+E05C. One scheme for both channels that carry
// long texts: page messages (the page's kestroMarks.post, TWebEngineBridge::postMarked)
// and the change stream (a transport message that starts with MarkedChangesPrefix).
//
// Invariant: the host receives exactly the text the page meant. Only a text that holds
// no mark of its own travels marked; the page's side of the scheme is `kestroMarks.mark`
// in scripts/host-messaging.js, which gets MarkedTextLength from the engine, so the page
// and the host share one threshold.
#pragma once

#include <string>
#include <string_view>

namespace KestroQt {

/// Where the marks start: a unit c that JSON escapes travels as MarkBase + c.
inline constexpr char16_t MarkBase = 0xE000;
/// What a unit is marked as.
[[nodiscard]] constexpr char16_t MarkOf(char16_t unit) noexcept { return static_cast<char16_t>(MarkBase + unit); }
/// True for a unit that stands for another in a marked text.
[[nodiscard]] constexpr bool IsMark(char16_t unit) noexcept {
    const unsigned code = static_cast<unsigned>(unit) - MarkBase;
    return code < 0x20u || code == u'"' || code == u'\\';
}
/// What stands for a backslash in a marked text.
inline constexpr char16_t MarkedBackslash = MarkOf(u'\\');
/// What stands for a double quote in a marked text.
inline constexpr char16_t MarkedQuote = MarkOf(u'"');
/// Texts shorter than this travel unmarked (the swap does not pay for itself). The
/// page learns it from the engine (kestroMarks.length).
inline constexpr int MarkedTextLength = 4096;

/// A transport message of the page's change stream in its marked form starts with this
/// (a plain one starts with a digit).
inline constexpr char16_t MarkedChangesPrefix = u'M';

/// The text the page meant, from its marked form `text`: each mark back to its unit.
[[nodiscard]] inline std::u16string Unmarked(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out)
        if (IsMark(unit)) unit = static_cast<char16_t>(unit - MarkBase);
    return out;
}

static_assert(MarkedBackslash == 0xE05C && MarkedQuote == 0xE022 && IsMark(0xE01F) && !IsMark(0xE020) && !IsMark(0xDFFF));

}  // namespace KestroQt
