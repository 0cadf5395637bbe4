'use strict';
// The page's annotation code (annotations.js, markers.js, gutter.js, highlights.js,
// assist.js, themes.js, differences.js) in a plain JavaScript context with a stand-in for
// the editor library and for the host's request channel: requests that time out, are
// cancelled or answered late, answers of the wrong shape, the order of the differences,
// the themes the library is given, and the marks' reports. No browser is needed.
//
// usage: node annotations.js <folder of the page's sources>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const pageFolder = process.argv[2] || path.join(__dirname, '../../page/src');
const PAGE_FILES = ['escape.js', 'messages.js', 'annotations.js', 'markers.js', 'gutter.js', 'highlights.js', 'assist.js', 'themes.js',
  'differences.js'];
const sources = PAGE_FILES.map((file) => [file, fs.readFileSync(path.join(pageFolder, file), 'utf8')]);

class Range {
  constructor(startLineNumber, startColumn, endLineNumber, endColumn) {
    Object.assign(this, { startLineNumber, startColumn, endLineNumber, endColumn });
  }
}

// A model with decorations that a test moves by hand.
class StubModel {
  constructor(words = {}) {
    this.words = words;
    this.decorations = new Map();
    this.next = 1;
    this.contentListeners = [];
    this.disposeListeners = [];
    this.disposed = false;
  }
  isDisposed() { return this.disposed; }
  getWordUntilPosition(position) { return this.words.until || { word: '', startColumn: position.column, endColumn: position.column }; }
  getWordAtPosition() { return this.words.at || null; }
  validateRange(range) { return range; }
  deltaDecorations(old, added) {
    old.forEach((id) => this.decorations.delete(id));
    return added.map((decoration) => {
      const id = 'd' + this.next++;
      this.decorations.set(id, { range: decoration.range, options: decoration.options });
      return id;
    });
  }
  getDecorationRange(id) { return this.decorations.has(id) ? this.decorations.get(id).range : null; }
  onDidChangeContent(listener) {
    this.contentListeners.push(listener);
    return { dispose: () => { this.contentListeners = this.contentListeners.filter((l) => l !== listener); } };
  }
  onWillDispose(listener) { this.disposeListeners.push(listener); }
  // Moves every decoration down by `lines`, as an edit above them does, and tells the listeners.
  insertLinesAbove(lines) {
    this.decorations.forEach((d) => { d.range = new Range(d.range.startLineNumber + lines, d.range.startColumn, d.range.endLineNumber + lines, d.range.endColumn); });
    this.contentListeners.forEach((listener) => listener({}));
  }
  dispose() {
    this.disposeListeners.forEach((listener) => listener());
    this.disposed = true;
  }
}

class StubEditor {
  constructor(model) {
    this.model = model;
    this.options = {};
    this.position = { lineNumber: 1, column: 1 };
    this.mouseDown = [];
    this.cursorListeners = [];
  }
  getModel() { return this.model; }
  updateOptions(options) { Object.assign(this.options, options); }
  onMouseDown(listener) { this.mouseDown.push(listener); }
  getPosition() { return this.position; }
  setPosition(position) { this.position = position; this.cursorListeners.forEach((l) => l()); }
  revealLineInCenter(line) { this.revealed = line; }
  onDidChangeCursorPosition(listener) { this.cursorListeners.push(listener); }
}

