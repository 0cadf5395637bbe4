// Syncs with the page: a way to wait until every edit the page has made has reached
// the host.
//
// The engine runs `kestroSync(id)` in the page (page/src/messages.js). The page posts
// at once every whole text that waits, then the marker `id` over the engine's bridge
// (TWebEngineBridge::synced), behind those messages; the channel keeps their order, so
// when the marker arrives every message before it has been handled.
#pragma once

#include <QString>

#include <functional>
#include <map>

namespace KestroQt {

/// The syncs under way, by marker.
class TPageSync {
public:
    /// Called once per sync: true when the page's marker arrived, false when the sync
    /// failed (the page was lost, gave up, or has no sync of its own).
    using TDone = std::function<void(bool synced)>;

    /// Registers `done` and gives the marker the page will post back.
    int Begin(TDone done);
    /// Ends the sync `id` (once; later calls for it do nothing). `done` may destroy the
    /// owner of this object: nothing here is touched after it.
    void Finish(int id, bool synced);
    /// Fails every sync under way.
    void FailAll();

    /// The page script that starts the sync `id`; its result is true when the page
    /// posted the marker.
    [[nodiscard]] static QString Script(int id);
    /// The marker `text` the page posted, or -1 when it is not one.
    [[nodiscard]] static int MarkerOf(const QString& text);

private:
    std::map<int, TDone> fPending;
    int fNext = 1;
};

}  // namespace KestroQt
