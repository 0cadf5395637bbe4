'use strict';
// The page's change stream (changes.js, with messages.js for the sync) in a plain
// JavaScript context, with a stand-in for the Qt engine's change channel: the document
// each whole text names, the streams a host's answer makes the page follow, and the sync
// marker that names the document on show after the text of a model still to be drawn.
// No browser is needed.
//
// usage: node change_stream.js <folder of the page's sources>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const pageFolder = process.argv[2] || path.join(__dirname, '../../page/src');
const PAGE_FILES = ['escape.js', 'messages.js', 'changes.js'];
const sources = PAGE_FILES.map((file) => [file, fs.readFileSync(path.join(pageFolder, file), 'utf8')]);

// A text model with what the change stream reads of one. Positions are plain offsets.
class StubModel {
  constructor(text) {
    this.text = text;
    this.version = 1;
    this.disposed = false;
  }
  getVersionId() { return this.version; }
  getValue() { return this.text; }
  getValueLength() { return this.text.length; }
  getOffsetAt(position) { return position; }
  isDisposed() { return this.disposed; }
  createSnapshot() {
    let given = false;
    return { read: () => { if (given) return null; given = true; return this.text; } };
  }
  // The line and column of `offset`, as Monaco counts them (lines end at CR LF, CR or LF).
  placeOf(offset) {
    const lines = this.text.slice(0, offset).split(/\r\n|\r|\n/);
    return { lineNumber: lines.length, column: lines[lines.length - 1].length + 1 };
  }
  // One edit, as Monaco reports it to onDidChangeModelContent.
  edit(offset, length, text) {
    const start = this.placeOf(offset);
    const end = this.placeOf(offset + length);
    const range = { startLineNumber: start.lineNumber, startColumn: start.column, endLineNumber: end.lineNumber, endColumn: end.column };
    this.text = this.text.slice(0, offset) + text + this.text.slice(offset + length);
    this.version += 1;
    return { versionId: this.version, changes: [{ range, rangeOffset: offset, rangeLength: length, text }] };
  }
}

class StubEditor {
  constructor(model) { this.model = model; }
  getModel() { return this.model; }
  getSelection() { return { getStartPosition: () => 0, getEndPosition: () => 0 }; }
}

// The page in a fresh context; `frames()` gives the change messages sent so far, each
// split from its "length;" frame, and `markers` the sync markers.
function loadPage() {
  const sent = [];
  const markers = [];
  const timers = [];
  const answers = [];
  const webview = {
    postMessage() { return Promise.resolve(); },
    kestroChanges: { post(text) { sent.push(text); return new Promise((resolve) => answers.push(resolve)); } },
    kestroSync(marker) { markers.push(String(marker)); return Promise.resolve(); },
  };
  const sandbox = {
    chrome: { webview },
    setTimeout(callback) { timers.push(callback); return timers.length; },
    addEventListener() {},
    performance: { now: () => 0 },
    console,
    editor: null,
    diffeditor: null,
  };
  sandbox.window = sandbox;
  vm.createContext(sandbox);
  for (const [file, source] of sources) vm.runInContext(source, sandbox, { filename: file });
  const world = {
    page: sandbox,
    stream: sandbox.kestroChangeStream,
    markers,
    // Every message sent so far, oldest first, each without its frame length.
    frames() {
      const messages = [];
      for (const transport of sent) {
        let rest = transport;
        while (rest.length > 0) {
          const separator = rest.indexOf(';');
          const length = Number(rest.slice(0, separator));
          messages.push(rest.slice(separator + 1, separator + 1 + length));
          rest = rest.slice(separator + 1 + length);
        }
      }
      return messages;
    },
    // The host answers every message sent so far, with `reply` for the last one.
    async answerAll(reply = '') {
      while (answers.length > 0) {
        const resolve = answers.shift();
        resolve(answers.length === 0 ? reply : '');
      }
      await settled();
    },
    // One turn of the page's event loop: its timers, then its promises.
    async nextTurn() {
      for (const callback of timers.splice(0)) callback();
      await settled();
    },
  };
  return world;
}

const settled = () => new Promise((resolve) => setImmediate(resolve));

