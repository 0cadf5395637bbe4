'use strict';
// Runs the scripts that the editor component sends to its page, in the order sent, in
// one JavaScript context with a recording stand-in for the page (`monaco`, `editor`,
// `diffeditor`, `document` and the page's callbacks), and checks for every step:
//   - no script throws;
//   - every text (contents, languages, themes) arrives unchanged, code unit by code unit;
//   - every model name is decimal digits below 1000000 followed by the file's extension;
//   - the step's last script makes exactly the calls of its transfer, no more;
//   - every text lies inside its string literal: the script reads as its fixed pieces
//     with literal bodies in between that only the escape table's sequences interrupt;
//   - no injected code ran: `pwned` stays undefined and no new global appears;
//   - the view the step leaves exists, with the nine page callbacks wired to it.
//
// usage: node run_scripts.js <steps.json>   (the file written by script_steps)

const assert = require('node:assert/strict');
const fs = require('node:fs');
const vm = require('node:vm');

// ---- Texts from the JSON file --------------------------------------------------------

// 32-bit FNV-1a over the code units; the writer computes the same.
function unitHash(s) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < s.length; ++i) hash = Math.imul(hash ^ s.charCodeAt(i), 16777619) >>> 0;
  return hash;
}

// The text of a {s, n, h} record, after checking that JSON kept every unit.
function text(record, what) {
  assert.equal(record.s.length, record.n, `${what}: length changed on the way through JSON`);
  assert.equal(unitHash(record.s), record.h, `${what}: code units changed on the way through JSON`);
  return record.s;
}

function hexUnits(s, from, count = 8) {
  return Array.from(s.slice(from, from + count), (c) => c.charCodeAt(0).toString(16).padStart(4, '0')).join(' ') || '(end)';
}

function assertSameUnits(actual, expected, what) {
  assert.equal(typeof actual, 'string', `${what}: got ${typeof actual}, not a string`);
  if (actual === expected) return;
  let i = 0;
  while (i < actual.length && i < expected.length && actual.charCodeAt(i) === expected.charCodeAt(i)) ++i;
  assert.fail(`${what}: differs at code unit ${i} (lengths ${actual.length} and ${expected.length}): ` +
              `got ${hexUnits(actual, i)}, expected ${hexUnits(expected, i)}`);
}

function assertModelName(name, extension, what) {
  assert.equal(typeof name, 'string', `${what}: model name is not a string`);
  const digits = /^(0|[1-9][0-9]{0,5})/.exec(name);
  assert.ok(digits, `${what}: model name ${JSON.stringify(name)} does not begin with digits below 1000000`);
  assertSameUnits(name.slice(digits[0].length), extension, `${what}: extension of model name ${JSON.stringify(name)}`);
}

// ---- The page stand-in ---------------------------------------------------------------

const EVENTS = ['onKeyUp', 'onKeyDown', 'onMouseUp', 'onMouseDown', 'onMouseMove', 'onContextMenu',
                'onDidChangeModelContent', 'onDidChangeModelLanguage', 'onDidChangeCursorSelection'];
const callbackNames = (prefix) => EVENTS.map((event) => prefix + event.slice(2));
const EDITOR_CALLBACKS = callbackNames('editor');
const MODIFIED_CALLBACKS = callbackNames('modifiedEditor');

