#include "platform/qt/HostMessagingScript.h"

#include "platform/qt/MarkedText.h"

#include <QFile>

namespace KestroQt {
namespace {

constexpr char HostPart[] = R"JS(
(function () {
  'use strict';
  var bridge = null;
  var waiting = [];
  var announced = false;
  var markedBackslash = String.fromCharCode(@BACKSLASH@);
  var markedQuote = String.fromCharCode(@QUOTE@);
  var markedLength = @LENGTH@;

  // A long string that holds neither marker goes with its backslashes and double
  // quotes swapped for them, which the channel's JSON carries without escapes; the
  // engine swaps them back.
  function deliver(item) {
    var text = item.text;
    var settle = item.settle;
    item.text = null;  // the channel holds the text now
    var taken = function () { settle(); };
    if (item.isString && text.length >= markedLength &&
        text.indexOf(markedBackslash) < 0 && text.indexOf(markedQuote) < 0)
      bridge.postMarked(text.split('\\').join(markedBackslash).split('"').join(markedQuote), taken);
    else if (item.isString) bridge.post(text, taken);
    else bridge.postJson(text, taken);
  }

  function postMessage(value) {
    var isString = typeof value === 'string';
    var text = isString ? value : JSON.stringify(value);
    if (text === undefined) text = 'null';
    return new Promise(function (resolve) {
      var item = { isString: isString, text: text, settle: resolve };
      if (bridge !== null) deliver(item); else waiting.push(item);
    });
  }

  function announceWhenReady() {
    if (announced || bridge === null) return;
    var state = window.kestroPageReady;
    var loaded = document.readyState === 'complete';
    if (state === true || (state === undefined && loaded)) {
      announced = true;
      bridge.ready();
    }
  }

  var webview = {};
  Object.defineProperty(webview, 'postMessage', { value: postMessage, enumerable: true });
  if (typeof window.chrome !== 'object' || window.chrome === null) window.chrome = {};
  Object.defineProperty(window.chrome, 'webview', { value: webview, enumerable: true });

  window.addEventListener('kestro-page-ready', announceWhenReady);
  window.addEventListener('load', announceWhenReady);

  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.)JS";

constexpr char HostPartEnd[] = R"JS(;
    var queued = waiting;
    waiting = [];
    queued.forEach(deliver);
    announceWhenReady();
  });
})();
)JS";

}  // namespace

QString HostMessagingScript() {
    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString script;
    script += QStringLiteral("(function () {\n");
    if (channelLibrary.open(QIODevice::ReadOnly)) script += QString::fromUtf8(channelLibrary.readAll());
    script += QString::fromUtf8(HostPart)
                  .replace(QLatin1String("@BACKSLASH@"), QString::number(MarkedBackslash))
                  .replace(QLatin1String("@QUOTE@"), QString::number(MarkedQuote))
                  .replace(QLatin1String("@LENGTH@"), QString::number(MarkedTextLength));
    script += QString::fromLatin1(BridgeObjectName);
    script += QString::fromUtf8(HostPartEnd);
    script += QStringLiteral("})();\n");
    return script;
}

}  // namespace KestroQt
