// The scripts on their way to the page: those handed over and waiting, and those sent
// whose outcomes have not come back yet.
//
// Invariant: every script handed over gets exactly one outcome, in the order the scripts
// were handed over: what the page gave, or a failure when the page was lost before it
// ran, is missing, or cannot run a script that long. Scripts handed over in one turn of
// the event loop go to the page together (ScriptRunner.h builds the calls), and once
// they are handed over no text of them stays here. The queue asks its gate what the page
// does with scripts now; it runs them, fails them, or keeps them waiting.
//
// Long texts: with a text store (SetTextStore), the long string literals of a long script
// go to the page out of band (ScriptLiterals.h, TextScheme.h) and the script reads them
// in its turn; a text the script never read is let go with its outcome.
//
// Documents: a begin-document item (BeginDocument) travels in order with the scripts and
// tells the page the number of the document whose transfer follows. When a lost page
// comes back, the control's restore goes first, and the documents handed over while the
// page was lost are numbered again after it (Restore), each with the key and start it was
// begun with (a control that keeps several documents, TBrowserEngine::BeginKeptDocument).
//
// Keys on their way: the user's keys travel to the page apart from the scripts, so a
// script that puts another model on show could overtake keys typed into the model before
// it. With a key fence (SetKeyFence), the scripts of a turn that begin a document wait
// until the fence releases them (the keys the view had taken have reached the page): the
// scripts before them that an earlier release covered still go, nothing after them
// overtakes them, and what is handed over while they wait stays behind them. A fence that
// sees no key on its way lets them go at once.
#pragma once

#include "platform/browser/BrowserEngine.h"
#include "platform/object/Object.h"
#include "platform/qt/EngineLifetime.h"
#include "platform/text/ScriptPieces.h"

#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KestroQt {

class TTextStore;

/// The result text (JSON) of a script that failed because the page was lost first.
inline constexpr std::u16string_view LostPageResult = u"\"the page was lost before the script ran\"";

/// The longest string V8 holds, in UTF-16 units.
inline constexpr std::size_t LongestPageString = (std::size_t{1} << 29) - 24;
/// The longest script the page runs: the longest string, less the room the engine's
/// wrapping of a script takes (ScriptRunner.cpp), with a margin.
inline constexpr std::size_t LongestRunnableScript = LongestPageString - 1024;

/// What a script too long for the page runs instead: it fails in its turn, and says why.
[[nodiscard]] QString RefusedScript(std::size_t length);
/// Tells the page the document the next model it shows belongs to (page/src/changes.js).
[[nodiscard]] QString BeginDocumentScript(std::uint64_t document);

/// How a document begins, as it travels with the scripts: the control's key for it (none:
/// the key on show) and its start.
struct TDocumentBegin {
    std::optional<std::uint64_t> Key;
    Kestro::TDocumentStart Start = Kestro::TDocumentStart::NewText;
};

/// What the page does with scripts now.
enum class TScriptGate { Wait, Run, FailLost, FailMissing };

class TScriptQueue {
public:
    /// Called with the result of a script that wants it (invalid for none, or on failure).
    using TDone = std::function<void(const QVariant&)>;
    /// Hands `source` to the page; `returned` gets what it gave (empty: nothing is wanted).
    using TRun = std::function<void(const QString& source, std::function<void(const QVariant&)> returned)>;
    /// Reports the outcome of a script without a TDone to the control.
    using TReport = std::function<void(Kestro::HRESULT result, const std::u16string& resultAsJson)>;
    using TGate = TScriptGate;
    using TBegin = TDocumentBegin;
    /// Asked before scripts that begin a document go to the page: true when keys may be on
    /// their way and `release` will be called once they have reached it (once, from the
    /// event loop, never from inside the call); false to let the scripts go at once.
    using TKeyFence = std::function<bool(std::function<void()> release)>;

    TScriptQueue(std::shared_ptr<TEngineLifetime> life, std::function<TGate()> gate, TRun run, TReport report);

    /// A script of the control, reported through TReport. One longer than
    /// LongestRunnableScript fails in its turn with a RangeError that says so.
    void Add(std::u16string script);
    /// The script that `pieces` make (ScriptPieces.h), as Add(JoinScriptPieces(pieces))
    /// would queue it; its long texts go out of band straight from the pieces, without
    /// being escaped into the script first.
    void Add(std::span<const Kestro::TScriptPiece> pieces);
    /// A script whose result goes to `done`, whatever its length (the too long one fails).
    void Add(const std::u16string& script, TDone done);
    /// A script of the engine's own, whose result goes to `done`.
    void AddOwn(QString script, TDone done);
    /// Tells the page, in order with the scripts, that `document` begins (as `begin` says).
    void BeginDocument(std::uint64_t document, TBegin begin = {});
    /// Where the long literals of long scripts go from now on (null: they stay literals),
    /// kept there for `owner` and the document begun last. The store must outlive the
    /// queue (a profile's scheme does).
    void SetTextStore(TTextStore* store, const void* owner) noexcept {
        fTextStore = store;
        fTextOwner = owner;
    }

