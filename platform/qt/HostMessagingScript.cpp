/*
 * Builds the script that gives the page its messaging calls and carries them over a QWebChannel.
 * The text is the channel library, then two script halves with the bridge's name between them, all
 * inside one function. In the page, each post becomes an item with its own promise. Items wait
 * until the channel callback sets `bridge`, then go out in order, and each promise settles when
 * the host's reply comes back.
 */
#include "platform/qt/HostMessagingScript.h"

#include "platform/qt/CursorChannel.h"
#include "platform/qt/MarkedText.h"

#include <QFile>

namespace KestroQt {
namespace {

// Ends in the middle of an expression, after `channel.objects.`, so that the bridge's name can
// follow. `bridge` being null is the one sign that the channel is not up: `send` queues then and
// delivers at once afterwards. `announced` lets either `failed` or `ready` go out, once, however
// many events arrive. A page that sets kestroPageReady to false is not announced on load; it must
// set true and dispatch its event.
constexpr char HostPart[] = R"JS(
(function () {
  'use strict';
  var bridge = null;
  var waiting = [];
  var announced = false;
  var markedBackslash = String.fromCharCode(@BACKSLASH@);
  var markedQuote = String.fromCharCode(@QUOTE@);
  var markedLength = @LENGTH@;
  var connections = [];  // parts that reach objects of their own on the channel

  function whenConnected(connect) {
    connections.push(connect);
  }

  function deliver(item) {
    var text = item.text;
    var settle = item.settle;
    item.text = null;  // the channel holds the text now
    if (item.kind === 'changes') {
      bridge.postChanges(text, function (answer) { settle(answer); });
      return;
    }
    var call = item.kind === 'marked' ? bridge.postMarked : item.kind === 'string' ? bridge.post
      : item.kind === 'sync' ? bridge.synced : bridge.postJson;
    call(text, function () { settle(); });
  }

  function send(kind, text) {
    return new Promise(function (resolve) {
      var item = { kind: kind, text: text, settle: resolve };
      if (bridge !== null) deliver(item); else waiting.push(item);
    });
  }

  // A string in its marked form: the host receives it with each marker swapped back
  // for a backslash or a double quote. Only for strings the page built so.
  function postMarked(text) {
    return send('marked', String(text));
  }

  // One message of the change stream; the promise gives the host's answer.
  function postChanges(text) {
    return send('changes', String(text));
  }

  function postMessage(value) {
    var isString = typeof value === 'string';
    var text = isString ? value : JSON.stringify(value);
    if (text === undefined) text = 'null';
    return send(isString ? 'string' : 'json', text);
  }

  // The engine's sync marker, behind every message posted before it (PageSync.h).
  function postSync(marker) {
    return send('sync', String(marker));
  }

  function announceWhenReady() {
    if (announced || bridge === null) return;
    var failure = window.kestroPageFailure;
    if (typeof failure === 'string') {
      announced = true;
      bridge.failed(failure);
      return;
    }
    var state = window.kestroPageReady;
    var loaded = document.readyState === 'complete';
    if (state === true || (state === undefined && loaded)) {
      announced = true;
      bridge.ready();
    }
  }

  var webview = {};
  Object.defineProperty(webview, 'postMessage', { value: postMessage, enumerable: true });
  Object.defineProperty(webview, 'kestroMarks', {
    value: Object.freeze({ backslash: markedBackslash, quote: markedQuote, length: markedLength, post: postMarked })
  });
  Object.defineProperty(webview, 'kestroChanges', { value: Object.freeze({ post: postChanges }) });
  Object.defineProperty(webview, 'kestroSync', { value: postSync });
  if (typeof window.chrome !== 'object' || window.chrome === null) window.chrome = {};
  Object.defineProperty(window.chrome, 'webview', { value: webview, enumerable: true });
@PARTS@

  window.addEventListener('kestro-page-ready', announceWhenReady);
  window.addEventListener('load', announceWhenReady);

  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.)JS";

// Starts with the semicolon that closes the assignment to `bridge`. The connected parts get their
// channel objects before the queued messages go out, and readiness is announced last, so the host
// has been sent all earlier messages by then.
constexpr char HostPartEnd[] = R"JS(;
    bridge.started();
    connections.forEach(function (connect) { connect(channel.objects); });
    var queued = waiting;
    waiting = [];
    queued.forEach(deliver);
    announceWhenReady();
  });
})();
)JS";

}  // namespace

// The outer function keeps the library's own declarations, QWebChannel among them, out of the
// page's global scope while the host part can still use them.
QString HostMessagingScript() {
    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString script;
    script += QStringLiteral("(function () {\n");
    if (channelLibrary.open(QIODevice::ReadOnly)) script += QString::fromUtf8(channelLibrary.readAll());
    // The marks go in as decimal unit codes for String.fromCharCode: the backslash as 57436
    // (0xE05C), the quote as 57378 (0xE022). The parts are put in last, so the earlier
    // replacements do not touch their text.
    script += QString::fromUtf8(HostPart)
                  .replace(QLatin1String("@BACKSLASH@"), QString::number(MarkedBackslash))
                  .replace(QLatin1String("@QUOTE@"), QString::number(MarkedQuote))
                  .replace(QLatin1String("@LENGTH@"), QString::number(MarkedTextLength))
                  .replace(QLatin1String("@PARTS@"), CursorReportingPart());
    // Completes `channel.objects.`, so the name must be a valid JavaScript identifier and match
    // the one registered on the channel.
    script += QString::fromLatin1(BridgeObjectName);
    script += QString::fromUtf8(HostPartEnd);
    script += QStringLiteral("})();\n");
    return script;
}

}  // namespace KestroQt
