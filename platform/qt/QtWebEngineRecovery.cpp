// The engine's recovery of a lost page and its sync with the page: a renderer process
// that ends takes the page with it; the engine loads the page again (within the back-off),
// the attached control restores it, and scripts and syncs under way fail rather than
// wait for ever.
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include "platform/qt/EditorWebPage.h"
#include "platform/qt/InputWatch.h"
#include "platform/qt/PageLossBackOff.h"
#include "platform/qt/PageSync.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ScriptRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWebEngineView>
#include <QTimer>

#include <optional>
#include <utility>

namespace KestroQt {
namespace {

constexpr char16_t LostResult[] = u"\"the page was lost before the script ran\"";

// How long after the last key the view took a sync still sends its key through the
// input, when the focus has left the view: more than keys take to a page at work.
constexpr qint64 RecentInputMilliseconds = 5000;

QString TerminationText(int status, int exitCode) {
    switch (static_cast<QWebEnginePage::RenderProcessTerminationStatus>(status)) {
        case QWebEnginePage::KilledTerminationStatus:
            return QStringLiteral("The editor page's renderer process was killed.");
        case QWebEnginePage::CrashedTerminationStatus:
            return QStringLiteral("The editor page's renderer process crashed.");
        case QWebEnginePage::AbnormalTerminationStatus:
            return QStringLiteral("The editor page's renderer process ended abnormally (exit code %1).").arg(exitCode);
        case QWebEnginePage::NormalTerminationStatus: break;
    }
    return QStringLiteral("The editor page's renderer process ended.");
}

}  // namespace

void TQtWebEngineBrowserEngine::RenderProcessEnded(int status, int exitCode) {
    if (fAbandoned || fPageMissing || !fTarget.isValid()) return;
    PageLost(TerminationText(status, exitCode), true);
}

void TQtWebEngineBrowserEngine::PageLost(const QString& why, bool reload) {
    fReady = false;
    fShowing = false;
    fRecovering = true;
    fReloading = !reload;  // a load from outside is under way already
    fStartWatch->stop();
    const bool mayReload = fBackOff->MayReload(TPageLossBackOff::TClock::now());
    if (!mayReload) {
        fAbandoned = true;
        fRecovering = false;
        fProblem = QStringLiteral("The editor page was lost %1 times within a minute and is not loaded again. Last: %2")
                       .arg(TPageLossBackOff::Limit)
                       .arg(why);
        if (!reload && fPage) fPage->triggerAction(QWebEnginePage::Stop);
    }
    const std::shared_ptr<TLifetime> life = fLifetime;
    {
        TDelivery delivery(life);
        // The control takes note of what the page showed before anything fails: what is
        // handed over from here on belongs after the restore.
        DeliverPageLost();
        if (!life->Alive || !FailOutstanding(life)) return;
        fSync->FailAll();
        if (!life->Alive) return;
        Report(TPageEvent::Lost, why);
        if (!life->Alive) return;
        if (!mayReload) {
            Report(TPageEvent::Abandoned, fProblem);
            return;
        }
    }
    if (reload) Reload();
}

bool TQtWebEngineBrowserEngine::FailOutstanding(const std::shared_ptr<TLifetime>& life, std::u16string_view result) {
    // In the order they were handed over: those sent to the page, then those waiting.
    std::map<quint64, TCallInFlight> inFlight = std::exchange(fInFlight, {});
    std::vector<TPendingScript> queued = std::exchange(fQueue, {});
    TDelivery delivery(life);
    const std::u16string why(result.empty() ? std::u16string_view(LostResult) : result);
    const auto fail = [this, &why](TPendingScript& pending) {
        ForgetTexts(pending);
        if (pending.Done) pending.Done(QVariant());
        else DeliverScriptCompleted(ScriptFailedResult, why);
    };
    for (auto& [id, call] : inFlight) {
        for (std::size_t i = 0; i < call.Count; ++i) {
            if (!life->Alive) return false;
            fail((*call.Batch)[call.First + i]);
        }
    }
    for (TPendingScript& pending : queued) {
        if (!life->Alive) return false;
        fail(pending);
    }
    return life->Alive;
}

void TQtWebEngineBrowserEngine::Reload() {
    // After Qt has finished with the ended process.
    Later([this] {
        if (!fPage || !fRecovering) return;
        // The scripts the engine puts into the page, afresh for the new renderer (Qt 6.4
        // started a page lost twice without them).
        InstallPageScripts();
        fReloading = true;
        fPage->SetAllowedUrl(fTarget);
        fPage->load(fTarget);
    });
}

void TQtWebEngineBrowserEngine::Report(TPageEvent event, const QString& detail) {
    if (auto handler = fPageEvents) {
        TDelivery delivery(fLifetime);
        handler(event, detail);
    }
}

void TQtWebEngineBrowserEngine::Sync(TSyncDone done) {
    // A page that has not shown itself yet has posted nothing to wait for; one that
    // stays lost never will.
    const bool nothingToWaitFor = fPage && !fShowing && !fRecovering && !fAbandoned;
    if (!fPage || fAbandoned || nothingToWaitFor) {
        QMetaObject::invokeMethod(fBridge.get(), [done = std::move(done), nothingToWaitFor] {
            if (done) done(nothingToWaitFor);
        }, Qt::QueuedConnection);
        return;
    }
    // Keys the user typed may still be on their way to the page (input travels apart
    // from scripts): a key of no keyboard's, F24, goes after them through the same
    // input, and the page answers it too. The view takes keys while it has the focus;
    // keys it took before the focus moved on (a click on a Save button) may still be on
    // their way, so a visible view that had input lately gets the key too.
    QWidget* input = fView ? fView->focusProxy() : nullptr;
    const bool viaInput = input != nullptr &&
                          (input->hasFocus() || (input->isVisible() && fInputWatch->InputWithin(RecentInputMilliseconds)));
    const int marker = fSync->Begin(std::move(done), viaInput);
    // Behind every script handed over before it; the marker itself comes over the bridge.
    Enqueue({TPageSync::Script(marker), [this, life = fLifetime, marker](const QVariant& posted) {
                 if (life->Alive && posted != QVariant(true)) fSync->Finish(marker, false);
             }});
    if (viaInput) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F24, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &press);
        QCoreApplication::sendEvent(input, &release);
    }
}

bool TQtWebEngineBrowserEngine::SyncAndWait(int timeoutMs) {
    struct TWait {
        std::optional<bool> Result;
        QEventLoop* Loop = nullptr;
    };
    auto wait = std::make_shared<TWait>();
    Sync([wait](bool synced) {
        if (wait->Result) return;
        wait->Result = synced;
        if (wait->Loop != nullptr) wait->Loop->quit();
    });
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    wait->Loop = &loop;
    if (!wait->Result) loop.exec();
    wait->Loop = nullptr;
    return wait->Result.value_or(false);
}

}  // namespace KestroQt
