#include "platform/qt/EngineView.h"

#include "platform/qt/InjectedScripts.h"
#include "platform/qt/LocalRequestInterceptor.h"

#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <utility>

namespace KestroQt {
namespace {

QString TerminationText(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
    switch (status) {
        case QWebEnginePage::KilledTerminationStatus: return QStringLiteral("The editor page's renderer process was killed.");
        case QWebEnginePage::CrashedTerminationStatus: return QStringLiteral("The editor page's renderer process crashed.");
        case QWebEnginePage::AbnormalTerminationStatus:
            return QStringLiteral("The editor page's renderer process ended abnormally (exit code %1).").arg(exitCode);
        case QWebEnginePage::NormalTerminationStatus: break;
    }
    return QStringLiteral("The editor page's renderer process ended.");
}

// `receiver` as it is called from the page: only while the engine is alive and only
// from the navigated page.
template <class TResult, class... TArgs>
std::function<TResult(TArgs...)> FromPage(const TEngineView& view, const std::shared_ptr<TEngineLifetime>& life,
                                          std::function<TResult(TArgs...)> receiver) {
    if (!receiver) return {};
    return [&view, life, receiver = std::move(receiver)](TArgs... args) -> TResult {
        if (!life->Alive() || !view.FromNavigatedPage()) return TResult();
        return receiver(args...);
    };
}

QWebEngineScript AtDocumentCreation(const QString& name, const QString& source, bool subFrames) {
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(subFrames);
    script.setSourceCode(source);
    return script;
}

}  // namespace

TEngineView::TEngineView(QWidget* parent, std::shared_ptr<TEngineLifetime> life, TWebEngineBridge::TReceivers bridge, TEvents events)
    : fLife(std::move(life)), fInterceptor(std::make_unique<TLocalRequestInterceptor>()) {
    bridge.Message = FromPage(*this, fLife, std::move(bridge.Message));
    bridge.Ready = FromPage(*this, fLife, std::move(bridge.Ready));
    bridge.Changes = FromPage(*this, fLife, std::move(bridge.Changes));
    bridge.Notice = FromPage(*this, fLife, std::move(bridge.Notice));
    fBridge = std::make_unique<TWebEngineBridge>(std::move(bridge));
    fWebChannel = std::make_unique<QWebChannel>();
    fChannels = std::make_unique<TEngineChannels>(*fWebChannel, TChannelContext{fLife, [this] { return FromNavigatedPage(); }});
    fWebChannel->registerObject(QString::fromLatin1(BridgeObjectName), fBridge.get());

    fView = new QWebEngineView(parent);  // owned by `parent`, or deleted by this object
    TEditorWebPage::TConsoleReceiver console = std::move(events.Console);
    fPage = new TEditorWebPage(QWebEngineProfile::defaultProfile(), fView.data(),
                               [life = fLife, console](int level, const QString& message, int line, const QString& source) {
                                   return life->Alive() && console && console(level, message, line, source);
                               });
    fPage->setUrlRequestInterceptor(fInterceptor.get());
    fPage->setWebChannel(fWebChannel.get(), QWebEngineScript::MainWorld);
    // The browser's own menu (Back, Reload, Save page, View source) has no place here;
    // the editor's own context menu is part of the page and stays.
    fView->setContextMenuPolicy(Qt::NoContextMenu);

    // Connected through the bridge, which goes with this object (or with the view).
    QObject::connect(fPage.data(), &QWebEnginePage::loadStarted, fBridge.get(), [life = fLife, started = std::move(events.LoadStarted)] {
        if (life->Alive()) started();
    });
    QObject::connect(fPage.data(), &QWebEnginePage::renderProcessTerminated, fBridge.get(),
                     [life = fLife, ended = std::move(events.RendererEnded)](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                         if (life->Alive()) ended(TerminationText(status, exitCode));
                     });
    QObject::connect(fPage.data(), &QWebEnginePage::loadFinished, fBridge.get(), [life = fLife, finished = std::move(events.LoadFinished)](bool ok) {
        if (life->Alive()) finished(ok);
    });
    fView->setPage(fPage.data());
}

TEngineView::~TEngineView() {
    if (!fLife->Delivering() || !fView) {
        // The page goes with the view, before the channel and interceptor it uses.
        delete fView.data();
        return;
    }
    // Destroyed from inside one of the page's own calls (a handler of a page message,
    // say): the page is still on the stack, so it and what it uses go once that call
    // has returned. Children go in the order they were added: the page first.
    QWebEngineView* view = fView.data();
    // The view leaves its parent widget now, which may be going at once (a widget that
    // a handler deletes), and follows later.
    view->hide();
    view->setParent(nullptr);
    fWebChannel.release()->setParent(view);
    fBridge.release()->setParent(view);
    fChannels->ReleaseTo(view);
    fInterceptor.release()->setParent(view);
    view->deleteLater();
}

QWebEngineView* TEngineView::View() const noexcept { return fView.data(); }

QWidget* TEngineView::Input() const { return fView ? fView->focusProxy() : nullptr; }

bool TEngineView::FromNavigatedPage() const {
    const QUrl pageUrl = fPage ? fPage->url() : QUrl();
    return fTarget.isValid() && pageUrl.adjusted(QUrl::RemoveFragment) == fTarget.adjusted(QUrl::RemoveFragment);
}

void TEngineView::InstallScripts() {
    if (!fPage) return;
    if (fHostMessaging.isEmpty()) fHostMessaging = HostMessagingScript(fChannels->PageScripts(), fChannels->PageParts());
    // Afresh each time: a renderer that takes over from one that ended may otherwise
    // start the page without them.
    QWebEngineScriptCollection& scripts = fPage->scripts();
    const QString hostMessaging = QStringLiteral("kestro-host-messaging"), lockdown = QStringLiteral("kestro-lockdown");
    for (const QString& name : {hostMessaging, lockdown})
        for (const QWebEngineScript& old : scripts.find(name)) scripts.remove(old);
    scripts.insert(AtDocumentCreation(hostMessaging, fHostMessaging, false));
    scripts.insert(AtDocumentCreation(lockdown, PageLockdownScript(), true));
}

void TEngineView::InjectScriptsIfMissing() {
    if (fPage) fPage->runJavaScript(InjectedScriptsIfMissing(fHostMessaging), QWebEngineScript::MainWorld);
}

void TEngineView::Load() {
    if (!fPage) return;
    fPage->SetAllowedUrl(fTarget);
    fPage->load(fTarget);
}

void TEngineView::Blank() {
    if (!fPage || fPage->url().isEmpty()) return;
    const QUrl blank(QStringLiteral("about:blank"));
    fPage->SetAllowedUrl(blank);
    fPage->load(blank);
}

void TEngineView::Stop() {
    if (fPage) fPage->triggerAction(QWebEnginePage::Stop);
}

void TEngineView::Run(const QString& source, std::function<void(const QVariant&)> returned) {
    if (!fPage) return;
    if (returned) fPage->runJavaScript(source, QWebEngineScript::MainWorld, std::move(returned));
    else fPage->runJavaScript(source, QWebEngineScript::MainWorld);
}

}  // namespace KestroQt
