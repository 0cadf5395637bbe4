/*
 * Supplies the script that takes the WebRTC constructors off a frame's window.
 */
#include "platform/qt/PageLockdownScript.h"

namespace KestroQt {

QString PageLockdownScript() {
    // A name that survives the delete is redefined as undefined; separate try blocks let the
    // remaining names be handled after a failure.
    return QStringLiteral(
        "(function () {"
        " ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCIceTransport', 'RTCDataChannel'].forEach(function (name) {"
        "  try { delete window[name]; } catch (e) {}"
        "  if (name in window) try { Object.defineProperty(window, name, { value: undefined }); } catch (e) {}"
        " });"
        "})();");
}

}  // namespace KestroQt
