// The page's edits, delivered to the control as the whole-text messages the page would
// otherwise post: the page's change stream keeps a copy of the shown document
// (platform/document/PageChangeStream.h), and the content and selection messages that its
// changes make due go to the control from here.
//
// Invariant: the control receives the text and selection messages in the order the
// page's edits and messages happened, each of the latest text, and never one of an older
// document than the one begun last:
//  - the first edit of a turn of the event loop goes at once (a key costs no wait), later
//    ones of the same turn together in a later turn (a burst costs one whole text per turn);
//  - what is due goes before any message the page posted after it (DeliverPosted);
//  - a sync counts only when the page shows the document begun last, the copy of it is
//    whole and delivered, and the control holds its text (ShowsHeldDocument);
//  - while the control wants them (SetChangesWanted), the change events applied to the
//    copy go to it after the message that brought them, in order, before the content
//    message that holds them, until a handler hands over another document.
// The content goes as the plain text of the copy, lent to the control for the delivery
// (TWebMessageReceivedEventArgs::FromPlainText): change messages that arrive meanwhile (a
// handler that runs an event loop) wait until the delivery is over, and a new document or
// page makes the message under way take its own copy first, so the text never changes
// under it.
//
// Kept documents (a control that keeps several documents side by side, BeginDocument with
// a key): the text of a document set aside that late edits made due goes to the control
// as that document's (TDeliverKept), before the content of the document on show, and a
// sync counts only when every such text has gone and no kept document is in doubt.
#pragma once

#include "platform/browser/BrowserEngine.h"
#include "platform/browser/WebMessage.h"
#include "platform/document/PageChangeStream.h"
#include "platform/qt/EngineLifetime.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace KestroQt {

class TChangeDelivery {
public:
    /// Hands a message to the control (it may destroy the engine).
    using TDeliver = std::function<void(Kestro::TWebMessageReceivedEventArgs& message)>;
    /// Asks the control whether it holds the page's shown text (TBrowserEngineHost::EngineHoldsShownText).
    using THolds = std::function<bool(bool byteOrderMark, std::u16string_view front, std::u16string_view back)>;
    /// Gives the page an answer it could not get as a reply ("resync;<stream>" for a change
    /// message that waited while the copy was lent), by a script.
    using TAnswerLater = std::function<void(const QString& answer)>;
    /// Hands one applied change event to the control (it may destroy the engine).
    using TDeliverChanges = std::function<void(Kestro::TDocumentChanges& changes)>;
    /// Hands the control the text of its kept document `key` (it may destroy the engine).
    /// A kept document's text and the version of the page's model that it is.
    using TDeliverKept = std::function<void(std::uint64_t key, const Kestro::TPlainText& text, std::uint64_t version)>;

    TChangeDelivery(std::shared_ptr<TEngineLifetime> life, TDeliver deliver, THolds holds, TAnswerLater answerLater,
                    TDeliverChanges deliverChanges, TDeliverKept deliverKept = {});

    /// What the control wants of the applied change events (TBrowserEngine::SetDocumentChangesWanted).
    void SetChangesWanted(Kestro::TDocumentChangesWanted wanted) noexcept { fChanges.SetGatherChanges(wanted); }

    /// Where the copy finds the texts handed to the page out of band, which the page then
    /// names instead of sending them back (PageChangeStream.h).
    void SetHandedTexts(Kestro::THandedTexts texts) { fChanges.SetHandedTexts(std::move(texts)); }

    /// Takes one transport message of the page's change stream, plain or marked
    /// (MarkedText.h), delivers what it made due (at once, or in a later turn) and gives
    /// the answer for the page: "" or "resync;<stream>".
    QString AnswerChanges(const QString& text);
    /// Delivers what the changes have made due, now (each at most once; nothing when none
    /// is due or the copy is in doubt).
    void DeliverPending();
    /// Delivers `message`, a message the page posted, behind what its changes made due.
    void DeliverPosted(Kestro::TWebMessageReceivedEventArgs& message);

    /// Numbers a new document and gives its number: from now on the page's edits of
    /// earlier documents are ignored, and nothing they owed is delivered.
    std::uint64_t BeginDocument();
    /// Numbers a new document of the control's document `key` and gives its number (see
    /// TBrowserEngine::BeginKeptDocument): edits of the other keys' kept models still count.
    std::uint64_t BeginDocument(std::uint64_t key, Kestro::TDocumentStart start);
    /// The control closed its document `key`: nothing of it is delivered any more.
    void ForgetDocuments(std::uint64_t key) { fChanges.ForgetDocuments(key); }
    /// A new document of the page started (a load): its changes build on a whole text of
    /// its own. The document numbers go on.
    void PageStarted() {
        KeepLentText();
        fChanges.Reset();
    }
    /// The page's sync marker said which document its view shows (-1: none).
    void PageShows(long long document) { fShownDocument = document; }
    /// True when the page shows the document begun last, the copy of it is whole and
    /// delivered, the control holds its text, and every kept document's text that was due
    /// has gone (none in doubt).
    [[nodiscard]] bool ShowsHeldDocument();

    /// The copy, for tests and figures.
    [[nodiscard]] const Kestro::TPageChangeStream& Changes() const noexcept { return fChanges; }

private:
    void ScheduleDelivery();
    // Hands the control the change events applied by the last message; false when the
    // engine went meanwhile.
    bool DeliverApplied();
    // One lending of the copy (++fLent) is over: once none is left, the change messages
    // that waited meanwhile are applied in a later turn.
    void EndLending();
    // Applies the change messages that waited while the copy was lent.
    void TakeHeldChanges();
    // Makes the content message under way, if any, hold its own text (the copy changes).
    void KeepLentText();

    std::shared_ptr<TEngineLifetime> fLife;
    TDeliver fDeliver;
    THolds fHolds;
    TAnswerLater fAnswerLater;
    TDeliverChanges fDeliverChanges;
    TDeliverKept fDeliverKept;
    Kestro::TPageChangeStream fChanges;  // the copy of the shown document
    long long fShownDocument = -1;       // the document the page showed at its last sync marker
    bool fDeliveryScheduled = false;
    bool fDeliveredThisTurn = false;
    int fLent = 0;                                              // deliveries under way that view the copy
    std::vector<QString> fHeld;                                 // change messages waiting for the copy
    Kestro::TWebMessageReceivedEventArgs* fLentArgs = nullptr;  // the content message under way
};

}  // namespace KestroQt
