// The page's requests that want an answer (completion, hover: component/assist/AssistRequest.h),
// from the page to the engine over a channel of the engine's own. The page calls
// `window.chrome.webview.kestroRequest(kind, id, arguments)` (page/src/assist.js); its
// page part is scripts/request-channel.js. The engine hands each request to its control
// as Kestro::TPageRequest (platform/browser/BrowserEngine.h). The answer goes back as a
// script of the control's, or, when the control answers inside the request's delivery
// (AnswerInCall), as the reply of the page's call itself: the page's callback gets the
// answer's JSON text, or an empty text when there was none in the call. Pages on other
// engines never see it.
//
// Invariant: the receiver gets only requests of the navigated page whose kind is a word
// of at most 32 letters and "_", whose number is a whole number from 1 below 2^32 and
// whose arguments are at most 16 strings; anything else is dropped. On the GUI thread; the
// receiver may destroy the engine.
#pragma once

#include "platform/browser/BrowserEngine.h"
#include "platform/qt/EngineChannel.h"

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

namespace KestroQt {

/// Name under which the request channel's object is registered on the engine's web channel.
inline constexpr char RequestBridgeObjectName[] = "kestroRequests";

/// Receives the page's requests and hands them on.
class TRequestChannel final : public TEngineChannel {
    Q_OBJECT

public:
    using TReceiver = std::function<void(const Kestro::TPageRequest&)>;
    explicit TRequestChannel(TChannelContext context) : TEngineChannel(std::move(context)) {}

    /// Routes the requests to `receiver` (empty: they are dropped).
    void SetReceiver(TReceiver receiver) { fReceiver = std::move(receiver); }

    [[nodiscard]] QString ObjectName() const override { return QString::fromLatin1(RequestBridgeObjectName); }
    [[nodiscard]] QString PageScript() const override { return QStringLiteral("request-channel.js"); }
    [[nodiscard]] QString PageFunction() const override { return QStringLiteral("kestroRequestChannel"); }

    /// Takes `answer` (a JSON text, not empty) as the reply of request `id`: true while that
    /// request is being handed to the receiver and has no answer yet; false otherwise (the
    /// answer is not taken).
    bool AnswerInCall(std::uint32_t id, std::u16string_view answer);

    /// The page asks: see the invariant for what is handed on. Gives the answer taken
    /// during the call (AnswerInCall), else an empty text.
    Q_INVOKABLE QString request(const QString& kind, double id, const QJsonArray& arguments);

private:
    // The request being handed on, and its answer once taken.
    struct TInCall {
        std::uint32_t Id = 0;
        bool Answered = false;
        QString Answer;
    };

    TReceiver fReceiver;
    TInCall* fInCall = nullptr;  // the innermost delivery (a receiver may run a nested event loop)
};

}  // namespace KestroQt
