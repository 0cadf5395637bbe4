// Signature help and completion details from the application: the handlers by language,
// the page's requests handed to them, and their answers as the page reads them.
#include "component/assist/EditorAssist.h"

#include "component/EditorPage_p.h"
#include "component/assist/EditorAssist_p.h"

#include "component/data/AnnotationScripts.h"
#include "component/data/JsonWriter.h"
#include "component/data/PageData.h"

#include <algorithm>
#include <string>

namespace Kestroeditor {
namespace {

namespace Scripts = AnnotationScripts;

// The limit applies to the trigger and the retrigger characters separately and counts UTF-16
// units, so a character that takes a surrogate pair uses two of the 32.
constexpr std::size_t MostSignatureCharacters = 32;

// Adds up what LongestSignatureText limits: a signature with a label of 20 units and documentation
// of 100, and one parameter of 5 and 10, counts as 135.
std::size_t UnitsOf(const TSignatureHelp& help) {
    std::size_t units = 0;
    for (const TSignature& signature : help.Signatures) {
        units += signature.Label.size() + signature.Documentation.size();
        for (const TSignatureParameter& parameter : signature.Parameters) units += parameter.Label.size() + parameter.Documentation.size();
    }
    return units;
}

// The signature as the page reads it; empty for one the page cannot show.
std::u16string SignatureJson(const TSignature& signature) {
    // The empty result serves as the refusal: a signature that is written gives an object with at
    // least its label, so Answer can tell the two apart by empty().
    if (signature.Label.empty()) return {};
    std::u16string parameters = u"[";
    for (const TSignatureParameter& parameter : signature.Parameters) {
        if (parameters.size() > 1) parameters += u',';
        TJsonObject object;
        // A non-empty range names the parameter as a part of the signature's label, end exclusive:
        // in "f(int a)", Start 2 and End 7 give [2,7], which is "int a". Equal or reversed
        // offsets, such as 0 and 0, mean no range, and the parameter's own label is sent.
        if (parameter.Start < parameter.End) {
            // End is greater than Start here, so once Start is known not to be negative the cast
            // of End cannot wrap. End may equal the label's length.
            if (parameter.Start < 0 || static_cast<std::size_t>(parameter.End) > signature.Label.size()) return {};
            std::u16string range = u"[";
            AppendJsonInteger(range, parameter.Start);
            range += u',';
            AppendJsonInteger(range, parameter.End);
            range += u']';
            object.Raw("label", range);
        } else {
            object.Text("label", parameter.Label);
        }
        if (!parameter.Documentation.empty()) object.Text("documentation", parameter.Documentation);
        parameters += object.Json();
    }
    parameters += u']';
    TJsonObject object;
    object.Text("label", signature.Label);
    if (!signature.Documentation.empty()) object.Text("documentation", signature.Documentation);
    object.Raw("parameters", parameters);
    if (signature.ActiveParameter >= 0) object.Number("activeParameter", signature.ActiveParameter);
    return object.Json();
}

}  // namespace

bool TSignatureHelpReply::Answer(const TSignatureHelp& help) {
    std::size_t mostParameters = 0;
    for (const TSignature& signature : help.Signatures) mostParameters = std::max(mostParameters, signature.Parameters.size());
    const std::size_t units = UnitsOf(help);
    // The limits are tested before Pending(), so an answer that is too large throws even when the
    // request has already ended. The parameter limit holds for each signature by itself, which is
    // why only the largest count is compared.
    if (help.Signatures.size() > MostSignatures || mostParameters > MostSignatureParameters || units > LongestSignatureText) {
        Send(std::u16string());  // the page stops waiting, and shows nothing
        throw EAnnotationError("signature help of " + std::to_string(help.Signatures.size()) + " signatures (up to " +
                               std::to_string(mostParameters) + " parameters) and " + std::to_string(units) +
                               " UTF-16 units is refused: at most " + std::to_string(MostSignatures) + " signatures of " +
                               std::to_string(MostSignatureParameters) + " parameters and " + std::to_string(LongestSignatureText) +
                               " units are shown");
    }
    if (!Pending()) return false;
    if (help.Signatures.empty()) return Send(std::u16string());
    std::u16string signatures = u"[";
    for (const TSignature& signature : help.Signatures) {
        const std::u16string json = SignatureJson(signature);
        // One signature that cannot be written ends the whole request with nothing to show.
        // Leaving out just that one would shift the positions ActiveSignature refers to.
        if (json.empty()) {
            Send(std::u16string());
            return false;
        }
        if (signatures.size() > 1) signatures += u',';
        signatures += json;
    }
    signatures += u']';
    // An index past the end falls back to the first signature: with 3 signatures, 2 stays 2 and 3
    // becomes 0. The list is not empty here, so 0 is valid.
    const std::uint32_t active = help.ActiveSignature < help.Signatures.size() ? help.ActiveSignature : 0;
    return Send(TJsonObject()
                    .Raw("signatures", signatures)
                    .Number("activeSignature", active)
                    .Number("activeParameter", help.ActiveParameter)
                    .Json());
}

bool TCompletionResolveReply::Answer(const TCompletionDetails& details) {
    const std::size_t units = details.Detail.size() + details.Documentation.size();
    if (units > LongestCompletionDetails) {
        Send(std::u16string());  // the page keeps the item as it is
        throw EAnnotationError("completion details of " + std::to_string(units) + " UTF-16 units are refused: at most " +
                               std::to_string(LongestCompletionDetails) + " units are shown");
    }
    if (!Pending()) return false;
    // Fields without text are left out, so the page gets only what the application filled in.
    TJsonObject object;
    if (!details.Detail.empty()) object.Text("detail", details.Detail);
    if (!details.Documentation.empty()) object.Text("documentation", details.Documentation);
    return Send(object.Json());
}

void TEditorAssist::SetSignatureHelpHandler(std::u16string language, TSignatureHelpHandler handler, std::u16string triggerCharacters,
                                            std::u16string retriggerCharacters) {
    if (language.empty()) throw EAnnotationError("a signature help handler needs a language");
    if (triggerCharacters.size() > MostSignatureCharacters || retriggerCharacters.size() > MostSignatureCharacters)
        throw EAnnotationError("a signature help handler takes at most " + std::to_string(MostSignatureCharacters) +
                               " trigger and retrigger characters each");
    const auto found = fSignatureHelp.find(language);
    if (!handler) {
        if (found == fSignatureHelp.end()) return;
        fSignatureHelp.erase(found);
        SendSignatureRegistration(language, false);
        return;
    }
    // Compared before the strings are moved into the entry and before operator[] can create one. A
    // new handler with the same characters changes only the entry, because the message to the page
    // carries the language and characters but nothing of the handler.
    const bool sameRegistration = found != fSignatureHelp.end() && found->second.TriggerCharacters == triggerCharacters &&
                                  found->second.RetriggerCharacters == retriggerCharacters;
    auto& entry = fSignatureHelp[language];
    entry.Handler = std::move(handler);
    entry.TriggerCharacters = std::move(triggerCharacters);
    entry.RetriggerCharacters = std::move(retriggerCharacters);
    // The entry has to be complete at this point, since SendSignatureRegistration reads the
    // characters back from fSignatureHelp.
    if (!sameRegistration) SendSignatureRegistration(language, true);
}

void TEditorAssist::SetCompletionResolveHandler(std::u16string language, TCompletionResolveHandler handler) {
    if (language.empty()) throw EAnnotationError("a completion resolve handler needs a language");
    const auto found = fCompletionResolve.find(language);
    if (!handler) {
        if (found == fCompletionResolve.end()) return;
        fCompletionResolve.erase(found);
        SendRegistration(Scripts::ResolveRequest, language, false, {});
        return;
    }
    // This registration carries no characters, so replacing a handler leaves nothing new to tell
    // the page.
    const bool registered = found != fCompletionResolve.end();
    fCompletionResolve[language] = std::move(handler);
    if (!registered) SendRegistration(Scripts::ResolveRequest, language, true, {});
}

void TEditorAssist::SendSignatureRegistration(const std::u16string& language, bool on) {
    TJsonObject object;
    object.Text("kind", Scripts::SignatureHelpRequest).Text("language", language).Flag("on", on);
    // When a handler is removed its entry is already erased and at() would throw, so the off
    // message carries no characters.
    if (on) {
        const TSignatureHelpEntry& entry = fSignatureHelp.at(language);
        object.Text("triggers", entry.TriggerCharacters).Text("retriggers", entry.RetriggerCharacters);
    }
    fPage.RunScript(Scripts::LiteralCall(Scripts::SetAssistBegin, object.Json()));
}

void TEditorAssist::ApplySignatureHelpToPage() {
    for (const auto& [language, entry] : fSignatureHelp) SendSignatureRegistration(language, true);
    for (const auto& [language, handler] : fCompletionResolve) SendRegistration(Scripts::ResolveRequest, language, true, {});
}

void TEditorAssist::AskSignatureHelp(const Kestro::TPageRequest& request) {
    TSignatureHelpReply reply(WaitForAnswer(AssistRequestFrom(request)));
    // Looked up after the wait began: cancelling an older request there runs the
    // application's code, which may change the handlers.
    const auto found = fSignatureHelp.find(reply.Request().Language);
    if (found == fSignatureHelp.end()) {
        reply.Send(std::u16string());
        return;
    }
    // A copy, because the handler may replace or remove its own registration while it runs, which
    // would destroy the function being called.
    const TSignatureHelpHandler handler = found->second.Handler;
    try {
        handler(fPage.EventSender(), reply.Request(), reply);
    } catch (...) {
        // The handler got a copy of the reply, so this one can still end the request after an
        // exception, which goes no further. A handler that returns without answering is not
        // treated as failing: it may keep its copy and answer later.
        reply.Send(std::u16string());
    }
}

void TEditorAssist::AskCompletionResolve(const Kestro::TPageRequest& request) {
    TCompletionResolveReply reply(WaitForAnswer(AssistRequestFrom(request)));
    // Looked up only after WaitForAnswer, as in AskSignatureHelp: application code that runs there
    // may change fCompletionResolve, and an iterator taken earlier could be left dangling.
    const auto found = fCompletionResolve.find(reply.Request().Language);
    if (found == fCompletionResolve.end()) {
        reply.Send(std::u16string());
        return;
    }
    const TCompletionResolveHandler handler = found->second;
    try {
        handler(fPage.EventSender(), reply.Request(), reply);
    } catch (...) {
        reply.Send(std::u16string());
    }
}

}  // namespace Kestroeditor
