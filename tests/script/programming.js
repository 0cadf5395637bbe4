'use strict';
// The page's code for a host that programs the editor (edits.js, savepoint.js, view.js,
// actions.js) in node, with a stand-in for Monaco's models and editors and a webview that
// offers only postMessage: places moved along the changes the host had not received, the
// edit applied and confirmed after its report, the save point against the alternative
// version id, actions and their key chords, and host keys kept from the editor.
//
// usage: node programming.js <folder of the page's sources>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const pageFolder = process.argv[2] || path.join(__dirname, '../../page/src');
const PAGE_FILES = ['escape.js', 'messages.js', 'changes.js', 'callbacks.js', 'cursor.js', 'edits.js', 'savepoint.js', 'view.js', 'actions.js'];
const sources = PAGE_FILES.map((file) => [file, fs.readFileSync(path.join(pageFolder, file), 'utf8')]);

// Monaco's key numbers (KeyCode, KeyMod) as far as the tests use them.
const KeyCode = { KeyD: 34, KeyK: 41, F7: 65, Digit1: 22 };
const KeyMod = { CtrlCmd: 2048, Shift: 1024, Alt: 512, WinCtrl: 256, chord: (a, b) => (a | ((b & 0xffff) << 16)) >>> 0 };

class Range {
  constructor(startLineNumber, startColumn, endLineNumber, endColumn) {
    Object.assign(this, { startLineNumber, startColumn, endLineNumber, endColumn });
  }
}
class Selection extends Range {}

// A text model as far as the page's code uses it: lines and columns, versions, the
// alternative version id, edit operations and an undo of the last one.
class StubModel {
  constructor(text) {
    this.text = text;
    this.version = 1;
    this.alternative = 1;
    this.listeners = [];
    this.editorListeners = [];  // the editors' listeners, which Monaco calls ahead of the model's own
    this.undoStack = [];
  }
  getValue() { return this.text; }
  getValueLength() { return this.text.length; }
  getVersionId() { return this.version; }
  getAlternativeVersionId() { return this.alternative; }
  isDisposed() { return false; }
  getLanguageId() { return 'plaintext'; }
  onDidChangeContent(listener) { this.listeners.push(listener); }
  pushStackElement() {}
  offsetAt(line, column) {
    const lines = this.text.split('\n');
    let offset = 0;
    for (let i = 0; i < line - 1; i++) offset += lines[i].length + 1;
    return offset + column - 1;
  }
  // Applies `operations` (ranges in the text before them) and reports them as Monaco
  // does: from the last place to the first.
  apply(operations, undoing = false) {
    const sorted = operations.slice().sort((a, b) => this.offsetAt(b.range.startLineNumber, b.range.startColumn) -
      this.offsetAt(a.range.startLineNumber, a.range.startColumn));
    const changes = [];
    const inverse = [];
    for (const op of sorted) {
      const start = this.offsetAt(op.range.startLineNumber, op.range.startColumn);
      const end = this.offsetAt(op.range.endLineNumber, op.range.endColumn);
      inverse.push({ start, text: this.text.slice(start, end), length: op.text.length });
      changes.push({ range: op.range, rangeOffset: start, rangeLength: end - start, text: op.text });
      this.text = this.text.slice(0, start) + op.text + this.text.slice(end);
    }
    this.version += 1;
    if (undoing) this.alternative = this.undoStack.pop().alternative;
    else {
      this.undoStack.push({ inverse, alternative: this.alternative });
      this.alternative = this.version;
    }
    const event = { versionId: this.version, changes, isFlush: false };
    for (const listener of this.editorListeners) listener(event);
    for (const listener of this.listeners) listener(event);
    return event;
  }
  pushEditOperations(before, operations) { this.apply(operations); return null; }
  positionAt(offset) {
    const before = this.text.slice(0, offset).split('\n');
    return [before.length, before[before.length - 1].length + 1];
  }
  undo() {
    const last = this.undoStack[this.undoStack.length - 1];
    const ops = last.inverse.map((step) => {
      const [a, b] = [this.positionAt(step.start), this.positionAt(step.start + step.length)];
      return { range: new Range(a[0], a[1], b[0], b[1]), text: step.text };
    });
    this.apply(ops, true);
  }
}

