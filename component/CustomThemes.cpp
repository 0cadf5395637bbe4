// Custom themes: the check of a theme's name and text, and the scripts that define it in
// the page.
#include "component/KestroEditor.h"

#include "component/AnnotationScripts.h"
#include "component/JsonMembers.h"
#include "component/JsonObjectCheck.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace Kestroeditor {
namespace {

// Serves two opposite tests: a new theme may not take one of these names, and its base must be one
// of them. The message for a bad base spells the list out again, so change both together.
constexpr std::array<std::u16string_view, 4> BuiltInThemes = {u"vs", u"vs-dark", u"hc-black", u"hc-light"};
constexpr std::size_t LongestThemeName = 128;

bool IsBuiltIn(std::u16string_view name) { return std::find(BuiltInThemes.begin(), BuiltInThemes.end(), name) != BuiltInThemes.end(); }

}  // namespace

void CheckThemeDefinition(std::u16string_view name, std::u16string_view text) {
    // Built before the name is checked, so it must cope with any UTF-16, hence the lossy
    // conversion.
    const std::string quoted = "theme \"" + Kestro::Utf16ToUtf8Lossy(name) + "\"";
    // The test for empty is needed because all_of is true for an empty range.
    const bool named = !name.empty() && name.size() <= LongestThemeName &&
                       std::all_of(name.begin(), name.end(), [](char16_t c) {
                           return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
                       });
    if (!named) throw EThemeError(quoted + ": a theme's name is 1 to 128 letters, digits and \"-\"");
    if (IsBuiltIn(name)) throw EThemeError(quoted + ": the built-in themes cannot be defined again");
    // Length comes before the parsing steps, so an oversized text is refused without being
    // scanned: 1048576 units pass, 1048577 do not.
    if (text.size() > LongestThemeText)
        throw EThemeError(quoted + " is too long: " + std::to_string(text.size()) + " UTF-16 units, at most " +
                          std::to_string(LongestThemeText));
    if (const std::optional<TJsonFault> fault = JsonObjectFault(text))
        throw EThemeError(quoted + " must be a JSON object: " + fault->What + " at offset " + std::to_string(fault->Offset));
    if (JsonNestingDepth(text) > DeepestThemeNesting)
        throw EThemeError(quoted + " is nested too deeply: at most " + std::to_string(DeepestThemeNesting) + " levels");
    // Members are read only once the text is known to be a JSON object of bounded depth.
    const std::vector<TJsonMember> members = JsonTopLevelMembers(text);
    const std::optional<TJsonMember> base = JsonMember(members, u"base");
    // The comparison is exact, so "VS" is refused, and so is another custom theme as base.
    if (!base || base->Kind != TJsonKind::jkString || !IsBuiltIn(base->Text))
        throw EThemeError(quoted + ": its base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\"");
    if (const auto inherit = JsonMember(members, u"inherit");
        inherit && inherit->Kind != TJsonKind::jkTrue && inherit->Kind != TJsonKind::jkFalse)
        throw EThemeError(quoted + ": its inherit must be true or false");
    // Only the kind of value is checked here, not the entries inside it; a theme without the
    // member passes.
    if (const auto rules = JsonMember(members, u"rules"); rules && rules->Kind != TJsonKind::jkArray)
        throw EThemeError(quoted + ": its rules must be an array");
    if (const auto colors = JsonMember(members, u"colors"); colors && colors->Kind != TJsonKind::jkObject)
        throw EThemeError(quoted + ": its colors must be an object");
}

// The check throws before anything is stored or sent, so a refused redefinition leaves the earlier
// theme in force.
void TKestroEditor::DefineTheme(std::u16string name, std::u16string theme) {
    CheckThemeDefinition(name, theme);
    auto& themes = fAnnotations.Themes;
    auto found = std::find_if(themes.begin(), themes.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != themes.end()) {
        // A redefined theme keeps its place, so ApplyPageAnnotations still sends the themes in the
        // order first defined.
        found->second = std::move(theme);
    } else {
        themes.emplace_back(std::move(name), std::move(theme));
        // Adding may reallocate the vector and invalidate iterators, so the entry is located
        // afresh.
        found = std::prev(themes.end());
    }
    // Reads the stored entry because the parameters may have been moved from by now.
    SendThemeDefinition(found->first, found->second);
}

// Also called by ApplyPageAnnotations with stored themes, so it neither checks nor stores.
void TKestroEditor::SendThemeDefinition(const std::u16string& name, const std::u16string& theme) {
    std::u16string script(AnnotationScripts::DefineThemeBegin);
    Kestro::AppendEscapedText(script, name);
    script += AnnotationScripts::DefineThemeMiddle;
    // The JSON's own quotes would break the surrounding script if they went in unescaped.
    Kestro::AppendEscapedText(script, theme);
    script += AnnotationScripts::LiteralEnd;
    ExecuteScript(std::move(script));
}

}  // namespace Kestroeditor
