// The page side of the request channel (RequestChannel.h), a part of the host script
// (EngineChannel.h): webview.kestroRequest(kind, id, args, answered), which
// page/src/assist.js calls for each request and cancellation. Requests made before the
// channel is up wait, in order. When the host answers inside the request's own call, the
// call's reply carries the answer's JSON text, and `answered` (when a function) gets it;
// an answer that comes later comes as a script of the host's.

/** Adds webview.kestroRequest, which hands each request to the object `objectName`. */
function kestroRequestChannel(webview, whenConnected, objectName) {
  'use strict';
  var requestBridge = null;
  var waiting = [];
  function send(request) {
    var answered = request[3];
    requestBridge.request(request[0], request[1], request[2], function (answer) {
      if (typeof answered === 'function' && typeof answer === 'string' && answer.length > 0) answered(answer);
    });
  }
  function request(kind, id, args, answered) {
    var call = [String(kind), Number(id), Array.prototype.map.call(args || [], String), answered];
    if (requestBridge === null) waiting.push(call); else send(call);
  }
  Object.defineProperty(webview, 'kestroRequest', { value: request });
  whenConnected(function (objects) {
    requestBridge = objects[objectName] || null;
    if (requestBridge !== null) waiting.forEach(send);
    waiting = [];
  });
}