class StubEditor {
  constructor(model) {
    this.model = model;
    this.modelListeners = [];
    this.selections = [new Selection(1, 1, 1, 1)];
    this.actions = new Map();
    this.focused = false;
  }
  getModel() { return this.model; }
  getSelections() { return this.selections; }
  getSelection() { return this.selections[0]; }
  setSelection(selection) { this.selections = [selection]; }
  getPosition() { return { lineNumber: 1, column: 1 }; }
  onDidChangeModel(listener) { this.modelListeners.push(listener); }
  setModel(model) { this.model = model; for (const listener of this.modelListeners) listener(); }
  trigger(source, id) {
    if (id === 'undo' && this.model.undoStack.length > 0) this.model.undo();
    this.triggered = (this.triggered || []).concat([id]);
  }
  getAction(id) { return this.actions.get(id) || null; }
  addAction(descriptor) {
    const registration = { disposed: false, dispose() { this.disposed = true; } };
    this.actions.set(descriptor.id, { descriptor, registration, run: () => descriptor.run(this) });
    this.added = (this.added || []).concat([{ descriptor, registration }]);
    return registration;
  }
  revealPositionInCenterIfOutsideViewport(position) { this.revealed = ['position', position.lineNumber, position.column]; }
  revealLineInCenter(line) { this.revealed = ['center', line]; }
  revealLineInCenterIfOutsideViewport(line) { this.revealed = ['outside', line]; }
  focus() { this.focused = true; }
}

function loadPage() {
  const posted = [];
  const errors = [];
  const created = [];
  const keyListeners = [];
  const timers = [];
  const sandbox = {
    chrome: { webview: { postMessage(message) { posted.push(message); return undefined; } } },
    monaco: {
      editor: { EndOfLinePreference: { TextDefined: 0 }, onDidCreateModel(listener) { created.push(listener); } },
      Range, Selection, KeyCode, KeyMod,
    },
    setTimeout(callback) { timers.push(callback); return timers.length; },
    addEventListener(type, listener, capture) { if (type === 'keydown' && capture) keyListeners.push(listener); },
    console: { error(message) { errors.push(String(message)); }, log() {} },
  };
  sandbox.window = sandbox;
  vm.createContext(sandbox);
  for (const [file, source] of sources) vm.runInContext(source, sandbox, { filename: file });
  sandbox.kestroPrepareEdits(sandbox.monaco);
  const world = {
    page: sandbox, posted, errors, keyListeners,
    take() { return posted.splice(0); },
    // Runs what the page left for later (its promises, then its timers) until nothing is left.
    async flush() {
      for (let round = 0; round < 100; round++) {
        await new Promise((resolve) => setImmediate(resolve));
        if (timers.length === 0) return;
        for (const callback of timers.splice(0)) callback();
      }
      assert.fail('the page keeps setting timers');
    },
    // What the page posts once it has done what it left for later.
    async settled() { await world.flush(); return world.take(); },
    // A model as monaco.editor.createModel makes one (its log starts), shown in the single editor.
    show(text) {
      const model = new StubModel(text);
      for (const listener of created) listener(model);
      // The page's callbacks, as the host's scripts wire them to the editor.
      model.editorListeners.push((e) => sandbox.editorDidChangeModelContent(e));
      if (!world.editor) {
        world.editor = new StubEditor(model);
        sandbox.kestroWatchSavePoint(world.editor);
        sandbox.editor = world.editor;
      } else {
        world.editor.setModel(model);
      }
      world.model = model;
      return model;
    },
    // The user's edit: `text` at line, column.
    type(line, column, text) {
      world.model.apply([{ range: new Range(line, column, line, column), text }]);
    },
    call(fn, data) { sandbox[fn](JSON.stringify(data)); },
  };
  return world;
}

