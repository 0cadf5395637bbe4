// The parts of the Qt WebEngine engine (TQtWebEngineBrowserEngine holds them behind its
// pointer d): internal, not installed. The engine's constructor makes each in its turn,
// in the order below, with what it needs of the parts before it; they go in the reverse
// order, the view first, so that the page's last calls still find the others.
#pragma once

#include "platform/qt/QtWebEngineBrowserEngine.h"

#include "platform/qt/ChangeDelivery.h"
#include "platform/qt/CursorChannel.h"
#include "platform/qt/EngineLifetime.h"
#include "platform/qt/EngineSync.h"
#include "platform/qt/EngineView.h"
#include "platform/qt/PageLifecycle.h"
#include "platform/qt/PageSync.h"
#include "platform/qt/RequestChannel.h"
#include "platform/qt/ScriptQueue.h"

#include <QTimer>

#include <optional>

namespace KestroQt {

struct TQtWebEngineBrowserEngine::TParts {
    TPageLifecycle Lifecycle;
    std::optional<TChangeDelivery> Delivery;
    std::optional<TScriptQueue> Scripts;
    std::optional<TEngineSync> Sync;
    std::optional<TEngineView> View;
    QTimer StartWatch;
};

}  // namespace KestroQt