// The page shows `model` in a new single editor, as the host's scripts make it do; with
// `document`, as a transfer of that document (the engine begins it first).
function show(world, model, document) {
  if (document !== undefined) world.stream.beginDocument(document);
  const editor = world.page.editor || new StubEditor(null);
  world.stream.modelSet(model);  // the page's setModel does this first
  editor.model = model;
  world.page.editor = editor;
  world.stream.shown(editor);
  return editor;
}

const fieldsOf = (message) => message.split(';');

test('each whole text names its model\'s document: the one begun for it, or the one on show', async () => {
  const world = loadPage();
  const first = new StubModel('    ');
  show(world, first);  // a new view's own first model, before any transfer
  await world.nextTurn();
  show(world, new StubModel('int b;\n'), 3);
  await world.nextTurn();
  const begins = world.frames().filter((m) => m.startsWith('B;')).map(fieldsOf);
  assert.deepEqual(begins.map((b) => [b[1], b[2]]), [['1', '0'], ['2', '3']]);
  // A model set without a transfer (a mode change's new view) belongs to the document on show.
  world.page.editor = new StubEditor(null);
  show(world, new StubModel('    '));
  await world.nextTurn();
  assert.deepEqual(fieldsOf(world.frames().at(-3)).slice(0, 3), ['B', '3', '3']);
  assert.equal(first.kestroDocument, 0);
});

test('an edit of the model a transfer replaces keeps its own stream, and the new model\'s text comes after it', async () => {
  const world = loadPage();
  const model = new StubModel('int a;\n');
  const editor = show(world, model, 1);
  await world.nextTurn();
  const e = model.edit(0, 0, 'X');
  world.stream.contentChanged(editor, e);  // the edit, and in the same task the transfer
  model.disposed = true;
  show(world, new StubModel('int b;\n'), 2);
  await world.nextTurn();
  const messages = world.frames();
  const changeAt = messages.findIndex((m) => m.startsWith('R;'));
  assert.equal(messages[changeAt], 'R;1;2;8;1;0;0;1;1;1;1;1;X');
  const lastBegin = fieldsOf(messages.filter((m) => m.startsWith('B;')).at(-1));
  assert.deepEqual(lastBegin.slice(0, 3), ['B', '2', '2']);
  assert.ok(messages.indexOf(messages.filter((m) => m.startsWith('B;')).at(-1)) > changeAt);
});

test('the host\'s answer makes the page send its whole text after the stream it names', async () => {
  const world = loadPage();
  const editor = show(world, new StubModel('abc'), 1);
  await world.nextTurn();
  const begins = () => world.frames().filter((m) => m.startsWith('B;')).map((m) => fieldsOf(m)[1]);
  await world.answerAll('resync;40');   // a host ahead of the page: the page follows it
  assert.deepEqual(begins(), ['1', '41']);
  await world.answerAll('resync;7');    // about a stream that a newer whole text replaced
  assert.deepEqual(begins(), ['1', '41']);
  world.stream.selectionChanged(editor);  // a message for the host to answer
  await world.nextTurn();
  await world.answerAll('resync;41');   // about the current one
  assert.deepEqual(begins(), ['1', '41', '42']);
  world.stream.selectionChanged(editor);
  await world.nextTurn();
  await world.answerAll('resync;' + (world.page.kestroLargestStream + 5));  // beyond any real stream: not taken
  assert.deepEqual(begins(), ['1', '41', '42', '43']);
});