function createPage() {
  const calls = [];
  const record = (fn, args, result) => {
    calls.push({ fn, args, result });
    return result;
  };
  const container = { id: 'container' };

  class StubEditor {
    constructor(name, element) {
      this.name = name;
      this.element = element;
      this.model = null;
      this.handlers = [];
      this.disposed = false;
    }
    setModel(...args) { this.model = args[0]; record(`${this.name}.setModel`, args); }
    updateOptions(...args) { record(`${this.name}.updateOptions`, args); }
    dispose(...args) { this.disposed = true; record(`${this.name}.dispose`, args); }
  }
  for (const event of EVENTS) {
    StubEditor.prototype[event] = function (...args) {
      this.handlers.push([event, args[0]]);
      record(`${this.name}.${event}`, args);
    };
  }

  class StubDiffEditor {
    constructor(element) {
      this.name = 'diffeditor';
      this.element = element;
      this.model = null;
      this.original = new StubEditor('diffeditor.original', element);
      this.modified = new StubEditor('diffeditor.modified', element);
      this.disposed = false;
    }
    setModel(...args) { this.model = args[0]; record('diffeditor.setModel', args); }
    getModifiedEditor(...args) { return record('diffeditor.getModifiedEditor', args, this.modified); }
    getOriginalEditor(...args) { return record('diffeditor.getOriginalEditor', args, this.original); }
    updateOptions(...args) { record('diffeditor.updateOptions', args); }
    dispose(...args) { this.disposed = true; record('diffeditor.dispose', args); }
  }

  const monaco = {
    editor: {
      create: (...args) => record('monaco.editor.create', args, new StubEditor('editor', args[0])),
      createDiffEditor: (...args) => record('monaco.editor.createDiffEditor', args, new StubDiffEditor(args[0])),
      createModel: (...args) => record('monaco.editor.createModel', args, { value: args[0], language: args[1], uri: args[2] }),
      setTheme: (...args) => record('monaco.editor.setTheme', args),
    },
    Uri: { file: (...args) => record('monaco.Uri.file', args, { scheme: 'file', path: args[0] }) },
  };
  const document = {
    getElementById: (...args) => record('document.getElementById', args, args[0] === 'container' ? container : null),
  };

  const sandbox = { monaco, document, editor: null, diffeditor: null };
  for (const name of [...EDITOR_CALLBACKS, ...MODIFIED_CALLBACKS]) sandbox[name] = function pageCallback() {};
  vm.createContext(sandbox);
  return { sandbox, calls, container, globals: Object.keys(sandbox).sort() };
}

// ---- Literal bodies ------------------------------------------------------------------

// What may follow a backslash inside an encoded text: the escape table's sequences.
const ESCAPE_SEQUENCES = ['\\', 'r', 'n', '"', 'u0027', 'u0026', 't', 'u0008', 'u000C', 'u0000'];

// Characters that the escape table replaces and that may stand in a literal as they are.
const REPLACED_IN_PLACE = ['\t', '\b', '\f', '\0', '&'];

// The index where the literal body that begins at `at` ends: at the first quote of
// either kind, carriage return or line feed. Every backslash before it must begin one of
// the escape table's sequences, and no other character of the table may stand as it is.
function literalBodyEnd(script, at, what) {
  let i = at;
  while (i < script.length) {
    const c = script[i];
    if (c === "'" || c === '"' || c === '\r' || c === '\n') break;
    assert.ok(!REPLACED_IN_PLACE.includes(c), `${what}: unit ${hexUnits(c, 0)} at ${i} was not escaped`);
    if (c !== '\\') {
      ++i;
      continue;
    }
    const sequence = ESCAPE_SEQUENCES.find((s) => script.startsWith(s, i + 1));
    assert.ok(sequence !== undefined, `${what}: backslash at ${i} begins no escape sequence: ${hexUnits(script, i)}`);
    i += 1 + sequence.length;
  }
  return i;
}

const BODY = Symbol('literal body');
const SHAPES = {
  language: ["editor.setModel(monaco.editor.createModel('", BODY, "', '", BODY, "')); "],
  file: ["editor.setModel(monaco.editor.createModel('", BODY, "', undefined, monaco.Uri.file('", BODY, "'))); "],
  compare: ["diffeditor.setModel({ original: monaco.editor.createModel('", BODY, "', undefined, monaco.Uri.file('", BODY,
            "')), modified: monaco.editor.createModel('", BODY, "', undefined, monaco.Uri.file('", BODY, "')) });"],
  theme: ["monaco.editor.setTheme('", BODY, "');"],
};