test('a place moves along a change before it and stays before one after it', () => {
  const { page } = loadPage();
  const change = (sl, sc, el, ec, text) => page.kestroLoggedChange([sl, sc], [el, ec], text);
  const cases = [
    // place, change, after an insertion at the place?, place after
    [[1, 5], change(1, 1, 1, 1, 'ab'), false, [1, 7]],
    [[1, 1], change(1, 1, 1, 1, 'ab'), false, [1, 1]],        // an insertion at the place: before it ...
    [[1, 1], change(1, 1, 1, 1, 'ab'), true, [1, 3]],         // ... or after it
    [[1, 2], change(1, 2, 1, 4, 'ab'), true, [1, 2]],         // at the start of a replaced range it stays
    [[1, 4], change(1, 2, 1, 4, 'Z'), false, [1, 3]],         // at its end it follows what came instead
    [[2, 3], change(1, 1, 1, 1, 'x\ny\n'), false, [4, 3]],    // lines added above
    [[2, 3], change(1, 4, 2, 1, ''), false, [1, 6]],          // the line break before it removed
    [[1, 9], change(1, 2, 1, 6, 'a\r\nbc'), false, [2, 6]],   // CR LF, CR and LF are line breaks alike
    [[1, 9], change(1, 2, 1, 6, 'a\rb\nc'), false, [3, 5]],
    [[3, 1], change(1, 2, 2, 1, ''), false, [2, 1]],
    [[1, 2], change(1, 5, 1, 5, 'later'), false, [1, 2]],
  ];
  for (const [place, c, after, expected] of cases)
    assert.deepEqual(Array.from(page.kestroPlaceAfter(place, c, after)), expected, JSON.stringify([place, c, after]));
  // The shape of a text: its line breaks (CR LF, CR, LF) and the length of its last line.
  for (const [text, breaks, last] of [['', 0, 0], ['ab', 0, 2], ['a\r\nb', 1, 1], ['\r\r\n\n', 3, 0], ['x\n\ry', 2, 1], ['ab\r\n\r\ncd\re', 3, 1]]) {
    const shape = change(1, 1, 1, 1, text);
    assert.deepEqual([shape.breaks, shape.last], [breaks, last], JSON.stringify(text));
  }
});

test("a host edit computed before the user's keys: the keys stay the user's, an edit of their place is refused", () => {
  // The host's text is "call foo(1);" (version 1, as handed over); the user types "my_"
  // at `caret` before the host's edit arrives. The edit replaces or inserts at `from`..`to`.
  const cases = [
    // caret, from, to, text, result (null: refused)
    [1, 6, 9, 'bar', 'my_call bar(1);'],      // typed before the range
    [6, 6, 9, 'bar', 'call my_bar(1);'],      // typed at its start: kept, before it
    [7, 6, 9, 'bar', null],                   // typed inside it: refused, the text as the user left it
    [9, 6, 9, 'bar', 'call barmy_(1);'],      // typed at its end: kept, after it
    [11, 6, 9, 'bar', 'call bar(1my_);'],     // typed after it
    [6, 6, 6, 'x', 'call my_xfoo(1);'],       // an insertion at the user's place goes after the keys
    [1, 6, 6, 'x', 'my_call xfoo(1);'],
  ];
  for (const [caret, from, to, text, result] of cases) {
    const world = loadPage();
    world.show('call foo(1);');
    world.take();
    world.type(1, caret, 'my_');
    world.take();
    world.call('kestroHostEdit', { edit: 1, base: 'initial', prior: 0, edits: [{ from: [1, from], to: [1, to], text }] });
    const label = JSON.stringify([caret, from, to, text]);
    if (result === null) {
      const typed = 'call foo(1);'.slice(0, caret - 1) + 'my_' + 'call foo(1);'.slice(caret - 1);
      assert.equal(world.model.text, typed, label);
      assert.deepEqual(world.take(), ['content_change;' + typed, 'kestro_edited;1;overlap'], label);
    } else {
      assert.equal(world.model.text, result, label);
      assert.deepEqual(world.take(), ['content_change;' + result, 'kestro_edited;1'], label);
    }
  }
});

