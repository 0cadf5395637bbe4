#include "platform/qt/HostMessagingScript.h"

#include <QFile>

namespace KestroQt {
namespace {

constexpr char HostPart[] = R"JS(
(function () {
  'use strict';
  var bridge = null;
  var waiting = [];
  var announced = false;

  function deliver(item) {
    var call = item.isString ? bridge.post : bridge.postJson;
    call(item.text, function () { item.settle(); });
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
    script += QString::fromUtf8(HostPart);
    script += QString::fromLatin1(BridgeObjectName);
    script += QString::fromUtf8(HostPartEnd);
    script += QStringLiteral("})();\n");
    return script;
}

}  // namespace KestroQt
