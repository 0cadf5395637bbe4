// Process set-up that Qt WebEngine needs before the application object exists.
#include "platform/qt/WebEngineProcess.h"

#include "platform/qt/QuietWebEngineLog.h"
#include "platform/qt/TextScheme.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace KestroQt {

void PrepareWebEngineProcess() {
#ifndef _WIN32
    // Chromium's sandbox cannot start for root; for every other user it stays on. Windows
    // has no such case: there the sandbox always stays on.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
#endif
    // WebRTC sends UDP straight from the renderer, past the engine's request
    // interceptor; a frame the page makes gets a window the engine's scripts never
    // reach. No UDP without a proxy, and the view has no proxy: WebRTC reaches nothing.
    static constexpr char NoWebRtcUdp[] = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
    QByteArray all = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!all.contains("--force-webrtc-ip-handling-policy")) {
        if (!all.isEmpty()) all += ' ';
        all += NoWebRtcUdp;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", all);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Long texts reach the page by the engine's own scheme instead of the script parser.
    RegisterTextScheme();
    InstallQuietWebEngineLog();
}

}  // namespace KestroQt
