// Probes that the scale benchmark installs in the editor page to see where time goes.
// Every time stamp is milliseconds since the Unix epoch, the host's clock too.
(function () {
  'use strict';
  if (window.kestroBenchProbe) return window.kestroBenchProbe.wrapped;
  const now = () => performance.timeOrigin + performance.now();
  const probe = { keys: [], sends: [], wrapped: false };

  // A key reaching the page, before the editor sees it.
  window.addEventListener('keydown', () => probe.keys.push(now()), true);

  // Every message the page posts leaves through the channel's transport, already
  // serialized: the stamps around it show the cost of handing it over.
  try {
    const transport = qt.webChannelTransport;
    const send = transport.send;
    transport.send = function (data) {
      const start = now();
      const result = send.call(transport, data);
      probe.sends.push([start, now(), data.length]);
      return result;
    };
    probe.wrapped = transport.send !== send;
  } catch (e) {
    probe.wrapped = false;
  }

  // The stamps gathered since the last call, as JSON text.
  probe.take = function () {
    const taken = JSON.stringify({ keys: probe.keys, sends: probe.sends });
    probe.keys = [];
    probe.sends = [];
    return taken;
  };

  // Milliseconds of the steps a page that posts the whole text goes through, measured
  // alone on the current text: reading it, escaping it with ten chained replaces (the
  // plain way) and with the page's own escape when it has one, serializing the message
  // for the channel, and building a new text model of it.
  probe.costs = function (model) {
    let start = now();
    const text = model.getValue();
    const read = now() - start;
    start = now();
    const escaped = text.replace(/\\/g, '\\\\').replace(/\r/g, '\\r').replace(/\n/g, '\\n')
      .replace(/"/g, '\\"').replace(/'/g, '\\u0027').replace(/&/g, '\\u0026').replace(/\t/g, '\\t')
      .replace(/\x08/g, '\\u0008').replace(/\f/g, '\\u000C').replace(/\0/g, '\\u0000');
    const escape = now() - start;
    let pageEscape = -1;
    if (typeof kestroEscape === 'function') {
      start = now();
      kestroEscape(text);
      pageEscape = now() - start;
    }
    start = now();
    const serialized = JSON.stringify({ type: 6, object: 'x', method: 1, args: ['content_change;' + escaped], id: 1 });
    const serialize = now() - start;
    start = now();
    const created = monaco.editor.createModel(text, 'cpp');
    created.getLineCount();
    const createModel = now() - start;
    created.dispose();
    return [read, escape, serialize, pageEscape, createModel, text.length, serialized.length];
  };

  // The page's JavaScript heap after a full collection when one can be forced:
  // [used bytes, total bytes, text models alive, collection forced].
  probe.heap = function () {
    const forced = typeof window.gc === 'function';
    if (forced) { window.gc(); window.gc(); }
    const memory = performance.memory;
    const models = (typeof monaco === 'object') ? monaco.editor.getModels().length : -1;
    return memory ? [memory.usedJSHeapSize, memory.totalJSHeapSize, models, forced] : [-1, -1, models, forced];
  };

  window.kestroBenchProbe = probe;
  return probe.wrapped;
})();