// The script must read as the fixed pieces of its form with literal bodies between them.
function assertShape(script, form, what) {
  let at = 0;
  for (const piece of SHAPES[form]) {
    if (piece === BODY) {
      at = literalBodyEnd(script, at, what);
    } else {
      assert.ok(script.startsWith(piece, at),
                `${what}: expected ${JSON.stringify(piece)} at ${at}, found ${JSON.stringify(script.slice(at, at + piece.length))}`);
      at += piece.length;
    }
  }
  assert.equal(at, script.length, `${what}: text after the end of the script's form`);
}

// ---- Checks per step -----------------------------------------------------------------

function assertCalls(calls, names, what) {
  assert.deepEqual(calls.map((call) => call.fn), names, `${what}: calls made`);
}

function checkTransfer(page, transfer, calls, what) {
  const { sandbox } = page;
  switch (transfer.form) {
    case 'language': {
      assertCalls(calls, ['monaco.editor.createModel', 'editor.setModel'], what);
      const [create, set] = calls;
      assert.equal(create.args.length, 2, `${what}: createModel arguments`);
      assertSameUnits(create.args[0], text(transfer.content, what), `${what}: content`);
      assertSameUnits(create.args[1], text(transfer.language, what), `${what}: language`);
      assert.equal(set.args.length, 1, `${what}: setModel arguments`);
      assert.equal(set.args[0], create.result, `${what}: setModel gets the new model`);
      assert.equal(sandbox.editor.model, create.result, `${what}: the editor shows the new model`);
      break;
    }
    case 'file': {
      assertCalls(calls, ['monaco.Uri.file', 'monaco.editor.createModel', 'editor.setModel'], what);
      const [uri, create, set] = calls;
      assert.equal(uri.args.length, 1, `${what}: Uri.file arguments`);
      assertModelName(uri.args[0], text(transfer.extension, what), what);
      assert.equal(create.args.length, 3, `${what}: createModel arguments`);
      assertSameUnits(create.args[0], text(transfer.content, what), `${what}: content`);
      assert.equal(create.args[1], undefined, `${what}: no language is named`);
      assert.equal(create.args[2], uri.result, `${what}: the model is named by the Uri`);
      assert.equal(set.args.length, 1, `${what}: setModel arguments`);
      assert.equal(set.args[0], create.result, `${what}: setModel gets the new model`);
      assert.equal(sandbox.editor.model, create.result, `${what}: the editor shows the new model`);
      break;
    }
    case 'compare': {
      assertCalls(calls, ['monaco.Uri.file', 'monaco.editor.createModel', 'monaco.Uri.file', 'monaco.editor.createModel',
                          'diffeditor.setModel'], what);
      const sides = [[calls[0], calls[1], transfer.original, transfer.originalExtension, 'original'],
                     [calls[2], calls[3], transfer.modified, transfer.modifiedExtension, 'modified']];
      for (const [uri, create, content, extension, side] of sides) {
        assert.equal(uri.args.length, 1, `${what}: ${side} Uri.file arguments`);
        assertModelName(uri.args[0], text(extension, what), `${what}: ${side}`);
        assert.equal(create.args.length, 3, `${what}: ${side} createModel arguments`);
        assertSameUnits(create.args[0], text(content, what), `${what}: ${side} content`);
        assert.equal(create.args[1], undefined, `${what}: ${side}: no language is named`);
        assert.equal(create.args[2], uri.result, `${what}: ${side} model is named by its Uri`);
      }
      const set = calls[4];
      assert.equal(set.args.length, 1, `${what}: diffeditor.setModel arguments`);
      const pair = set.args[0];
      assert.deepEqual(Object.keys(pair), ['original', 'modified'], `${what}: the pair of models`);
      assert.equal(pair.original, calls[1].result, `${what}: original model`);
      assert.equal(pair.modified, calls[3].result, `${what}: modified model`);
      assert.equal(sandbox.diffeditor.model, pair, `${what}: the diff editor shows the pair`);
      break;
    }
    case 'theme': {
      assertCalls(calls, ['monaco.editor.setTheme'], what);
      assert.equal(calls[0].args.length, 1, `${what}: setTheme arguments`);
      assertSameUnits(calls[0].args[0], text(transfer.theme, what), `${what}: theme`);
      break;
    }
    default:
      assert.fail(`${what}: unknown transfer form ${transfer.form}`);
  }
}