test("the user's deletions: an edit that only meets them is placed, one that overlaps them is refused", () => {
  const cases = [
    // user deletes from..to (columns of "abcdefgh"), host replaces from..to with "X"
    [[1, 3], [4, 6], 'cXfgh'],     // deleted before: the range moves left
    [[3, 4], [4, 6], 'abXfgh'],    // deleted up to its start
    [[6, 8], [4, 6], 'abcXh'],     // deleted from its end
    [[3, 5], [4, 6], null],        // overlapping its start
    [[4, 6], [4, 6], null],        // the range itself
    [[2, 8], [4, 4], null],        // around an insertion's place
    [[4, 6], [4, 4], 'abcXfgh'],   // an insertion at the start of the deletion
  ];
  for (const [[ds, de], [hs, he], result] of cases) {
    const world = loadPage();
    world.show('abcdefgh');
    world.model.apply([{ range: new Range(1, ds, 1, de), text: '' }]);
    world.take();
    world.call('kestroHostEdit', { edit: 1, base: 'initial', prior: 0, edits: [{ from: [1, hs], to: [1, he], text: 'X' }] });
    const label = JSON.stringify([ds, de, hs, he]);
    const message = world.take().pop();
    if (result === null) assert.equal(message, 'kestro_edited;1;overlap', label);
    else {
      assert.equal(world.model.text, result, label);
      assert.equal(message, 'kestro_edited;1', label);
    }
  }
});

test("an edit on a basis the log no longer holds, or on a refused edit, is refused, never placed by guess", () => {
  const world = loadPage();
  world.show('0123456789');
  world.take();
  world.type(1, 11, 'K');                       // the host has not received the key
  // Host edits of their own, with far more changes than the log keeps.
  world.page.kestroLogChanges = 4;              // a small log, so that four changes fill it
  world.call('kestroHostEdit', { edit: 1, base: 'initial', prior: 0, edits: [{ from: [1, 1], to: [1, 1], text: 'a' }, { from: [1, 2], to: [1, 2], text: 'b' }, { from: [1, 3], to: [1, 3], text: 'c' }, { from: [1, 4], to: [1, 4], text: 'd' }] });
  assert.equal(world.model.text, 'a0b1c2d3456789K');
  world.take();
  world.call('kestroHostEdit', { edit: 2, base: 'initial', prior: 1, edits: [{ from: [1, 15], to: [1, 15], text: '[END]' }] });
  assert.equal(world.model.text, 'a0b1c2d3456789K', 'the key is gone from the log: the edit cannot be placed');
  assert.deepEqual(world.take(), ['content_change;a0b1c2d3456789K', 'kestro_edited;2;stale']);
  // The host's later edit counts the refused one among its own: refused too.
  world.call('kestroHostEdit', { edit: 3, base: world.model.getVersionId(), prior: 1, edits: [{ from: [1, 1], to: [1, 1], text: '!' }] });
  assert.equal(world.take().pop(), 'kestro_edited;3;stale');
  // On the text the page sent, the host's edits are placed again.
  world.call('kestroHostEdit', { edit: 4, base: world.model.getVersionId(), prior: 0, edits: [{ from: [1, 16], to: [1, 16], text: '[END]' }] });
  assert.equal(world.model.text, 'a0b1c2d3456789K[END]');
  assert.equal(world.take().pop(), 'kestro_edited;4');
});

