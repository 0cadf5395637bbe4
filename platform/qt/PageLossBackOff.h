// How often a lost page is reloaded: a page that keeps losing its renderer (a document
// too large for memory, a fault that comes back) is not reloaded in a loop.
#pragma once

#include <chrono>
#include <deque>

namespace KestroQt {

/// Counts page losses within a window; after `Limit` of them the page stays lost.
class TPageLossBackOff {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr int Limit = 3;
    static constexpr std::chrono::seconds Window{60};

    /// Records a loss at `now`; true when the page may be reloaded once more.
    bool MayReload(TClock::time_point now) {
        while (!fLosses.empty() && now - fLosses.front() >= Window) fLosses.pop_front();
        fLosses.push_back(now);
        return static_cast<int>(fLosses.size()) < Limit;
    }
    /// Forgets the losses (a new page was asked for).
    void Reset() noexcept { fLosses.clear(); }

private:
    std::deque<TClock::time_point> fLosses;
};

}  // namespace KestroQt
