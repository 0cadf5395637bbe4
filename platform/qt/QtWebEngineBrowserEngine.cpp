#include "platform/qt/QtWebEngineBrowserEngine.h"

#include "platform/qt/EditorWebPage.h"
#include "platform/qt/HostMessagingScript.h"
#include "platform/qt/InputWatch.h"
#include "platform/qt/LocalRequestInterceptor.h"
#include "platform/qt/MarkedText.h"
#include "platform/qt/MissingPage.h"
#include "platform/qt/PageLockdownScript.h"
#include "platform/qt/PageLossBackOff.h"
#include "platform/qt/PageSync.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ScriptRunner.h"
#include "platform/qt/TextScheme.h"
#include "platform/text/ScriptLiterals.h"
#include "platform/qt/WebEngineBridge.h"

#include <QFileInfo>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstddef>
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
    settings.setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
}

// How long a loaded page may take to say that its editor library is ready before the
// engine reports it as one that cannot start (a library that fails says so at once).
constexpr int StartWatchMilliseconds = 20000;

// The longest string V8 holds, in UTF-16 units, and the room the engine's wrapping of a
// script takes (ScriptRunner.cpp), with a margin.
constexpr std::size_t LongestPageString = (std::size_t{1} << 29) - 24;
constexpr std::size_t ScriptWrapping = 1024;

// What a script too long for the page runs instead: it fails in its turn, and says why.
QString RefusedScript(std::size_t length) {
    return QStringLiteral("throw new RangeError('The script of %1 UTF-16 units is longer than the page can run (at most %2).');")
        .arg(length)
        .arg(LongestPageString - ScriptWrapping);
}

