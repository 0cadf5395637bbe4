#include "platform/qt/EngineSync.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

namespace KestroQt {

TEngineSync::TEngineSync(std::shared_ptr<TEngineLifetime> life, TChangeDelivery& delivery, TScriptQueue& scripts)
    : fLife(std::move(life)), fDelivery(delivery), fScripts(scripts) {
    // A sync is complete only when the host holds what the page shows.
    fSyncs.SetCheck([this] { return fLife->Alive() && fDelivery.ShowsHeldDocument(); });
    fHoldBound.setSingleShot(true);
    fHoldBound.setInterval(KeyHoldMilliseconds);
    QObject::connect(&fHoldBound, &QTimer::timeout, [this] { ReleaseHold(true); });
}

namespace {

// The key of no keyboard's, F24, through the widget that hands the user's keys to the page.
void SendInputKey(QWidget* input) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F24, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &press);
    QCoreApplication::sendEvent(input, &release);
}

}  // namespace

bool TEngineSync::HoldForKeys(QWidget* input, std::function<void()> release) {
    if (input == nullptr || !KeysMayBeOnTheirWay(input->isVisible(), fInputWatch.SinceInput())) return false;
    fHold = TKeyHold{fSyncs.SendInput(), std::move(release)};
    fHoldBound.start();
    SendInputKey(input);
    return true;
}

void TEngineSync::ReleaseHold(bool bound) {
    if (!fHold || (!bound && fSyncs.InputsAnswered() < fHold->Needed)) return;
    fHoldBound.stop();
    const std::function<void()> release = std::exchange(fHold, std::nullopt)->Release;
    if (release) release();
}

void TEngineSync::FailAll() {
    fHold.reset();
    fHoldBound.stop();
    // Keys typed into a page that is gone are on their way to nothing.
    fInputWatch.Forget();
    fSyncs.FailAll();
}

void TEngineSync::Sync(TSyncDone done, TStart start, QWidget* input) {
    if (start != TStart::Page) {
        // Answered from the event loop, as every sync is; an engine destroyed first fails it.
        const int id = fSyncs.Begin(std::move(done), false);
        fLife->Later([this, id, synced = start == TStart::Answered] { fSyncs.Resolve(id, synced); });
        return;
    }
    // Keys the user typed may still be on their way to the page (input travels apart
    // from scripts): a key of no keyboard's, F24, goes after them through the same
    // input, and the page answers it too.
    const bool viaInput = input != nullptr && SyncsThroughInput(input->hasFocus(), input->isVisible(), fInputWatch.SinceInput());
    const int marker = fSyncs.Begin(std::move(done), viaInput);
    // Behind every script handed over before it; the marker itself comes over the bridge.
    fScripts.AddOwn(TPageSync::Script(marker), [this, life = fLife, marker](const QVariant& posted) {
        if (life->Alive() && posted != QVariant(true)) fSyncs.Finish(marker, false);
    });
    if (viaInput) SendInputKey(input);
}

void TEngineSync::MarkerArrived(const QString& text) {
    const int marker = TPageSync::MarkerOf(text);
    if (marker != TPageSync::InputMarker && marker <= 0) return;
    fDelivery.PageShows(TPageSync::ShownDocumentOf(text));
    // Every change before the marker has been applied; the text they make goes to the
    // control before the sync reports back.
    const std::shared_ptr<TEngineLifetime> life = fLife;
    fDelivery.DeliverPending();
    if (!life->Alive()) return;
    if (marker != TPageSync::InputMarker) {
        fSyncs.Finish(marker, true);
        return;
    }
    fSyncs.InputAnswered();
    if (life->Alive()) ReleaseHold(false);
}

bool WaitForSync(const std::function<void(TSyncDone)>& sync, int timeoutMs) {
    struct TWait {
        std::optional<bool> Result;
        QEventLoop* Loop = nullptr;
    };
    auto wait = std::make_shared<TWait>();
    sync([wait](bool synced) {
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
