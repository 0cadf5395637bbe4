#include "platform/qt/QtWebEngineBrowserEngine.h"

#include "platform/qt/EditorWebPage.h"
#include "platform/qt/HostMessagingScript.h"
#include "platform/qt/LocalRequestInterceptor.h"
#include "platform/qt/MarkedText.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ScriptRunner.h"
#include "platform/qt/WebEngineBridge.h"

#include <QFileInfo>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <new>
#include <optional>
#include <utility>

namespace KestroQt {
namespace {

QUrl TargetUrl(const std::u16string& target) {
    const QString text = ToQString(target);
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return QUrl(text);
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

void Secure(QWebEngineSettings& settings) {
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
}

}  // namespace

TQtWebEngineBrowserEngine::TQtWebEngineBrowserEngine(QWidget* parent)
    : fLifetime(std::make_shared<TLifetime>()),
      fInterceptor(std::make_unique<TLocalRequestInterceptor>()),
      fBridge(std::make_unique<TWebEngineBridge>(
          [this, life = fLifetime](const QString& text, TWebEngineBridge::TPosted posted) {
              if (life->Alive) PageMessage(fPage ? fPage->url() : QUrl(), text, posted);
          },
          [this, life = fLifetime] {
              if (life->Alive) PageAnnouncedReady(fPage ? fPage->url() : QUrl());
          },
          [this, life = fLifetime](const QString& text) {
              return life->Alive ? PageChanges(fPage ? fPage->url() : QUrl(), text) : QString();
          })),
      fCursorBridge(std::make_unique<TCursorBridge>([this, life = fLifetime](const TCursorPosition& position) {
          if (!life->Alive || !fCursorReceiver || !FromNavigatedPage(fPage ? fPage->url() : QUrl())) return;
          TDelivery delivery(life);
          const auto receiver = fCursorReceiver;  // the call may destroy the engine, and this member with it
          receiver(position);
      })),
      fChannel(std::make_unique<QWebChannel>()) {
    fChannel->registerObject(QString::fromLatin1(BridgeObjectName), fBridge.get());
    fChannel->registerObject(QString::fromLatin1(CursorBridgeObjectName), fCursorBridge.get());

    fView = new QWebEngineView(parent);  // owned by `parent`, or deleted by this engine
    fPage = new TEditorWebPage(QWebEngineProfile::defaultProfile(), fView.data(),
                               [this, life = fLifetime](int level, const QString& message, int line, const QString& source) {
                                   if (!life->Alive || !fConsole) return false;
                                   TDelivery delivery(life);
                                   fConsole(TConsoleMessage{level, message, line, source});
                                   return true;
                               });
    Secure(*fPage->settings());
    fPage->setUrlRequestInterceptor(fInterceptor.get());
    fPage->setWebChannel(fChannel.get(), QWebEngineScript::MainWorld);

    QWebEngineScript hostMessaging;
    hostMessaging.setName(QStringLiteral("kestro-host-messaging"));
    hostMessaging.setInjectionPoint(QWebEngineScript::DocumentCreation);
    hostMessaging.setWorldId(QWebEngineScript::MainWorld);
    hostMessaging.setRunsOnSubFrames(false);
    hostMessaging.setSourceCode(HostMessagingScript());
    fPage->scripts().insert(hostMessaging);

    QObject::connect(fPage.data(), &QWebEnginePage::loadStarted, fBridge.get(), [this, life = fLifetime] {
        if (!life->Alive) return;
        fReady = false;
        fChanges.Reset();  // the new document sends its whole text
    });
    QObject::connect(fPage.data(), &QWebEnginePage::loadFinished, fBridge.get(), [this, life = fLifetime](bool ok) {
        if (life->Alive) LoadFinished(ok);
    });
    fView->setPage(fPage.data());
}

TQtWebEngineBrowserEngine::~TQtWebEngineBrowserEngine() {
    fLifetime->Alive = false;
    if (fLifetime->Delivering == 0 || !fView) {
        // The page goes with the view, before the channel and interceptor it uses.
        delete fView.data();
        return;
    }
    // Destroyed from inside one of the page's own calls (a handler of a page message,
    // say): the page is still on the stack, so it and what it uses go once that call
    // has returned. Children go in the order they were added: the page first.
    QWebEngineView* view = fView.data();
    fChannel.release()->setParent(view);
    fBridge.release()->setParent(view);
    fCursorBridge.release()->setParent(view);
    fInterceptor.release()->setParent(view);
    view->deleteLater();
}

QWebEngineView* TQtWebEngineBrowserEngine::View() const noexcept { return fView.data(); }

bool TQtWebEngineBrowserEngine::IsPageReady() const noexcept { return fReady; }

QUrl TQtWebEngineBrowserEngine::PageUrl() const { return fTarget; }

void TQtWebEngineBrowserEngine::SetConsoleMessageHandler(TConsoleMessageHandler handler) {
    fConsole = std::move(handler);
}

void TQtWebEngineBrowserEngine::SetCursorReceiver(std::function<void(const TCursorPosition&)> receiver) {
    fCursorReceiver = std::move(receiver);
}

void TQtWebEngineBrowserEngine::Navigate(const std::u16string& target) {
    fTarget = TargetUrl(target);
    fReady = false;
    if (!fPage) return;
    fPage->SetAllowedUrl(fTarget);
    fPage->load(fTarget);
}

void TQtWebEngineBrowserEngine::ExecuteScript(std::u16string script) {
    // A long script (a content transfer) becomes its call at once, copied once, and its
    // text goes: the engine holds one copy of it, not two.
    if (static_cast<qsizetype>(script.size()) >= LongScriptLength) {
        QString call = LongScriptCall(script);
        script = std::u16string();
        Enqueue({std::move(call), {}, true});
        return;
    }
    Enqueue({ToQString(script), {}});
}

void TQtWebEngineBrowserEngine::EvaluateScript(const std::u16string& script, std::function<void(const QVariant&)> done) {
    Enqueue({ToQString(script), std::move(done)});
}

void TQtWebEngineBrowserEngine::Enqueue(TPendingScript script) {
    fQueue.push_back(std::move(script));
    if (fReady) ScheduleRun();
}

void TQtWebEngineBrowserEngine::ScheduleRun() {
    if (fRunScheduled) return;
    fRunScheduled = true;
    // Scripts handed over in one turn of the event loop go to the page together.
    QMetaObject::invokeMethod(fBridge.get(), [this, life = fLifetime] {
        if (!life->Alive) return;
        fRunScheduled = false;
        RunQueued();
    }, Qt::QueuedConnection);
}

bool TQtWebEngineBrowserEngine::FromNavigatedPage(const QUrl& pageUrl) const {
    return fTarget.isValid() && pageUrl.adjusted(QUrl::RemoveFragment) == fTarget.adjusted(QUrl::RemoveFragment);
}

void TQtWebEngineBrowserEngine::LoadFinished(bool ok) {
    // A page that failed to load runs the waiting scripts anyway, as a browser control
    // does: they fail there, each by itself.
    if (!ok) MarkReady();
}

void TQtWebEngineBrowserEngine::PageAnnouncedReady(const QUrl& pageUrl) {
    if (FromNavigatedPage(pageUrl)) MarkReady();
}

void TQtWebEngineBrowserEngine::MarkReady() {
    fReady = true;
    RunQueued();
}

void TQtWebEngineBrowserEngine::PageMessage(const QUrl& pageUrl, const QString& text, TWebEngineBridge::TPosted posted) {
    if (!FromNavigatedPage(pageUrl)) return;
    using TPosted = TWebEngineBridge::TPosted;
    auto args = posted == TPosted::Json           ? Kestro::TWebMessageReceivedEventArgs::FromJson(ToU16String(text))
                : posted == TPosted::MarkedString ? Kestro::TWebMessageReceivedEventArgs::FromString(UnmarkedText(text))
                                                  : Kestro::TWebMessageReceivedEventArgs::FromString(ToU16String(text));
    // What the page's changes made due was posted before this message.
    const auto life = fLifetime;
    DeliverPendingNow();
    if (!life->Alive) return;
    TDelivery delivery(life);
    DeliverWebMessage(args);
}

QString TQtWebEngineBrowserEngine::PageChanges(const QUrl& pageUrl, const QString& text) {
    if (!FromNavigatedPage(pageUrl)) return QString();
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
    const Kestro::TPageChangeStream::TAnswer answer =
        !units.empty() && units.front() == MarkedChangesPrefix ? fChanges.Receive(UnmarkedChanges(units.substr(1))) : fChanges.Receive(units);
    const QString reply = answer.NeedsWholeText ? QStringLiteral("resync;") + QString::number(answer.Stream) : QString();
    if (!fChanges.ContentDue() && !fChanges.SelectionDue()) return reply;
    if (fDeliveredThisTurn) {
        ScheduleDelivery();  // the latest text goes in a later turn
        return reply;
    }
    // The first edit of a turn goes at once; later ones in the same turn wait for it.
    fDeliveredThisTurn = true;
    QMetaObject::invokeMethod(fBridge.get(), [this, life = fLifetime] {
        if (life->Alive) fDeliveredThisTurn = false;
    }, Qt::QueuedConnection);
    DeliverPendingNow();
    return reply;
}

void TQtWebEngineBrowserEngine::ScheduleDelivery() {
    if (fDeliveryScheduled) return;
    fDeliveryScheduled = true;
    // The changes that arrive in one turn of the event loop give one message.
    QMetaObject::invokeMethod(fBridge.get(), [this, life = fLifetime] {
        if (!life->Alive) return;
        fDeliveryScheduled = false;
        DeliverPendingNow();
    }, Qt::QueuedConnection);
}

void TQtWebEngineBrowserEngine::DeliverPendingNow() {
    const auto life = fLifetime;
    for (const bool content : {true, false}) {
        if (content ? !fChanges.ContentDue() : !fChanges.SelectionDue()) continue;
        std::optional<Kestro::TWebMessageReceivedEventArgs> args;
        try {
            args = Kestro::TWebMessageReceivedEventArgs::FromString(content ? fChanges.TakeContentMessage()
                                                                            : fChanges.TakeSelectionMessage());
        } catch (const std::bad_alloc&) {
            continue;  // still due: the next change tries again
        }
        TDelivery delivery(life);
        DeliverWebMessage(*args);
        if (!life->Alive) return;
    }
}

void TQtWebEngineBrowserEngine::RunQueued() {
    if (!fReady || fQueue.empty() || !fPage) return;
    auto batch = std::make_shared<std::vector<TPendingScript>>(std::make_move_iterator(fQueue.begin()),
                                                                std::make_move_iterator(fQueue.end()));
    fQueue.clear();
    std::vector<TScriptText> scripts;
    scripts.reserve(batch->size());
    for (TPendingScript& pending : *batch)
        scripts.push_back({std::exchange(pending.Script, QString()), static_cast<bool>(pending.Done), pending.IsCall});
    // The calls go to the page one after the other, so they run in order; once handed
    // over, no text of them stays with the engine.
    fPage->runJavaScript(ScriptHelpers(), QWebEngineScript::MainWorld);
    std::size_t first = 0;
    for (const TScriptCall& call : ScriptCalls(std::move(scripts))) {
        const auto count = static_cast<std::size_t>(call.Count);
        fPage->runJavaScript(call.Source, QWebEngineScript::MainWorld,
                             [this, life = fLifetime, batch, first, count](const QVariant& value) {
                                 if (!life->Alive) return;  // the engine is gone
                                 const std::vector<TScriptOutcome> outcomes =
                                     ReadOutcomes(value, static_cast<qsizetype>(count));
                                 TDelivery delivery(life);
                                 for (std::size_t i = 0; i < count; ++i) {
                                     if (!life->Alive) return;  // a handler destroyed the engine
                                     TPendingScript& pending = (*batch)[first + i];
                                     const TScriptOutcome& outcome = outcomes[i];
                                     if (pending.Done) pending.Done(outcome.Succeeded ? JsonToVariant(outcome.ResultAsJson) : QVariant());
                                     else DeliverScriptCompleted(outcome.Succeeded ? Kestro::S_OK : ScriptFailedResult,
                                                                 outcome.ResultAsJson);
                                 }
                             });
        first += count;
    }
}

}  // namespace KestroQt