// Tells the page the document the next model it shows belongs to (page/src/changes.js).
QString BeginDocumentScript(std::uint64_t document) {
    return QStringLiteral("window.kestroChangeStream && kestroChangeStream.beginDocument(%1);").arg(document);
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
      fChannel(std::make_unique<QWebChannel>()),
      fBackOff(std::make_unique<TPageLossBackOff>()),
      fSync(std::make_unique<TPageSync>()),
      fStartWatch(std::make_unique<QTimer>()),
      fInputWatch(std::make_unique<TInputWatch>()) {
    // A sync is complete only when the host holds what the page shows.
    fSync->SetCheck([this, life = fLifetime] { return life->Alive && ShowsHeldDocument(); });
    // A model made of a text handed over out of band is not sent back: the copy is made
    // of the text the scheme kept.
    fChanges.SetHandedTexts({[this, life = fLifetime](std::u16string_view name, std::uint64_t document, bool bom, std::u16string& into) {
                                 return life->Alive && fPage && TextSchemeRegistered() &&
                                        TTextScheme::Of(*fPage->profile()).TakeRead(name, {this, document}, bom, into);
                             },
                             [this, life = fLifetime](std::uint64_t document) {
                                 if (life->Alive && fPage && TextSchemeRegistered()) TTextScheme::Of(*fPage->profile()).Release({this, document});
                             }});
    fChannel->registerObject(QString::fromLatin1(BridgeObjectName), fBridge.get());
    fChannel->registerObject(QString::fromLatin1(CursorBridgeObjectName), fCursorBridge.get());
    fBridge->SetNoticeReceiver([this, life = fLifetime](TWebEngineBridge::TNotice notice, const QString& text) {
        if (life->Alive) PageNotice(fPage ? fPage->url() : QUrl(), notice, text);
    });
    fStartWatch->setSingleShot(true);
    fStartWatch->setInterval(StartWatchMilliseconds);
    QObject::connect(fStartWatch.get(), &QTimer::timeout, fBridge.get(), [this, life = fLifetime] {
        if (life->Alive && !fReady && !fAbandoned)
            PageCannotRun(QStringLiteral("The editor page did not start its editor library within %1 seconds.")
                              .arg(StartWatchMilliseconds / 1000));
    });

    fView = new QWebEngineView(parent);  // owned by `parent`, or deleted by this engine
    fPage = new TEditorWebPage(QWebEngineProfile::defaultProfile(), fView.data(),
                               [this, life = fLifetime](int level, const QString& message, int line, const QString& source) {
                                   if (!life->Alive || !fConsole) return false;
                                   TDelivery delivery(life);
                                   fConsole(TConsoleMessage{level, message, line, source});
                                   return true;
                               });
    Secure(*fPage->settings());
    // The scheme for long texts is in place before the first text needs it: installed
    // late, a request may reach the profile before its handler does.
    if (TextSchemeRegistered()) TTextScheme::Of(*fPage->profile());
    fPage->setUrlRequestInterceptor(fInterceptor.get());
    fPage->setWebChannel(fChannel.get(), QWebEngineScript::MainWorld);

    InstallPageScripts();

    // The browser's own menu (Back, Reload, Save page, View source) has no place here;
    // the editor's own context menu is part of the page and stays.
    fView->setContextMenuPolicy(Qt::NoContextMenu);

    QObject::connect(fPage.data(), &QWebEnginePage::loadStarted, fBridge.get(), [this, life = fLifetime] {
        if (life->Alive) LoadStarted();
    });
    QObject::connect(fPage.data(), &QWebEnginePage::renderProcessTerminated, fBridge.get(),
                     [this, life = fLifetime](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                         if (life->Alive) RenderProcessEnded(static_cast<int>(status), exitCode);
                     });
    QObject::connect(fPage.data(), &QWebEnginePage::loadFinished, fBridge.get(), [this, life = fLifetime](bool ok) {
        if (life->Alive) LoadFinished(ok);
    });
    fView->setPage(fPage.data());
}

TQtWebEngineBrowserEngine::~TQtWebEngineBrowserEngine() {
    fLifetime->Alive = false;
    // The texts it handed over go with it (the scheme belongs to the profile).
    if (fPage && TextSchemeRegistered()) TTextScheme::Of(*fPage->profile()).ForgetEngine(this);
    // Whoever waits for a sync hears that it did not happen.
    fSync->FailAll();
    if (fLifetime->Delivering == 0 || !fView) {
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
    fStartWatch.reset();
    fChannel.release()->setParent(view);
    fBridge.release()->setParent(view);
    fCursorBridge.release()->setParent(view);
    fInterceptor.release()->setParent(view);
    view->deleteLater();
}

void TQtWebEngineBrowserEngine::InstallPageScripts() {
    QWebEngineScriptCollection& scripts = fPage->scripts();
    // Afresh each time: a renderer that takes over from one that ended may otherwise
    // start the page without them.
    for (const QString& name : {QStringLiteral("kestro-host-messaging"), QStringLiteral("kestro-lockdown")})
        for (const QWebEngineScript& old : scripts.find(name)) scripts.remove(old);

    QWebEngineScript hostMessaging;
    hostMessaging.setName(QStringLiteral("kestro-host-messaging"));
    hostMessaging.setInjectionPoint(QWebEngineScript::DocumentCreation);
    hostMessaging.setWorldId(QWebEngineScript::MainWorld);
    hostMessaging.setRunsOnSubFrames(false);
    hostMessaging.setSourceCode(HostMessagingScript());
    scripts.insert(hostMessaging);

    QWebEngineScript lockdown;
    lockdown.setName(QStringLiteral("kestro-lockdown"));
    lockdown.setInjectionPoint(QWebEngineScript::DocumentCreation);
    lockdown.setWorldId(QWebEngineScript::MainWorld);
    lockdown.setRunsOnSubFrames(true);
    lockdown.setSourceCode(PageLockdownScript());
    scripts.insert(lockdown);
}

QWebEngineView* TQtWebEngineBrowserEngine::View() const noexcept { return fView.data(); }

bool TQtWebEngineBrowserEngine::IsPageReady() const noexcept { return fReady && fProblem.isEmpty(); }

bool TQtWebEngineBrowserEngine::IsPageAbandoned() const noexcept { return fAbandoned; }

QString TQtWebEngineBrowserEngine::PageProblem() const { return fProblem; }

void TQtWebEngineBrowserEngine::SetPageEventHandler(TPageEventHandler handler) { fPageEvents = std::move(handler); }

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
    // A new page: nothing to restore, and its losses count afresh.
    fShowing = false;
    fRecovering = false;
    fReloading = false;
    fAbandoned = false;
    fLoadFailed = false;
    fPageMissing = false;
    fProblem.clear();
    fBackOff->Reset();
    if (!fPage || ShowMissingPage()) return;
    fPage->SetAllowedUrl(fTarget);
    fPage->load(fTarget);
}

void TQtWebEngineBrowserEngine::ExecuteScript(std::u16string script) {
    if (script.size() > LongestScript()) {
        Enqueue({RefusedScript(script.size()), {}});
        return;
    }
    // A long script (a content transfer) hands its long texts over out of band, or
    // becomes its call at once, copied once, and its text goes: the engine holds one copy
    // of it, not two.
    if (static_cast<qsizetype>(script.size()) >= LongScriptLength) {
        if (EnqueueOutOfBand(script)) return;
        QString call = LongScriptCall(script);
        script = std::u16string();
        Enqueue({std::move(call), {}, true});
        return;
    }
    Enqueue({ToQString(script), {}});
}

void TQtWebEngineBrowserEngine::EvaluateScript(const std::u16string& script, std::function<void(const QVariant&)> done) {
    Enqueue({script.size() > LongestScript() ? RefusedScript(script.size()) : ToQString(script), std::move(done)});
}

std::size_t TQtWebEngineBrowserEngine::LongestScript() const noexcept { return LongestPageString - ScriptWrapping; }

bool TQtWebEngineBrowserEngine::EnqueueOutOfBand(std::u16string& script) {
    if (!fPage || !TextSchemeRegistered()) return false;
    std::vector<QString> tokens;
    Kestro::TLiteralsOutOfBand split;
    try {
        split = Kestro::TakeLongLiterals(script, OutOfBandLiteralUnits, [&tokens](std::size_t) {
            tokens.push_back(TTextScheme::NewToken());
            return OutOfBandReference(tokens.back());
        });
    } catch (const std::bad_alloc&) {
        return false;  // the script goes as it is
    }
    if (split.Texts.empty()) return false;
    TTextScheme& scheme = TTextScheme::Of(*fPage->profile());
    for (std::size_t i = 0; i < tokens.size(); ++i) scheme.Put(tokens[i], std::move(split.Texts[i]), {this, fDocument});
    script = std::u16string();  // the texts are with the scheme now
    TPendingScript pending{ToQString(split.Script), {}};
    pending.Texts = std::move(tokens);
    Enqueue(std::move(pending));
    return true;
}

void TQtWebEngineBrowserEngine::ForgetTexts(TPendingScript& pending) {
    if (pending.Texts.empty()) return;
    if (fPage && TextSchemeRegistered()) {
        TTextScheme& scheme = TTextScheme::Of(*fPage->profile());
        for (const QString& token : pending.Texts) scheme.Forget(token);
    }
    pending.Texts.clear();
}

void TQtWebEngineBrowserEngine::KeepLentText() {
    // A handler that hands over a new document (or a page that reloads) inside the
    // delivery of the content: the arguments still out keep their message themselves.
    if (fLentArgs != nullptr) fLentArgs->OwnText();
}

void TQtWebEngineBrowserEngine::BeginDocument() {
    KeepLentText();
    ++fDocument;
    fChanges.BeginDocument(fDocument);
    // What the page read for earlier documents is no longer wanted.
    if (fPage && TextSchemeRegistered()) TTextScheme::Of(*fPage->profile()).Release({this, fDocument - 1});
    TPendingScript begin;
    begin.Document = fDocument;
    begin.Done = [](const QVariant&) {};  // the engine's own: no completion for the control
    Enqueue(std::move(begin));
}

void TQtWebEngineBrowserEngine::Enqueue(TPendingScript script) {
    fQueue.push_back(std::move(script));
    if (fReady || fAbandoned || fPageMissing) ScheduleRun();
}

void TQtWebEngineBrowserEngine::ScheduleRun() {
    if (fRunScheduled) return;
    fRunScheduled = true;
    // Scripts handed over in one turn of the event loop go to the page together.
    Later([this] {
        fRunScheduled = false;
        RunQueued();
    });
}

void TQtWebEngineBrowserEngine::Later(std::function<void()> work) {
    QMetaObject::invokeMethod(fBridge.get(), [life = fLifetime, work = std::move(work)] {
        if (life->Alive) work();
    }, Qt::QueuedConnection);
}

bool TQtWebEngineBrowserEngine::FromNavigatedPage(const QUrl& pageUrl) const {
    return fTarget.isValid() && pageUrl.adjusted(QUrl::RemoveFragment) == fTarget.adjusted(QUrl::RemoveFragment);
}

void TQtWebEngineBrowserEngine::LoadStarted() {
    // A page that shows itself stays ready until a new document of it starts (a load
    // that the view refuses changes nothing).
    if (fShowing) return;
    fReady = false;
    KeepLentText();
    fChanges.Reset();  // the new document sends its whole text
}

void TQtWebEngineBrowserEngine::LoadFinished(bool ok) {
    // A page that failed to load runs the waiting scripts anyway, as a browser control
    // does: they fail there, each by itself.
    if (fAbandoned || fPageMissing) return;
    // A load that fails before the page showed itself leaves the browser's error page;
    // one that fails later is a reload or navigation the view refused.
    if (ok) fLoadFailed = false;
    else if (!fShowing) fLoadFailed = true;
    if (!ok) {
        // The load that a lost page was in the middle of ends so; the reload follows.
        if (fRecovering && !fReloading) return;
        MarkReady();
        return;
    }
    if (fReady) return;
    // A renderer that took over from one that ended may have started the document
    // without the engine's scripts (seen with Qt 6.4); the page then has no way to the
    // host. Put it in now: the page's announcement that it is ready then still arrives.
    fPage->runJavaScript(QStringLiteral("if (!(window.chrome && window.chrome.webview)) {\n%1\n%2\n}")
                             .arg(PageLockdownScript(), HostMessagingScript()),
                         QWebEngineScript::MainWorld);
    fStartWatch->start();
}

void TQtWebEngineBrowserEngine::PageAnnouncedReady(const QUrl& pageUrl) {
    if (!FromNavigatedPage(pageUrl) || fAbandoned) return;
    fProblem.clear();  // a page that was late, but came
    MarkReady();
}

void TQtWebEngineBrowserEngine::PageNotice(const QUrl& pageUrl, TWebEngineBridge::TNotice notice, const QString& text) {
    if (!FromNavigatedPage(pageUrl)) return;
    if (notice == TWebEngineBridge::TNotice::Started) {
        KeepLentText();
        fChanges.Reset();  // a new document: its changes build on a whole text of its own
        // A new document while the page showed itself: loaded again from outside the
        // engine, it has lost what it showed.
        // The browser's error page for a load that failed is no such loss.
        if (fShowing && !fRecovering && !fAbandoned && !fLoadFailed) PageLost(QStringLiteral("The editor page was loaded again."), false);
        return;
    }
    if (notice == TWebEngineBridge::TNotice::Synced) {
        const int marker = TPageSync::MarkerOf(text);
        if (marker != TPageSync::InputMarker && marker <= 0) return;
        fShownDocument = TPageSync::ShownDocumentOf(text);
        // Every change before the marker has been applied; the text they make goes to
        // the component before the sync reports back.
        const std::shared_ptr<TLifetime> life = fLifetime;
        DeliverPendingNow();
        if (!life->Alive) return;
        if (marker == TPageSync::InputMarker) fSync->InputAnswered();
        else fSync->Finish(marker, true);
        return;
    }
    if (!fAbandoned) PageCannotRun(text.isEmpty() ? QStringLiteral("The editor page cannot start.") : text);
}

bool TQtWebEngineBrowserEngine::ShowsHeldDocument() {
    if (fShownDocument < 0 || static_cast<std::uint64_t>(fShownDocument) != fDocument) return false;
    if (!fChanges.HasCurrentCopy() || fChanges.ContentDue()) return false;
    const Kestro::TGapText& copy = fChanges.Copy();
    return HostHoldsShownText(fChanges.HasByteOrderMark(), copy.Front(), copy.Back());
}

void TQtWebEngineBrowserEngine::PageCannotRun(const QString& what) {
    fProblem = what;
    const std::shared_ptr<TLifetime> life = fLifetime;
    {
        TDelivery delivery(life);
        DeliverPageFailed(ToU16String(what));
        if (!life->Alive) return;
        Report(TPageEvent::Failed, what);
        if (!life->Alive) return;
    }
    // Scripts do not wait for a page that cannot run them: they fail there.
    MarkReady();
}

void TQtWebEngineBrowserEngine::MarkReady() {
    fStartWatch->stop();
    // The widget that hands the user's keys to this page (a new renderer brings a new one).
    fInputWatch->Watch(fView ? fView->focusProxy() : nullptr);
    if (fRecovering) {
        // The lost page is back: the control restores it before anything that waited.
        fRecovering = false;
        fReloading = false;
        std::vector<TPendingScript> waited = std::exchange(fQueue, {});
        const std::shared_ptr<TLifetime> life = fLifetime;
        {
            TDelivery delivery(life);
            DeliverPageRestored();
            if (!life->Alive) return;
        }
        // Documents handed over while the page was lost come after the restored one: they
        // are numbered after it, in the order they run.
        for (TPendingScript& pending : waited) {
            if (pending.Document == 0) continue;
            pending.Document = ++fDocument;
            fChanges.BeginDocument(fDocument);
        }
        fQueue.insert(fQueue.end(), std::make_move_iterator(waited.begin()), std::make_move_iterator(waited.end()));
        fReady = true;
        fShowing = true;
        RunQueued();
        Report(TPageEvent::Restored, QString());
        return;
    }
    fReady = true;
    fShowing = true;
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
    if (fCopyLent > 0) {
        fHeldChanges.push_back(text);  // taken once the control has the text it was lent
        return QString();
    }
    return AnswerChanges(text);
}

QString TQtWebEngineBrowserEngine::AnswerChanges(const QString& text) {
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
    Later([this] { fDeliveredThisTurn = false; });
    DeliverPendingNow();
    return reply;
}

void TQtWebEngineBrowserEngine::ScheduleDelivery() {
    if (fDeliveryScheduled) return;
    fDeliveryScheduled = true;
    // The changes that arrive in one turn of the event loop give one message.
    Later([this] {
        fDeliveryScheduled = false;
        DeliverPendingNow();
    });
}

void TQtWebEngineBrowserEngine::DeliverPendingNow() {
    const auto life = fLifetime;
    for (const bool content : {true, false}) {
        if (content ? !fChanges.ContentDue() : !fChanges.SelectionDue()) continue;
        if (content) {
            // The content goes as the plain text of the copy, lent to the control: the
            // page's changes that arrive meanwhile (a handler that runs an event loop)
            // wait, so that the text stays as it is until the delivery is over.
            auto args = Kestro::TWebMessageReceivedEventArgs::FromPlainText(u"content_change", fChanges.TakeContent());
            ++fCopyLent;
            Kestro::TWebMessageReceivedEventArgs* const outer = std::exchange(fLentArgs, &args);
            {
                TDelivery delivery(life);
                DeliverWebMessage(args);
            }
            if (!life->Alive) return;
            fLentArgs = outer;
            if (--fCopyLent == 0 && !fHeldChanges.empty()) Later([this] { TakeHeldChanges(); });
            continue;
        }
        std::optional<Kestro::TWebMessageReceivedEventArgs> args;
        try {
            args = Kestro::TWebMessageReceivedEventArgs::FromString(fChanges.TakeSelectionMessage());
        } catch (const std::bad_alloc&) {
            continue;  // still due: the next change tries again
        }
        TDelivery delivery(life);
        DeliverWebMessage(*args);
        if (!life->Alive) return;
    }
}

void TQtWebEngineBrowserEngine::TakeHeldChanges() {
    if (fCopyLent > 0) return;
    std::vector<QString> held = std::exchange(fHeldChanges, {});
    for (const QString& text : held) {
        const QString reply = AnswerChanges(text);
        // The page waited for no answer; a request for its whole text goes as a script.
        if (!reply.isEmpty())
            Enqueue({QStringLiteral("window.kestroChangeStream && kestroChangeStream.answered('%1');").arg(reply), [](const QVariant&) {}});
    }
    if (fChanges.ContentDue() || fChanges.SelectionDue()) ScheduleDelivery();
}

void TQtWebEngineBrowserEngine::RunQueued() {
    if (fAbandoned || fPageMissing) {
        // Nothing will run them: they fail, in order.
        FailOutstanding(fLifetime, fPageMissing ? MissingPageResult : std::u16string_view());
        return;
    }
    if (!fReady || fQueue.empty() || !fPage) return;
    auto batch = std::make_shared<std::vector<TPendingScript>>(std::make_move_iterator(fQueue.begin()),
                                                                std::make_move_iterator(fQueue.end()));
    fQueue.clear();
    std::vector<TScriptText> scripts;
    scripts.reserve(batch->size());
    for (TPendingScript& pending : *batch) {
        if (pending.Document != 0) pending.Script = BeginDocumentScript(pending.Document);
        scripts.push_back({std::exchange(pending.Script, QString()), static_cast<bool>(pending.Done), pending.IsCall});
    }
    // The calls go to the page one after the other, so they run in order; once handed
    // over, no text of them stays with the engine.
    fPage->runJavaScript(ScriptHelpers(), QWebEngineScript::MainWorld);
    std::size_t first = 0;
    for (const TScriptCall& call : ScriptCalls(std::move(scripts))) {
        const auto count = static_cast<std::size_t>(call.Count);
        const quint64 id = fNextCall++;
        fInFlight.emplace(id, TCallInFlight{batch, first, count});
        fPage->runJavaScript(call.Source, QWebEngineScript::MainWorld, [this, life = fLifetime, id](const QVariant& value) {
            if (life->Alive) CallReturned(id, value);
        });
        first += count;
    }
}

void TQtWebEngineBrowserEngine::CallReturned(quint64 id, const QVariant& value) {
    const auto found = fInFlight.find(id);
    if (found == fInFlight.end()) return;  // reported as failed when the page was lost
    const TCallInFlight call = std::move(found->second);
    fInFlight.erase(found);
    const std::vector<TScriptOutcome> outcomes = ReadOutcomes(value, static_cast<qsizetype>(call.Count));
    const std::shared_ptr<TLifetime> life = fLifetime;
    TDelivery delivery(life);
    for (std::size_t i = 0; i < call.Count; ++i) {
        if (!life->Alive) return;  // a handler destroyed the engine
        TPendingScript& pending = (*call.Batch)[call.First + i];
        ForgetTexts(pending);  // a text a failed script never read
        const TScriptOutcome& outcome = outcomes[i];
        if (pending.Done) pending.Done(outcome.Succeeded ? JsonToVariant(outcome.ResultAsJson) : QVariant());
        else DeliverScriptCompleted(outcome.Succeeded ? Kestro::S_OK : ScriptFailedResult, outcome.ResultAsJson);
    }
}

}  // namespace KestroQt
