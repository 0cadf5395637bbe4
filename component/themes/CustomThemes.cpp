// Custom themes: the check of a theme's name and text.
#include "component/themes/CustomThemes.h"

#include "component/data/JsonMembers.h"
#include "component/data/JsonObjectCheck.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kestroeditor {
namespace {

constexpr std::array<std::u16string_view, 4> BuiltInThemes = {u"vs", u"vs-dark", u"hc-black", u"hc-light"};
constexpr std::size_t LongestThemeName = 128;

bool IsBuiltIn(std::u16string_view name) { return std::find(BuiltInThemes.begin(), BuiltInThemes.end(), name) != BuiltInThemes.end(); }

bool AllHex(std::u16string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// A colour of the theme's "colors", as the editor library reads it (its CSS hex form):
// "#" and 3, 4, 6 or 8 hexadecimal digits.
bool IsColour(std::u16string_view text) {
    const std::size_t digits = text.size() - 1;
    return !text.empty() && text.front() == u'#' && (digits == 3 || digits == 4 || digits == 6 || digits == 8) &&
           AllHex(text.substr(1));
}

// A token colour, as the library's token theme reads one: 6 or 8 hexadecimal digits, with
// or without "#" (the last two, the alpha, are not used).
bool IsTokenColour(std::u16string_view text) {
    if (!text.empty() && text.front() == u'#') text.remove_prefix(1);
    return (text.size() == 6 || text.size() == 8) && AllHex(text);
}

// A colour text for a message: quoted, at most 64 units of it.
std::string Shown(std::u16string_view value) {
    constexpr std::size_t Most = 64;
    std::string shown = Kestro::Utf16ToUtf8Lossy(value.substr(0, Most));
    if (value.size() > Most) shown += "...";
    return "\"" + shown + "\"";
}

// The members of an object as JSON.parse keeps them: of a key written twice, the later.
std::vector<TJsonMember> KeptMembers(std::vector<TJsonMember> members) {
    std::unordered_set<std::u16string> seen;
    std::vector<TJsonMember> kept;
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        if (seen.insert(member->Key).second) kept.push_back(std::move(*member));
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// The editor's colours from which the library also takes the default token colours.
bool IsTokenDefault(std::u16string_view key) { return key == u"editor.foreground" || key == u"editor.background"; }

// Every colour of the theme: each text value of "colors", each "foreground" and
// "background" text of a rule (the page leaves members of other types out). Throws
// EThemeError naming the first one the library cannot read.
void CheckThemeColours(const std::string& quoted, std::u16string_view text, const std::vector<TJsonMember>& members) {
    if (const auto colors = JsonMember(members, u"colors")) {
        const std::u16string_view object = JsonValueText(text, *colors);
        for (const TJsonMember& colour : KeptMembers(JsonTopLevelMembers(object))) {
            const bool tokenDefault = IsTokenDefault(colour.Key);
            if (colour.Kind != TJsonKind::jkString) continue;
            if (IsColour(colour.Text) && (!tokenDefault || IsTokenColour(colour.Text))) continue;
            throw EThemeError(quoted + ": colors[\"" + Kestro::Utf16ToUtf8Lossy(colour.Key) + "\"] is " + Shown(colour.Text) +
                              (tokenDefault ? ", not a colour \"#RRGGBB\" or \"#RRGGBBAA\" (the default token colours take no other form)"
                                            : ", not a colour \"#RGB\", \"#RGBA\", \"#RRGGBB\" or \"#RRGGBBAA\""));
        }
    }
    if (const auto rules = JsonMember(members, u"rules")) {
        const std::u16string_view array = JsonValueText(text, *rules);
        const std::vector<TJsonMember> elements = JsonArrayElements(array);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            if (elements[index].Kind != TJsonKind::jkObject) continue;  // the page leaves it out
            const std::u16string_view rule = JsonValueText(array, elements[index]);
            for (const TJsonMember& member : KeptMembers(JsonTopLevelMembers(rule))) {
                if (member.Key != u"foreground" && member.Key != u"background") continue;
                if (member.Kind != TJsonKind::jkString || IsTokenColour(member.Text)) continue;
                throw EThemeError(quoted + ": rules[" + std::to_string(index) + "]." + Kestro::Utf16ToUtf8Lossy(member.Key) + " is " +
                                  Shown(member.Text) + ", not a token colour of 6 or 8 hexadecimal digits (\"rrggbb\" or \"rrggbbaa\", with or without \"#\")");
            }
        }
    }
}

}  // namespace

void CheckThemeDefinition(std::u16string_view name, std::u16string_view text) {
    const std::string quoted = "theme \"" + Kestro::Utf16ToUtf8Lossy(name) + "\"";
    const bool named = !name.empty() && name.size() <= LongestThemeName &&
                       std::all_of(name.begin(), name.end(), [](char16_t c) {
                           return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
                       });
    if (!named) throw EThemeError(quoted + ": a theme's name is 1 to 128 letters, digits and \"-\"");
    if (IsBuiltIn(name)) throw EThemeError(quoted + ": the built-in themes cannot be defined again");
    if (text.size() > LongestThemeText)
        throw EThemeError(quoted + " is too long: " + std::to_string(text.size()) + " UTF-16 units, at most " +
                          std::to_string(LongestThemeText));
    if (const std::optional<TJsonFault> fault = JsonObjectFault(text))
        throw EThemeError(quoted + " must be a JSON object: " + fault->What + " at offset " + std::to_string(fault->Offset));
    if (JsonNestingDepth(text) > DeepestThemeNesting)
        throw EThemeError(quoted + " is nested too deeply: at most " + std::to_string(DeepestThemeNesting) + " levels");
    const std::vector<TJsonMember> members = JsonTopLevelMembers(text);
    const std::optional<TJsonMember> base = JsonMember(members, u"base");
    if (!base || base->Kind != TJsonKind::jkString || !IsBuiltIn(base->Text))
        throw EThemeError(quoted + ": its base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\"");
    if (const auto inherit = JsonMember(members, u"inherit");
        inherit && inherit->Kind != TJsonKind::jkTrue && inherit->Kind != TJsonKind::jkFalse)
        throw EThemeError(quoted + ": its inherit must be true or false");
    if (const auto rules = JsonMember(members, u"rules"); rules && rules->Kind != TJsonKind::jkArray)
        throw EThemeError(quoted + ": its rules must be an array");
    if (const auto colors = JsonMember(members, u"colors"); colors && colors->Kind != TJsonKind::jkObject)
        throw EThemeError(quoted + ": its colors must be an object");
    CheckThemeColours(quoted, text, members);
}

}  // namespace Kestroeditor
