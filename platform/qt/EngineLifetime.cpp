#include "platform/qt/EngineLifetime.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace KestroQt {

void TEngineLifetime::Later(std::function<void()> work) {
    QCoreApplication* const application = QCoreApplication::instance();
    if (application == nullptr) return;
    // Posted to the application object, which outlives every engine: the work holds this
    // object, not the engine, and asks it whether the engine is still there.
    QMetaObject::invokeMethod(application, [life = shared_from_this(), work = std::move(work)] {
        if (life->Alive()) work();
    }, Qt::QueuedConnection);
}

}  // namespace KestroQt
