// Overwrite mode for the example editor: while it is on, a typed character takes the
// place of the one after the cursor instead of pushing it on, as the Insert key does
// in gedit and Kate. Monaco's standalone editor cannot switch its own overtype mode,
// so this does it with the editor's public calls, on the editor the user types in (the
// single editor, or the modified side of the diff editor). The Insert key switches it
// at once, in the page, so that no key typed right after it goes the old way; the
// window follows the page's key event. The window runs this file followed by a call of
// kestroExampleSetOverwrite(on) after every new view and when it switches the mode.
(function () {
  'use strict';

  function activeEditor() {
    if (typeof editor !== 'undefined' && editor != null) return editor;
    if (typeof diffeditor !== 'undefined' && diffeditor != null) return diffeditor.getModifiedEditor();
    return null;
  }

  // The range a typed character replaces for one selection: the selection itself, or
  // the character after the cursor (both units of a surrogate pair); nothing at the
  // end of a line, where the character is added as in insert mode.
  function replacedRange(model, selection) {
    if (!selection.isEmpty()) return selection;
    const lineNumber = selection.positionLineNumber;
    const column = selection.positionColumn;
    const line = model.getLineContent(lineNumber);
    let end = column;
    if (column <= line.length) {
      const code = line.charCodeAt(column - 1);
      end = column + (code >= 0xd800 && code <= 0xdbff && column < line.length ? 2 : 1);
    }
    return new monaco.Range(lineNumber, column, lineNumber, end);
  }

  function typeOver(target, event) {
    const key = event.browserEvent.key;
    // Only a plain character; shortcuts, named keys and input methods go their own way.
    if (event.ctrlKey || event.altKey || event.metaKey || typeof key !== 'string' || Array.from(key).length !== 1) return;
    if (event.browserEvent.isComposing || target.getOption(monaco.editor.EditorOption.readOnly)) return;
    const model = target.getModel();
    if (!model) return;
    const edits = target.getSelections().map(function (selection) {
      return { range: replacedRange(model, selection), text: key, forceMoveMarkers: true };
    });
    event.preventDefault();
    event.stopPropagation();
    target.executeEdits('overwrite', edits, function (inverse) {
      return inverse.map(function (operation) {
        const end = operation.range;
        return new monaco.Selection(end.endLineNumber, end.endColumn, end.endLineNumber, end.endColumn);
      });
    });
  }

  function showMode(target, on) {
    target.updateOptions({ cursorStyle: on ? 'block' : 'line' });
  }

  // Sets overwrite mode on or off for the editor the user types in, and lets the
  // Insert key switch it; false when there is no editor yet.
  window.kestroExampleSetOverwrite = function (on) {
    const state = window.kestroExampleOverwrite || (window.kestroExampleOverwrite = { on: false, target: null, listener: null });
    const target = activeEditor();
    if (state.listener && state.target !== target) {
      state.listener.dispose();
      state.listener = null;
    }
    state.target = target;
    state.on = on;
    if (target == null) return false;
    showMode(target, on);
    if (!state.listener) {
      state.listener = target.onKeyDown(function (event) {
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
        if (event.keyCode === monaco.KeyCode.Insert && plain) {
          state.on = !state.on;
          showMode(target, state.on);
        } else if (state.on) {
          typeOver(target, event);
        }
      });
    }
    return true;
  };
})();
