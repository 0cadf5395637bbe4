// What outlives the engine: whether it still exists, whether a call into the application
// is under way, and the one way to post work to a later turn of the event loop.
//
// Invariant: nothing of the engine is touched once Alive() is false. The page calls into
// the engine from Qt's event loop, and the engine calls into the application from there
// (page messages, script completions, page events); a handler may destroy the engine in
// any of those calls. So every part that calls out holds this shared object, marks the
// call (Deliver()) and looks at Alive() after it; work for later goes through Later(),
// which drops it once the engine has gone. While a call is under way the engine's page is
// on the stack, so an engine destroyed then takes its view apart only afterwards
// (Delivering()).
#pragma once

#include <functional>
#include <memory>

namespace KestroQt {

/// The lifetime of one engine, shared with everything that may run after it has gone.
/// Made with std::make_shared (Later() hands itself on to the work it posts).
class TEngineLifetime final : public std::enable_shared_from_this<TEngineLifetime> {
public:
    /// True until the engine's destructor has begun.
    [[nodiscard]] bool Alive() const noexcept { return fAlive; }
    /// The engine is going: posted work is dropped from now on.
    void End() noexcept { fAlive = false; }

    /// Marks a call into the application for as long as it lives.
    class TDelivery {
    public:
        explicit TDelivery(std::shared_ptr<TEngineLifetime> life) : fLife(std::move(life)) { ++fLife->fDelivering; }
        ~TDelivery() { --fLife->fDelivering; }
        TDelivery(const TDelivery&) = delete;
        TDelivery& operator=(const TDelivery&) = delete;

    private:
        std::shared_ptr<TEngineLifetime> fLife;
    };
    /// Marks a call into the application, which may destroy the engine, until the
    /// returned object goes.
    [[nodiscard]] TDelivery Deliver() { return TDelivery(shared_from_this()); }
    /// True while a call into the application is under way.
    [[nodiscard]] bool Delivering() const noexcept { return fDelivering > 0; }

    /// Runs `work` in a later turn of the event loop of the application object's thread,
    /// unless the engine has gone by then. Work runs in the order it was posted, among
    /// Qt's other posted events (the page's calls, script results). Needs a
    /// QCoreApplication; without one the work is dropped.
    void Later(std::function<void()> work);

private:
    bool fAlive = true;
    int fDelivering = 0;
};

}  // namespace KestroQt
