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

  // Every text the engine hands over out of band is read with a synchronous request to
  // its scheme: the stamps around it show what reading the text costs the page.
  probe.texts = [];
  try {
    const open = XMLHttpRequest.prototype.open;
    const send = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.open = function (method, url) {
      this.kestroBenchUrl = String(url);
      return open.apply(this, arguments);
    };
    XMLHttpRequest.prototype.send = function () {
      if (!this.kestroBenchUrl || this.kestroBenchUrl.lastIndexOf('kestro-text:', 0) !== 0) return send.apply(this, arguments);
      const start = now();
      const result = send.apply(this, arguments);
      probe.texts.push([start, now(), this.responseText.length]);
      return result;
    };
  } catch (e) {
    // no stamps of the texts out of band
  }

  // The stamps gathered since the last call, as JSON text.
  probe.take = function () {
    const taken = JSON.stringify({ keys: probe.keys, sends: probe.sends, texts: probe.texts });
    probe.keys = [];
    probe.sends = [];
    probe.texts = [];
    return taken;
  };

  // The clock of the stamps.
  probe.now = now;

  // The floor: bare Monaco in this page and editor, given a text that is already in the
  // page. `load` reads the text of a file (as the page reads a text out of band: a
  // synchronous request, UTF-8); `floor` then creates a model of it and sets it into the
  // editor, with the page's report of the shown model's whole text to the host off, so
  // that nothing of the component's way runs. `bare(false)` puts that report back.
  probe.floorText = null;
  probe.load = function (url) {
    const request = new XMLHttpRequest();
    request.open('GET', url, false);
    request.overrideMimeType('text/plain; charset=utf-8');
    request.send();
    probe.floorText = request.responseText;
    return probe.floorText.length;
  };
  let shown = null;
  probe.bare = function (on) {
    if (typeof kestroChangeStream !== 'object') return false;
    if (on && shown === null) {
      shown = kestroChangeStream.shown;
      kestroChangeStream.shown = function () {};
    } else if (!on && shown !== null) {
      kestroChangeStream.shown = shown;
      shown = null;
    }
    return true;
  };
  probe.floor = function (name) {
    const start = now();
    editor.setModel(monaco.editor.createModel(probe.floorText, undefined, monaco.Uri.file(name)));
    return [start, now()];
  };
  probe.dropFloor = function () {
    probe.floorText = null;
    return true;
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
