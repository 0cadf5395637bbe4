// The script the engine puts into the page before any of the page's own scripts run:
// `window.chrome.webview.postMessage`, carried over Qt WebChannel.
#pragma once

#include <QString>

namespace KestroQt {

/// Name under which the engine's bridge object is registered on the channel.
inline constexpr char BridgeObjectName[] = "kestroBridge";

/// The whole injected script: Qt's qwebchannel.js followed by the host-messaging part.
///
/// `window.chrome.webview.postMessage(value)` posts a string as a string and any other
/// value as JSON; it returns a promise that settles once the host has handled the
/// message, so a page may hold back its next message until then.
/// `window.chrome.webview.kestroMarks` offers long strings a way without JSON escapes
/// (MarkedText.h): `backslash`, `quote` (the markers), `length` (the shortest string
/// worth it) and `post(markedText)`, which answers like postMessage.
/// `window.chrome.webview.kestroChanges.post(text)` sends one message of the page's
/// change stream (platform/PageChangeStream.h); its promise gives the host's answer ("" or
/// "resync;<stream>"). `window.chrome.webview.kestroCursor` takes the cursor position
/// (CursorChannel.h). Messages posted
/// before the channel is up wait, in order. The page tells the engine that it is ready
/// for scripts by setting `window.kestroPageReady` to true and dispatching the event
/// "kestro-page-ready" on `window`; a page that never sets `kestroPageReady` counts as
/// ready once it has loaded. A page that cannot run sets `window.kestroPageFailure` to
/// what is missing before it dispatches the event; the engine is told that instead.
/// `window.chrome.webview.kestroSync(marker)` posts a sync marker behind every message
/// posted before it (PageSync.h).
[[nodiscard]] QString HostMessagingScript();

}  // namespace KestroQt
