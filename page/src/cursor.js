// The cursor position, for a host that takes it through a channel of its own
// (window.chrome.webview.kestroCursor, offered by the Qt engine): the primary cursor's
// line and column (from 1; columns count UTF-16 units, as Monaco does), the length
// of the primary selection, where that selection is anchored (line and column), and
// whether the model can undo and redo (bit 1: undo, bit 2: redo), of the editor the user
// types in (the single editor, or the modified side of the diff editor), and how many of
// the host's cursor and selection calls (kestroSelect) the page had run then, so that the
// host can tell a report from before its last call. At most one
// report a frame, and only when one of them has changed. A host without the channel gets
// nothing from here, and the page's messages are the same either way.
'use strict';

/**
 * The last report, [line, column, selectionLength, anchorLine, anchorColumn, undoState,
 * hostPlacements]; null: none yet.
 */
var kestroCursorReported = null;
/** The host's cursor and selection calls the page has run. */
var kestroHostPlacements = 0;
/** True while a frame is requested for the next report. */
var kestroCursorFramePending = false;

function kestroCursorChannel() {
  var webview = window.chrome && window.chrome.webview;
  return webview && typeof webview.kestroCursor === 'function' ? webview.kestroCursor : null;
}

function kestroTypingEditor() {
  if (editor != null) return editor;
  return diffeditor != null ? diffeditor.getModifiedEditor() : null;
}

function kestroReportCursor() {
  kestroCursorFramePending = false;
  var codeEditor = kestroTypingEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  var position = codeEditor ? codeEditor.getPosition() : null;
  var selection = codeEditor ? codeEditor.getSelection() : null;
  if (!model || !position || !selection) return;
  var undoState = (model.canUndo() ? 1 : 0) | (model.canRedo() ? 2 : 0);
  var report = [position.lineNumber, position.column, model.getValueLengthInRange(selection),
    selection.selectionStartLineNumber, selection.selectionStartColumn, undoState, kestroHostPlacements];
  var last = kestroCursorReported;
  if (last && report.every(function (value, i) { return value === last[i]; })) return;
  kestroCursorReported = report;
  kestroCursorChannel().apply(null, report);
}

/** Asks for a report at the next frame; a burst of changes gives one report. */
function kestroCursorMoved() {
  if (kestroCursorFramePending) return;
  kestroCursorFramePending = true;
  requestAnimationFrame(kestroReportCursor);
}

function kestroWatchCursor(codeEditor) {
  codeEditor.onDidChangeCursorSelection(kestroCursorMoved);
  codeEditor.onDidChangeModel(kestroCursorMoved);
  // An edit away from the cursor (the host's, an undo) changes what can be undone.
  codeEditor.onDidChangeModelContent(kestroCursorMoved);
  kestroCursorMoved();
  return codeEditor;
}

/**
 * Hands `watch` each editor the user types in that the host creates from now on: a
 * single editor, or the modified side of a diff editor.
 */
function kestroWatchTypingEditors(monaco, watch) {
  var create = monaco.editor.create;
  monaco.editor.create = function () {
    var codeEditor = create.apply(this, arguments);
    watch(codeEditor);
    return codeEditor;
  };
  var createDiffEditor = monaco.editor.createDiffEditor;
  monaco.editor.createDiffEditor = function () {
    var diff = createDiffEditor.apply(this, arguments);
    watch(diff.getModifiedEditor());
    return diff;
  };
}

/** Makes the editors the host creates report their cursor, when the host takes it. */
function kestroPrepareCursor(monaco) {
  if (kestroCursorChannel() === null) return;
  kestroWatchTypingEditors(monaco, kestroWatchCursor);
}
