// Process set-up that Qt WebEngine needs before the application object exists.
#include "platform/qt/WebEngineProcess.h"

#include "platform/qt/QuietWebEngineLog.h"

#include <QCoreApplication>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace KestroQt {

void PrepareWebEngineProcess() {
    // Chromium's sandbox cannot start for root; for every other user it stays on.
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // WebRTC sends UDP straight from the renderer, past the engine's request
    // interceptor; a frame the page makes gets a window the engine's scripts never
    // reach. No UDP without a proxy, and the view has no proxy: WebRTC reaches nothing.
    static constexpr char NoWebRtcUdp[] = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string all = flags != nullptr ? flags : "";
    if (all.find("--force-webrtc-ip-handling-policy") == std::string::npos) {
        if (!all.empty()) all += ' ';
        all += NoWebRtcUdp;
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", all.c_str(), 1);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    InstallQuietWebEngineLog();
}

}  // namespace KestroQt
