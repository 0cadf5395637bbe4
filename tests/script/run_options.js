'use strict';
// Checks the component's verdicts on editor-option texts (written by options_cases)
// against JavaScript's own JSON.parse, and runs each script it sent with the page's real
// options.js and stand-in editors:
//   - a text the component accepts is one that JSON.parse reads as an object, and the
//     script hands exactly that object to updateOptions of the single editor, or of the
//     diff editor, once; nothing else runs (`pwned` stays undefined);
//   - a text the component refuses is one that JSON.parse does not read as an object,
//     and it sends no script.
//
// usage: node run_options.js <cases.json> <page/src/options.js>

const assert = require('node:assert/strict');
const fs = require('node:fs');
const vm = require('node:vm');

function text(record, what) {
  assert.equal(record.s.length, record.n, `${what}: length changed on the way through JSON`);
  return record.s;
}

function readsAsObject(source) {
  try {
    const value = JSON.parse(source);
    return value !== null && typeof value === 'object' && !Array.isArray(value);
  } catch (error) {
    return false;
  }
}

const [casesFile, optionsFile] = process.argv.slice(2);
const cases = JSON.parse(fs.readFileSync(casesFile, 'utf8')).cases;
const optionsSource = fs.readFileSync(optionsFile, 'utf8');

function runOn(view, script, what) {
  const calls = [];
  const stub = (name) => ({ updateOptions: (options) => calls.push({ name, options }) });
  const sandbox = { editor: view === 'editor' ? stub('editor') : null, diffeditor: view === 'diff' ? stub('diffeditor') : null };
  vm.createContext(sandbox);
  vm.runInContext(optionsSource, sandbox, { filename: 'options.js' });
  vm.runInContext(script, sandbox, { filename: what });
  assert.equal(sandbox.pwned, undefined, `${what}: code in the text ran`);
  return calls;
}

let accepted = 0;
let refused = 0;
cases.forEach((c, i) => {
  const source = text(c.text, `case ${i}`);
  const what = `case ${i} ${JSON.stringify(source)}`;
  const scripts = c.scripts.map((s, k) => text(s, `${what} script ${k}`));
  if (!c.accepted) {
    assert.deepEqual(scripts, [], `${what}: refused, yet sent a script`);
    assert.ok(!readsAsObject(source), `${what}: refused, yet JSON.parse reads it as an object`);
    ++refused;
    return;
  }
  ++accepted;
  assert.ok(readsAsObject(source), `${what}: accepted, yet JSON.parse does not read it as an object`);
  assert.equal(scripts.length, 1, `${what}: one script`);
  for (const view of ['editor', 'diff']) {
    const calls = runOn(view, scripts[0], `${what} on the ${view}`);
    assert.equal(calls.length, 1, `${what} on the ${view}: one updateOptions call`);
    assert.equal(calls[0].name, view === 'editor' ? 'editor' : 'diffeditor');
    // Compared as JSON: the object comes from the page's realm (and Infinity reads as null).
    assert.equal(JSON.stringify(calls[0].options), JSON.stringify(JSON.parse(source)), `${what}: the options as set`);
  }
});
assert.ok(accepted >= 1000 && refused >= 1000, `${accepted} texts accepted, ${refused} refused: the cases test too little`);
console.log(`${cases.length} texts: ${accepted} accepted, ${refused} refused, as JSON.parse reads them`);

// Options the editor library cannot apply are reported on the console (which the host
// reads), and the script still fails.
{
  const reported = [];
  const sandbox = {
    editor: { updateOptions: () => { throw new RangeError('Maximum call stack size exceeded'); } },
    diffeditor: null,
    console: { error: (text) => reported.push(String(text)) },
  };
  vm.createContext(sandbox);
  vm.runInContext(optionsSource, sandbox, { filename: 'options.js' });
  assert.throws(() => vm.runInContext("kestroSetEditorOptions('{\"a\":1}')", sandbox), /Maximum call stack/);
  assert.deepEqual(reported, ['The editor options could not be applied: Maximum call stack size exceeded']);
}