test('a model whose whole text was handed over out of band goes as its token; any other, and an edited one, in pieces', async () => {
  const world = loadPage();
  const kinds = (from) => world.frames().slice(from).map((m) => m[0]).join('');
  world.stream.beginDocument(1);
  world.stream.handedOver('t0', 'the original side');
  world.stream.handedOver('t1', 'int a;\n');
  show(world, new StubModel('int a;\n'));
  await world.nextTurn();
  assert.equal(kinds(0), 'BTE');
  assert.equal(world.frames()[1], 'T;1;t1');
  assert.equal(world.stream.handed.length, 0);  // let go: the host has the text now
  // A host that does not take the name gets the text in pieces, unedited: no key was typed.
  let from = world.frames().length;
  await world.answerAll('resync;1');
  assert.equal(kinds(from), 'BPE');
  assert.equal(fieldsOf(world.frames()[from]).at(-1), '0');

  // The library changed the text (its line ends): the model's own text goes.
  from = world.frames().length;
  world.stream.beginDocument(2);
  world.stream.handedOver('t2', 'a\r\nb\nc');
  show(world, new StubModel('a\nb\nc'));
  await world.nextTurn();
  assert.equal(kinds(from), 'BPE');

  // Typed into before it was drawn: the edited text goes, marked edited.
  from = world.frames().length;
  world.stream.beginDocument(3);
  world.stream.handedOver('t3', 'x');
  const model = new StubModel('x');
  const editor = show(world, model);
  world.stream.contentChanged(editor, model.edit(1, 0, 'y'));
  await world.nextTurn();
  assert.equal(kinds(from), 'BPE');
  assert.equal(fieldsOf(world.frames()[from]).at(-1), '1');
  assert.equal(world.stream.handed.length, 0);

  // Texts of a document whose model has not been set yet are not the shown model's.
  from = world.frames().length;
  world.stream.beginDocument(4);
  world.stream.handedOver('t4', 'xy');
  world.stream.resync(editor, model, false);  // the host asks again for the model on show
  await world.nextTurn();
  assert.equal(kinds(from), 'BPE');
  assert.equal(world.stream.handed.length, 1);
});

test('the sync marker comes after the text of a model still to be drawn and names the document on show', async () => {
  const world = loadPage();
  show(world, new StubModel('int a;\n'), 4);  // not drawn yet: its whole text has not gone
  assert.equal(world.frames().length, 0);
  assert.equal(world.page.kestroSync(9), true);
  await world.answerAll();
  await world.nextTurn();
  await world.answerAll();
  assert.deepEqual(world.frames().map((m) => m[0]), ['B', 'P', 'E']);
  assert.deepEqual(world.markers, ['9;4']);
  // With no view on show, the marker names no document.
  world.page.editor = null;
  world.page.kestroSync(10);
  await world.nextTurn();
  assert.deepEqual(world.markers, ['9;4', '10;-1']);
});

test('a model set aside while its whole text goes finishes it, and the changes behind it, before the next model', async () => {
  const world = loadPage();
  let clock = 0;
  world.page.performance.now = () => (clock += 10);  // every piece takes a task of its own
  world.stream.pieceUnits = 2;
  const kept = new StubModel('abcdefgh');
  const editor = show(world, kept, 1);
  await world.nextTurn();  // drawn: its whole text begins, one piece
  world.stream.contentChanged(editor, kept.edit(8, 0, '!'));  // typed meanwhile: waits behind it
  // The host sets it aside and opens another document, where the user types at once.
  kept.kestroAside = true;
  const next = new StubModel('xy');
  show(world, next, 2);
  world.stream.contentChanged(editor, next.edit(2, 0, 'z'));
  for (let turn = 0; turn < 10; turn++) await world.nextTurn();
  const messages = world.frames();
  const firstText = messages.filter((m) => m.startsWith('P;1;')).map((m) => m.slice(4)).join('');
  assert.equal(firstText, 'abcdefgh');
  const end = messages.indexOf('E;1');
  const change = messages.indexOf('R;1;2;9;1;8;0;1;9;1;9;1;!');
  const nextBegin = messages.findIndex((m) => m.startsWith('B;2;'));
  assert.ok(end >= 0 && end < change && change < nextBegin, messages.join(' | '));
  // The next model goes whole under its own number, with the edit in it.
  const begin = fieldsOf(messages[nextBegin]);
  assert.deepEqual([begin[2], begin[4], begin[8]], ['2', '3', '1']);
  assert.equal(messages.filter((m) => m.startsWith('P;2;')).map((m) => m.slice(4)).join(''), 'xyz');
});

test('a kept model shown again takes its new number and goes whole under it', async () => {
  const world = loadPage();
  const kept = new StubModel('int a;\n');
  show(world, kept, 1);
  await world.nextTurn();
  // Set aside for another document and shown again before that one was even drawn.
  kept.kestroAside = true;
  show(world, new StubModel('int b;\n'), 2);
  kept.kestroAside = false;
  show(world, kept, 3);
  await world.nextTurn();
  const begins = world.frames().filter((m) => m.startsWith('B;')).map(fieldsOf);
  assert.deepEqual(begins.map((b) => [b[1], b[2]]), [['1', '1'], ['2', '3']]);
  assert.equal(kept.kestroDocument, 3);
});
