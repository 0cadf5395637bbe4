#include "platform/qt/WebEngineBridge.h"

#include <utility>

namespace KestroQt {

TWebEngineBridge::TWebEngineBridge(TMessageReceiver onMessage, TReadyReceiver onReady, TChangesReceiver onChanges)
    : fOnMessage(std::move(onMessage)), fOnReady(std::move(onReady)), fOnChanges(std::move(onChanges)) {}

bool TWebEngineBridge::post(const QString& text) {
    fOnMessage(text, TPosted::String);
    return true;
}

bool TWebEngineBridge::postMarked(const QString& text) {
    fOnMessage(text, TPosted::MarkedString);
    return true;
}

bool TWebEngineBridge::postJson(const QString& json) {
    fOnMessage(json, TPosted::Json);
    return true;
}

void TWebEngineBridge::ready() { fOnReady(); }

QString TWebEngineBridge::postChanges(const QString& text) { return fOnChanges(text); }
void TWebEngineBridge::SetNoticeReceiver(TNoticeReceiver receiver) { fOnNotice = std::move(receiver); }

void TWebEngineBridge::started() {
    if (fOnNotice) fOnNotice(TNotice::Started, QString());
}

bool TWebEngineBridge::synced(const QString& marker) {
    if (fOnNotice) fOnNotice(TNotice::Synced, marker);
    return true;
}

void TWebEngineBridge::failed(const QString& what) {
    if (fOnNotice) fOnNotice(TNotice::Failed, what);
}

}  // namespace KestroQt
