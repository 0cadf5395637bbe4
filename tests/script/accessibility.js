'use strict';
// The page's accessibility (accessibility.js) in a plain JavaScript context with stand-ins
// for Monaco and the document: off, the editors the host creates get its options as they
// are (the same object) and the page is untouched; on, every editor and both diff sides
// are readable and named, later names reach the editors on show, and off again gives
// Monaco its own detection back. No browser is needed.
//
// usage: node accessibility.js <folder of the page's sources>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const pageFolder = process.argv[2] || path.join(__dirname, '../../page/src');
const source = fs.readFileSync(path.join(pageFolder, 'accessibility.js'), 'utf8');

class StubEditor {
  constructor(options) {
    this.options = Object.assign({}, options);
    this.created = options;
    this.actions = [];
  }
  updateOptions(options) { Object.assign(this.options, options); }
  getOption() { return this.options.ariaLabel; }
  addAction(action) {
    const entry = { action, disposed: false, dispose() { this.disposed = true; } };
    this.actions.push(entry);
    return entry;
  }
  liveActions() { return this.actions.filter((entry) => !entry.disposed).map((entry) => entry.action.id); }
}

class StubDiffEditor {
  constructor(options) {
    this.options = Object.assign({}, options);
    this.created = options;
    this.original = new StubEditor({});
    this.modified = new StubEditor({});
  }
  updateOptions(options) { Object.assign(this.options, options); }
  getOriginalEditor() { return this.original; }
  getModifiedEditor() { return this.modified; }
}

function page() {
  const appended = [];
  const context = {
    editor: null,
    diffeditor: null,
    monaco: {
      KeyMod: { Alt: 512, CtrlCmd: 2048 },
      KeyCode: { F1: 59 },
      editor: {
        EditorOption: { ariaLabel: 8 },
        create: (element, options) => new StubEditor(options),
        createDiffEditor: (element, options) => new StubDiffEditor(options),
      },
    },
    document: {
      createElement: () => ({ attributes: {}, setAttribute(name, value) { this.attributes[name] = value; },
                              appendChild(child) { this.textContent = (this.textContent || '') + child.textContent; },
                              set textContent(text) { this._text = text; }, get textContent() { return this._text || ''; } }),
      body: { appendChild: (node) => appended.push(node) },
    },
    kestroTypingEditor: () => context.editor,
  };
  vm.createContext(context);
  vm.runInContext(source, context, { filename: 'accessibility.js' });
  vm.runInContext('kestroPrepareAccessibility(monaco)', context);
  return { context, appended, run: (script) => vm.runInContext(script, context) };
}

test('off, the options the host gives go through as they are and the page is untouched', () => {
  const { context, appended, run } = page();
  const options = { id: 'editor', theme: 'vs-dark' };
  context.editor = context.monaco.editor.create(null, options);
  assert.equal(context.editor.created, options);
  const diffOptions = { id: 'diffeditor' };
  context.diffeditor = context.monaco.editor.createDiffEditor(null, diffOptions);
  assert.equal(context.diffeditor.created, diffOptions);
  assert.deepEqual(context.editor.liveActions(), []);
  assert.equal(appended.length, 0);
  run("kestroSetAccessibility('{\"label\":\"a.cpp\"}')");  // names alone turn nothing on
  assert.equal(context.editor.options.accessibilitySupport, undefined);
});

test('on, every editor and both diff sides are readable, named and have the help', () => {
  const { context, run } = page();
  run("kestroSetAccessibility('{\"on\":true,\"pageSize\":30,\"label\":\"a.cpp\",\"original\":\"Original: o.cpp\",\"modified\":\"Modified: a.cpp\"}')");
  context.editor = context.monaco.editor.create(null, { theme: 'vs' });
  assert.equal(context.editor.options.accessibilitySupport, 'on');
  assert.equal(context.editor.options.accessibilityPageSize, 30);
  assert.equal(context.editor.options.ariaLabel, 'a.cpp');
  assert.equal(context.editor.options.theme, 'vs');
  assert.deepEqual(context.editor.liveActions(), ['kestro.accessibilityHelp']);

  const diff = context.monaco.editor.createDiffEditor(null, {});
  context.editor = null;
  context.diffeditor = diff;
  assert.equal(diff.options.originalAriaLabel, 'Original: o.cpp');
  assert.equal(diff.options.modifiedAriaLabel, 'Modified: a.cpp');
  assert.equal(diff.original.options.ariaLabel, 'Original: o.cpp');

  // New names reach the sides on show; a page size that is no count is ignored.
  run("kestroSetAccessibility('{\"original\":\"Original: p.cpp\",\"modified\":\"Modified: b.cpp, modified\",\"pageSize\":-4}')");
  assert.equal(diff.original.options.ariaLabel, 'Original: p.cpp');
  assert.equal(diff.modified.options.ariaLabel, 'Modified: b.cpp, modified');
  assert.equal(diff.modified.options.accessibilityPageSize, 30);
  assert.deepEqual(diff.modified.liveActions(), ['kestro.accessibilityHelp']);

  // Off again: Monaco's own detection, and no help of ours.
  run("kestroSetAccessibility('{\"on\":false}')");
  assert.equal(diff.original.options.accessibilitySupport, 'auto');
  assert.equal(diff.modified.options.accessibilitySupport, 'auto');
  assert.deepEqual(diff.modified.liveActions(), []);
});

test('announcements go to one polite live region, each said anew', () => {
  const { appended, run } = page();
  run("kestroAnnounce('\"b.cpp\"')");
  run("kestroAnnounce('\"b.cpp\"')");
  assert.equal(appended.length, 1);
  assert.equal(appended[0].attributes['aria-live'], 'polite');
  assert.equal(appended[0].attributes.role, 'status');
  assert.equal(appended[0].textContent, 'b.cpp');
});
