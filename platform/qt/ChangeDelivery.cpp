#include "platform/qt/ChangeDelivery.h"

#include "platform/qt/MarkedText.h"
#include "platform/qt/QtText.h"

#include <new>
#include <optional>
#include <utility>

namespace KestroQt {

TChangeDelivery::TChangeDelivery(std::shared_ptr<TEngineLifetime> life, TDeliver deliver, THolds holds, TAnswerLater answerLater,
                                 TDeliverChanges deliverChanges, TDeliverKept deliverKept)
    : fLife(std::move(life)),
      fDeliver(std::move(deliver)),
      fHolds(std::move(holds)),
      fAnswerLater(std::move(answerLater)),
      fDeliverChanges(std::move(deliverChanges)),
      fDeliverKept(std::move(deliverKept)) {}

QString TChangeDelivery::AnswerChanges(const QString& text) {
    if (fLent > 0) {
        fHeld.push_back(text);  // taken once the control has the text it was lent
        return QString();
    }
    const std::u16string_view units = UnitsOf(text);
    const Kestro::TPageChangeStream::TAnswer answer =
        !units.empty() && units.front() == MarkedChangesPrefix ? fChanges.Receive(Unmarked(units.substr(1))) : fChanges.Receive(units);
    const QString reply = answer.NeedsWholeText ? QStringLiteral("resync;") + QString::number(answer.Stream) : QString();
    if (!DeliverApplied()) return reply;
    if (!fChanges.ContentDue() && !fChanges.SelectionDue() && !fChanges.KeptContentDue()) return reply;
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

bool TChangeDelivery::DeliverApplied() {
    std::vector<Kestro::TDocumentChanges> applied = fChanges.TakeAppliedChanges();
    if (applied.empty()) return true;
    const std::shared_ptr<TEngineLifetime> life = fLife;
    const std::uint64_t document = fChanges.Document();
    ++fLent;  // change messages that come meanwhile wait, as during a content delivery
    for (Kestro::TDocumentChanges& changes : applied) {
        if (fChanges.Document() != document) break;  // a handler handed over another document
        const auto delivery = life->Deliver();
        fDeliverChanges(changes);
        if (!life->Alive()) return false;
    }
    EndLending();
    return true;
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
    // The kept documents' texts first: their edits came before the page moved on.
    while (fChanges.KeptContentDue()) {
        Kestro::TPlainText text;
        std::uint64_t version = 0;
        const std::uint64_t key = fChanges.TakeKeptContent(text, version);
        if (!fDeliverKept) continue;
        ++fLent;
        {
            const auto delivery = life->Deliver();
            fDeliverKept(key, text, version);
        }
        if (!life->Alive()) return;
        EndLending();
    }
    if (fChanges.ContentDue()) {
        // The content as the plain text of the copy, lent for the delivery.
        auto args = Kestro::TWebMessageReceivedEventArgs::FromPlainText(u"content_change", fChanges.TakeContent());
        ++fLent;
        Kestro::TWebMessageReceivedEventArgs* const outer = std::exchange(fLentArgs, &args);
        {
            const auto delivery = life->Deliver();
            fDeliver(args);
        }
        if (!life->Alive()) return;
        fLentArgs = outer;
        EndLending();
    }
    if (!fChanges.SelectionDue()) return;
    std::optional<Kestro::TWebMessageReceivedEventArgs> args;
    try {
        args = Kestro::TWebMessageReceivedEventArgs::FromString(fChanges.TakeSelectionMessage());
    } catch (const std::bad_alloc&) {
        return;  // still due: the next change tries again
    }
    const auto delivery = life->Deliver();
    fDeliver(*args);
}

void TChangeDelivery::EndLending() {
    if (--fLent == 0 && !fHeld.empty()) fLife->Later([this] { TakeHeldChanges(); });
}

void TChangeDelivery::TakeHeldChanges() {
    if (fLent > 0) return;
    const std::shared_ptr<TEngineLifetime> life = fLife;
    std::vector<QString> held = std::exchange(fHeld, {});
    for (const QString& text : held) {
        const QString reply = AnswerChanges(text);
        if (!life->Alive()) return;
        // The page waited for no answer: a request for its whole text goes as a script.
        if (!reply.isEmpty()) fAnswerLater(reply);
    }
}

void TChangeDelivery::KeepLentText() {
    if (fLentArgs != nullptr) fLentArgs->OwnText();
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
    KeepLentText();
    const std::uint64_t document = fChanges.Document() + 1;
    fChanges.BeginDocument(document);
    return document;
}

std::uint64_t TChangeDelivery::BeginDocument(std::uint64_t key, Kestro::TDocumentStart start) {
    KeepLentText();
    const std::uint64_t document = fChanges.Document() + 1;
    fChanges.BeginDocument(document, key, start == Kestro::TDocumentStart::NewText);
    return document;
}

bool TChangeDelivery::ShowsHeldDocument() {
    if (fShownDocument < 0 || static_cast<std::uint64_t>(fShownDocument) != fChanges.Document()) return false;
    if (!fChanges.HasCurrentCopy() || fChanges.ContentDue()) return false;
    if (fChanges.KeptContentDue() || fChanges.KeptInDoubt()) return false;
    const Kestro::TGapText& copy = fChanges.Copy();
    return fHolds(fChanges.HasByteOrderMark(), copy.Front(), copy.Back());
}

}  // namespace KestroQt
