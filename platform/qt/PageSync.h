// Syncs with the page: a way to wait until every edit the page has made has reached
// the host.
//
// Invariant: every sync begun ends exactly once, with true only when its marker (and its
// input key, when it sent one) came back and the check agreed; FailAll ends the rest
// with false.
//
// The engine runs `kestroSync(id)` in the page (page/src/messages.js). The page posts
// at once every whole text that waits, then the marker `id;document` over the engine's
// bridge (TWebEngineBridge::synced), behind those messages, with the document its view
// shows; the channel keeps their order, so when the marker arrives every message before
// it has been handled. A sync then succeeds only if the engine's check (SetCheck) says
// that the host holds what the page shows.
#pragma once

#include <QString>

#include <functional>
#include <map>

namespace KestroQt {

/// Called once per sync: true when every edit of the page has reached the host, false
/// when the sync failed (the page was lost, gave up, has no sync of its own, or shows
/// another text than the host holds).
using TSyncDone = std::function<void(bool synced)>;

/// The syncs under way, by marker. A sync that also asked through the input (the key
/// F24 sent to the view, behind the user's keys) ends only once the page has also
/// answered that key.
class TPageSync {
public:
    /// The marker the page posts for the input key.
    static constexpr int InputMarker = 0;

    /// Registers `done` and gives the marker the page will post back; `viaInput`: the
    /// caller sends the input key for it too.
    int Begin(TSyncDone done, bool viaInput);
    /// The page answered the script of the sync `id` (true), or the sync failed
    /// (false). A failed sync ends at once; `done` may destroy the owner of this
    /// object: nothing here is touched after it.
    void Finish(int id, bool synced);
    /// Ends the sync `id` with `synced` as it stands, without the check: for a sync that
    /// needs no answer of the page (a page with nothing to wait for, or none at all).
    void Resolve(int id, bool synced);
    /// The page answered one input key.
    void InputAnswered();
    /// The engine sends an input key of its own for another purpose than a sync (keys
    /// that must reach the page before a swap); gives its number: it has been answered
    /// once InputsAnswered() reaches it. The keys of syncs and these are answered in the
    /// order they were sent, as the page takes its input in order.
    long long SendInput() noexcept { return ++fInputSent; }
    /// How many of the input keys sent have been answered (or given up with FailAll).
    [[nodiscard]] long long InputsAnswered() const noexcept { return fInputAnswered; }
    /// Fails every sync under way (each `done` is called with false, in marker order).
    void FailAll();
    /// Asks `check` as each sync completes: its answer is the sync's result (empty: true).
    void SetCheck(std::function<bool()> check) { fCheck = std::move(check); }

    /// The page script that starts the sync `id`; its result is true when the page
    /// posted the marker.
    [[nodiscard]] static QString Script(int id);
    /// The marker `text` the page posted (InputMarker for the key), or -1 when it is not one.
    [[nodiscard]] static int MarkerOf(const QString& text);
    /// The document the page's view showed at the marker `text`; -1 when it names none.
    [[nodiscard]] static long long ShownDocumentOf(const QString& text);

private:
    struct TPending {
        TSyncDone Done;
        bool Answered = false;        // the script's marker arrived
        long long InputNeeded = 0;    // input answers that must have come (0: none)
    };
    void EndIfAnswered(int id);

    std::map<int, TPending> fPending;
    int fNext = 1;
    long long fInputSent = 0;
    long long fInputAnswered = 0;
    std::function<bool()> fCheck;
};

}  // namespace KestroQt