test("mixed keys and host edits on bases the host took at random end as a plain model of the same steps says", () => {
  // The plain model: every character has an identity. The host's edit names the
  // characters it replaces (or the one it inserts before); the user's keys are insertions.
  // Placed right, the host's characters replace exactly those, the user's stay outside
  // them and the host's insertion goes right before its character, after the user's keys
  // there; an edit whose characters the user's keys split is refused.
  let seed = 12345;
  const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return Math.floor(seed / 65536) % n; };
  const alphabet = 'abc\nxyz';
  const seen = { refused: 0, placedOverKeysAndOwnEdits: 0 };
  for (let run = 0; run < 60; run++) {
    const world = loadPage();
    let id = 0;
    const token = (ch) => ({ ch, id: ++id });
    let page = Array.from('first line\nsecond\nthird').map(token);
    const textOf = (tokens) => tokens.map((t) => t.ch).join('');
    const placeOf = (tokens, index) => {
      const before = textOf(tokens.slice(0, index)).split('\n');
      return [before.length, before[before.length - 1].length + 1];
    };
    world.show(textOf(page));
    let host = page.slice();
    let base = 'initial';
    let prior = 0;
    let edit = 0;
    for (let step = 0; step < 40; step++) {
      const what = random(10);
      if (what < 5) {                                  // the user types at a random place
        const at = random(page.length + 1);
        const [line, column] = placeOf(page, at);
        const key = token(alphabet[random(alphabet.length)]);
        world.type(line, column, key.ch);
        page.splice(at, 0, key);
      } else if (what < 7) {                           // the host takes the page's text
        host = page.slice();
        base = world.model.getVersionId();
        prior = 0;
      } else {                                         // the host edits its text
        const from = random(host.length + 1);
        const to = Math.min(host.length, from + random(4));
        const inserted = Array.from({ length: random(3) + (from === to ? 1 : 0) }, () => token(alphabet[random(alphabet.length)]));
        const replaced = host.slice(from, to);
        world.take();
        world.call('kestroHostEdit', { edit: ++edit, base, prior, edits: [{ from: placeOf(host, from), to: placeOf(host, to), text: textOf(inserted) }] });
        // Where the plain model puts it.
        let expected = null;
        if (replaced.length > 0) {
          const first = page.findIndex((t) => t.id === replaced[0].id);
          const split = replaced.some((t, i) => page[first + i] !== t);
          if (!split) expected = page.slice(0, first).concat(inserted, page.slice(first + replaced.length));
        } else {
          const next = host[from];
          const at = next ? page.findIndex((t) => t.id === next.id) : page.length;
          expected = page.slice(0, at).concat(inserted, page.slice(at));
        }
        const label = `run ${run}, step ${step}`;
        const reply = world.take().pop();
        if (expected === null) {
          seen.refused++;
          assert.equal(reply, `kestro_edited;${edit};overlap`, label);
          assert.equal(world.model.text, textOf(page), label);
          host = page.slice();                         // the host takes the page's text
          base = world.model.getVersionId();
          prior = 0;
        } else {
          assert.equal(reply, `kestro_edited;${edit}`, label);
          if (prior > 0 && textOf(host) !== textOf(page)) seen.placedOverKeysAndOwnEdits++;
          page = expected;
          assert.equal(world.model.text, textOf(page), label);
          host = host.slice(0, from).concat(inserted, host.slice(to));
          prior++;
        }
      }
    }
  }
  assert.ok(seen.refused > 0 && seen.placedOverKeysAndOwnEdits > 0, JSON.stringify(seen));
});

test('the host edit lands where the host meant it, moved along the edits it had not received', () => {
  const world = loadPage();
  world.show('one\ntwo\nthree\n');
  world.take();
  world.type(1, 1, 'typed\n');      // the user, version 2: the host has not heard of it
  world.type(3, 4, '!');            // the user again, on the line the host edits
  world.take();
  world.call('kestroHostEdit', { edit: 1, base: 'initial', prior: 0, edits: [{ from: [2, 1], to: [2, 4], text: 'TWO' }] });
  assert.equal(world.model.text, 'typed\none\nTWO!\nthree\n');
  // Reported as a user edit would be, then confirmed behind the report.
  assert.deepEqual(world.take(), ['content_change;typed\\none\\nTWO!\\nthree\\n', 'kestro_edited;1']);

  // A second edit of the host on the same basis counts its first as known.
  world.type(1, 1, '>');
  world.take();
  world.call('kestroHostEdit', { edit: 2, base: 'initial', prior: 1, edits: [{ from: [3, 1], to: [3, 6], text: '3' }] });
  assert.equal(world.model.text, '>typed\none\nTWO!\n3\n');
  world.take();
  // A basis the engine reported: only the changes after it move the places.
  const version = world.model.getVersionId();
  world.type(1, 1, 'x');
  world.call('kestroHostEdit', { edit: 3, base: version, prior: 0, edits: [{ from: [1, 2], to: [1, 7], text: 'T' }, { from: [4, 2], to: [4, 2], text: '!' }] });
  assert.equal(world.model.text, 'x>T\none\nTWO!\n3!\n');
  // Without a basis the places stand as given.
  world.call('kestroHostEdit', { edit: 4, base: null, prior: 0, edits: [{ from: [1, 1], to: [1, 2], text: '' }] });
  assert.equal(world.model.text, '>T\none\nTWO!\n3!\n');
  assert.deepEqual(world.errors, []);
});

