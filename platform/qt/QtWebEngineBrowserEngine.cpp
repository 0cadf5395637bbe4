// The engine wires its parts together: the page's events become steps of its lifecycle,
// and each step's consequences (scripts run or fail, the control is told, the page is
// restored or loaded again) are decided here, in On().
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "platform/qt/QtWebEngineBrowserEngine_p.h"

#include "platform/qt/TextScheme.h"

#include "platform/qt/MissingPage.h"
#include "platform/qt/QtText.h"

#include <QFileInfo>
#include <QWebEngineView>

#include <utility>

namespace KestroQt {
namespace {

using TState = TPageLifecycle::TState;

QUrl TargetUrl(const std::u16string& target) {
    const QString text = ToQString(target);
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return QUrl(text);
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

// How long a loaded page may take to say that its editor library is ready before the
// engine reports it as one that cannot start (a library that fails says so at once).
constexpr int StartWatchMilliseconds = 20000;

}  // namespace

TQtWebEngineBrowserEngine::TQtWebEngineBrowserEngine(QWidget* parent)
    : fLife(std::make_shared<TEngineLifetime>()),
      d(std::make_unique<TParts>()),
      fLifecycle(d->Lifecycle),
      fDelivery(d->Delivery.emplace(fLife, [this](Kestro::TWebMessageReceivedEventArgs& message) { DeliverWebMessage(message); },
                [this](bool bom, std::u16string_view front, std::u16string_view back) { return HostHoldsShownText(bom, front, back); },
                [this](const QString& answer) {
                    fScripts.AddOwn(QStringLiteral("window.kestroChangeStream && kestroChangeStream.answered('%1');").arg(answer),
                                    [](const QVariant&) {});
                },
                [this](Kestro::TDocumentChanges& changes) { DeliverDocumentChanges(changes); },
                [this](std::uint64_t key, const Kestro::TPlainText& text, std::uint64_t version) {
                    DeliverKeptDocumentChanged(key, text, version);
                })),
      fScripts(d->Scripts.emplace(fLife, [this] { return ScriptGate(); },
               [this](const QString& source, std::function<void(const QVariant&)> returned) { fView.Run(source, std::move(returned)); },
               [this](Kestro::HRESULT result, const std::u16string& json) { DeliverScriptCompleted(result, json); })),
      fSync(d->Sync.emplace(fLife, fDelivery, fScripts)),
      fView(d->View.emplace(parent, fLife,
            TWebEngineBridge::TReceivers{.Message = [this](const QString& text, TWebEngineBridge::TPosted posted) {
                 Kestro::TWebMessageReceivedEventArgs message = PostedMessage(text, posted);
                 fDelivery.DeliverPosted(message);
             },
             .Ready = [this] { On(TEvent::EditorReady); },
             .Changes = [this](const QString& text) { return fDelivery.AnswerChanges(text); },
             .Notice = [this](TWebEngineBridge::TNotice notice, const QString& text) { PageNotice(notice, text); }},
            TEngineView::TEvents{.LoadStarted = [this] {
                 // A page that shows itself keeps its copy until a new document of it
                 // starts (a load that the view refuses changes nothing).
                 if (!fLifecycle.ShowsDocument()) fDelivery.PageStarted();
             },
             .LoadFinished = [this](bool ok) { LoadFinished(ok); },
             .RendererEnded = [this](const QString& why) { On(TEvent::RendererEnded, why); },
             .Console = [this](int level, const QString& message, int line, const QString& source) {
                 if (!fConsole) return false;
                 const auto delivery = fLife->Deliver();
                 fConsole(TConsoleMessage{level, message, line, source});
                 return true;
             }})),
      // The engine's own channels, one line each.
      fCursor(fView.Channels().Add<TCursorChannel>()),
      fRequests(fView.Channels().Add<TRequestChannel>()),
      fStartWatch(d->StartWatch) {
    fRequests.SetReceiver([this](const Kestro::TPageRequest& request) { DeliverPageRequest(request); });
    // A swap waits for the keys typed before it: they belong to the model they were typed into.
    fScripts.SetKeyFence([this](std::function<void()> release) { return fSync.HoldForKeys(fView.Input(), std::move(release)); });
    fView.InstallScripts();
    // Long texts go to the page by the engine's own scheme, when the process has it; it is
    // in place before the first text needs it (installed late, a request may reach the
    // profile before its handler does).
    if (TTextScheme* const texts = Texts()) {
        fScripts.SetTextStore(texts, this);
        // A model made of a text handed over out of band is not sent back: the copy is
        // made of the text the scheme kept.
        fDelivery.SetHandedTexts({[this, texts](std::u16string_view name, std::uint64_t document, bool bom, std::u16string& into) {
                                      return texts->TakeRead(name, {this, document}, bom, into);
                                  },
                                  [this, texts](std::uint64_t document) { texts->Release({this, document}); }});
    }
    fStartWatch.setSingleShot(true);
    fStartWatch.setInterval(StartWatchMilliseconds);
    QObject::connect(&fStartWatch, &QTimer::timeout, [this] {
        if (fLifecycle.Waits())
            On(TEvent::CannotRun, QStringLiteral("The editor page did not start its editor library within %1 seconds.")
                                      .arg(StartWatchMilliseconds / 1000));
    });
}

TQtWebEngineBrowserEngine::~TQtWebEngineBrowserEngine() {
    fLife->End();
    // The texts it handed over go with it (the scheme belongs to the profile).
    if (TTextScheme* const texts = Texts()) texts->ForgetEngine(this);
    // Whoever waits for a sync hears that it did not happen; the view goes with fView.
    fSync.FailAll();
}

QWebEngineView* TQtWebEngineBrowserEngine::View() const noexcept { return fView.View(); }

bool TQtWebEngineBrowserEngine::IsPageReady() const noexcept { return fLifecycle.IsReady(); }

bool TQtWebEngineBrowserEngine::IsPageAbandoned() const noexcept { return fLifecycle.State() == TState::Abandoned; }

QString TQtWebEngineBrowserEngine::PageProblem() const { return fLifecycle.Problem(); }

void TQtWebEngineBrowserEngine::SetPageEventHandler(TPageEventHandler handler) { fPageEvents = std::move(handler); }

QUrl TQtWebEngineBrowserEngine::PageUrl() const { return fView.Target(); }

void TQtWebEngineBrowserEngine::SetConsoleMessageHandler(TConsoleMessageHandler handler) { fConsole = std::move(handler); }

void TQtWebEngineBrowserEngine::SetCursorReceiver(std::function<void(const TCursorPosition&)> receiver) {
    fCursor.SetReceiver(std::move(receiver));
}

void TQtWebEngineBrowserEngine::Navigate(const std::u16string& target) {
    fView.SetTarget(TargetUrl(target));
    fStartWatch.stop();  // a watch of the page before says nothing about this one
    On(TEvent::Navigated);
    if (!fView.HasPage()) return;
    const QString missing = MissingPageProblem(fView.Target());
    if (missing.isEmpty()) fView.Load();
    else On(TEvent::NoFile, missing);
}

void TQtWebEngineBrowserEngine::ExecuteScript(std::u16string script) { fScripts.Add(std::move(script)); }

void TQtWebEngineBrowserEngine::ExecuteScriptPieces(std::span<const Kestro::TScriptPiece> pieces) { fScripts.Add(pieces); }

void TQtWebEngineBrowserEngine::EvaluateScript(const std::u16string& script, std::function<void(const QVariant&)> done) {
    fScripts.Add(script, std::move(done));
}

void TQtWebEngineBrowserEngine::BeginDocument() {
    const std::uint64_t document = fDelivery.BeginDocument();
    // What the page read for earlier documents is no longer wanted.
    if (TTextScheme* const texts = Texts()) texts->Release({this, document - 1});
    fScripts.BeginDocument(document);
}

TTextScheme* TQtWebEngineBrowserEngine::Texts() const {
    if (!TextSchemeRegistered() || fView.View() == nullptr) return nullptr;
    return &TTextScheme::Of(*fView.View()->page()->profile());
}

void TQtWebEngineBrowserEngine::BeginKeptDocument(std::uint64_t key, Kestro::TDocumentStart start) {
    const std::uint64_t document = fDelivery.BeginDocument(key, start);
    if (TTextScheme* const texts = Texts()) texts->Release({this, document - 1});
    fScripts.BeginDocument(document, {key, start});
}

void TQtWebEngineBrowserEngine::ForgetKeptDocument(std::uint64_t key) { fDelivery.ForgetDocuments(key); }

std::size_t TQtWebEngineBrowserEngine::LongestScript() const noexcept { return LongestRunnableScript; }

void TQtWebEngineBrowserEngine::SetDocumentChangesWanted(Kestro::TDocumentChangesWanted wanted) { fDelivery.SetChangesWanted(wanted); }

bool TQtWebEngineBrowserEngine::AnswerPageRequest(std::uint32_t id, std::u16string_view answer) {
    // The reply does not travel with the scripts: it may go only when none is left to overtake.
    return fScripts.Idle() && fRequests.AnswerInCall(id, answer);
}

void TQtWebEngineBrowserEngine::Sync(TSyncDone done) {
    using TStart = TEngineSync::TStart;
    // A page that has not shown itself yet has posted nothing to wait for; one that
    // stays lost never will; one that is lost and loads again answers once it is back.
    const TState state = fLifecycle.State();
    const TStart start = !fView.HasPage() || state == TState::Abandoned                           ? TStart::Refused
                         : state == TState::Idle || state == TState::Loading || state == TState::Missing ? TStart::Answered
                                                                                                       : TStart::Page;
    fSync.Sync(std::move(done), start, fView.Input());
}

bool TQtWebEngineBrowserEngine::SyncAndWait(int timeoutMs) {
    return WaitForSync([this](TSyncDone done) { Sync(std::move(done)); }, timeoutMs);
}

TScriptQueue::TGate TQtWebEngineBrowserEngine::ScriptGate() const {
    using TGate = TScriptQueue::TGate;
    if (fLifecycle.State() == TState::Missing) return TGate::FailMissing;
    if (fLifecycle.State() == TState::Abandoned) return TGate::FailLost;
    return fLifecycle.ShowsDocument() && fView.HasPage() ? TGate::Run : TGate::Wait;
}

void TQtWebEngineBrowserEngine::On(TEvent event, const QString& detail) {
    const TPageLifecycle::TStep step = fLifecycle.On(event, detail);
    if (step.Loss) {
        Lost(step, event, detail);
        return;
    }
    const std::shared_ptr<TEngineLifetime> life = fLife;
    switch (event) {
        case TEvent::NoFile:
            qWarning("KestroEditor: %s The editor stays empty.", qUtf8Printable(detail));
            // Whatever the view showed before goes; a fresh view has nothing to show.
            fView.Blank();
            // Told from the event loop, not from inside Navigate, as a page that cannot run is.
            fLife->Later([this, life, target = fView.Target()] {
                if (fLifecycle.State() != TState::Missing || fView.Target() != target) return;
                const QString problem = fLifecycle.Problem();
                {
                    const auto delivery = life->Deliver();
                    DeliverPageFailed(ToU16String(problem));
                    if (!life->Alive()) return;
                }
                Report(TPageEvent::Failed, problem);
            });
            fScripts.Schedule();  // scripts handed over before the navigation fail too
            return;
        case TEvent::CannotRun:
            if (step.To != TState::Failed) return;
            {
                const auto delivery = life->Deliver();
                DeliverPageFailed(ToU16String(detail));
                if (!life->Alive() || !Report(TPageEvent::Failed, detail)) return;
            }
            break;
        default: break;
    }
    if (step.Ready) Ready(step);
}

void TQtWebEngineBrowserEngine::Ready(const TPageLifecycle::TStep& step) {
    fStartWatch.stop();
    // The widget that hands the user's keys to this page (a new renderer brings a new one).
    fSync.WatchInput(fView.Input());
    if (!step.Restores()) {
        fScripts.Run();
        return;
    }
    // The lost page is back: the control restores it before anything that waited.
    const std::shared_ptr<TEngineLifetime> life = fLife;
    const auto restore = [this, &life] {
        const auto delivery = life->Deliver();
        DeliverPageRestored();
        return life->Alive();
    };
    const auto renumber = [this](const TScriptQueue::TBegin& begin) {
        return begin.Key ? fDelivery.BeginDocument(*begin.Key, begin.Start) : fDelivery.BeginDocument();
    };
    if (!fScripts.Restore(restore, renumber)) return;
    fScripts.Run();
    Report(TPageEvent::Restored, QString());
}

void TQtWebEngineBrowserEngine::Lost(const TPageLifecycle::TStep& step, TEvent cause, const QString& why) {
    fStartWatch.stop();
    const bool abandoned = step.To == TState::Abandoned;
    // A load from outside that brings back a page the engine has given up is stopped.
    if (abandoned && cause == TEvent::LoadedAgain) fView.Stop();
    const std::shared_ptr<TEngineLifetime> life = fLife;
    {
        const auto delivery = life->Deliver();
        // The control takes note of what the page showed before anything fails: what is
        // handed over from here on belongs after the restore.
        DeliverPageLost();
        if (!life->Alive() || !fScripts.FailAll(LostPageResult)) return;
        fSync.FailAll();
        if (!life->Alive() || !Report(TPageEvent::Lost, why)) return;
        if (abandoned) {
            Report(TPageEvent::Abandoned, QString(fLifecycle.Problem()));
            return;
        }
    }
    if (cause != TEvent::RendererEnded) return;  // a load from outside is under way already
    // After Qt has finished with the ended process.
    fLife->Later([this] {
        if (!fView.HasPage() || !fLifecycle.IsLost()) return;
        // The scripts the engine puts into the page, afresh for the new renderer (Qt 6.4
        // started a page lost twice without them).
        fView.InstallScripts();
        On(TEvent::ReloadStarted);
        fView.Load();
    });
}

void TQtWebEngineBrowserEngine::LoadFinished(bool ok) {
    On(ok ? TEvent::LoadSucceeded : TEvent::LoadFailed);
    if (!ok || !fLifecycle.Waits()) return;
    // A renderer that took over from one that ended may have started the document
    // without the engine's scripts (seen with Qt 6.4); the page then has no way to the
    // host. Put them in now: the page's announcement that it is ready then still arrives.
    fView.InjectScriptsIfMissing();
    fStartWatch.start();
}

void TQtWebEngineBrowserEngine::PageNotice(TWebEngineBridge::TNotice notice, const QString& text) {
    switch (notice) {
        case TWebEngineBridge::TNotice::Started:
            // A new document: its changes build on a whole text of its own. One that
            // starts while the page showed itself was loaded again from outside the
            // engine, and the page has lost what it showed.
            fDelivery.PageStarted();
            On(TEvent::LoadedAgain, QStringLiteral("The editor page was loaded again."));
            return;
        case TWebEngineBridge::TNotice::Synced: fSync.MarkerArrived(text); return;
        case TWebEngineBridge::TNotice::Failed:
            On(TEvent::CannotRun, text.isEmpty() ? QStringLiteral("The editor page cannot start.") : text);
            return;
    }
}

bool TQtWebEngineBrowserEngine::Report(TPageEvent event, const QString& detail) {
    const std::shared_ptr<TEngineLifetime> life = fLife;
    if (auto handler = fPageEvents) {
        const auto delivery = life->Deliver();
        handler(event, detail);
    }
    return life->Alive();
}

}  // namespace KestroQt
