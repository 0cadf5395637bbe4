// window.chrome.webview for the engine's page, over Qt WebChannel (WebEngineBridge.h):
// the way pages in a WebView2 browser control reach their host, so that one page serves
// every engine.
//
// The engine injects this file at document creation, before any of the page's own
// scripts, inside one function of its own after Qt's qwebchannel.js and the page parts of
// its channels (EngineChannel.h), and calls kestroHostMessaging(settings) there; nothing
// here becomes a global but window.chrome.webview.
//
// What the page gets:
// - webview.postMessage(value) posts a string as a string and any other value as JSON;
//   its promise settles once the host has handled the message, so a page may hold back
//   its next message until then. Messages posted before the channel is up wait, in order.
// - webview.kestroMarks: long texts without JSON escapes (MarkedText.h): `length` (the
//   shortest text worth it), `backslash` and `quote` (their marks), `mark(text)` (the text
//   in its marked form, or null when it holds a mark of its own) and `post(marked)`,
//   which answers like postMessage.
// - webview.kestroChanges.post(text) sends one message of the page's change stream
//   (platform/document/PageChangeStream.h); its promise gives the host's answer ("" or
//   "resync;<stream>").
// - webview.kestroSync(marker) posts a sync marker behind every message posted before it
//   (PageSync.h).
// - whatever the channels' page parts add (webview.kestroCursor: CursorChannel.h).
// The page tells the engine that it is ready for scripts by setting window.kestroPageReady
// to true and dispatching the event "kestro-page-ready" on window; a page that never sets
// kestroPageReady counts as ready once it has loaded. A page that cannot run sets
// window.kestroPageFailure to what is missing before it dispatches the event; the engine
// is told that instead.

/**
 * Offers window.chrome.webview and connects it once the channel is up. `settings`:
 * `bridge`, the name of the bridge object on the channel; `markedLength`, the shortest
 * text worth marking; `channels`, a list of [part, objectName], each part a
 * function(webview, whenConnected, objectName) that adds its channel's page side.
 */
function kestroHostMessaging(settings) {
  'use strict';
  var bridge = null;
  var waiting = [];
  var announced = false;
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

  // The marks: each unit the channel's JSON would escape (the C0 controls, the double
  // quote, the backslash) written as U+E000 plus its code; the host swaps them back.
  var markBase = 0xe000;
  var ownMarks = /[\ue000-\ue01f\ue022\ue05c]/;
  var rareControls = /[\u0000-\u0008\u000b\u000c\u000e-\u001f]/g;

  function markOf(character) {
    return String.fromCharCode(markBase + character.charCodeAt(0));
  }

  // The text in its marked form, or null when it holds a mark of its own (it then
  // travels as it is). The frequent units go in whole-text passes, the rare ones after.
  function mark(text) {
    text = String(text);
    if (ownMarks.test(text)) return null;
    var marked = text.replaceAll('\n', '\ue00a').replaceAll('\r', '\ue00d').replaceAll('\t', '\ue009')
      .replaceAll('"', '\ue022').replaceAll('\\', '\ue05c');
    rareControls.lastIndex = 0;
    if (rareControls.test(marked)) marked = marked.replace(rareControls, markOf);
    return marked;
  }

  // A text in its marked form: the host receives it with each mark swapped back. Only
  // for texts that mark() gave.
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
    value: Object.freeze({
      length: settings.markedLength, backslash: markOf('\\'), quote: markOf('"'), mark: mark, post: postMarked
    })
  });
  Object.defineProperty(webview, 'kestroChanges', { value: Object.freeze({ post: postChanges }) });
  Object.defineProperty(webview, 'kestroSync', { value: postSync });
  if (typeof window.chrome !== 'object' || window.chrome === null) window.chrome = {};
  Object.defineProperty(window.chrome, 'webview', { value: webview, enumerable: true });
  settings.channels.forEach(function (channel) { channel[0](webview, whenConnected, channel[1]); });

  window.addEventListener('kestro-page-ready', announceWhenReady);
  window.addEventListener('load', announceWhenReady);

  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects[settings.bridge];
    bridge.started();
    connections.forEach(function (connect) { connect(channel.objects); });
    var queued = waiting;
    waiting = [];
    queued.forEach(deliver);
    announceWhenReady();
  });
}
