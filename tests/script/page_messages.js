'use strict';
// The editor page's own message code (escape.js, messages.js, changes.js, callbacks.js) in a plain
// JavaScript context, with a stand-in for the host's webview that offers only
// postMessage, as a browser control without the Qt engine's extras does: the messages
// the page callbacks post, and how whole texts are paced with and without a host that
// acknowledges each message. No browser is needed.
//
// usage: node page_messages.js <folder of the page's sources>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const pageFolder = process.argv[2] || path.join(__dirname, '../../page/src');
const PAGE_FILES = ['escape.js', 'messages.js', 'changes.js', 'callbacks.js'];
const sources = PAGE_FILES.map((file) => [file, fs.readFileSync(path.join(pageFolder, file), 'utf8')]);

// Monaco's line-end choices for model.getValue.
const EndOfLinePreference = { TextDefined: 0, LF: 1, CRLF: 2 };

// A text model as Monaco keeps one: the byte order mark apart, line ends as given.
class StubModel {
  constructor(text, language = 'plaintext') {
    this.setText(text);
    this.language = language;
    this.fails = false;
  }
  setText(text) {
    this.bom = text.startsWith('\uFEFF') ? '\uFEFF' : '';
    this.text = text.slice(this.bom.length);
  }
  getValue(eol = EndOfLinePreference.TextDefined, preserveBOM = false) {
    if (this.fails) throw new Error('the model is gone');
    let text = this.text;
    if (eol === EndOfLinePreference.LF) text = text.replace(/\r\n/g, '\n');
    if (eol === EndOfLinePreference.CRLF) text = text.replace(/\r?\n/g, '\r\n');
    return (preserveBOM ? this.bom : '') + text;
  }
  // Ranges here are plain offsets into the text.
  getValueInRange(range) {
    if (this.fails) throw new Error('the model is gone');
    return this.text.slice(range.start, range.end);
  }
  getLanguageId() { return this.language; }
}

class StubEditor {
  constructor(model, corner) {
    this.model = model;
    this.corner = corner;
    this.selection = { start: 0, end: 0 };
  }
  getModel() { return this.model; }
  getSelection() { return this.selection; }
  getDomNode() { return { getBoundingClientRect: () => ({ left: this.corner[0], top: this.corner[1], width: 800, height: 600 }) }; }
}

// The page in a fresh context. `acknowledges`: postMessage gives a promise that the test
// settles, as the Qt engine's does; otherwise it gives nothing, as WebView2's does.
function loadPage({ acknowledges }) {
  const posted = [];
  const answers = [];  // {resolve, reject} per posted message, oldest first
  const timers = [];
  const webview = {
    postMessage(message) {
      assert.equal(typeof message, 'string', 'the page posts every message as a string');
      posted.push(message);
      if (!acknowledges) return undefined;
      return new Promise((resolve, reject) => answers.push({ resolve, reject }));
    },
  };
  const sandbox = {
    chrome: { webview },
    monaco: { editor: { EndOfLinePreference } },
    setTimeout(callback) { timers.push(callback); return timers.length; },
    addEventListener() {},  // the page listens for the engine's sync key; none comes here
    console,
  };
  sandbox.window = sandbox;
  vm.createContext(sandbox);
  for (const [file, source] of sources) vm.runInContext(source, sandbox, { filename: file });
  return {
    page: sandbox,
    posted,
    // Posted since the last call.
    take() { return posted.splice(0); },
    // Runs the timers set so far (one turn of the page's event loop), then the promises.
    async nextTurn() {
      for (const callback of timers.splice(0)) callback();
      await settled();
    },
    async acknowledge(how = 'resolve') {
      assert.ok(answers.length > 0, 'no message waits for an answer');
      answers.shift()[how]();
      await settled();
    },
    pendingTimers: () => timers.length,
  };
}

// Lets every promise reaction that is due run.
const settled = () => new Promise((resolve) => setImmediate(resolve));

// The page with a single editor showing `text`, its corner at (10, 20).
function withEditor(options, text = '') {
  const world = loadPage(options);
  world.model = new StubModel(text);
  world.editor = new StubEditor(world.model, [10, 20]);
  world.page.editor = world.editor;
  return world;
}

