#include "platform/qt/ChangeDelivery.h"

#include "platform/qt/MarkedText.h"
#include "platform/qt/QtText.h"

#include <new>
#include <optional>
#include <utility>

namespace KestroQt {

TChangeDelivery::TChangeDelivery(std::shared_ptr<TEngineLifetime> life, TDeliver deliver, THolds holds)
    : fLife(std::move(life)), fDeliver(std::move(deliver)), fHolds(std::move(holds)) {}

QString TChangeDelivery::AnswerChanges(const QString& text) {
    const std::u16string_view units = UnitsOf(text);
    const Kestro::TPageChangeStream::TAnswer answer =
        !units.empty() && units.front() == MarkedChangesPrefix ? fChanges.Receive(Unmarked(units.substr(1))) : fChanges.Receive(units);
    const QString reply = answer.NeedsWholeText ? QStringLiteral("resync;") + QString::number(answer.Stream) : QString();
    if (!fChanges.ContentDue() && !fChanges.SelectionDue()) return reply;
    if (fDeliveredThisTurn) {
        ScheduleDelivery();  // the latest text goes in a later turn
        return reply;
    }
    // The first edit of a turn goes at once; later ones in the same turn wait for it.
    fDeliveredThisTurn = true;
    fLife->Later([this] { fDeliveredThisTurn = false; });
    DeliverPending();
    return reply;
}

void TChangeDelivery::ScheduleDelivery() {
    if (fDeliveryScheduled) return;
    fDeliveryScheduled = true;
    // The changes that arrive in one turn of the event loop give one message.
    fLife->Later([this] {
        fDeliveryScheduled = false;
        DeliverPending();
    });
}

void TChangeDelivery::DeliverPending() {
    const std::shared_ptr<TEngineLifetime> life = fLife;
    for (const bool content : {true, false}) {
        if (content ? !fChanges.ContentDue() : !fChanges.SelectionDue()) continue;
        std::optional<Kestro::TWebMessageReceivedEventArgs> args;
        try {
            args = Kestro::TWebMessageReceivedEventArgs::FromString(content ? fChanges.TakeContentMessage()
                                                                            : fChanges.TakeSelectionMessage());
        } catch (const std::bad_alloc&) {
            continue;  // still due: the next change tries again
        }
        const auto delivery = life->Deliver();
        fDeliver(*args);
        if (!life->Alive()) return;
    }
}

void TChangeDelivery::DeliverPosted(Kestro::TWebMessageReceivedEventArgs& message) {
    // What the page's changes made due was posted before this message.
    const std::shared_ptr<TEngineLifetime> life = fLife;
    DeliverPending();
    if (!life->Alive()) return;
    const auto delivery = life->Deliver();
    fDeliver(message);
}

std::uint64_t TChangeDelivery::BeginDocument() {
    const std::uint64_t document = fChanges.Document() + 1;
    fChanges.BeginDocument(document);
    return document;
}

bool TChangeDelivery::ShowsHeldDocument() {
    if (fShownDocument < 0 || static_cast<std::uint64_t>(fShownDocument) != fChanges.Document()) return false;
    if (!fChanges.HasCurrentCopy() || fChanges.ContentDue()) return false;
    const Kestro::TGapText& copy = fChanges.Copy();
    return fHolds(fChanges.HasByteOrderMark(), copy.Front(), copy.Back());
}

}  // namespace KestroQt
