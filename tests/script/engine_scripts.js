'use strict';
// The scripts the Qt engine puts into the page (platform/qt/scripts), exactly as the
// engine builds them (engine_scripts writes them), in a plain JavaScript context: the
// host-messaging script with Qt's own qwebchannel.js against a stand-in for the engine's
// side of the web channel, the cursor channel's page part, the lockdown, the script for a
// document that started without them, and the calls that run the host's scripts with
// the outcome each must give. No browser is needed.
//
// usage: node engine_scripts.js <engine_scripts.json>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const test = require('node:test');
const vm = require('node:vm');

const generated = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const text = (value) => value;  // the texts are plain JSON strings, unit for unit

// The engine's side of Qt WebChannel: answers the channel's init with the objects and
// their methods, and each method call with what the object's method gives. Nothing
// arrives until deliver() first runs (the channel is up); from then on every call is
// answered as it comes.
function engineSide(objects) {
  const pending = [];
  let up = false;  // once delivered, later calls are answered as they come
  const transport = {
    onmessage: null,
    send(message) {
      pending.push(JSON.parse(message));
      if (up) side.deliver();
    },
  };
  const respond = (id, data) => transport.onmessage({ data: JSON.stringify({ type: 10, id, data }) });
  const side = {
    transport,
    deliver() {
      up = true;
      while (pending.length > 0) {
        const message = pending.shift();
        if (message.type === 3) {
          const data = {};
          for (const [name, methods] of Object.entries(objects))
            data[name] = { methods: Object.keys(methods).map((method, i) => [method, i]), properties: [], signals: [], enums: {} };
          respond(message.id, data);
        } else if (message.type === 6) {
          const answer = objects[message.object][message.method](...message.args);
          if (message.id !== undefined) respond(message.id, answer === undefined ? null : answer);
        }
      }
    },
  };
  return side;
}

// A page's window in a fresh context with the host-messaging script run in it, as the
// engine injects it at document creation. `calls` lists every call the page made into
// the engine's objects, oldest first.
function loadPage({ answerChanges = () => '', answerRequests = () => '' } = {}) {
  const calls = [];
  const record = (name, answer) => (...args) => { calls.push([name, ...args]); return answer ? answer(...args) : true; };
  const engine = engineSide({
    kestroBridge: {
      post: record('post'), postMarked: record('postMarked'), postJson: record('postJson'), synced: record('synced'),
      postChanges: record('postChanges', answerChanges), ready: record('ready'), failed: record('failed'), started: record('started'),
    },
    kestroCursor: { report: record('report') },
    kestroRequests: { request: record('request', answerRequests) },
  });
  const listeners = {};
  const page = {
    qt: { webChannelTransport: engine.transport },
    document: { readyState: 'loading' },
    addEventListener(type, listener) { (listeners[type] = listeners[type] || []).push(listener); },
    dispatch(type) { (listeners[type] || []).forEach((listener) => listener()); },
    console,
  };
  page.window = page;
  vm.createContext(page);
  vm.runInContext(text(generated.hostMessaging), page, { filename: 'host-messaging' });
  return { page, webview: page.chrome.webview, calls, connect: () => engine.deliver() };
}

const settled = () => new Promise((resolve) => setImmediate(resolve));

test('messages posted before the channel is up wait and arrive in order, strings as strings and values as JSON', async () => {
  const { webview, calls, connect } = loadPage();
  const answers = [];
  webview.postMessage('first \ud800').then(() => answers.push('first'));
  webview.postMessage({ list: [1, 'x'], flag: true });
  webview.postMessage(undefined);
  webview.kestroSync('5;2');
  webview.postMessage('last').then(() => answers.push('last'));
  assert.deepEqual(calls, []);
  connect();
  await settled();
  assert.deepEqual(calls, [['started'], ['post', 'first \ud800'], ['postJson', '{"list":[1,"x"],"flag":true}'],
    ['postJson', 'null'], ['synced', '5;2'], ['post', 'last']]);
  assert.deepEqual(answers, ['first', 'last']);
});

