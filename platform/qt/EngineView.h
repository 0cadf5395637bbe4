// The engine's view of its page: the QWebEngineView, its page (TEditorWebPage) and what
// the page uses: the web channel with the bridge and the engine's channels, and the
// request interceptor. It loads the one page the engine was told to show, keeps the
// view on it, and hands the page's calls on.
//
// Invariant: the page's calls reach the receivers only while the engine is alive and
// only from the navigated page (a part of it included); and the page goes before what it
// uses: at once, or, when the engine is destroyed from inside one of the page's own calls
// (the page is then on the stack), once that call has returned.
#pragma once

#include "platform/qt/EditorWebPage.h"
#include "platform/qt/EngineChannel.h"
#include "platform/qt/EngineLifetime.h"
#include "platform/qt/WebEngineBridge.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QWebChannel;
class QWebEngineView;
class QWidget;

namespace KestroQt {

class TLocalRequestInterceptor;

class TEngineView {
public:
    /// What the view's page tells the engine (besides the bridge's calls).
    struct TEvents {
        std::function<void()> LoadStarted;
        std::function<void(bool ok)> LoadFinished;
        /// The renderer process ended; `why` says how, for the user.
        std::function<void(const QString& why)> RendererEnded;
        /// A console message; false lets it go to Qt's log.
        TEditorWebPage::TConsoleReceiver Console;
    };

    /// Creates the view as a child of `parent` (null: a top-level view).
    TEngineView(QWidget* parent, std::shared_ptr<TEngineLifetime> life, TWebEngineBridge::TReceivers bridge, TEvents events);
    /// Deletes the view now, or once the page's call under way has returned.
    ~TEngineView();
    TEngineView(const TEngineView&) = delete;
    TEngineView& operator=(const TEngineView&) = delete;

    /// The view; null once Qt has deleted it (with its parent).
    [[nodiscard]] QWebEngineView* View() const noexcept;
    /// The widget that hands the user's keys to the page (a new renderer brings a new one); null without a view.
    [[nodiscard]] QWidget* Input() const;
    /// The engine's channels, to add to before InstallScripts.
    [[nodiscard]] TEngineChannels& Channels() noexcept { return *fChannels; }

    /// The page the engine was told to show (empty before the first).
    [[nodiscard]] const QUrl& Target() const noexcept { return fTarget; }
    void SetTarget(QUrl target) { fTarget = std::move(target); }
    /// True while the page shows the target (a part of it included).
    [[nodiscard]] bool FromNavigatedPage() const;
    /// Puts the host-messaging and lockdown scripts into the page, afresh (InjectedScripts.h).
    void InstallScripts();
    /// Gives a document that started without them the injected scripts.
    void InjectScriptsIfMissing();
    /// Loads the target: the one page the main frame may show.
    void Load();
    /// Leaves whatever the view shows for an empty document (nothing loaded: no change).
    void Blank();
    /// Stops the load under way.
    void Stop();
    /// Runs `source` in the page's main world; `returned` gets its value (empty: none
    /// wanted). Nothing runs without a page.
    void Run(const QString& source, std::function<void(const QVariant&)> returned);
    /// True while the page exists (Qt deletes it with the view).
    [[nodiscard]] bool HasPage() const noexcept { return !fPage.isNull(); }

private:
    std::shared_ptr<TEngineLifetime> fLife;
    std::unique_ptr<TLocalRequestInterceptor> fInterceptor;  // outlives the page
    std::unique_ptr<TWebEngineBridge> fBridge;               // outlives the channel
    std::unique_ptr<TEngineChannels> fChannels;              // their objects outlive the channel
    std::unique_ptr<QWebChannel> fWebChannel;                // outlives the page
    QPointer<QWebEngineView> fView;                          // Qt may delete it with its parent
    QPointer<TEditorWebPage> fPage;                          // a child of the view
    QUrl fTarget;
    QString fHostMessaging;  // built once the channels are known
};

}  // namespace KestroQt