// The page with a stand-in library, a single editor on a stand-in model, a webview that
// records posts and requests, and timers the test runs.
function loadPage({ channel = true } = {}) {
  const posted = [];
  const requests = [];
  const timers = new Map();
  let nextTimer = 1;
  const providers = { completion: [], hover: [] };
  const markers = [];
  const themes = [];
  // The library's themes as it holds them: a choice of a theme with a colour it cannot
  // read throws after the choice is made, the colours on show stay the old ones.
  const library = { known: new Map(), current: 'vs-dark', applied: 'vs-dark' };
  const choose = (name) => {
    library.current = name;
    const data = library.known.get(name);
    const bad = data && data.rules.find((rule) => rule.foreground !== undefined && !/^#?[0-9a-f]{6}$/i.test(rule.foreground));
    if (bad) throw new Error('Illegal value for token color: ' + bad.foreground);
    library.applied = name;
  };
  const provider = (kind) => (language, value) => {
    const entry = { language, value, disposed: false };
    providers[kind].push(entry);
    return { dispose() { entry.disposed = true; } };
  };
  const monaco = {
    Range,
    editor: {
      setModelMarkers(model, owner, list) { markers.push([owner, list.length]); },
      defineTheme(name, data) {
        themes.push([name, data]);
        library.known.set(name, data);
        if (library.current === name) choose(name);
      },
      setTheme: choose,
      TrackedRangeStickiness: { NeverGrowsWhenTypingAtEdges: 1, GrowsOnlyWhenTypingAfter: 3 },
      MouseTargetType: { GUTTER_GLYPH_MARGIN: 2 },
    },
    languages: {
      registerCompletionItemProvider: provider('completion'),
      registerHoverProvider: provider('hover'),
      CompletionItemKind: { Text: 18, Keyword: 17, Function: 1 },
      CompletionTriggerKind: { Invoke: 0, TriggerCharacter: 1, TriggerForIncompleteCompletions: 2 },
      CompletionItemInsertTextRule: { InsertAsSnippet: 4 },
    },
  };
  const webview = { postMessage(message) { posted.push(message); } };
  // The request's own reply (an answer the host gave inside the request), as replied(id, text).
  const repliers = new Map();
  if (channel) webview.kestroRequest = (kind, id, args, answered) => { requests.push([kind, id, args]); if (answered) repliers.set(id, answered); };
  // A document with just what the page's style sheet needs.
  const elements = {};
  const document = {
    getElementById: (id) => elements[id] || null,
    createElement: () => {
      const cssRules = [];
      return { sheet: { cssRules, insertRule(text, index) { cssRules.splice(index, 0, { text, style: { cssText: '' } }); return index; } } };
    },
    head: { appendChild(element) { elements[element.id] = element; } },
  };
  const sandbox = {
    document,
    chrome: { webview },
    monaco,
    setTimeout(callback, ms) { const id = nextTimer++; timers.set(id, { callback, ms }); return id; },
    clearTimeout(id) { timers.delete(id); },
    addEventListener() {},
    console,
  };
  sandbox.window = sandbox;
  vm.createContext(sandbox);
  for (const [file, source] of sources) vm.runInContext(source, sandbox, { filename: file });
  const model = new StubModel();
  sandbox.editor = new StubEditor(model);
  sandbox.diffeditor = null;
  return {
    page: sandbox, model, posted, requests, providers, markers, themes, library,
    replied(id, text) { repliers.get(id)(text); },
    runTimers() { const due = [...timers.values()]; timers.clear(); due.forEach((t) => t.callback()); },
    timerDelays: () => [...timers.values()].map((t) => t.ms),
  };
}

// Values of the page's realm compared by their JSON (their prototypes are the page's own).
const same = (actual, expected, message) => assert.deepEqual(JSON.parse(JSON.stringify(actual ?? null)), JSON.parse(JSON.stringify(expected ?? null)), message);

const settled = () => new Promise((resolve) => setImmediate(resolve));

function cancellationToken() {
  const listeners = [];
  return {
    isCancellationRequested: false,
    onCancellationRequested(listener) { listeners.push(listener); return { dispose() { listeners.length = 0; } }; },
    cancel() { this.isCancellationRequested = true; listeners.splice(0).forEach((l) => l()); },
  };
}

function completionOf(world, language = 'cpp') {
  world.page.kestroSetAssist(JSON.stringify({ kind: 'completion', language, on: true, triggers: '.>' }));
  return world.providers.completion[world.providers.completion.length - 1].value;
}

const position = { lineNumber: 3, column: 7 };
const invoked = { triggerKind: 0 };

test('a completion request carries the position, the word and the trigger, and the answer becomes the list', async () => {
  const world = loadPage();
  world.model.words.until = { word: 'pr', startColumn: 5, endColumn: 7 };
  const provider = completionOf(world);
  same(provider.triggerCharacters, ['.', '>']);
  const list = provider.provideCompletionItems(world.model, position, { triggerKind: 1, triggerCharacter: '.' }, cancellationToken());
  same(world.requests, [['completion', 1, ['cpp', '3', '7', 'pr', '5', '7', 'character', '.']]]);
  world.page.kestroAnswer(1, JSON.stringify([
    { label: 'printf', kind: 'Function', insertText: 'printf(${1})', snippet: true, detail: 'int', documentation: '**doc**' },
    { label: 'plain', kind: 'NoSuchKind' },
    { label: '' }, { kind: 'Text' }, 7, null,
  ]));
  const { suggestions } = await list;
  assert.equal(suggestions.length, 2);
  same({ ...suggestions[0], range: undefined }, {
    label: 'printf', kind: 1, insertText: 'printf(${1})', insertTextRules: 4, detail: 'int', documentation: { value: '**doc**' }, range: undefined,
  });
  same(suggestions[0].range, new Range(3, 5, 3, 7));
  assert.equal(suggestions[1].kind, 18, 'an unknown kind shows as text');
  assert.equal(suggestions[1].insertText, 'plain');
  assert.equal(world.page.kestroAssistWaiting.size, 0);
  same(world.timerDelays(), [], 'the timeout went with the answer');
});

test('a request that waits too long ends with nothing, the host hears so, and the late answer is dropped', async () => {
  const world = loadPage();
  world.page.kestroSetAssistTimeout(250);
  const provider = completionOf(world);
  const list = provider.provideCompletionItems(world.model, position, invoked, cancellationToken());
  same(world.timerDelays(), [250]);
  world.runTimers();
  same(await list, { suggestions: [] });
  same(world.requests[1], ['cancel', 1, []]);
  world.page.kestroAnswer(1, '[{"label":"late"}]');
  world.page.kestroAnswer(1, 'not json');
  assert.equal(world.requests.length, 2);
  // Timeouts outside 1 ms to 60 s are not taken.
  world.page.kestroSetAssistTimeout(0);
  world.page.kestroSetAssistTimeout(60001);
  world.page.kestroSetAssistTimeout('x');
  assert.equal(world.page.kestroAssistTimeout, 250);
});

test('a request the editor cancels ends at once and is cancelled for the host once', async () => {
  const world = loadPage();
  const provider = completionOf(world);
  const token = cancellationToken();
  const list = provider.provideCompletionItems(world.model, position, invoked, token);
  token.cancel();
  same(await list, { suggestions: [] });
  world.runTimers();
  same(world.requests.map((r) => r[0]), ['completion', 'cancel']);
  // One cancelled before it is asked is never asked.
  const early = cancellationToken();
  early.cancel();
  same(await provider.provideCompletionItems(world.model, position, invoked, early), { suggestions: [] });
  assert.equal(world.requests.length, 2);
  // An answer of the host's "nothing" and a broken one end the request with an empty list.
  const nothing = provider.provideCompletionItems(world.model, position, invoked, cancellationToken());
  world.page.kestroAnswer(2, 'null');
  same(await nothing, { suggestions: [] });
  const broken = provider.provideCompletionItems(world.model, position, invoked, cancellationToken());
  world.page.kestroAnswer(3, '{"label":');
  same(await broken, { suggestions: [] });
});

test('an answer with the request\'s own reply ends the request as the host\'s script does, and comes once', async () => {
  const world = loadPage();
  const provider = completionOf(world);
  const list = provider.provideCompletionItems(world.model, position, invoked, cancellationToken());
  world.replied(1, '[{"label":"replied"}]');
  world.page.kestroAnswer(1, '[{"label":"late"}]');
  same((await list).suggestions.map((s) => s.label), ['replied']);
  same(world.timerDelays(), [], 'the timeout went with the answer');
  assert.equal(world.requests.length, 1, 'no cancel for a request that was answered');
  // A hover the same way; a reply after the request timed out is dropped.
  world.page.kestroSetAssist(JSON.stringify({ kind: 'hover', language: 'cpp', on: true, triggers: '' }));
  const hover = world.providers.hover[0].value;
  same(await (() => { const asked = hover.provideHover(world.model, position, cancellationToken()); world.replied(2, '{"contents":["**x**"]}'); return asked; })(),
    { contents: [{ value: '**x**' }], range: undefined });
  const late = hover.provideHover(world.model, position, cancellationToken());
  world.runTimers();
  world.replied(3, '{"contents":["late"]}');
  assert.equal(await late, null);
  same(world.requests[world.requests.length - 1], ['cancel', 3, []]);
});

test('only the document on show is asked about, and only over a channel of the host', async () => {
  const world = loadPage();
  const provider = completionOf(world);
  assert.equal(provider.provideCompletionItems(new StubModel(), position, invoked, cancellationToken()), undefined);
  world.page.editor = null;
  const diffModel = new StubModel();
  world.page.diffeditor = { getModifiedEditor: () => new StubEditor(diffModel) };
  assert.equal(provider.provideCompletionItems(world.model, position, invoked, cancellationToken()), undefined);
  provider.provideCompletionItems(diffModel, position, invoked, cancellationToken());
  assert.equal(world.requests.length, 1);

  const bare = loadPage({ channel: false });
  const none = completionOf(bare);
  same(await none.provideCompletionItems(bare.model, position, invoked, cancellationToken()), { suggestions: [] });
  assert.equal(bare.timerDelays().length, 0);
});

test('a registration replaces the one before and "on": false removes it', () => {
  const world = loadPage();
  completionOf(world);
  completionOf(world);
  world.page.kestroSetAssist(JSON.stringify({ kind: 'hover', language: 'cpp', on: true, triggers: '' }));
  world.page.kestroSetAssist(JSON.stringify({ kind: 'completion', language: 'cpp', on: false, triggers: '' }));
  same(world.providers.completion.map((p) => p.disposed), [true, true]);
  same(world.providers.hover.map((p) => p.disposed), [false]);
});

test('a hover answer gives markdown contents and its range, or the word\'s', async () => {
  const world = loadPage();
  world.model.words.at = { word: 'main', startColumn: 5, endColumn: 9 };
  world.page.kestroSetAssist(JSON.stringify({ kind: 'hover', language: 'cpp', on: true, triggers: '' }));
  const provider = world.providers.hover[0].value;
  const first = provider.provideHover(world.model, position, cancellationToken());
  same(world.requests[0], ['hover', 1, ['cpp', '3', '7', 'main', '5', '9']]);
  world.page.kestroAnswer(1, JSON.stringify({ contents: ['**main**', 3, ''], range: null }));
  same(await first, { contents: [{ value: '**main**' }], range: new Range(3, 5, 3, 9) });
  const second = provider.provideHover(world.model, position, cancellationToken());
  world.page.kestroAnswer(2, JSON.stringify({ contents: ['x'], range: [1, 2, 1, 4] }));
  same((await second).range, new Range(1, 2, 1, 4));
  const third = provider.provideHover(world.model, position, cancellationToken());
  world.page.kestroAnswer(3, JSON.stringify({ contents: [] }));
  assert.equal(await third, null);
});

test('next and previous go to each difference in order and round at the ends; the report tells count and current once per change', () => {
  const world = loadPage();
  const modified = new StubEditor(new StubModel());
  // Changed lines 2-3, lines deleted after line 5, an insertion at 9, and a deletion at the very top counts as line 1.
  const changes = [
    { modifiedStartLineNumber: 0, modifiedEndLineNumber: 0 },
    { modifiedStartLineNumber: 2, modifiedEndLineNumber: 3 },
    { modifiedStartLineNumber: 5, modifiedEndLineNumber: 0 },
    { modifiedStartLineNumber: 9, modifiedEndLineNumber: 9 },
  ];
  const diffListeners = [];
  world.page.editor = null;
  world.page.diffeditor = { getModifiedEditor: () => modified, getLineChanges: () => changes, onDidUpdateDiff: (l) => diffListeners.push(l) };
  world.page.kestroWatchDifferences();
  world.page.kestroWatchDifferences();  // once per diff editor
  same(world.posted, ['kestro_differences;4;1']);
  const visit = (step, count) => Array.from({ length: count }, () => { world.page.kestroGoToDifference(step); return modified.position.lineNumber; });
  same(visit(1, 5), [2, 5, 9, 1, 2]);
  same(visit(-1, 5), [1, 9, 5, 2, 1]);
  assert.equal(modified.revealed, 1);
  // From a line in no difference: the next one below, the previous one above.
  modified.position = { lineNumber: 7, column: 1 };
  same(visit(1, 1), [9]);
  modified.position = { lineNumber: 7, column: 1 };
  same(visit(-1, 1), [5]);
  modified.position = { lineNumber: 12, column: 1 };
  same(visit(1, 1), [1]);
  world.posted.length = 0;
  diffListeners.forEach((l) => l());
  same(world.posted, [], 'nothing changed, nothing posted');
  changes.pop();
  diffListeners.forEach((l) => l());
  same(world.posted, ['kestro_differences;3;1']);
  // Nothing to go to: nothing moves.
  changes.length = 0;
  modified.position = { lineNumber: 4, column: 1 };
  world.page.kestroGoToDifference(1);
  assert.equal(modified.position.lineNumber, 4);
});

test('a theme reaches the library with only members of the right types', () => {
  const world = loadPage();
  world.page.kestroDefineTheme('ocean', JSON.stringify({
    base: 'vs-dark', inherit: 'yes',
    rules: [{ token: 'comment', foreground: '00ff00', fontStyle: 'italic', extra: 1 }, 7, null, { foreground: 'ff0000' }, { token: 'x', background: 3 }],
    colors: { 'editor.background': '#123456', bad: 4, worse: null },
  }));
  same(world.themes, [['ocean', {
    base: 'vs-dark', inherit: false, rules: [{ token: 'comment', foreground: '00ff00', fontStyle: 'italic' }, { token: 'x' }],
    colors: { 'editor.background': '#123456' },
  }]]);
  world.page.kestroDefineTheme('bare', '{"base":"vs","inherit":true,"rules":{},"colors":[]}');
  same(world.themes[1][1], { base: 'vs', inherit: true, rules: [], colors: {} });
  assert.throws(() => world.page.kestroDefineTheme('list', '[1]'), /JSON object/);
});

test('a theme the library refuses is reported, and the page goes back to what it showed', () => {
  const world = loadPage();
  const report = (request, theme, shown, reason) => 'kestro_theme_failed;' + JSON.stringify({ request, theme, shown, reason });
  const rule = (foreground) => JSON.stringify({ base: 'vs', rules: [{ token: 'comment', foreground }] });
  world.page.kestroDefineTheme('good', rule('00ff00'));
  world.page.kestroSetTheme(1, 'good');
  same(world.posted, []);
  // Refused when chosen: the theme shown before is chosen again, and the refused one forgotten.
  world.page.kestroDefineTheme('bad', rule('green'));
  world.page.kestroSetTheme(2, 'bad');
  same(world.posted, [report('2', 'bad', 'good', 'Illegal value for token color: green')]);
  assert.equal(world.library.current, 'good');
  assert.equal(world.page.kestroThemes.has('bad'), false);
  // Refused when defined again while on show: the definition before comes back.
  world.posted.length = 0;
  world.page.kestroDefineTheme('good', rule('#12345'));
  same(world.posted, [report('2', 'good', 'good', 'Illegal value for token color: #12345')]);
  assert.equal(world.library.known.get('good').rules[0].foreground, '00ff00');
  assert.equal(world.library.applied, 'good');
  // A theme whose refusal comes before any choice of the host's has nothing to go back to.
  const fresh = loadPage();
  fresh.page.kestroDefineTheme('bad', rule('blue'));
  fresh.page.kestroSetTheme(7, 'bad');
  same(fresh.posted, [report('7', 'bad', '', 'Illegal value for token color: blue')]);
});

test('marks are reported when an edit moves them, once per task, and a new model starts without them', async () => {
  const world = loadPage();
  world.page.kestroUseGlyphMargin(true);
  assert.equal(world.page.editor.options.glyphMargin, true);
  world.page.kestroAddMarks(JSON.stringify([[1, 'bookmark', 2], [2, 'breakpoint', 4], [3, 'no-such-kind', 1]]));
  await settled();
  same(world.posted, [], 'the marks are where the host put them');
  assert.equal(world.model.decorations.size, 2);
  world.model.insertLinesAbove(1);
  world.model.insertLinesAbove(2);
  await settled();
  same(world.posted, ['kestro_marks;1;5;2;7']);
  world.page.kestroRemoveMarks('[1, 99]');
  assert.equal(world.model.decorations.size, 1);
  // A press in the glyph margin, and one elsewhere.
  const press = (type, fields) => world.page.editor.mouseDown.forEach((l) => l({ target: { type, position: { lineNumber: 6 } }, event: fields }));
  world.posted.length = 0;
  press(2, { rightButton: true, shiftKey: true });
  press(6, { leftButton: true });
  same(world.posted, ['kestro_glyph_click;6;right;1;0;0']);
  // The next model has a table of its own.
  const next = new StubModel();
  world.page.editor.model = next;
  world.page.kestroAddMarks('[[4,"bookmark",1]]');
  assert.equal(next.decorations.size, 1);
  assert.equal(world.page.kestroMarkTables.get(next).marks.size, 1);
});

test('a model set aside keeps its marks and highlights: its moves are reported, and it has them when shown again', async () => {
  const world = loadPage();
  const first = world.model;
  world.page.kestroAddMarks('[[1,"bookmark",2]]');
  world.page.kestroSetHighlights(JSON.stringify({ kind: 'search-hit', ranges: [[1, 1, 1, 2]] }));
  const second = new StubModel();
  world.page.editor.model = second;
  world.page.kestroAddMarks('[[2,"bookmark",3]]');
  world.page.kestroRemoveMarks('[1]');  // not the document on show's: nothing goes
  assert.equal(first.decorations.size, 2);
  // Late edits of the first model still move its mark, by the host's number.
  first.insertLinesAbove(1);
  await settled();
  same(world.posted, ['kestro_marks;1;3']);
  // A new look reaches the marks of every model.
  world.page.kestroDefineMarkKind(JSON.stringify({ kind: 'bookmark', glyph: 'B', color: '#123' }));
  assert.equal([...first.decorations.values()].filter((d) => d.options.glyphMarginClassName).length, 1);
  world.page.editor.model = first;
  world.page.kestroRemoveMarks('[1]');
  world.page.kestroSetHighlights(JSON.stringify({ kind: 'search-hit', ranges: [] }));
  assert.equal(first.decorations.size, 0, 'the first model had its own tables back');
  assert.equal(second.decorations.size, 1);
  first.dispose();
  assert.equal(world.page.kestroMarkTables.has(first), false);
  assert.equal(world.page.kestroHighlightTables.has(first), false);
});

test('kinds become style rules whose texts cannot leave their CSS string, and bad looks are refused', () => {
  const world = loadPage();
  assert.equal(world.page.kestroCssString('a"\\\n'), '"\\61 \\22 \\5c \\a "');
  const rules = [];
  world.page.kestroSetStyleRule = (selector, declarations) => rules.push([selector, declarations]);
  world.page.kestroDefineMarkKind(JSON.stringify({ kind: 'flag', glyph: 'F"', color: '#00ff00', description: 'd' }));
  same(rules.pop(), ['.kestro-mark-1::before', 'content: "\\46 \\22 "; color: #00ff00;']);
  assert.throws(() => world.page.kestroDefineMarkKind(JSON.stringify({ kind: 'bad', glyph: 'x', color: 'red; x: y' })), /colour/);
  world.page.kestroDefineHighlightKind(JSON.stringify({ kind: 'hit', background: '#ff000080', border: '#00f', wholeLine: true }));
  same(rules.pop(), ['.kestro-highlight-1', 'background-color: #ff000080; box-shadow: inset 0 0 0 1px #00f;']);
  world.page.kestroSetHighlights(JSON.stringify({ kind: 'hit', ranges: [[1, 1, 1, 3]] }));
  const [decoration] = world.model.decorations.values();
  assert.equal(decoration.options.isWholeLine, true);
  world.page.kestroSetHighlights(JSON.stringify({ kind: 'hit', ranges: [] }));
  assert.equal(world.model.decorations.size, 0);
});

test('markers go to the document on show, and a model that goes clears its owners\' markers', () => {
  const world = loadPage();
  world.page.kestroSetMarkers(JSON.stringify({ owner: 'lint', markers: [[8, 1, 1, 1, 2, 'm', '', '']] }));
  world.page.kestroSetMarkers(JSON.stringify({ owner: 'cc', markers: [[4, 1, 1, 1, 2, 'n', 's', 'c']] }));
  world.page.kestroSetMarkers(JSON.stringify({ owner: 'cc', markers: [] }));
  world.model.dispose();
  same(world.markers, [['lint', 1], ['cc', 1], ['cc', 0], ['lint', 0]]);
  world.page.editor = null;
  world.page.kestroSetMarkers(JSON.stringify({ owner: 'lint', markers: [[8, 1, 1, 1, 2, 'm', '', '']] }));
  assert.equal(world.markers.length, 4, 'no document, no markers');
});
