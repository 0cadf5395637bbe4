'use strict';
// The page's documents (documents.js, with models.js keeping models and changes.js the
// numbers of documents) in a plain JavaScript context, with a stand-in for the single
// editor: a model set aside is never disposed while the host keeps it, and always once it
// does not; each comes back with its own view state; a kept model takes the number the host
// began for it, and a show that cannot take place takes none. No browser is needed.
//
// usage: node documents.js <folder of the page's sources>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const pageFolder = process.argv[2] || path.join(__dirname, '../../page/src');
const PAGE_FILES = ['escape.js', 'messages.js', 'changes.js', 'models.js', 'documents.js'];
const sources = PAGE_FILES.map((file) => [file, fs.readFileSync(path.join(pageFolder, file), 'utf8')]);

class StubModel {
  constructor(name) {
    this.name = name;
    this.disposed = false;
  }
  isDisposed() { return this.disposed; }
  dispose() {
    assert.equal(this.disposed, false, `${this.name} disposed twice`);
    this.disposed = true;
  }
}

// The single editor: its view state is a number the test sets, standing for the cursor.
class StubEditor {
  constructor() {
    this.model = null;
    this.view = 0;
  }
  getModel() { return this.model; }
  setModel(model) { this.model = model; }
  saveViewState() { return { cursor: this.view, of: this.model ? this.model.name : null }; }
  restoreViewState(state) { this.view = state.cursor; }
}

function loadPage() {
  const posted = [];
  const sandbox = {
    chrome: { webview: { postMessage(message) { posted.push(message); } } },
    setTimeout() { return 1; },
    clearTimeout() {},
    addEventListener() {},
    console,
    diffeditor: null,
  };
  sandbox.window = sandbox;
  vm.createContext(sandbox);
  for (const [file, source] of sources) vm.runInContext(source, sandbox, { filename: file });
  const editor = vm.runInContext('kestroTrackModels', sandbox)(new StubEditor());
  sandbox.editor = editor;
  const run = (expression) => vm.runInContext(expression, sandbox);
  return {
    editor,
    posted,
    page: sandbox,
    // The host's transfer of a new text for the document on show (document number `number`).
    transfer(name, number) {
      run(`kestroChangeStream.beginDocument(${number})`);
      const model = new StubModel(name);
      editor.setModel(model);
      return model;
    },
    show(request, number) {
      if (number !== undefined) run(`kestroChangeStream.beginDocument(${number})`);
      sandbox.kestroShowDocument(JSON.stringify(request));
    },
    close(document) { sandbox.kestroCloseDocument(JSON.stringify({ close: document })); },
    views() { return posted.filter((m) => m.startsWith('kestro_document_view;')); },
  };
}

test('models set aside survive the transfers and shows of other documents, and come back with their view state', () => {
  const world = loadPage();
  const a = world.transfer('a', 1);
  world.editor.view = 7;
  // A second document: a is set aside, and the host's transfer brings b's model.
  world.show({ show: 2, aside: 1, kept: false, view: null });
  const b = world.transfer('b', 2);
  assert.equal(a.disposed, false);
  assert.equal(world.editor.getModel(), b);
  // The view state as a text message carries it: escaped as the page escapes its texts.
  assert.deepEqual(world.views(), ['kestro_document_view;1;' + world.page.kestroEscape('{"cursor":7,"of":"a"}')]);
  world.editor.view = 3;
  // a shown again: its own model under the new number, its own view; b set aside.
  world.show({ show: 1, aside: 2, kept: true, view: null }, 3);
  assert.equal(world.editor.getModel(), a);
  assert.equal(a.kestroDocument, 3);
  assert.equal(world.editor.view, 7);
  assert.equal(b.disposed, false);
  world.show({ show: 2, aside: 1, kept: true, view: null }, 4);
  assert.equal(world.editor.view, 3);
  assert.equal(world.editor.getModel(), b);
  // A transfer into b replaces b's model, which goes; a stays.
  const b2 = world.transfer('b2', 5);
  assert.equal(b.disposed, true);
  assert.equal(a.disposed, false);
  // Closing a lets its model go; closing the document on show shows another, and the
  // model it leaves goes.
  world.close(1);
  assert.equal(a.disposed, true);
  world.show({ show: 3, aside: null, kept: false, view: '{"cursor":11}' });
  const c = world.transfer('c', 6);
  assert.equal(b2.disposed, true);
  assert.equal(world.editor.getModel(), c);
  assert.equal(world.editor.view, 11, 'the view state the host gave goes with the model its transfer brings');
});

test('a kept model the page does not have takes no number, and the next model does not either', () => {
  const world = loadPage();
  world.transfer('a', 1);
  assert.throws(() => world.show({ show: 9, aside: 1, kept: true, view: null }, 2));
  assert.equal(world.page.kestroChangeStream.pendingDocument, null);
  const next = new StubModel('next');
  world.editor.setModel(next);
  assert.notEqual(next.kestroDocument, 2);
});

test('without the host\'s documents nothing is kept and nothing is reported', () => {
  const world = loadPage();
  const a = world.transfer('a', 1);
  world.transfer('b', 2);
  assert.equal(a.disposed, true);
  assert.deepEqual(world.posted, []);
});
