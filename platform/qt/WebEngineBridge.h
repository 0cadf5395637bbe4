// The object the page reaches over Qt WebChannel as `window.chrome.webview`'s host
// (scripts/host-messaging.js): its posted messages, its change stream, its sync markers
// and its announcements (ready, started, failed).
//
// Invariant: every call is handed on to its receiver as it came, in the order the page
// made them (the channel keeps their order); the bridge filters nothing. Whether a call
// counts (the engine alive, the page the navigated one) is decided by whoever sets the
// receivers (TEngineView wraps them).
#pragma once

#include "platform/browser/WebMessage.h"

#include <QObject>
#include <QString>

#include <functional>

namespace KestroQt {

/// What the page tells the engine itself: a new document, a sync marker, why it cannot run.
enum class TBridgeNotice { Started, Synced, Failed };

/// Receives calls from the page's `window.chrome.webview` and hands them on.
class TWebEngineBridge final : public QObject {
    Q_OBJECT

public:
    /// How the page posted a message.
    enum class TPosted { String, Json, MarkedString };
    using TNotice = TBridgeNotice;

    /// Where the page's calls go; an empty receiver drops them (an empty Changes answers "").
    struct TReceivers {
        /// The posted text and how it was posted.
        std::function<void(const QString& text, TPosted posted)> Message;
        /// The page is ready to run scripts.
        std::function<void()> Ready;
        /// One message of the page's change stream (PageChangeStream.h); gives the answer for the page.
        std::function<QString(const QString& text)> Changes;
        /// A notice and its text (the marker, or what is missing).
        std::function<void(TNotice notice, const QString& text)> Notice;
    };

    explicit TWebEngineBridge(TReceivers receivers);

    /// The page posted a string. Returns once the host has handled it; the page
    /// takes the answer as the host's acknowledgement.
    Q_INVOKABLE bool post(const QString& text);
    /// The page posted a string in its marked form (MarkedText.h).
    Q_INVOKABLE bool postMarked(const QString& text);
    /// The page posted a structured value, given as JSON text.
    Q_INVOKABLE bool postJson(const QString& json);
    /// The page has loaded its library and is ready for scripts.
    Q_INVOKABLE void ready();
    /// One message of the page's change stream. Answers "" when all is well, or
    /// "resync;<stream>" when the page must send its whole text again.
    Q_INVOKABLE QString postChanges(const QString& text);
    /// A new document of the page has connected (each load of the page does so once).
    Q_INVOKABLE void started();
    /// The page posted the sync marker `marker` behind every message before it (PageSync.h).
    Q_INVOKABLE bool synced(const QString& marker);
    /// The page cannot show its editor: `what` says what is missing.
    Q_INVOKABLE void failed(const QString& what);

private:
    void Notify(TNotice notice, const QString& text);

    TReceivers fReceivers;
};

/// The page message that `text`, posted as `posted`, stands for: a string, a marked
/// string (its marks swapped back), or a structured value as JSON.
[[nodiscard]] Kestro::TWebMessageReceivedEventArgs PostedMessage(const QString& text, TWebEngineBridge::TPosted posted);

}  // namespace KestroQt
