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

}  // namespace KestroQt
