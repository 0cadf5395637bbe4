// The scripts the engine puts into the page before any of the page's own scripts run:
// host messaging (scripts/host-messaging.js over Qt's qwebchannel.js, with the page parts
// of the engine's channels) in the main frame, and the lockdown (scripts/lockdown.js) in
// every frame. TEngineView installs them at document creation.
//
// Invariant: every document of the page starts with both, in this order: the page's
// scripts then find window.chrome.webview, and no way to the network past the engine's
// interceptor.
#pragma once

#include <QString>

namespace KestroQt {

/// Name under which the engine's bridge object is registered on the channel.
inline constexpr char BridgeObjectName[] = "kestroBridge";

/// The call that starts host messaging inside the injected script, with the parts of
/// the channels as TEngineChannels::PageParts gives them.
[[nodiscard]] QString HostMessagingCall(const QString& channelParts);
/// The whole host-messaging script: Qt's qwebchannel.js, scripts/host-messaging.js,
/// `channelScripts` (the channels' page scripts) and HostMessagingCall(channelParts),
/// inside one function.
[[nodiscard]] QString HostMessagingScript(const QString& channelScripts, const QString& channelParts);
/// Removes RTCPeerConnection and its kin from a frame's window (scripts/lockdown.js).
[[nodiscard]] QString PageLockdownScript();

/// The script that gives a document that started without them both (seen with Qt 6.4
/// after a renderer took over); a document that has them is left alone.
[[nodiscard]] QString InjectedScriptsIfMissing(const QString& hostMessaging);

}  // namespace KestroQt
