// The object the page reaches over Qt WebChannel: its posted messages, its change
// stream and its announcement that it is ready for scripts.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace KestroQt {

/// Receives calls from the page's `window.chrome.webview` and hands them on.
class TWebEngineBridge final : public QObject {
    Q_OBJECT

public:
    /// How the page posted a message.
    enum class TPosted { String, Json, MarkedString };
    /// Called with the posted text and how it was posted.
    using TMessageReceiver = std::function<void(const QString& text, TPosted posted)>;
    /// Called when the page is ready to run scripts.
    using TReadyReceiver = std::function<void()>;
    /// Called with one message of the page's change stream (PageChangeStream.h); gives
    /// the answer for the page.
    using TChangesReceiver = std::function<QString(const QString& text)>;

    TWebEngineBridge(TMessageReceiver onMessage, TReadyReceiver onReady, TChangesReceiver onChanges);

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

    /// What the page tells the engine itself: its sync markers and why it cannot run.
    enum class TNotice { Started, Synced, Failed };
    using TNoticeReceiver = std::function<void(TNotice notice, const QString& text)>;
    /// Routes the page's notices to `receiver` (empty: they are dropped).
    void SetNoticeReceiver(TNoticeReceiver receiver);
    /// A new document of the page has connected (each load of the page does so once).
    Q_INVOKABLE void started();
    /// The page posted the sync marker `marker` behind every message before it (PageSync.h).
    Q_INVOKABLE bool synced(const QString& marker);
    /// The page cannot show its editor: `what` says what is missing.
    Q_INVOKABLE void failed(const QString& what);

private:
    TMessageReceiver fOnMessage;
    TReadyReceiver fOnReady;
    TChangesReceiver fOnChanges;
    TNoticeReceiver fOnNotice;
};

}  // namespace KestroQt
