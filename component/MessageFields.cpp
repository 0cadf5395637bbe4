#include "component/MessageFields.h"

#include <array>

namespace Kestroeditor {
namespace {

struct TKeyword {
    std::u16string_view Text;
    TMessageKind Kind;
};

// The order decides when a field holds more than one keyword.
constexpr std::array<TKeyword, 8> Keywords{{
    {u"content_change", TMessageKind::mkContentChange},
    {u"mouse_up", TMessageKind::mkMouseUp},
    {u"mouse_down", TMessageKind::mkMouseDown},
    {u"mouse_move", TMessageKind::mkMouseMove},
    {u"key_up", TMessageKind::mkKeyUp},
    {u"key_down", TMessageKind::mkKeyDown},
    {u"language_change", TMessageKind::mkLanguageChange},
    {u"selection_change", TMessageKind::mkSelectionChange},
}};

}  // namespace

std::optional<std::u16string_view> SafeView(std::u16string_view s, std::int64_t index, std::int64_t count) noexcept {
    // 64-bit arithmetic: index + count cannot overflow for 32-bit arguments.
    if (index < 1 || count < 1 || index - 1 + count > static_cast<std::int64_t>(s.size())) return std::nullopt;
    return s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

std::u16string_view KindField(std::u16string_view message) noexcept {
    const std::size_t separator = message.find(MessageSeparator);
    return separator == std::u16string_view::npos ? message : message.substr(0, separator);
}

TMessageKind FindMessageKind(std::u16string_view field) noexcept {
    for (const TKeyword& keyword : Keywords)
        if (field.find(keyword.Text) != std::u16string_view::npos) return keyword.Kind;
    return TMessageKind::mkNone;
}

// The cutting rule, with p the 1-based position of the first separator (0 for none):
// the field before it is the range (1, p - 1), the text after it (p + 1, length - p),
// and a range that does not lie wholly inside the text gives the empty text.
namespace {

struct TCut {
    std::u16string_view Before;
    std::u16string_view After;
};

TCut CutAtFirstSeparator(std::u16string_view s) noexcept {
    const std::size_t found = s.find(MessageSeparator);
    const std::int64_t p = found == std::u16string_view::npos ? 0 : static_cast<std::int64_t>(found) + 1;
    const auto length = static_cast<std::int64_t>(s.size());
    return {SafeView(s, 1, p - 1).value_or(std::u16string_view()), SafeView(s, p + 1, length - p).value_or(std::u16string_view())};
}

}  // namespace

std::u16string_view TextAfterSeparator(std::u16string_view s) noexcept { return CutAtFirstSeparator(s).After; }

std::u16string_view TakeField(std::u16string_view& remainder) noexcept {
    const TCut cut = CutAtFirstSeparator(remainder);
    remainder = cut.After;
    return cut.Before;
}

Kestro::TMouseButton ButtonFromWord(std::u16string_view field) noexcept {
    if (field == u"middle") return Kestro::mbMiddle;
    if (field == u"right") return Kestro::mbRight;
    return Kestro::mbLeft;
}

bool FlagIsSet(std::u16string_view field) noexcept { return field == u"1"; }

std::int32_t DecimalToInt32(std::u16string_view field) noexcept {
    bool negative = false;
    if (!field.empty() && (field.front() == u'-' || field.front() == u'+')) {
        negative = field.front() == u'-';
        field.remove_prefix(1);
    }
    if (field.empty()) return 0;
    // Accumulate the magnitude; stop as soon as it passes 2^31 (the magnitude of the
    // smallest value), so that a long run of digits cannot overflow.
    constexpr std::int64_t Limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char16_t c : field) {
        if (c < u'0' || c > u'9') return 0;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > Limit) return 0;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return magnitude == Limit ? 0 : static_cast<std::int32_t>(magnitude);
}

}  // namespace Kestroeditor

namespace Kestroeditor {

TAdditionKind FindAdditionKind(std::u16string_view field) noexcept {
    if (field == u"kestro_edited") return TAdditionKind::akEditReported;
    if (field == u"kestro_modified") return TAdditionKind::akModified;
    if (field == u"kestro_action") return TAdditionKind::akAction;
    return TAdditionKind::akNone;
}

std::optional<std::uint64_t> DecimalToUInt64(std::u16string_view field) noexcept {
    if (field.empty() || field.size() > 19) return std::nullopt;  // 19 digits always fit
    std::uint64_t value = 0;
    for (const char16_t c : field) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    }
    return value;
}

std::u16string EditRefusalReason(std::u16string_view word) {
    if (word == u"overlap")
        return u"the text the edit replaces was changed in the editor after the application read it";
    if (word == u"stale")
        return u"the editor no longer knows the text the edit was computed on (too many changes since, the text "
               u"replaced, or an earlier edit refused)";
    return u"the editor could not apply the edit";
}

}  // namespace Kestroeditor
