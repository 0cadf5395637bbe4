#include "platform/qt/WebEngineBridge.h"

#include <utility>

namespace KestroQt {

TWebEngineBridge::TWebEngineBridge(TMessageReceiver onMessage, TReadyReceiver onReady)
    : fOnMessage(std::move(onMessage)), fOnReady(std::move(onReady)) {}

bool TWebEngineBridge::post(const QString& text) {
    fOnMessage(text, true);
    return true;
}

bool TWebEngineBridge::postJson(const QString& json) {
    fOnMessage(json, false);
    return true;
}

void TWebEngineBridge::ready() { fOnReady(); }

}  // namespace KestroQt