test('the change stream gets the engine\'s answer', async () => {
  const { webview, connect } = loadPage({ answerChanges: (message) => (message === '4;E;1' ? 'resync;1' : '') });
  connect();
  assert.equal(await webview.kestroChanges.post('4;E;1'), 'resync;1');
  assert.equal(await webview.kestroChanges.post('4;E;2'), '');
});

test('long texts are marked without JSON escapes, and a text that holds a mark of its own is not', async () => {
  const { webview, calls, connect } = loadPage();
  const marks = webview.kestroMarks;
  assert.equal(marks.length, 4096);
  let every = '';
  for (let unit = 0; unit < 0x80; unit++) every += String.fromCharCode(unit);
  const plain = every + 'tail \u0091\u0092 \ue020';
  const marked = marks.mark(plain);
  // The channel's JSON of the marked text holds no escape at all; the engine swaps each
  // mark back (MarkedText.h), and gets the text unit for unit.
  assert.ok(!JSON.stringify(marked).slice(1, -1).includes('\\'));
  const unmarked = marked.replace(/[\ue000-\ue01f\ue022\ue05c]/g, (m) => String.fromCharCode(m.charCodeAt(0) - 0xe000));
  assert.equal(unmarked, plain);
  assert.equal(marks.mark('\ud800"\udc00'), '\ud800\ue022\udc00');  // surrogates stay as they are
  assert.equal(marks.backslash, marks.mark('\\'));
  assert.equal(marks.quote, marks.mark('"'));
  for (const own of ['\ue000', '\ue01f', '\ue022', '\ue05c']) assert.equal(marks.mark('a' + own), null);
  assert.equal(marks.mark('\ue020\ue05b\ue05d'), '\ue020\ue05b\ue05d');
  connect();
  await marks.post(marked);
  assert.deepEqual(calls.at(-1), ['postMarked', marked]);
});

test('the page says it is ready once, when it says so or once it has loaded, or what keeps it from running', async () => {
  const whenReady = loadPage();
  whenReady.connect();
  whenReady.page.dispatch('load');  // a page that tells, and has not told yet
  whenReady.page.kestroPageReady = false;
  whenReady.page.document.readyState = 'complete';
  whenReady.page.dispatch('load');
  assert.deepEqual(whenReady.calls, [['started']]);
  whenReady.page.kestroPageReady = true;
  whenReady.page.dispatch('kestro-page-ready');
  whenReady.page.dispatch('kestro-page-ready');
  assert.deepEqual(whenReady.calls, [['started'], ['ready']]);

  const plain = loadPage();  // a page that never tells: ready once it has loaded
  plain.page.document.readyState = 'complete';
  plain.page.dispatch('load');
  assert.deepEqual(plain.calls, []);
  plain.connect();
  assert.deepEqual(plain.calls, [['started'], ['ready']]);

  const failing = loadPage();
  failing.connect();
  failing.page.kestroPageFailure = 'The library is missing.';
  failing.page.kestroPageReady = true;
  failing.page.dispatch('kestro-page-ready');
  assert.deepEqual(failing.calls, [['started'], ['failed', 'The library is missing.']]);
});

test('the cursor channel holds the latest report until the channel is up, then hands every report on', async () => {
  const { webview, calls, connect } = loadPage();
  webview.kestroCursor(1, 1, 0);
  webview.kestroCursor(3.7, '4', -2);
  connect();
  webview.kestroCursor(5, 6, 7, 4, 2, 3, 9);
  const reports = calls.filter((call) => call[0] === 'report');
  // Without an anchor the cursor anchors the selection, nothing can be undone and no host
  // placement has run.
  assert.deepEqual(reports, [['report', 3, 4, -2, 3, 4, 0, 0], ['report', 5, 6, 7, 4, 2, 3, 9]]);
});

