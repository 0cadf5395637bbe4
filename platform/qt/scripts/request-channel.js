// The page side of the request channel (RequestChannel.h), a part of the host script
// (EngineChannel.h): webview.kestroRequest(kind, id, args), which page/src/assist.js calls
// for each request and cancellation. Requests made before the channel is up wait, in order.

/** Adds webview.kestroRequest, which hands each request to the object `objectName`. */
function kestroRequestChannel(webview, whenConnected, objectName) {
  'use strict';
  var requestBridge = null;
  var waiting = [];
  function send(request) {
    requestBridge.request(request[0], request[1], request[2]);
  }
  function request(kind, id, args) {
    var call = [String(kind), Number(id), Array.prototype.map.call(args || [], String)];
    if (requestBridge === null) waiting.push(call); else send(call);
  }
  Object.defineProperty(webview, 'kestroRequest', { value: request });
  whenConnected(function (objects) {
    requestBridge = objects[objectName] || null;
    if (requestBridge !== null) waiting.forEach(send);
    waiting = [];
  });
}
