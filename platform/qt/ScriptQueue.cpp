#include "platform/qt/ScriptQueue.h"

#include "platform/qt/MissingPage.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ScriptRunner.h"
#include "platform/qt/TextStore.h"
#include "platform/text/ScriptLiterals.h"

#include <iterator>
#include <new>
#include <utility>

namespace KestroQt {

QString RefusedScript(std::size_t length) {
    return QStringLiteral("throw new RangeError('The script of %1 UTF-16 units is longer than the page can run (at most %2).');")
        .arg(length)
        .arg(LongestRunnableScript);
}

QString BeginDocumentScript(std::uint64_t document) {
    return QStringLiteral("window.kestroChangeStream && kestroChangeStream.beginDocument(%1);").arg(document);
}

TScriptQueue::TScriptQueue(std::shared_ptr<TEngineLifetime> life, std::function<TGate()> gate, TRun run, TReport report)
    : fLife(std::move(life)), fGate(std::move(gate)), fRun(std::move(run)), fReport(std::move(report)) {}

void TScriptQueue::Add(std::u16string script) {
    if (script.size() > LongestRunnableScript) {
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

void TScriptQueue::Add(const std::u16string& script, TDone done) {
    Enqueue({script.size() > LongestRunnableScript ? RefusedScript(script.size()) : ToQString(script), std::move(done)});
}

void TScriptQueue::Add(std::span<const Kestro::TScriptPiece> pieces) {
    const std::size_t length = Kestro::JoinedScriptLength(pieces);
    if (fTextStore != nullptr && static_cast<qsizetype>(length) >= LongScriptLength && length <= LongestRunnableScript &&
        EnqueueTaken([&pieces](const Kestro::TLiteralReference& reference) {
            return Kestro::TakeLongTexts(pieces, OutOfBandLiteralUnits, reference);
        }))
        return;
    Add(Kestro::JoinScriptPieces(pieces));  // the script goes whole
}

bool TScriptQueue::EnqueueOutOfBand(std::u16string& script) {
    if (fTextStore == nullptr) return false;
    const auto take = [&script](const Kestro::TLiteralReference& reference) {
        return Kestro::TakeLongLiterals(script, OutOfBandLiteralUnits, reference);
    };
    return EnqueueTaken(take, &script);
}

bool TScriptQueue::EnqueueTaken(const TTake& take, std::u16string* source) {
    std::vector<QString> tokens;
    Kestro::TLiteralsOutOfBand split;
    try {
        split = take([&tokens](std::size_t) {
            tokens.push_back(NewTextToken());
            return OutOfBandReference(tokens.back());
        });
    } catch (const std::bad_alloc&) {
        return false;  // the script goes as it is
    }
    if (split.Texts.empty()) return false;
    if (source != nullptr) *source = std::u16string();  // the texts are with the store now
    for (std::size_t i = 0; i < tokens.size(); ++i) fTextStore->Put(tokens[i], std::move(split.Texts[i]), {fTextOwner, fDocument});
    TPending pending{ToQString(split.Script), {}};
    pending.Texts = std::move(tokens);
    Enqueue(std::move(pending));
    return true;
}

void TScriptQueue::ForgetTexts(TTextStore* store, TPending& pending) {
    if (store != nullptr)
        for (const QString& token : pending.Texts) store->Forget(token);
    pending.Texts.clear();
}

void TScriptQueue::AddOwn(QString script, TDone done) { Enqueue({std::move(script), std::move(done)}); }

void TScriptQueue::BeginDocument(std::uint64_t document, TBegin how) {
    fDocument = document;
    TPending begin;
    begin.Document = document;
    begin.Begin = how;
    begin.Done = [](const QVariant&) {};  // the engine's own: no completion for the control
    Enqueue(std::move(begin));
}

void TScriptQueue::Enqueue(TPending pending) {
    fQueue.push_back(std::move(pending));
    if (fGate() != TGate::Wait) Schedule();
}

void TScriptQueue::Schedule() {
    if (fRunScheduled) return;
    fRunScheduled = true;
    // Scripts handed over in one turn of the event loop go to the page together.
    fLife->Later([this] {
        fRunScheduled = false;
        Run();
    });
}

void TScriptQueue::Run() {
    switch (fGate()) {
        case TGate::Wait: return;
        // Nothing will run them: they fail, in order.
        case TGate::FailLost: FailAll(LostPageResult); return;
        case TGate::FailMissing: FailAll(MissingPageResult); return;
        case TGate::Run: break;
    }
    if (fQueue.empty() || fHeld) return;
    // Scripts that put another model on show wait for the keys typed into the one before.
    if (fKeyFence && BeginsDocumentFrom(fCovered)) {
        const std::uint64_t hold = ++fHold;
        fHeld = true;
        if (fKeyFence([this, life = fLife, hold] {
                if (life->Alive()) Released(hold);
            })) {
            Send(std::exchange(fCovered, 0));  // an earlier release covered them
            fHoldCovers = fQueue.size();
            return;
        }
        fHeld = false;
    }
    fCovered = 0;
    Send(fQueue.size());
}

bool TScriptQueue::BeginsDocumentFrom(std::size_t first) const noexcept {
    for (std::size_t i = first; i < fQueue.size(); ++i)
        if (fQueue[i].Document != 0) return true;
    return false;
}

void TScriptQueue::Released(std::uint64_t hold) {
    if (!fHeld || hold != fHold) return;  // ended meanwhile (the page was lost)
    fHeld = false;
    fCovered = fHoldCovers;
    Schedule();
}

void TScriptQueue::EndHold() noexcept {
    fHeld = false;
    ++fHold;
    fCovered = 0;
    fHoldCovers = 0;
}

void TScriptQueue::Send(std::size_t front) {
    if (front == 0) return;
    const auto end = fQueue.begin() + static_cast<std::ptrdiff_t>(front);
    auto batch = std::make_shared<std::vector<TPending>>(std::make_move_iterator(fQueue.begin()), std::make_move_iterator(end));
    fQueue.erase(fQueue.begin(), end);
    std::vector<TScriptText> scripts;
    scripts.reserve(batch->size());
    for (TPending& pending : *batch) {
        if (pending.Document != 0) pending.Script = BeginDocumentScript(pending.Document);
        scripts.push_back({std::exchange(pending.Script, QString()), static_cast<bool>(pending.Done), pending.IsCall});
    }
    // The calls go to the page one after the other, so they run in order; once handed
    // over, no text of them stays with the engine.
    fRun(ScriptHelpers(), {});
    std::size_t first = 0;
    for (TScriptCall& call : ScriptCalls(std::move(scripts))) {
        const auto count = static_cast<std::size_t>(call.Count);
        const std::uint64_t id = fNextCall++;
        fInFlight.emplace(id, TCallInFlight{batch, first, count});
        fRun(std::exchange(call.Source, QString()), [this, life = fLife, id](const QVariant& value) {
            if (life->Alive()) Returned(id, value);
        });
        first += count;
    }
}

void TScriptQueue::Returned(std::uint64_t id, const QVariant& value) {
    const auto found = fInFlight.find(id);
    if (found == fInFlight.end()) return;  // reported as failed when the page was lost
    const TCallInFlight call = std::move(found->second);
    fInFlight.erase(found);
    const std::vector<TScriptOutcome> outcomes = ReadOutcomes(value, static_cast<qsizetype>(call.Count));
    const std::shared_ptr<TEngineLifetime> life = fLife;
    const auto delivery = life->Deliver();
    for (std::size_t i = 0; i < call.Count; ++i) {
        if (!life->Alive()) return;  // a handler destroyed the engine
        TPending& pending = (*call.Batch)[call.First + i];
        ForgetTexts(fTextStore, pending);  // a text a failed script never read
        const TScriptOutcome& outcome = outcomes[i];
        if (pending.Done) pending.Done(outcome.Succeeded ? JsonToVariant(outcome.ResultAsJson) : QVariant());
        else fReport(outcome.Succeeded ? Kestro::S_OK : ScriptFailedResult, outcome.ResultAsJson);
    }
}

bool TScriptQueue::FailAll(std::u16string_view why) {
    // In the order they were handed over: those sent to the page, then those waiting.
    std::map<std::uint64_t, TCallInFlight> inFlight = std::exchange(fInFlight, {});
    std::vector<TPending> queued = std::exchange(fQueue, {});
    EndHold();
    const std::shared_ptr<TEngineLifetime> life = fLife;
    const auto delivery = life->Deliver();
    const std::u16string result(why);
    const TReport report = fReport;  // a handler may destroy the engine, and this queue with it
    TTextStore* const store = fTextStore;  // the profile's: it outlives the queue
    const auto fail = [store, &report, &result](TPending& pending) {
        ForgetTexts(store, pending);
        if (pending.Done) pending.Done(QVariant());
        else report(ScriptFailedResult, result);
    };
    for (auto& [id, call] : inFlight) {
        for (std::size_t i = 0; i < call.Count; ++i) {
            if (!life->Alive()) return false;
            fail((*call.Batch)[call.First + i]);
        }
    }
    for (TPending& pending : queued) {
        if (!life->Alive()) return false;
        fail(pending);
    }
    return life->Alive();
}

bool TScriptQueue::Restore(const std::function<bool()>& restore, const std::function<std::uint64_t(const TBegin&)>& nextDocument) {
    std::vector<TPending> waited = std::exchange(fQueue, {});
    EndHold();  // the keys of a lost page went with it
    if (!restore()) return false;
    // Documents handed over while the page was lost come after the restored one: they
    // are numbered after it, in the order they run.
    for (TPending& pending : waited)
        if (pending.Document != 0) pending.Document = nextDocument(pending.Begin);
    fQueue.insert(fQueue.end(), std::make_move_iterator(waited.begin()), std::make_move_iterator(waited.end()));
    return true;
}

}  // namespace KestroQt
