// Completion and hover requests of the page: the replies, the requests waiting for an
// answer, cancellation, and the registrations that make the page ask.
#include "component/assist/EditorAssist.h"
#include "component/assist/EditorAssist_p.h"

#include "component/EditorPage_p.h"

#include "component/data/AnnotationScripts.h"
#include "component/data/JsonWriter.h"
#include "component/MessageFields.h"
#include "component/data/PageData.h"

#include <algorithm>

namespace Kestroeditor {

namespace Scripts = AnnotationScripts;

// Arguments are read by position, and a missing one gives an empty text or 0 instead of failing.
// With only four arguments, the language, line, column and word are filled, while both word
// columns become 0, not the 1 that TAssistRequest starts with.
TAssistRequest AssistRequestFrom(const Kestro::TPageRequest& request) {
    const auto text = [&](std::size_t index) { return index < request.Arguments.size() ? request.Arguments[index] : std::u16string(); };
    const auto number = [&](std::size_t index) { return index < request.Arguments.size() ? DecimalToInt32(request.Arguments[index]) : 0; };
    TAssistRequest asked;
    asked.Id = request.Id;
    asked.Language = text(0);
    asked.Line = number(1);
    asked.Column = number(2);
    asked.Word = text(3);
    asked.WordStartColumn = number(4);
    asked.WordEndColumn = number(5);
    const std::u16string trigger = text(6);
    // An absent or unknown trigger text counts as ctInvoked, so requests that carry none, such as
    // a hover, need no special case.
    asked.Trigger = trigger == u"character"    ? TCompletionTrigger::ctCharacter
                    : trigger == u"incomplete" ? TCompletionTrigger::ctIncomplete
                                               : TCompletionTrigger::ctInvoked;
    asked.TriggerCharacter = text(7);
    asked.Retrigger = text(8) == u"1";
    // Clamped before the cast: -1 becomes 0, where a plain cast would give 4294967295.
    asked.CompletionId = static_cast<std::uint32_t>(std::max(0, number(9)));
    asked.ItemIndex = static_cast<std::uint32_t>(std::max(0, number(10)));
    return asked;
}

TEditorAssist::~TEditorAssist() {
    // Replies kept by the application share these calls and outlive the map. Clearing the pointer
    // makes their Send() return false; Cancelled() stays false and no cancel handler runs.
    for (auto& [id, call] : fCalls) call->Assist = nullptr;
}

TAssistReply::TAssistReply(std::shared_ptr<TAssistCall> call) : fCall(std::move(call)) {}

const TAssistRequest& TAssistReply::Request() const noexcept { return fCall->Request; }
// The pointer doubles as the pending mark: WaitForAnswer() sets it, and an answer, a cancellation
// or the editor's destructor clears it.
bool TAssistReply::Pending() const noexcept { return fCall->Assist != nullptr; }
bool TAssistReply::Cancelled() const noexcept { return fCall->Cancelled; }

void TAssistReply::SetOnCancel(std::function<void()> handler) {
    if (fCall->Cancelled) {
        if (handler) handler();
        return;
    }
    // Kept even when the request was already answered, but then it never runs, as CancelCall()
    // finds only requests still in fCalls.
    fCall->OnCancel = std::move(handler);
}

bool TAssistReply::Send(const std::u16string& answer) {
    TEditorAssist* const assist = fCall->Assist;
    if (assist == nullptr) return false;
    return assist->AnswerCall(*fCall, answer);
}

// Ends the request before anything is sent, so a second answer through any copy of the reply finds
// it no longer pending. `call` survives the erase because the reply that is sending holds a share
// of it.
bool TEditorAssist::AnswerCall(TAssistCall& call, const std::u16string& answer) {
    const std::uint32_t id = call.Request.Id;
    call.Assist = nullptr;
    // Also frees whatever the handler captured, which may be a copy of the reply itself and would
    // otherwise keep the call alive.
    call.OnCancel = nullptr;
    fCalls.erase(id);
    const std::u16string_view text = answer.empty() ? std::u16string_view(u"null") : std::u16string_view(answer);
    // A handler that answers inside its call has its answer go back with the request's
    // own reply when the engine can carry it: one trip to the page fewer.
    if (fPage.AnswerRequest(id, text)) return true;
    std::u16string script(Scripts::AnswerBegin);
    AppendJsonInteger(script, id);
    script += Scripts::AnswerMiddle;
    Kestro::AppendEscapedText(script, text);
    script += Scripts::LiteralEnd;
    fPage.RunScript(std::move(script));
    return true;
}

// The map is ordered by number, so its first entry is the oldest as long as the page counts
// upwards. With 256 requests waiting, one is cancelled and the new one makes 256 again.
std::shared_ptr<TAssistCall> TEditorAssist::WaitForAnswer(TAssistRequest request) {
    // A number the page uses again (it never does while it waits) ends the old request.
    if (fCalls.count(request.Id) != 0) CancelCall(request.Id);
    while (fCalls.size() >= MostWaitingAssistRequests) CancelCall(fCalls.begin()->first);
    auto call = std::make_shared<TAssistCall>();
    call->Request = std::move(request);
    call->Assist = this;
    // The key comes from the call, since `request` has been moved from.
    fCalls[call->Request.Id] = call;
    return call;
}

void TEditorAssist::CancelCall(std::uint32_t id) {
    const auto found = fCalls.find(id);
    if (found == fCalls.end()) return;
    // A share of its own: the map may hold the last one, and the call is still needed after the
    // erase.
    const std::shared_ptr<TAssistCall> call = found->second;
    // Removed and marked before the handler runs, so application code that comes back here finds
    // the request already ended.
    fCalls.erase(found);
    call->Assist = nullptr;
    call->Cancelled = true;
    // The application's cancel handler is its code: what it throws stays with this request.
    if (auto handler = std::exchange(call->OnCancel, nullptr)) {
        try {
            handler();
        } catch (...) {
        }
    }
}

// Takes the first entry afresh each time, because a cancel handler may change the map and
// invalidate a kept iterator.
void TEditorAssist::CancelCalls() {
    while (!fCalls.empty()) CancelCall(fCalls.begin()->first);
}

void TEditorAssist::PageRequest(const Kestro::TPageRequest& request) {
    // As with page messages, nothing of one request may reach the browser control.
    try {
        if (request.Id == 0) return;
        if (request.Kind == Scripts::CompletionRequest) AskCompletion(request);
        else if (request.Kind == Scripts::HoverRequest) AskHover(request);
        else if (request.Kind == Scripts::CancelRequest) CancelCall(request.Id);
        else if (request.Kind == Scripts::SignatureHelpRequest) AskSignatureHelp(request);
        else if (request.Kind == Scripts::ResolveRequest) AskCompletionResolve(request);
    } catch (...) {
        // Discarded on purpose: the page waits no longer than its timeout.
    }
}

void TEditorAssist::ApplyToPage() {
    // A page is taken to start with the default timeout, so only a different one is sent.
    if (fTimeout != DefaultAssistTimeout) SendTimeout();
    for (const auto& [language, entry] : fCompletion) SendRegistration(Scripts::CompletionRequest, language, true, entry.TriggerCharacters);
    for (const auto& [language, handler] : fHover) SendRegistration(Scripts::HoverRequest, language, true, {});
    ApplySignatureHelpToPage();
}

void TEditorAssist::SetTimeout(std::uint32_t milliseconds) {
    // Both bounds are allowed: 1 and 60000 pass, 0 and 60001 throw and leave the old timeout in
    // force.
    if (milliseconds < LeastAssistTimeout || milliseconds > MostAssistTimeout)
        throw EAnnotationError("the assist timeout of " + std::to_string(milliseconds) + " ms is outside " +
                               std::to_string(LeastAssistTimeout) + " to " + std::to_string(MostAssistTimeout) + " ms");
    if (milliseconds == fTimeout) return;
    fTimeout = milliseconds;
    SendTimeout();
}

void TEditorAssist::SendTimeout() {
    std::u16string script(Scripts::SetAssistTimeoutBegin);
    AppendJsonInteger(script, fTimeout);
    script += Scripts::CallEnd;
    fPage.RunScript(std::move(script));
}

// Serves both switching a language on and, with `on` false and no triggers, switching it off.
void TEditorAssist::SendRegistration(std::u16string_view kind, const std::u16string& language, bool on,
                                           std::u16string_view triggers) {
    const std::u16string json = TJsonObject().Text("kind", kind).Text("language", language).Flag("on", on).Text("triggers", triggers).Json();
    fPage.RunScript(Scripts::LiteralCall(Scripts::SetAssistBegin, json));
}

}  // namespace Kestroeditor