test('the request channel holds requests until the channel is up, then hands each on in order, its arguments as strings', () => {
  const { webview, calls, connect } = loadPage();
  webview.kestroRequest('completion', 1, ['cpp', 2, 'w\ud800']);
  webview.kestroRequest('cancel', 1);
  assert.deepEqual(calls, []);
  connect();
  webview.kestroRequest('hover', 2, ['sql']);
  const requests = calls.filter((call) => call[0] === 'request');
  assert.deepEqual(requests, [['request', 'completion', 1, ['cpp', '2', 'w\ud800']], ['request', 'cancel', 1, []], ['request', 'hover', 2, ['sql']]]);
});

test('an answer the engine gives with a request\'s reply reaches that request\'s callback, an empty reply none', () => {
  const { webview, calls, connect } = loadPage({ answerRequests: (kind, id) => (id === 1 ? '[{"label":"a"}]' : '') });
  const answers = [];
  webview.kestroRequest('completion', 1, ['cpp'], (text) => answers.push([1, text]));
  webview.kestroRequest('completion', 2, ['cpp'], (text) => answers.push([2, text]));
  webview.kestroRequest('cancel', 2, []);
  assert.deepEqual(answers, [], 'nothing before the channel is up');
  connect();
  assert.deepEqual(answers, [[1, '[{"label":"a"}]']]);
  // The callback is the page's, not an argument of the request.
  assert.deepEqual(calls.filter((call) => call[0] === 'request').map((call) => call.length), [4, 4, 4]);
});

test('the lockdown takes WebRTC away from the frame, and the scripts for a document without them change a document that has them not', () => {
  const frame = { RTCPeerConnection() {}, webkitRTCPeerConnection() {}, RTCDataChannel() {}, other() {} };
  // One the frame will not give up stops none of the others.
  Object.defineProperty(frame, 'RTCIceTransport', { value() {}, configurable: false, writable: false, enumerable: true });
  frame.window = frame;
  vm.createContext(frame);
  vm.runInContext(text(generated.lockdown), frame);
  assert.equal(frame.RTCPeerConnection, undefined);
  assert.equal(frame.webkitRTCPeerConnection, undefined);
  assert.equal(frame.RTCDataChannel, undefined);
  assert.equal(typeof frame.other, 'function');

  const { page, webview } = loadPage();
  vm.runInContext(text(generated.ifMissing), page);
  assert.equal(page.chrome.webview, webview);
  const bare = { qt: { webChannelTransport: engineSide({}).transport }, document: { readyState: 'loading' }, addEventListener() {}, console };
  bare.window = bare;
  vm.createContext(bare);
  vm.runInContext(text(generated.ifMissing), bare);
  assert.equal(typeof bare.chrome.webview.postMessage, 'function');
});

test('the calls run each script by itself in the global scope and give its outcome, in order', () => {
  const page = { console: { error() {} } };
  page.window = page;
  vm.createContext(page);
  vm.runInContext(text(generated.helpers), page);
  vm.runInContext(text(generated.helpers), page);  // again: changes nothing
  for (const batch of generated.batches) {
    const outcomes = [];
    for (const call of batch.calls) {
      let value;
      try {
        value = vm.runInContext(text(call.source), page);
      } catch (error) {
        value = undefined;  // a call that does not parse gives the engine nothing
      }
      // Arrays of the page's context, as plain ones of this one.
      for (let i = 0; i < call.count; i++) outcomes.push(value && value[i] ? Array.from(value[i]) : undefined);
    }
    const expected = batch.outcomes.map(text);
    assert.equal(outcomes.length, expected.length);
    outcomes.forEach((outcome, i) => {
      const want = expected[i];
      if (want === 'none') assert.equal(outcome, undefined, want);
      else if (want.startsWith('ok:')) assert.deepEqual(outcome, [true, want.slice(3)], want);
      else {
        assert.equal(outcome[0], false, want);
        assert.ok(JSON.parse(outcome[1]).includes(want.slice(6)), want + ' / ' + outcome[1]);
      }
    });
  }
});