// The view that the step leaves must exist, made in the container, with the page's nine
// callbacks wired in order (in compare mode to the modified side only).
function checkView(page, view, what) {
  const { sandbox, container } = page;
  const wired = (names) => EVENTS.map((event, i) => [event, sandbox[names[i]]]);
  if (view === 'editor') {
    assert.equal(sandbox.diffeditor, null, `${what}: diffeditor is null`);
    assert.ok(sandbox.editor && !sandbox.editor.disposed, `${what}: the editor exists`);
    assert.equal(sandbox.editor.element, container, `${what}: the editor is made in the container`);
    assert.deepEqual(sandbox.editor.handlers, wired(EDITOR_CALLBACKS), `${what}: editor callbacks`);
  } else {
    assert.equal(sandbox.editor, null, `${what}: editor is null`);
    assert.ok(sandbox.diffeditor && !sandbox.diffeditor.disposed, `${what}: the diff editor exists`);
    assert.equal(sandbox.diffeditor.element, container, `${what}: the diff editor is made in the container`);
    assert.deepEqual(sandbox.diffeditor.modified.handlers, wired(MODIFIED_CALLBACKS), `${what}: modified-side callbacks`);
    assert.deepEqual(sandbox.diffeditor.original.handlers, [], `${what}: original side has no callbacks`);
  }
}

function checkNothingInjected(page, what) {
  assert.equal(page.sandbox.pwned, undefined, `${what}: injected code ran`);
  assert.deepEqual(Object.keys(page.sandbox).sort(), page.globals, `${what}: globals changed`);
}

// Calls that the scripts of a view change may make: dispose the old view, create the
// new one in the container, and wire the page callbacks to it.
const VIEW_CHANGE_CALLS = new Set(['editor.dispose', 'diffeditor.dispose', 'document.getElementById', 'monaco.editor.create',
                                   'monaco.editor.createDiffEditor', 'diffeditor.getModifiedEditor',
                                   ...EVENTS.map((event) => `editor.${event}`), ...EVENTS.map((event) => `diffeditor.modified.${event}`)]);

function runStep(page, step, seen) {
  const what = step.name;
  const scripts = step.scripts.map((record, i) => text(record, `${what}: script ${i}`));
  assert.ok(scripts.length > 0, `${what}: no script was sent`);
  let lastCalls = [];
  scripts.forEach((script, i) => {
    page.calls.length = 0;
    try {
      vm.runInContext(script, page.sandbox, { filename: `${what} #${i}` });
    } catch (error) {
      assert.fail(`${what}: script ${i} threw ${error}: ${JSON.stringify(script.slice(0, 200))}`);
    }
    lastCalls = page.calls.slice();
    const transfers = step.transfer !== null && i === scripts.length - 1;
    if (!transfers) {
      for (const call of lastCalls) assert.ok(VIEW_CHANGE_CALLS.has(call.fn), `${what}: script ${i} calls ${call.fn}`);
    }
  });
  if (step.transfer !== null) {
    assertShape(scripts.at(-1), step.transfer.form, what);
    checkTransfer(page, step.transfer, lastCalls, what);
    seen.add(step.transfer.form);
  }
  checkView(page, step.view, what);
  checkNothingInjected(page, what);
  seen.add(step.view);
  return scripts.length;
}

function main() {
  const file = process.argv[2];
  assert.ok(file, 'usage: node run_scripts.js <steps.json>');
  const { steps } = JSON.parse(fs.readFileSync(file, 'utf8'));
  const page = createPage();
  const seen = new Set();
  let scriptCount = 0;
  for (const step of steps) scriptCount += runStep(page, step, seen);
  for (const kind of ['language', 'file', 'compare', 'theme', 'editor', 'diffeditor'])
    assert.ok(seen.has(kind), `no step covered ${kind}`);
  console.log(`${steps.length} steps, ${scriptCount} scripts: every text arrived unchanged and stayed in its literal`);
}

main();
