// The pieces of a page message: its kind, its fields cut at the separator ";", and the
// values that fields stand for (button words, flags, decimal numbers).
//
//     "mouse_down;right;1;0;0;120;48"   kind, button word, Shift, Alt, Ctrl, X, Y
//
// Everything here works on views into the message and never allocates: a 10 MB content
// message is cut without copying its text.
#pragma once

#include "platform/object/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestroeditor {

/// What a page message reports, found from the keyword in its first field.
enum class TMessageKind : std::uint8_t {
    mkNone, mkContentChange, mkMouseUp, mkMouseDown, mkMouseMove, mkKeyUp, mkKeyDown, mkLanguageChange, mkSelectionChange
};

/// What a page message of an addition reports; only an application that uses the
/// addition receives one. Their kinds hold none of the keywords above.
enum class TAdditionKind : std::uint8_t {
    akNone,
    akEditReported,  ///< "kestro_edited;<edit>": every change of that edit has been reported
    akModified,      ///< "kestro_modified;<save point>;<0|1>;<edit>": the document against its save
                     ///< point, after the page took the edit numbered <edit>
    akAction,        ///< "kestro_action;<id, escaped>": the user ran an application action
};

/// The addition whose kind `field` is, exactly; akNone for any other text.
[[nodiscard]] TAdditionKind FindAdditionKind(std::u16string_view field) noexcept;

/// Plain decimal digits (one or more, nothing else) within 64 bits; nothing otherwise.
[[nodiscard]] std::optional<std::uint64_t> DecimalToUInt64(std::u16string_view field) noexcept;

/// The field separator of page messages.
inline constexpr char16_t MessageSeparator = u';';

/// The `count` units of `s` from the 1-based position `index`, when index >= 1,
/// count >= 1 and the range lies wholly inside `s`; nothing otherwise.
[[nodiscard]] std::optional<std::u16string_view> SafeView(std::u16string_view s, std::int64_t index, std::int64_t count) noexcept;

/// The text before the first separator of `s`, or all of `s` when it has none: the
/// field in which the kind's keyword is looked for.
[[nodiscard]] std::u16string_view KindField(std::u16string_view message) noexcept;

/// The kind of the first keyword, in the order content_change, mouse_up, mouse_down,
/// mouse_move, key_up, key_down, language_change, selection_change, that occurs
/// anywhere in `field` (exact letter case); mkNone when none does.
[[nodiscard]] TMessageKind FindMessageKind(std::u16string_view field) noexcept;

/// The text after the first separator of `s`: empty when the separator is the last
/// character, all of `s` unchanged when it has no separator.
[[nodiscard]] std::u16string_view TextAfterSeparator(std::u16string_view s) noexcept;

/// The sentence for the page's word for an edit it did not apply ("overlap", "stale", ...).
[[nodiscard]] std::u16string EditRefusalReason(std::u16string_view word);

/// Cuts the field before the first separator of `remainder` and leaves the text after
/// it there. A field whose separator is missing is empty, and `remainder` is unchanged.
[[nodiscard]] std::u16string_view TakeField(std::u16string_view& remainder) noexcept;

/// "left", "middle", "right" (exact case, whole field); anything else gives mbLeft.
[[nodiscard]] Kestro::TMouseButton ButtonFromWord(std::u16string_view field) noexcept;

/// True only for the field "1".
[[nodiscard]] bool FlagIsSet(std::u16string_view field) noexcept;

/// Plain decimal (an optional "+" or "-", then one or more digits 0-9, nothing else)
/// within the signed 32-bit range; every other text gives 0.
[[nodiscard]] std::int32_t DecimalToInt32(std::u16string_view field) noexcept;

/// The low 16 bits of `value`, as a key code.
[[nodiscard]] constexpr Kestro::Word LowWord(std::int32_t value) noexcept {
    return static_cast<Kestro::Word>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

}  // namespace Kestroeditor
