// Completion from the application: the handlers by language, the page's requests handed
// to them, and their items as the page reads them.
#include "component/assist/EditorAssist.h"
#include "component/assist/EditorAssist_p.h"

#include "component/EditorPage_p.h"

#include "component/data/AnnotationScripts.h"
#include "component/data/PageData.h"

#include <array>
#include <string>

namespace Kestroeditor {
namespace {

namespace Scripts = AnnotationScripts;

constexpr std::size_t MostTriggerCharacters = 32;

// The editor library's names of the item kinds, in the order of TCompletionItemKind.
constexpr std::array<std::u16string_view, 25> KindNames = {
    u"Text",     u"Method",   u"Function", u"Constructor", u"Field",      u"Variable", u"Class",     u"Struct",
    u"Interface", u"Module",  u"Property", u"Event",       u"Operator",   u"Unit",     u"Value",     u"Constant",
    u"Enum",     u"EnumMember", u"Keyword", u"Color",      u"File",       u"Reference", u"Folder",   u"TypeParameter",
    u"Snippet",
};

}  // namespace

std::u16string_view CompletionKindName(TCompletionItemKind kind) noexcept {
    const auto index = static_cast<std::size_t>(kind);
    return index < KindNames.size() ? KindNames[index] : std::u16string_view();
}

bool TCompletionReply::Answer(const std::vector<TCompletionItem>& items) {
    std::size_t units = 0;
    for (const TCompletionItem& item : items)
        units += item.Label.size() + item.InsertText.size() + item.Detail.size() + item.Documentation.size();
    if (items.size() > MostCompletionItems || units > LongestCompletionText) {
        Send(std::u16string());  // the page stops waiting, and shows nothing
        throw EAnnotationError("a completion list of " + std::to_string(items.size()) + " items and " + std::to_string(units) +
                               " UTF-16 units is refused: at most " + std::to_string(MostCompletionItems) + " items and " +
                               std::to_string(LongestCompletionText) + " units are offered");
    }
    if (!Pending()) return false;
    std::u16string json = u"[";
    bool refused = false;
    for (const TCompletionItem& item : items) {
        const std::u16string_view kind = CompletionKindName(item.Kind);
        if (item.Label.empty() || kind.empty()) {
            refused = true;
            break;
        }
        if (json.size() > 1) json += u',';
        TJsonObject object;
        object.Text("label", item.Label).Text("kind", kind);
        if (!item.InsertText.empty()) object.Text("insertText", item.InsertText);
        if (item.InsertAsSnippet) object.Flag("snippet", true);
        if (!item.Detail.empty()) object.Text("detail", item.Detail);
        if (!item.Documentation.empty()) object.Text("documentation", item.Documentation);
        json += object.Json();
    }
    json += u']';
    if (refused) {
        Send(std::u16string());  // the page stops waiting, and shows nothing
        return false;
    }
    return Send(json);
}

void TEditorAssist::SetCompletionHandler(std::u16string language, TCompletionHandler handler, std::u16string triggerCharacters) {
    if (language.empty()) throw EAnnotationError("a completion handler needs a language");
    if (triggerCharacters.size() > MostTriggerCharacters)
        throw EAnnotationError("a completion handler takes at most " + std::to_string(MostTriggerCharacters) +
                               " trigger characters, not " + std::to_string(triggerCharacters.size()));
    const auto found = fCompletion.find(language);
    if (!handler) {
        if (found == fCompletion.end()) return;
        fCompletion.erase(found);
        SendRegistration(Scripts::CompletionRequest, language, false, {});
        return;
    }
    const bool sameRegistration = found != fCompletion.end() && found->second.TriggerCharacters == triggerCharacters;
    auto& entry = fCompletion[language];
    entry.Handler = std::move(handler);
    entry.TriggerCharacters = std::move(triggerCharacters);
    if (!sameRegistration) SendRegistration(Scripts::CompletionRequest, language, true, entry.TriggerCharacters);
}

void TEditorAssist::AskCompletion(const Kestro::TPageRequest& request) {
    TAssistRequest asked = AssistRequestFrom(request);
    TCompletionReply reply(WaitForAnswer(std::move(asked)));
    // Looked up after the wait began: cancelling an older request there runs the
    // application's code, which may change the handlers.
    const auto found = fCompletion.find(reply.Request().Language);
    if (found == fCompletion.end()) {
        // A request for a language whose handler has gone meanwhile.
        reply.Send(std::u16string());
        return;
    }
    const TCompletionHandler handler = found->second.Handler;  // the handler may replace itself
    try {
        handler(fPage.EventSender(), reply.Request(), reply);
    } catch (...) {
        // A handler that throws answers nothing; the page hears so at once (and nothing
        // goes when the handler answered before it threw, or took the editor with it).
        reply.Send(std::u16string());
    }
}

}  // namespace Kestroeditor