test("the host's own earlier edits do not move its later places: its text has them", () => {
  const world = loadPage();
  world.show('a\nb\n');
  world.call('kestroHostEdit', { edit: 1, base: 'initial', prior: 0, edits: [{ from: [1, 1], to: [1, 1], text: 'X\n' }] });
  world.call('kestroHostEdit', { edit: 2, base: 'initial', prior: 1, edits: [{ from: [2, 1], to: [2, 2], text: 'A' }] });
  assert.equal(world.model.text, 'X\nA\nb\n');
});

test('an edit the page cannot apply is still confirmed, after the whole text, so the host takes the page\'s', () => {
  const world = loadPage();
  world.show('text');
  world.take();
  world.model.pushEditOperations = () => { throw new Error('Overlapping ranges are not allowed!'); };
  world.call('kestroHostEdit', { edit: 7, base: 'initial', prior: 0, edits: [{ from: [1, 1], to: [1, 1], text: 'x' }] });
  assert.deepEqual(world.take(), ['content_change;text', 'kestro_edited;7;failed']);
  assert.equal(world.errors.length, 1);
  assert.match(world.errors[0], /could not be applied: Overlapping ranges/);
  // The edits the page decides: confirmed whatever they did, without a whole text.
  world.call('kestroHostEdit', { edit: 8, command: 'redo' });
  assert.deepEqual(world.editor.triggered, ['redo']);
  assert.deepEqual(world.take(), ['kestro_edited;8']);
});

test('the save point follows the alternative version id, and a report names the last host edit taken', async () => {
  const world = loadPage();
  world.show('saved');
  (await world.settled());
  world.type(1, 6, '!');
  assert.deepEqual((await world.settled()).filter((m) => m.startsWith('kestro_modified')), [], 'nothing until the host asks');
  world.call('kestroSavePoint', { savePoint: 3, modified: false, edit: 0, base: 'initial', prior: 0 });
  assert.deepEqual((await world.settled()), ['kestro_modified;3;1;0']);  // the host's text, as handed over, is not the page's now
  world.model.undo();                                          // back to it
  assert.deepEqual((await world.settled()).filter((m) => m.startsWith('kestro_modified')), ['kestro_modified;3;0;0']);

  // The host saved its text after an edit of its own, which the page applied after the
  // user typed and undid it: that version is the save point.
  world.call('kestroHostEdit', { edit: 4, base: 'initial', prior: 0, edits: [{ from: [1, 1], to: [1, 1], text: '>' }] });
  assert.deepEqual((await world.settled()).filter((m) => m.startsWith('kestro_modified')), ['kestro_modified;3;1;4']);
  world.call('kestroSavePoint', { savePoint: 4, modified: false, edit: 4, base: 'initial', prior: 1 });
  assert.deepEqual((await world.settled()), ['kestro_modified;4;0;4']);
  // Saved while the user typed before the host's edit reached the page: no version is that text.
  world.type(1, 1, 'u');
  world.call('kestroHostEdit', { edit: 5, base: 'initial', prior: 1, edits: [{ from: [1, 2], to: [1, 2], text: 'h' }] });
  world.call('kestroSavePoint', { savePoint: 5, modified: false, edit: 5, base: 'initial', prior: 2 });
  assert.deepEqual((await world.settled()).filter((m) => m.startsWith('kestro_modified')).pop(), 'kestro_modified;5;1;5');

  // The next document begins at a save point; a reloaded page learns the host's last edit.
  world.call('kestroSavePoint', { savePoint: 6, modified: false, edit: 9, document: true });
  world.show('next');
  assert.deepEqual((await world.settled()).filter((m) => m.startsWith('kestro_modified')), ['kestro_modified;6;0;9']);
  world.call('kestroSavePoint', { savePoint: 7, modified: true, edit: 9, document: true });
  world.show('restored');
  assert.deepEqual((await world.settled()).filter((m) => m.startsWith('kestro_modified')), ['kestro_modified;7;1;9']);
});

test('a save-point report goes behind the content of the change that made it', async () => {
  const world = loadPage();
  world.show('text');
  world.call('kestroSavePoint', { savePoint: 1, modified: false, edit: 0, base: 'initial', prior: 0 });
  assert.deepEqual(await world.settled(), ['kestro_modified;1;0;0']);
  world.type(1, 5, '!');
  world.type(1, 6, '?');
  assert.deepEqual(await world.settled(), ['content_change;text!', 'content_change;text!?', 'kestro_modified;1;1;0']);
});

