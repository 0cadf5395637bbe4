// The engine's own channels to the page, beside the page's messages: each an object on
// the page's web channel and a part of the injected host script that offers its page
// side in `window.chrome.webview`. The component's messages stay as they are, and pages
// on other engines never see a channel.
//
// Invariant: a channel hands on only calls of the navigated page made while the engine
// is alive (Forward), and its receiver may destroy the engine.
//
// A new channel is one class and one line of wiring. The class is a TEngineChannel with
// the Q_INVOKABLE methods its page side calls, a script of its own in scripts/ (listed in
// scripts/scripts.qrc) that declares its page part, and a setter for the application's
// receiver; the line adds it to the engine, as the cursor's does:
//
//     fCursor(fView.Channels().Add<TCursorChannel>())
//
// A page part is a function(webview, whenConnected, objectName), called inside the host
// script before the page's own scripts run: it adds its methods to `webview` and calls
// whenConnected(function (objects) { ... objects[objectName] ... }) to reach its object.
#pragma once

#include "platform/qt/EngineLifetime.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWebChannel;

namespace KestroQt {

/// What a channel needs of its engine.
struct TChannelContext {
    std::shared_ptr<TEngineLifetime> Life;
    /// True while the page that calls is the one the engine was told to show.
    std::function<bool()> FromNavigatedPage;
};

/// One channel of the engine's own: an object the page calls over the web channel.
class TEngineChannel : public QObject {
public:
    explicit TEngineChannel(TChannelContext context) : fContext(std::move(context)) {}

    /// The name of the object on the web channel.
    [[nodiscard]] virtual QString ObjectName() const = 0;
    /// The resource name of the channel's page script (scripts/<name>), which declares
    /// the page part PageFunction().
    [[nodiscard]] virtual QString PageScript() const = 0;
    /// The name of the page part's function in PageScript().
    [[nodiscard]] virtual QString PageFunction() const = 0;

protected:
    /// Calls `deliver`, a call into the application that may destroy the engine, when the
    /// engine is alive and the call came from the navigated page.
    void Forward(const std::function<void()>& deliver) const;

private:
    TChannelContext fContext;
};

/// The engine's channels: the objects on the page's web channel, and what the host script
/// adds for them.
class TEngineChannels {
public:
    TEngineChannels(QWebChannel& web, TChannelContext context);
    ~TEngineChannels();
    TEngineChannels(const TEngineChannels&) = delete;
    TEngineChannels& operator=(const TEngineChannels&) = delete;

    /// Adds a channel of type `TChannel`, constructed from the context (and `args`), and
    /// registers its object; call before the host script is built (TEngineView::InstallScripts).
    template <class TChannel, class... TArgs>
    TChannel& Add(TArgs&&... args) {
        auto channel = std::make_unique<TChannel>(fContext, std::forward<TArgs>(args)...);
        TChannel& added = *channel;
        Register(std::move(channel));
        return added;
    }

    /// The page scripts of every channel, and the host script's list of their parts,
    /// a JavaScript array of [function, "objectName"] pairs (scripts/host-messaging.js).
    [[nodiscard]] QString PageScripts() const;
    [[nodiscard]] QString PageParts() const;

    /// Hands the channel objects to `parent`, which deletes them after whatever it
    /// deletes first (the engine goes from inside one of the page's calls).
    void ReleaseTo(QObject* parent);

private:
    void Register(std::unique_ptr<TEngineChannel> channel);

    QWebChannel& fWeb;
    TChannelContext fContext;
    std::vector<std::unique_ptr<TEngineChannel>> fChannels;
};

}  // namespace KestroQt