    /// Holds the scripts that begin a document behind `fence` from now on (empty: none).
    void SetKeyFence(TKeyFence fence) { fKeyFence = std::move(fence); }
    /// True while scripts wait for the key fence's release.
    [[nodiscard]] bool HeldForKeys() const noexcept { return fHeld; }

    /// True when every script handed over has had its outcome: none waits, none is on its
    /// way to the page or running there.
    [[nodiscard]] bool Idle() const noexcept { return fQueue.empty() && fInFlight.empty(); }

    /// Runs or fails what waits, in a later turn (once per turn), unless the gate says wait.
    void Schedule();
    /// Runs or fails what waits now, as the gate says.
    void Run();
    /// Fails every script sent or waiting, in order, with `why` as its error text (JSON);
    /// a hold for keys ends with them (a lost page has no keys to wait for).
    /// False when a handler destroyed the engine meanwhile.
    bool FailAll(std::u16string_view why);
    /// For a page that came back: sets what waits aside, calls `restore` (whose scripts so
    /// go first), numbers the set-aside documents again with `nextDocument` (given how each
    /// began) and queues them after. False when `restore` gave false (the engine was
    /// destroyed in it).
    bool Restore(const std::function<bool()>& restore, const std::function<std::uint64_t(const TBegin&)>& nextDocument);

private:
    struct TPending {
        QString Script;
        TDone Done;                  // empty: report to the control
        bool IsCall = false;         // Script is already the call of a long script
        std::uint64_t Document = 0;  // not 0: tells the page this document begins
        TBegin Begin{};              // how it began
        std::vector<QString> Texts{};  // the tokens of its texts out of band
    };
    // A call into the page whose outcomes have not come back yet.
    struct TCallInFlight {
        std::shared_ptr<std::vector<TPending>> Batch;
        std::size_t First = 0;
        std::size_t Count = 0;
    };

    void Enqueue(TPending pending);
    // Sends the first `front` scripts that wait to the page, in order, as one batch.
    void Send(std::size_t count);
    // True when a script from `first` on begins a document.
    [[nodiscard]] bool BeginsDocumentFrom(std::size_t first) const noexcept;
    // The key fence released the hold `hold`.
    void Released(std::uint64_t hold);
    // Ends any hold for keys: what waits goes with the next run.
    void EndHold() noexcept;
    // Queues `script` with its long literals out of band; false (nothing queued) when it
    // keeps them.
    bool EnqueueOutOfBand(std::u16string& script);
    // Takes a script's long texts out with `take` (given how to name each), each under a
    // new token, and queues the script that names them with the texts out of band (the
    // store is set); `source`, when given, is let go once they are. False (nothing queued)
    // when none was taken or memory ran out.
    using TTake = std::function<Kestro::TLiteralsOutOfBand(const Kestro::TLiteralReference& reference)>;
    bool EnqueueTaken(const TTake& take, std::u16string* source = nullptr);
    // Lets go of the texts out of band of a script that has run or failed.
    static void ForgetTexts(TTextStore* store, TPending& pending);
    void Returned(std::uint64_t id, const QVariant& value);

    std::shared_ptr<TEngineLifetime> fLife;
    std::function<TGate()> fGate;
    TRun fRun;
    TReport fReport;
    std::vector<TPending> fQueue;                      // handed over, not yet sent to the page
    std::map<std::uint64_t, TCallInFlight> fInFlight;  // sent, outcomes not back yet
    std::uint64_t fNextCall = 1;
    bool fRunScheduled = false;
    TTextStore* fTextStore = nullptr;
    const void* fTextOwner = nullptr;
    std::uint64_t fDocument = 0;  // the document begun last
    TKeyFence fKeyFence;
    bool fHeld = false;           // the scripts wait for the fence's release
    std::uint64_t fHold = 0;      // the hold under way, or the last one
    std::size_t fHoldCovers = 0;  // the scripts waiting when the hold began: its release covers them
    std::size_t fCovered = 0;     // the scripts at the front that a release covered
};

}  // namespace KestroQt
