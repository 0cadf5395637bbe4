// The options and themes part: what it stores, the scripts it sends, and the page's
// reports of a refused theme.
#include "component/themes/EditorThemes.h"
#include "component/themes/CustomThemes.h"
#include "component/themes/EditorOptions.h"

#include "component/data/AnnotationScripts.h"
#include "component/EditorPage_p.h"
#include "component/data/JsonMembers.h"
#include "component/data/JsonWriter.h"
#include "component/MessageFields.h"
#include "component/PageScripts.h"
#include "platform/text/TextEscape.h"

#include <algorithm>
#include <utility>

namespace Kestroeditor {

// Keeps the options text and the defined themes, and sends them to the page as scripts with the
// texts escaped. Both are checked before they are stored, so a text that fails its check leaves
// the earlier state as it was. ApplyToView and ApplyToPage send what is stored again. SendChoice
// numbers each choice of a theme, and Refused takes back a definition the page reports as refused
// and uses that number to tell whether the report is about the latest choice.
void TEditorThemes::SetOptions(std::u16string options) {
    if (!options.empty()) CheckEditorOptionsText(options);
    fOptions = std::move(options);
    ApplyToView();
}

void TEditorThemes::ApplyToView() {
    if (fOptions.empty()) return;
    std::u16string script(PageScripts::EditorOptionsBegin);
    Kestro::AppendEscapedText(script, fOptions);
    script += PageScripts::EditorOptionsEnd;
    fPage.RunScript(std::move(script));
}

void TEditorThemes::Define(std::u16string name, std::u16string theme) {
    CheckThemeDefinition(name, theme);
    auto found = std::find_if(fThemes.begin(), fThemes.end(), [&](const TDefinition& entry) { return entry.Name == name; });
    if (found != fThemes.end()) {
        // The replaced text becomes Previous, one step back only: after texts A, B and C, Text is
        // C and Previous is B.
        found->Previous = std::exchange(found->Text, std::move(theme));
    } else {
        fThemes.push_back({std::move(name), std::move(theme), std::nullopt});
        // Taken anew because push_back may move the entries and invalidate the iterator.
        found = std::prev(fThemes.end());
    }
    fDefined = true;
    SendDefinition(*found);
}

void TEditorThemes::ApplyToPage() {
    for (TDefinition& theme : fThemes) {
        theme.Previous.reset();  // the new page is given this text alone
        SendDefinition(theme);
    }
}

void TEditorThemes::SendDefinition(const TDefinition& definition) {
    std::u16string script(AnnotationScripts::DefineThemeBegin);
    Kestro::AppendEscapedText(script, definition.Name);
    script += AnnotationScripts::DefineThemeMiddle;
    Kestro::AppendEscapedText(script, definition.Text);
    script += AnnotationScripts::LiteralEnd;
    fPage.RunScript(std::move(script));
}

void TEditorThemes::SendChoice(const std::u16string& theme) {
    std::u16string script(AnnotationScripts::SetThemeBegin);
    // Counted up before it is written, so the number sent equals fChoice until the next choice.
    AppendJsonInteger(script, ++fChoice);
    script += u", '";
    Kestro::AppendEscapedText(script, theme);
    script += AnnotationScripts::LiteralEnd;
    fPage.RunScript(std::move(script));
}

std::optional<TEditorThemes::TRefusal> TEditorThemes::Refused(std::u16string_view report) {
    if (!fDefined) return std::nullopt;
    const std::vector<TJsonMember> members = JsonTopLevelMembers(report);
    // A member that is missing or not a string reads as empty, which the tests below treat as not
    // given.
    const auto text = [&](std::u16string_view key) {
        const std::optional<TJsonMember> member = JsonMember(members, key);
        return member && member->Kind == TJsonKind::jkString ? member->Text : std::u16string();
    };
    TRefusal refusal{text(u"theme"), text(u"shown"), text(u"reason"), false};
    if (refusal.Theme.empty()) return std::nullopt;
    // The page went back to the definition before the refused one (or forgot the theme
    // when it had none): so does what a restored page is given.
    const auto found =
        std::find_if(fThemes.begin(), fThemes.end(), [&](const TDefinition& entry) { return entry.Name == refusal.Theme; });
    if (found != fThemes.end()) {
        // The exchange also empties Previous, so one definition is taken back once; an entry
        // without a Previous is removed.
        if (found->Previous) found->Text = *std::exchange(found->Previous, std::nullopt);
        else fThemes.erase(found);
    }
    if (!refusal.Shown.empty()) {
        const std::optional<std::uint64_t> request = DecimalToUInt64(text(u"request"));
        // With fChoice at 5, a report for request 4 leaves Latest false and one for request 5 sets
        // it.
        refusal.Latest = request && *request == fChoice;
    }
    return refusal;
}

void TEditorThemes::RaiseError(TRefusal refusal) {
    // Calls a copy, so the handler may replace fOnError while it runs.
    if (auto handler = fOnError) handler(fPage.EventSender(), std::move(refusal.Theme), std::move(refusal.Reason));
}

}  // namespace Kestroeditor
