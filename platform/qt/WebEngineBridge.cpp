/*
 * Turns the page's calls into direct calls of the receivers, so a receiver has returned before the
 * page gets its answer. The three post methods differ only in the tag they pass along with the
 * untouched text, and the started, synced and failed notices share one path. Decoding is a
 * separate step: PostedMessage later takes the same text and tag and builds the event arguments.
 */
#include "platform/qt/WebEngineBridge.h"

#include "platform/qt/MarkedText.h"
#include "platform/qt/QtText.h"

#include <utility>

namespace KestroQt {

TWebEngineBridge::TWebEngineBridge(TReceivers receivers) : fReceivers(std::move(receivers)) {}

bool TWebEngineBridge::post(const QString& text) {
    // Calling an empty std::function would throw, hence the test; the page gets true either way.
    if (fReceivers.Message) fReceivers.Message(text, TPosted::String);
    return true;
}

bool TWebEngineBridge::postMarked(const QString& text) {
    if (fReceivers.Message) fReceivers.Message(text, TPosted::MarkedString);
    return true;
}

bool TWebEngineBridge::postJson(const QString& json) {
    if (fReceivers.Message) fReceivers.Message(json, TPosted::Json);
    return true;
}

void TWebEngineBridge::ready() {
    if (fReceivers.Ready) fReceivers.Ready();
}

QString TWebEngineBridge::postChanges(const QString& text) { return fReceivers.Changes ? fReceivers.Changes(text) : QString(); }

void TWebEngineBridge::started() { Notify(TNotice::Started, QString()); }

bool TWebEngineBridge::synced(const QString& marker) {
    Notify(TNotice::Synced, marker);
    return true;
}

void TWebEngineBridge::failed(const QString& what) { Notify(TNotice::Failed, what); }

void TWebEngineBridge::Notify(TNotice notice, const QString& text) {
    if (fReceivers.Notice) fReceivers.Notice(notice, text);
}

Kestro::TWebMessageReceivedEventArgs PostedMessage(const QString& text, TWebEngineBridge::TPosted posted) {
    using TPosted = TWebEngineBridge::TPosted;
    switch (posted) {
        case TPosted::Json: return Kestro::TWebMessageReceivedEventArgs::FromJson(ToU16String(text));
        case TPosted::MarkedString:
            return Kestro::TWebMessageReceivedEventArgs::FromString(Unmarked(UnitsOf(text)));
        case TPosted::String: break;
    }
    // Plain strings arrive here, and so would a value outside the enum, so every path returns a
    // message.
    return Kestro::TWebMessageReceivedEventArgs::FromString(ToU16String(text));
}

}  // namespace KestroQt
