// The script the engine puts into every frame of the page before the page's own scripts
// run: it takes away what could reach the network without a request the engine's
// interceptor sees (WebRTC's peer connections send UDP straight from the renderer).
#pragma once

#include <QString>

namespace KestroQt {

/// Removes RTCPeerConnection (and its prefixed name) from the frame's window.
[[nodiscard]] QString PageLockdownScript();

}  // namespace KestroQt
