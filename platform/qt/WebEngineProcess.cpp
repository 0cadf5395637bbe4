// Process set-up that Qt WebEngine needs before the application object exists.
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <QCoreApplication>

#include <cstdlib>
#include <unistd.h>

namespace KestroQt {

void PrepareWebEngineProcess() {
    // Chromium's sandbox cannot start for root; for every other user it stays on.
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace KestroQt
