// Completion and hover from the application: the page asks, the application's handler
// answers, now or later, through a reply object.
//
//     editor->Assist().SetCompletionHandler(u"sql", [](TObject&, const TAssistRequest& request, TCompletionReply reply) {
//         reply.Answer({{u"SELECT", ckKeyword}, {u"FROM", ckKeyword}});     // at once, or
//         // keep `reply` and answer from the database's callback later
//     });
//
// The page asks only for the document the editor shows (not for models of other editors,
// nor for the original side of a compare), of a language with a handler, over the
// engine's request channel (an engine without one never asks). Each request has a
// number; the page waits for its answer at most AssistTimeout() (1 s by default), then
// shows nothing and drops an answer that comes later. When the editor gives a request up
// (the user typed on, moved away, pressed Escape) or the page waits no longer, the
// reply is cancelled: Cancelled() is true, the cancel handler runs once, and Answer()
// sends nothing. A handler that throws answers nothing (the page is told at once), and
// the editor goes on.
//
// Lifetime: a reply may be kept and answered from anywhere on the user-interface thread,
// also after the editor is gone (it then sends nothing). A request reaches the
// application through the engine's channel, which is not ordered with the page's
// messages: the edit that brought the completion may reach Content() a moment after.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/browser/BrowserEngine.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kestroeditor {

class TEditorAssist;

/// What made the page ask for completions.
enum class TCompletionTrigger : std::uint8_t {
    ctInvoked,     ///< the user asked (Ctrl+Space), or the page asked as the user typed a word
    ctCharacter,   ///< the user typed one of the handler's trigger characters
    ctIncomplete,  ///< the page asks again for a list that the handler marked incomplete
};

/// One request of the page.
struct TAssistRequest {
    /// The page's number of the request.
    std::uint32_t Id = 0;
    /// The language of the document, as the page names it ("cpp", "sql", ...).
    std::u16string Language;
    /// The position: the cursor (completion) or the pointer (hover); from 1, columns in UTF-16 units.
    std::int32_t Line = 1;
    std::int32_t Column = 1;
    /// The word at the position: for completion its part before the cursor, for hover
    /// the whole word under the pointer; empty when there is none. The word covers the
    /// columns WordStartColumn to WordEndColumn (exclusive) of the line.
    std::u16string Word;
    std::int32_t WordStartColumn = 1;
    std::int32_t WordEndColumn = 1;
    /// Completion: why the page asks, and the trigger character typed (else empty).
    TCompletionTrigger Trigger = TCompletionTrigger::ctInvoked;
    std::u16string TriggerCharacter;
    /// Signature help: the page asks again while the signatures show.
    bool Retrigger = false;
    /// Completion details (Completion.h): the completion request whose list holds the
    /// item, and the item's place in that list.
    std::uint32_t CompletionId = 0;
    std::uint32_t ItemIndex = 0;
};

/// The most requests that wait for an answer at once; beyond it the oldest is cancelled.
inline constexpr std::size_t MostWaitingAssistRequests = 256;
/// The default time the page waits for an answer, and the bounds of AssistTimeout.
inline constexpr std::uint32_t DefaultAssistTimeout = 1000;
inline constexpr std::uint32_t LeastAssistTimeout = 1;
inline constexpr std::uint32_t MostAssistTimeout = 60000;

/// The state of one request, shared by the editor and the replies (EditorAssist_p.h).
struct TAssistCall;

/// What a reply of any kind offers; copies share one request.
class KESTROEDITOR_EXPORT TAssistReply {
public:
    [[nodiscard]] const TAssistRequest& Request() const noexcept;
    /// True until the request is answered or cancelled (or the editor is gone).
    [[nodiscard]] bool Pending() const noexcept;
    /// True once the page gave the request up (the editor cancelled it, it timed out,
    /// the page was lost).
    [[nodiscard]] bool Cancelled() const noexcept;
    /// Calls `handler` once when the request is cancelled (at once when it is already);
    /// replaces the handler set before.
    void SetOnCancel(std::function<void()> handler);

protected:
    explicit TAssistReply(std::shared_ptr<TAssistCall> call);
    // Sends the answer (a JSON text; empty: nothing to show) when the request is pending.
    bool Send(const std::u16string& answer);

private:
    friend class TEditorAssist;
    std::shared_ptr<TAssistCall> fCall;
};

}  // namespace Kestroeditor
