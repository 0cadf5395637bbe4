/*
 * Keeps callbacks waiting in a map by marker and calls each once its answers are in. Begin files
 * the callback; Finish and InputAnswered record the two kinds of answer and both lead to
 * EndIfAnswered, which ends what is complete. Entries leave the map before their callbacks run, as
 * a callback may begin another sync or destroy the owner.
 */
#include "platform/qt/PageSync.h"

#include <utility>
#include <vector>

namespace KestroQt {

int TPageSync::Begin(TSyncDone done, bool viaInput) {
    const int id = fNext;
    // Wraps to 1, not 0, which is the input marker.
    fNext = fNext == 0x7fffffff ? 1 : fNext + 1;
    TPending pending;
    pending.Done = std::move(done);
    // Input keys are counted, not matched: the third one sent needs 3 answers, so its sync also
    // waits for the two keys before it.
    if (viaInput) pending.InputNeeded = ++fInputSent;
    fPending.emplace(id, std::move(pending));
    return id;
}

void TPageSync::Finish(int id, bool synced) {
    const auto found = fPending.find(id);
    if (found == fPending.end()) return;
    if (synced) {
        found->second.Answered = true;
        EndIfAnswered(id);
        return;
    }
    Resolve(id, false);
}

void TPageSync::Resolve(int id, bool synced) {
    const auto found = fPending.find(id);
    if (found == fPending.end()) return;
    TSyncDone done = std::move(found->second.Done);
    fPending.erase(found);
    if (done) done(synced);
}

void TPageSync::InputAnswered() {
    // An F24 the user pressed answers nothing the engine sent.
    if (fInputAnswered >= fInputSent) return;
    ++fInputAnswered;
    EndIfAnswered(0);
}

void TPageSync::EndIfAnswered(int id) {
    // Every sync that is complete now ends (`id` 0: whichever are); their calls come
    // last, as they may end the owner.
    std::vector<TSyncDone> ended;
    for (auto it = fPending.begin(); it != fPending.end();) {
        const bool complete = it->second.Answered && it->second.InputNeeded <= fInputAnswered;
        if (complete && (id == 0 || it->first == id)) {
            ended.push_back(std::move(it->second.Done));
            it = fPending.erase(it);
        } else {
            ++it;
        }
    }
    if (ended.empty()) return;
    // Asked once for the whole batch, before a callback can change what the check sees.
    const bool synced = !fCheck || fCheck();
    for (TSyncDone& done : ended)
        if (done) done(synced);
}

void TPageSync::FailAll() {
    // Keys on their way to a page that is gone are not answered any more.
    fInputAnswered = fInputSent;
    // A sync begun by one of these callbacks lands in the emptied map, so this loop does not fail
    // it.
    std::map<int, TPending> pending = std::exchange(fPending, {});
    for (auto& [id, sync] : pending)
        if (sync.Done) sync.Done(false);
}

QString TPageSync::Script(int id) { return QStringLiteral("kestroSync(%1)").arg(id); }

// "7;42" gives 7. A numeric 0 gives -1, so only the word input yields InputMarker.
int TPageSync::MarkerOf(const QString& text) {
    const QStringView marker = QStringView(text).left(text.indexOf(QLatin1Char(';')));
    if (marker == QLatin1String("input")) return InputMarker;
    bool ok = false;
    const int id = marker.toInt(&ok);
    return ok && id > 0 ? id : -1;
}

long long TPageSync::ShownDocumentOf(const QString& text) {
    const qsizetype separator = text.indexOf(QLatin1Char(';'));
    if (separator < 0) return -1;
    bool ok = false;
    const long long document = QStringView(text).mid(separator + 1).toLongLong(&ok);
    return ok && document >= 0 ? document : -1;
}

}  // namespace KestroQt
