#include "platform/qt/PageSync.h"

#include <utility>

namespace KestroQt {

int TPageSync::Begin(TDone done) {
    const int id = fNext;
    fNext = fNext == 0x7fffffff ? 1 : fNext + 1;
    fPending.emplace(id, std::move(done));
    return id;
}

void TPageSync::Finish(int id, bool synced) {
    const auto found = fPending.find(id);
    if (found == fPending.end()) return;
    TDone done = std::move(found->second);
    fPending.erase(found);
    if (done) done(synced);
}

void TPageSync::FailAll() {
    std::map<int, TDone> pending = std::exchange(fPending, {});
    for (auto& [id, done] : pending)
        if (done) done(false);
}

QString TPageSync::Script(int id) { return QStringLiteral("kestroSync(%1)").arg(id); }

int TPageSync::MarkerOf(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok && id > 0 ? id : -1;
}

}  // namespace KestroQt
