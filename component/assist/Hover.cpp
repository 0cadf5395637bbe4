// Hovers from the application: the handlers by language, the page's requests handed to
// them, and their answers as the page reads them.
#include "component/assist/EditorAssist.h"
#include "component/assist/EditorAssist_p.h"

#include "component/EditorPage_p.h"

#include "component/data/AnnotationScripts.h"
#include "component/data/JsonWriter.h"

#include <string>

namespace Kestroeditor {
namespace {

namespace Scripts = AnnotationScripts;

}  // namespace

bool THoverReply::Answer(const THover& hover) {
    std::size_t units = 0;
    for (const std::u16string& paragraph : hover.Contents) units += paragraph.size();
    if (hover.Contents.size() > MostHoverParagraphs || units > LongestHoverText) {
        Send(std::u16string());  // the page stops waiting, and shows nothing
        throw EAnnotationError("a hover of " + std::to_string(hover.Contents.size()) + " paragraphs and " + std::to_string(units) +
                               " UTF-16 units is refused: at most " + std::to_string(MostHoverParagraphs) + " paragraphs and " +
                               std::to_string(LongestHoverText) + " units are shown");
    }
    if (!Pending()) return false;
    if (hover.Contents.empty()) return Send(std::u16string());
    std::u16string json = u"{\"contents\":[";
    for (std::size_t i = 0; i < hover.Contents.size(); ++i) {
        if (i > 0) json += u',';
        AppendJsonString(json, hover.Contents[i]);
    }
    json += u"],\"range\":";
    if (hover.Range) {
        json += u'[';
        AppendJsonRange(json, *hover.Range);
        json += u']';
    } else {
        json += u"null";
    }
    json += u'}';
    return Send(json);
}

void TEditorAssist::SetHoverHandler(std::u16string language, THoverHandler handler) {
    if (language.empty()) throw EAnnotationError("a hover handler needs a language");
    const auto found = fHover.find(language);
    if (!handler) {
        if (found == fHover.end()) return;
        fHover.erase(found);
        SendRegistration(Scripts::HoverRequest, language, false, {});
        return;
    }
    const bool registered = found != fHover.end();
    fHover[language] = std::move(handler);
    if (!registered) SendRegistration(Scripts::HoverRequest, language, true, {});
}

void TEditorAssist::AskHover(const Kestro::TPageRequest& request) {
    TAssistRequest asked = AssistRequestFrom(request);
    THoverReply reply(WaitForAnswer(std::move(asked)));
    // Looked up after the wait began: cancelling an older request there runs the
    // application's code, which may change the handlers.
    const auto found = fHover.find(reply.Request().Language);
    if (found == fHover.end()) {
        reply.Send(std::u16string());
        return;
    }
    const THoverHandler handler = found->second;
    try {
        handler(fPage.EventSender(), reply.Request(), reply);
    } catch (...) {
        reply.Send(std::u16string());
    }
}

}  // namespace Kestroeditor