test('the view commands move their places like the edits', () => {
  const world = loadPage();
  world.show('a\nb\nc\n');
  world.type(1, 1, 'new\n');
  world.call('kestroSelect', { base: 'initial', prior: 0, anchor: [2, 1], active: [3, 2] });
  assert.deepEqual({ ...world.editor.getSelection() }, { startLineNumber: 3, startColumn: 1, endLineNumber: 4, endColumn: 2 });
  assert.deepEqual(world.editor.revealed, ['position', 4, 2]);
  world.call('kestroRevealLine', { base: 'initial', prior: 0, line: 3, center: 'outside' });
  assert.deepEqual(world.editor.revealed, ['outside', 4]);
  world.call('kestroRevealLine', { base: null, prior: 0, line: 3, center: 'always' });
  assert.deepEqual(world.editor.revealed, ['center', 3]);
  world.page.kestroFocusEditor();
  assert.equal(world.editor.focused, true);
});

test('actions belong to their editor, post their id when run, and go when taken away or added again', () => {
  const world = loadPage();
  world.show('text');
  world.take();
  const keys = [{ key: 'KeyK', code: 75, ctrl: true, alt: false, shift: true, meta: false }, { key: 'Digit1', code: 49, ctrl: false, alt: true, shift: false, meta: true }];
  world.call('kestroAddAction', { id: 'app.x;"y', label: 'X', keys, menu: true, order: 2 });
  const [{ descriptor, registration }] = world.editor.added;
  assert.equal(descriptor.keybindings[0], KeyMod.chord(KeyCode.KeyK | KeyMod.CtrlCmd | KeyMod.Shift, KeyCode.Digit1 | KeyMod.Alt | KeyMod.WinCtrl));
  assert.equal(descriptor.contextMenuGroupId, 'kestro');
  assert.equal(descriptor.contextMenuOrder, 2);
  descriptor.run();
  assert.deepEqual(world.take(), ['kestro_action;app.x;\\"y']);
  world.call('kestroAddAction', { id: 'app.x;"y', label: 'X again', keys: null, menu: false, order: 1 });
  assert.equal(registration.disposed, true, 'the action added before goes');
  assert.equal(world.editor.added[1].descriptor.keybindings, undefined);
  assert.equal(world.editor.added[1].descriptor.contextMenuGroupId, undefined);
  world.call('kestroRunAction', { id: 'app.x;"y' });
  world.call('kestroRunAction', { id: 'undo' });
  assert.deepEqual(world.take(), ['kestro_action;app.x;\\"y']);
  assert.deepEqual(world.editor.triggered, ['undo']);
  world.call('kestroRemoveAction', { id: 'app.x;"y' });
  assert.equal(world.editor.added[1].registration.disposed, true);
});

test('host keys never reach the editor; other keys do', () => {
  const world = loadPage();
  assert.equal(world.keyListeners.length, 2, "the engine's sync key and the host keys");
  const press = (fields) => {
    const event = { keyCode: 0, key: '', ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, stopped: false, prevented: false,
      stopImmediatePropagation() { this.stopped = true; }, preventDefault() { this.prevented = true; }, ...fields };
    for (const listener of world.keyListeners) listener(event);
    return event;
  };
  assert.equal(press({ keyCode: 68, ctrlKey: true }).stopped, false, 'no host keys yet');
  world.call('kestroSetHostKeys', { keys: [{ key: 'KeyD', code: 68, ctrl: true, alt: false, shift: false, meta: false }, { key: 'F7', code: 118, ctrl: false, alt: false, shift: false, meta: false }] });
  const hostKey = press({ keyCode: 68, ctrlKey: true });
  assert.equal(hostKey.stopped, true);
  assert.equal(hostKey.prevented, false, 'left unhandled, so the host gets it');
  assert.equal(press({ keyCode: 118 }).stopped, true);
  assert.equal(press({ keyCode: 68, ctrlKey: true, shiftKey: true }).stopped, false);
  assert.equal(press({ keyCode: 68 }).stopped, false);
  world.call('kestroSetHostKeys', { keys: [] });
  assert.equal(press({ keyCode: 118 }).stopped, false);
});
