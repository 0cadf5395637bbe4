// The engine's sync: asks the page (PageSync.h) for a marker behind every edit it made,
// through the script queue and, when the user's keys may still be on their way, through
// the view's input too, and answers once the control holds what the page shows.
//
// Invariant: every sync's `done` is called exactly once and from the event loop, never
// from inside Sync: true only when every page message before the marker has been
// delivered and the change delivery's check (ShowsHeldDocument) agrees; false when the
// page is lost or stays lost first, and (FailAll) when the engine goes first.
//
// It also fences the keys before a swap (HoldForKeys): when the user's keys may still be
// on their way to the page, the key F24 goes behind them through the view's input, and the
// scripts that put another model on show wait until the page has answered it (every key
// before it has reached the model it was typed into), at most KeyHoldMilliseconds.
#pragma once

#include "platform/qt/ChangeDelivery.h"
#include "platform/qt/EngineLifetime.h"
#include "platform/qt/InputWatch.h"
#include "platform/qt/PageSync.h"
#include "platform/qt/ScriptQueue.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace KestroQt {

/// How long after the last key the view took a sync still sends its key through the
/// input, when the focus has left the view: more than keys take to a page at work.
inline constexpr qint64 RecentInputMilliseconds = 5000;

/// Whether a sync also goes through the input (the key F24 behind the user's keys): the
/// view takes keys while it has the focus; keys it took before the focus moved on (a
/// click on a Save button) may still be on their way, so a visible view that had input
/// within RecentInputMilliseconds gets the key too.
[[nodiscard]] constexpr bool SyncsThroughInput(bool hasFocus, bool visible, qint64 sinceInputMs) noexcept {
    return hasFocus || (visible && sinceInputMs >= 0 && sinceInputMs < RecentInputMilliseconds);
}

/// The longest a swap waits for the keys before it: a page that has not taken the keys by
/// then is hung or lost, and the swap goes (the fence then orders nothing).
inline constexpr int KeyHoldMilliseconds = 3000;

/// Whether keys the view took may still be on their way to the page: a view shown that
/// had input within RecentInputMilliseconds. A hidden view, or one without recent input,
/// has none on their way (and its swaps wait for nothing).
[[nodiscard]] constexpr bool KeysMayBeOnTheirWay(bool visible, qint64 sinceInputMs) noexcept {
    return visible && sinceInputMs >= 0 && sinceInputMs < RecentInputMilliseconds;
}

class TEngineSync {
public:
    /// How a sync starts, from the page's lifecycle.
    enum class TStart {
        Page,       ///< ask the page (a page that is lost and loads again answers once it is back)
        Answered,   ///< nothing to wait for (the page has posted nothing yet): true
        Refused,    ///< no page will answer (it stays lost): false
    };

    TEngineSync(std::shared_ptr<TEngineLifetime> life, TChangeDelivery& delivery, TScriptQueue& scripts);

    /// Starts a sync; `done` is called later (see the invariant). `input` is the widget
    /// that hands the user's keys to the page (the view's focus proxy; null: none).
    void Sync(TSyncDone done, TStart start, QWidget* input);
    /// The page posted the sync marker `text` ("id;document", or "input;document").
    void MarkerArrived(const QString& text);
    /// When keys the view `input` took may still be on their way (KeysMayBeOnTheirWay),
    /// sends the input key behind them and gives true: `release` is called once the page
    /// has answered it or KeyHoldMilliseconds have passed, from the event loop, unless
    /// FailAll or the engine's end comes first. Gives false (and never calls `release`)
    /// when no key can be on its way: no input, none lately, a hidden view. One hold at a
    /// time: a new one replaces the one under way, which is then never released.
    bool HoldForKeys(QWidget* input, std::function<void()> release);
    /// Fails every sync under way and ends the hold for keys without its release: the
    /// page is gone, and the keys on their way with it.
    void FailAll();
    /// Watches `input` for the user's keys from now on (a new renderer brings a new one).
    void WatchInput(QWidget* input) { fInputWatch.Watch(input); }

private:
    // The hold for keys: released once the input key `Needed` has been answered.
    struct TKeyHold {
        long long Needed = 0;
        std::function<void()> Release;
    };
    // Releases the hold when its key has been answered (`bound`: whether or not).
    void ReleaseHold(bool bound);

    std::shared_ptr<TEngineLifetime> fLife;
    TChangeDelivery& fDelivery;
    TScriptQueue& fScripts;
    TPageSync fSyncs;
    TInputWatch fInputWatch;  // the user's keys on their way to the page
    std::optional<TKeyHold> fHold;
    QTimer fHoldBound;        // the end of the longest wait for the hold's key
};

/// Calls `sync` and waits for its answer, running the event loop, at most `timeoutMs`
/// milliseconds: true when synced; false on a timeout or when the sync failed. Touches
/// nothing but its own state after `sync` has returned.
bool WaitForSync(const std::function<void(TSyncDone)>& sync, int timeoutMs);

}  // namespace KestroQt
