// The editor for assistive technologies (screen readers): Monaco's accessibility
// support, the names of the editors after their documents, and announcements. Nothing
// of it runs until the host turns it on, which it does only while an assistive
// technology is active; the editors the host creates from then on take it at once.
//
//   kestroSetAccessibility('{"on":true,"pageSize":n,"label":"...","original":"...","modified":"..."}')
//   kestroAnnounce('"text"')
//   kestroFocusTypingText()
//
// While on, each editor has an accessibility help on Alt+F1 and Ctrl+F1 (the standalone
// Monaco library has none of its own): its keys, said in the live region.
'use strict';

var kestroAccessibility = {
  on: false,
  pageSize: 20,     // lines of the document around the cursor a screen reader can read at once
  label: '',        // the single editor's, and the diff editor's modified side's, name
  original: '',     // the diff editor's original side's name
  modified: '',
  region: null      // the live region of the announcements, made on the first one
};

/** The options that make an editor readable, for a single editor or a side. */
function kestroAccessibleOptions(label) {
  return { accessibilitySupport: 'on', accessibilityPageSize: kestroAccessibility.pageSize, ariaLabel: label };
}

/** What the editor's accessibility help (Alt+F1, Ctrl+F1) says about `codeEditor`. */
function kestroAccessibilityHelpText(codeEditor) {
  var label = codeEditor.getOption(monaco.editor.EditorOption.ariaLabel);
  return 'Accessibility help. ' + (label ? label + '. ' : '') +
    'Up and Down read the lines, Ctrl+Home and Ctrl+End go to the start and the end. ' +
    'F1 lists every command of the editor. Ctrl+M makes Tab move the focus out of the editor. ' +
    'Ctrl+F finds, Ctrl+H replaces, Ctrl+G goes to a line, F8 goes to the next problem, ' +
    'Ctrl+Space completes. Escape closes this help.';
}

/** The accessibility help on Alt+F1 and Ctrl+F1 of `codeEditor`, once. */
function kestroAddAccessibilityHelp(codeEditor) {
  if (codeEditor.kestroAccessibilityHelp) return;
  codeEditor.kestroAccessibilityHelp = codeEditor.addAction({
    id: 'kestro.accessibilityHelp',
    label: 'Accessibility Help',
    keybindings: [monaco.KeyMod.Alt | monaco.KeyCode.F1, monaco.KeyMod.CtrlCmd | monaco.KeyCode.F1],
    run: function () { kestroAnnounce(JSON.stringify(kestroAccessibilityHelpText(codeEditor))); }
  });
}

function kestroRemoveAccessibilityHelp(codeEditor) {
  if (!codeEditor.kestroAccessibilityHelp) return;
  codeEditor.kestroAccessibilityHelp.dispose();
  codeEditor.kestroAccessibilityHelp = null;
}

/** The editors on show: the single editor, or both sides of the diff editor. */
function kestroEditorsOnShow() {
  var editors = [];
  if (typeof editor !== 'undefined' && editor != null) editors.push(editor);
  if (typeof diffeditor !== 'undefined' && diffeditor != null) editors.push(diffeditor.getOriginalEditor(), diffeditor.getModifiedEditor());
  return editors;
}

/** Applies the accessibility state to the editors on show. */
function kestroApplyAccessibility() {
  var state = kestroAccessibility;
  if (!state.on) return;
  if (typeof editor !== 'undefined' && editor != null) editor.updateOptions(kestroAccessibleOptions(state.label));
  if (typeof diffeditor !== 'undefined' && diffeditor != null) {
    diffeditor.updateOptions({ originalAriaLabel: state.original, modifiedAriaLabel: state.modified });
    diffeditor.getOriginalEditor().updateOptions(kestroAccessibleOptions(state.original));
    diffeditor.getModifiedEditor().updateOptions(kestroAccessibleOptions(state.modified));
  }
  kestroEditorsOnShow().forEach(kestroAddAccessibilityHelp);
}

/**
 * Turns the accessibility on or off and names the editors; `text` is a JSON object with
 * any of on, pageSize, label, original and modified. Turning it off gives the editors
 * back Monaco's own detection ('auto').
 */
function kestroSetAccessibility(text) {
  var request = JSON.parse(text);
  var state = kestroAccessibility;
  var wasOn = state.on;
  ['label', 'original', 'modified'].forEach(function (name) {
    if (typeof request[name] === 'string') state[name] = request[name];
  });
  if (typeof request.pageSize === 'number' && request.pageSize >= 1) state.pageSize = Math.floor(request.pageSize);
  if (typeof request.on === 'boolean') state.on = request.on;
  if (state.on) {
    kestroApplyAccessibility();
  } else if (wasOn) {
    kestroEditorsOnShow().forEach(function (codeEditor) {
      codeEditor.updateOptions({ accessibilitySupport: 'auto' });
      kestroRemoveAccessibilityHelp(codeEditor);
    });
  }
}

/**
 * Says `text` (a JSON string) to a screen reader through a polite live region of the
 * page, without moving the focus. The same text twice in a row is said twice.
 */
function kestroAnnounce(text) {
  var message = JSON.parse(text);
  var state = kestroAccessibility;
  if (state.region === null) {
    state.region = document.createElement('div');
    state.region.setAttribute('role', 'status');
    state.region.setAttribute('aria-live', 'polite');
    state.region.className = 'kestro-announcement';
    document.body.appendChild(state.region);
  }
  state.region.textContent = '';
  var line = document.createElement('div');
  line.textContent = String(message);
  state.region.appendChild(line);
}

/**
 * Gives the focus back to the text of the editor the user types in, so that a screen
 * reader lands in the text again (after a menu or a dialog of the application closed).
 * Chromium tells assistive technologies of a focus only when it moves between two of its
 * accessibility updates: a text that still has the page's focus is left, and entered
 * again once the page has drawn a frame without it.
 */
function kestroFocusTypingText() {
  var codeEditor = typeof kestroTypingEditor === 'function' ? kestroTypingEditor() : null;
  if (!codeEditor) return;
  var active = document.activeElement;
  var node = codeEditor.getDomNode();
  if (!active || !node || !node.contains(active) || typeof active.blur !== 'function') {
    codeEditor.focus();
    return;
  }
  active.blur();
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      if (document.activeElement === document.body || document.activeElement === null) codeEditor.focus();
    });
  });
}

/** The editors the host creates take the accessibility state as they are made. */
function kestroPrepareAccessibility(monaco) {
  var create = monaco.editor.create;
  monaco.editor.create = function (element, options, override) {
    var args = Array.prototype.slice.call(arguments);
    if (kestroAccessibility.on) args[1] = Object.assign({}, options || {}, kestroAccessibleOptions(kestroAccessibility.label));
    var codeEditor = create.apply(this, args);
    if (kestroAccessibility.on) kestroAddAccessibilityHelp(codeEditor);
    return codeEditor;
  };
  var createDiffEditor = monaco.editor.createDiffEditor;
  monaco.editor.createDiffEditor = function (element, options, override) {
    var args = Array.prototype.slice.call(arguments);
    var state = kestroAccessibility;
    if (state.on) {
      args[1] = Object.assign({}, options || {}, kestroAccessibleOptions(state.modified),
        { originalAriaLabel: state.original, modifiedAriaLabel: state.modified });
    }
    var diff = createDiffEditor.apply(this, args);
    if (state.on) {
      diff.getOriginalEditor().updateOptions({ ariaLabel: state.original });
      kestroAddAccessibilityHelp(diff.getOriginalEditor());
      kestroAddAccessibilityHelp(diff.getModifiedEditor());
    }
    return diff;
  };
}
