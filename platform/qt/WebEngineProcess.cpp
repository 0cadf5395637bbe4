// Process set-up that Qt WebEngine needs before the application object exists.
#include "platform/qt/WebEngineProcess.h"

#include "platform/qt/Accessibility.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/QuietWebEngineLog.h"
#include "platform/qt/TextScheme.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace KestroQt {

void PrepareWebEngineProcess(TRendererSharing sharing, TAccessibility accessibility) {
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
    const auto add = [&all](const char* flag) {
        if (!all.isEmpty()) all += ' ';
        all += flag;
    };
    if (!all.contains("--force-webrtc-ip-handling-policy")) add(NoWebRtcUdp);
    // One renderer for the editors' pages, which are one site (local files).
    const bool processModelChosen = all.contains("--process-per-site") || all.contains("--process-per-tab") ||
                                    all.contains("--single-process") || all.contains("--site-per-process");
    if (sharing == TRendererSharing::OneForAllEditors && !processModelChosen) add("--process-per-site");
    // Accessibility for assistive technologies: Chromium's tree follows Qt's (or is forced).
    SetAccessibilityChoice(accessibility);
    std::string flags = all.toStdString();
    AddAccessibilityFlags(accessibility, flags);
    all = QByteArray::fromStdString(flags);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", all);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Long texts reach the page by the engine's own scheme instead of the script parser.
    RegisterTextScheme();
    InstallQuietWebEngineLog();
}

}  // namespace KestroQt
