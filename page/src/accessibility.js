// The editor for assistive technologies (screen readers): Monaco's accessibility
// support, the names of the editors after their documents, and announcements. Nothing
// of it runs until the host turns it on, which it does only while an assistive
// technology is active; the editors the host creates from then on take it at once.
//
//   kestroSetAccessibility('{"on":true,"pageSize":n,"label":"...","original":"...","modified":"..."}')
//   kestroAnnounce('"text"')
//   kestroFocusTypingText()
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
    if (typeof editor !== 'undefined' && editor != null) editor.updateOptions({ accessibilitySupport: 'auto' });
    if (typeof diffeditor !== 'undefined' && diffeditor != null) diffeditor.updateOptions({ accessibilitySupport: 'auto' });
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
    return create.apply(this, args);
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
    if (state.on) diff.getOriginalEditor().updateOptions({ ariaLabel: state.original });
    return diff;
  };
}