test('key and mouse messages carry the key or button, the modifiers and the position in the editor', () => {
  const world = withEditor({ acknowledges: true });
  const modified = new StubEditor(new StubModel(''), [300, 5]);
  world.page.diffeditor = { getModifiedEditor: () => modified };
  const mouse = (fields) => ({ event: { browserEvent: { button: 0, buttons: 0, clientX: 0, clientY: 0, ...fields } } });
  const key = (fields) => ({ browserEvent: { keyCode: 0, ...fields } });
  const cases = [
    ['editorKeyUp', key({ keyCode: 65, shiftKey: true, ctrlKey: true }), 'key_up;65;1;0;1'],
    ['editorKeyDown', key({ keyCode: 13, altKey: true }), 'key_down;13;0;1;0'],
    ['modifiedEditorKeyDown', key({ keyCode: 46 }), 'key_down;46;0;0;0'],
    ['editorMouseDown', mouse({ button: 2, clientX: 110.4, clientY: 220.6, shiftKey: true }), 'mouse_down;right;1;0;0;100;201'],
    ['editorMouseUp', mouse({ button: 1, clientX: 10, clientY: 20, altKey: true }), 'mouse_up;middle;0;1;0;0;0'],
    ['editorMouseUp', mouse({ button: 0, clientX: 5, clientY: 15, ctrlKey: true }), 'mouse_up;left;0;0;1;-5;-5'],
    // During a move the browser reports the buttons held; `button` reads 0 (left) then.
    ['editorMouseMove', mouse({ buttons: 0, clientX: 11, clientY: 21 }), 'mouse_move;left;0;0;0;1;1'],
    ['editorMouseMove', mouse({ buttons: 1, clientX: 12, clientY: 22 }), 'mouse_move;left;0;0;0;2;2'],
    ['editorMouseMove', mouse({ buttons: 2, clientX: 13, clientY: 23 }), 'mouse_move;right;0;0;0;3;3'],
    ['editorMouseMove', mouse({ buttons: 4, clientX: 14, clientY: 24, shiftKey: true }), 'mouse_move;middle;1;0;0;4;4'],
    ['modifiedEditorMouseMove', mouse({ buttons: 2, clientX: 310, clientY: 25 }), 'mouse_move;right;0;0;0;10;20'],
    ['modifiedEditorMouseDown', mouse({ button: 1, clientX: 300, clientY: 5 }), 'mouse_down;middle;0;0;0;0;0'],
  ];
  for (const [callback, event, message] of cases) {
    world.page[callback](event);
    assert.deepEqual(world.take(), [message], `${callback} ${JSON.stringify(event)}`);
  }
  world.page.editorContextMenu({});
  world.page.modifiedEditorContextMenu({});
  assert.deepEqual(world.take(), [], 'the context menu posts nothing');
});

test('text messages carry the whole text, the selection and the language, escaped by the table', async () => {
  // Every character of the escape table, a byte order mark, mixed line ends, a
  // separator, a message keyword and an unpaired surrogate.
  const text = '\uFEFFa\\b\r\nc\n"q\'&\t\b\f\0;key_up;1\uD800 \u2028';
  const escaped = '\uFEFFa\\\\b\\r\\nc\\n\\"q\\u0027\\u0026\\t\\u0008\\u000C\\u0000;key_up;1\uD800 \u2028';
  const world = withEditor({ acknowledges: false }, text);
  world.page.editorDidChangeModelContent({});
  assert.deepEqual(world.take(), ['content_change;' + escaped]);

  world.editor.selection = { start: 2, end: 9 };  // b \r \n c \n " q
  world.page.editorDidChangeCursorSelection({});
  assert.deepEqual(world.take(), ['selection_change;b\\r\\nc\\n\\"q']);

  world.page.editorDidChangeModelLanguage({ newLanguage: 'c"pp\\' });
  assert.deepEqual(world.take(), ['language_change;c\\"pp\\\\']);

  // The modified side of the diff editor reports its own text.
  const modified = new StubEditor(new StubModel("it's"), [0, 0]);
  world.page.diffeditor = { getModifiedEditor: () => modified };
  await world.nextTurn();
  world.page.modifiedEditorDidChangeModelContent({});
  assert.deepEqual(world.take(), ['content_change;it\\u0027s']);
});

