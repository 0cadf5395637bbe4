// Completion and hover from the application (TKestroEditor::Assist()): the page asks, the
// application's handler answers through a reply (AssistRequest.h, Completion.h, Hover.h).
// Nothing is sent until a handler is set; a handler and the timeout are registered again
// in a restored page.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "component/annotations/EditorAnnotations.h"
#include "component/assist/AssistRequest.h"
#include "component/assist/Completion.h"
#include "component/assist/Hover.h"
#include "platform/browser/BrowserEngine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Kestroeditor {

class TEditorPage;

/// The completion and hover handlers of one editor, by language, and the requests that
/// wait for their answers. Owned by the component, which it must not outlive; replies kept
/// by the application send nothing once it is gone.
class KESTROEDITOR_EXPORT TEditorAssist {
public:
    explicit TEditorAssist(TEditorPage& page) noexcept : fPage(page) {}
    /// Replies kept by the application send nothing from now on.
    ~TEditorAssist();
    TEditorAssist(const TEditorAssist&) = delete;
    TEditorAssist& operator=(const TEditorAssist&) = delete;

    /// Answers the page's completion requests for documents of `language` (not empty)
    /// with `handler`; an empty handler stops them. A list is bounded (MostCompletionItems,
    /// LongestCompletionText in Completion.h): its reply's Answer throws beyond. Each unit
    /// of `triggerCharacters` (at most 32) is a character whose typing asks for completions
    /// too. Throws EAnnotationError for an empty language or too many trigger characters.
    void SetCompletionHandler(std::u16string language, TCompletionHandler handler, std::u16string triggerCharacters = {});
    /// Answers the page's hover requests for documents of `language` with `handler`; an
    /// empty handler stops them. A hover is bounded (MostHoverParagraphs, LongestHoverText
    /// in Hover.h): its reply's Answer throws beyond. Throws EAnnotationError for an empty
    /// language.
    void SetHoverHandler(std::u16string language, THoverHandler handler);
    /// How long the page waits for an answer, in milliseconds (DefaultAssistTimeout).
    [[nodiscard]] std::uint32_t Timeout() const noexcept { return fTimeout; }
    /// Sets it; throws EAnnotationError outside LeastAssistTimeout..MostAssistTimeout.
    void SetTimeout(std::uint32_t milliseconds);

    // ---- For the component ---------------------------------------------------------
    /// Registers the timeout and every handler again (in a restored page).
    void ApplyToPage();
    /// The page asks for a completion list or a hover, or gives a request up.
    void PageRequest(const Kestro::TPageRequest& request);
    /// Cancels every request that waits for an answer (the page that asked is gone).
    void CancelCalls();

private:
    friend class TAssistReply;
    void SendRegistration(std::u16string_view kind, const std::u16string& language, bool on, std::u16string_view triggers);
    void SendTimeout();
    // Sends the answer `answer` (a JSON text; empty: nothing) of the request `call`, and ends it.
    bool AnswerCall(TAssistCall& call, const std::u16string& answer);
    void AskCompletion(const Kestro::TPageRequest& request);
    void AskHover(const Kestro::TPageRequest& request);
    // Ends a waiting request as cancelled, and tells its reply's cancel handler.
    void CancelCall(std::uint32_t id);
    // Notes a new waiting request, cancelling the oldest beyond MostWaitingAssistRequests.
    std::shared_ptr<TAssistCall> WaitForAnswer(TAssistRequest request);

    struct TCompletionEntry {
        TCompletionHandler Handler;
        std::u16string TriggerCharacters;
    };
    TEditorPage& fPage;
    std::map<std::u16string, TCompletionEntry> fCompletion;  // by language
    std::map<std::u16string, THoverHandler> fHover;          // by language
    std::uint32_t fTimeout = DefaultAssistTimeout;
    // Requests that wait for the application's answer, by the page's number.
    std::map<std::uint32_t, std::shared_ptr<TAssistCall>> fCalls;

    // ---- Signature help and completion details (Completion.h, SignatureHelp.cpp) ----
public:
    /// Answers the page's signature help requests for `language` with `handler`; an empty
    /// handler stops them. Typing a unit of `triggerCharacters` asks, and one of
    /// `retriggerCharacters` asks again while signatures show (each at most 32). Throws
    /// EAnnotationError for an empty language or too many characters.
    void SetSignatureHelpHandler(std::u16string language, TSignatureHelpHandler handler, std::u16string triggerCharacters = u"(,",
                                 std::u16string retriggerCharacters = u")");
    /// Answers the page's requests for the details of the selected completion item of
    /// `language` with `handler`; an empty handler stops them. Throws EAnnotationError for
    /// an empty language.
    void SetCompletionResolveHandler(std::u16string language, TCompletionResolveHandler handler);

private:
    void AskSignatureHelp(const Kestro::TPageRequest& request);
    void AskCompletionResolve(const Kestro::TPageRequest& request);
    void SendSignatureRegistration(const std::u16string& language, bool on);
    void ApplySignatureHelpToPage();
    struct TSignatureHelpEntry {
        TSignatureHelpHandler Handler;
        std::u16string TriggerCharacters;
        std::u16string RetriggerCharacters;
    };
    std::map<std::u16string, TSignatureHelpEntry> fSignatureHelp;         // by language
    std::map<std::u16string, TCompletionResolveHandler> fCompletionResolve;  // by language
};

}  // namespace Kestroeditor