test('with a host that acknowledges, a burst of changes posts the first text at once and then only the latest', async () => {
  const world = withEditor({ acknowledges: true }, 'one');
  world.page.editorDidChangeModelContent({});
  assert.deepEqual(world.take(), ['content_change;one']);
  for (const text of ['two', 'three']) {
    world.model.setText(text);
    world.page.editorDidChangeModelContent({});
  }
  // The selection does not wait for the content.
  world.editor.selection = { start: 0, end: 3 };
  world.page.editorDidChangeCursorSelection({});
  assert.deepEqual(world.take(), ['selection_change;thr']);

  await world.acknowledge();  // the content
  assert.deepEqual(world.take(), ['content_change;three']);
  await world.acknowledge();  // the selection
  await world.acknowledge();  // the latest content: nothing is left to post
  assert.deepEqual(world.take(), []);

  // A message the host failed to take counts as taken too.
  world.model.setText('four');
  world.page.editorDidChangeModelContent({});
  world.model.setText('five');
  world.page.editorDidChangeModelContent({});
  assert.deepEqual(world.take(), ['content_change;four']);
  await world.acknowledge('reject');
  assert.deepEqual(world.take(), ['content_change;five']);
  assert.equal(world.pendingTimers(), 0, 'an acknowledging host needs no timer');
});

test('a host without acknowledgement gets one whole text per turn, the latest one', async () => {
  const world = withEditor({ acknowledges: false }, 'one');
  world.page.editorDidChangeModelContent({});
  for (const text of ['two', 'three']) {
    world.model.setText(text);
    world.page.editorDidChangeModelContent({});
  }
  assert.deepEqual(world.take(), ['content_change;one']);
  await world.nextTurn();
  assert.deepEqual(world.take(), ['content_change;three']);
  await world.nextTurn();
  await world.nextTurn();
  assert.deepEqual(world.take(), [], 'a text is posted once');
  world.model.setText('four');
  world.page.editorDidChangeModelContent({});
  assert.deepEqual(world.take(), ['content_change;four'], 'a change after a quiet turn goes at once');
});

test('a text that cannot be read posts nothing, and later changes post as before', async () => {
  for (const acknowledges of [true, false]) {
    const world = withEditor({ acknowledges }, 'first');
    world.model.fails = true;
    assert.doesNotThrow(() => world.page.editorDidChangeModelContent({}));
    assert.doesNotThrow(() => world.page.editorDidChangeCursorSelection({}));
    assert.deepEqual(world.take(), []);
    world.model.fails = false;
    world.page.editorDidChangeModelContent({});
    assert.deepEqual(world.take(), ['content_change;first']);

    // The read that fails is the one made when the host has taken the last text.
    world.model.setText('second');
    world.page.editorDidChangeModelContent({});
    world.model.fails = true;
    if (acknowledges) await world.acknowledge(); else await world.nextTurn();
    assert.deepEqual(world.take(), []);
    world.model.fails = false;
    world.model.setText('third');
    world.page.editorDidChangeModelContent({});
    assert.deepEqual(world.take(), ['content_change;third'], `acknowledges: ${acknowledges}`);

    // An editor that is gone posts nothing either.
    if (acknowledges) await world.acknowledge(); else await world.nextTurn();
    world.page.editor = null;
    world.page.editorDidChangeModelContent({});
    world.page.editorDidChangeCursorSelection({});
    assert.deepEqual(world.take(), []);
  }
});

test('a page without the host messaging channel posts nothing and throws nothing', () => {
  const world = withEditor({ acknowledges: false }, 'text');
  delete world.page.chrome;
  assert.doesNotThrow(() => {
    world.page.editorKeyUp({ browserEvent: { keyCode: 65 } });
    world.page.editorDidChangeModelContent({});
    world.page.editorDidChangeModelLanguage({ newLanguage: 'cpp' });
  });
  assert.deepEqual(world.take(), []);
});
