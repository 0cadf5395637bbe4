// The editors the host creates, and the eighteen callbacks its scripts attach to them.
//
// Messages (fields separated by ";"):
//   key_up / key_down;      keyCode;shift;alt;ctrl        keyCode: the browser's legacy
//                                                         keyCode (Windows virtual keys)
//   mouse_up / mouse_down / mouse_move;  button;shift;alt;ctrl;x;y
//                                                         button: left, middle or right;
//                                                         x, y: pixels from the editor's
//                                                         top-left corner
//   content_change;  the editor's whole text, escaped
//   language_change; the language identifier of the shown model, escaped: when the
//                    model's language changes, and when the editor comes to show a
//                    model of another language than the one last posted
//   selection_change; the selected text, escaped
// Flags are "1" or "0". The context menu posts nothing.
'use strict';

/** The single editor, while the host shows it. */
var editor = null;
/** The diff editor, while the host shows it. */
var diffeditor = null;

function kestroFlag(value) {
  return value ? '1' : '0';
}

function kestroSingleEditor() {
  return editor;
}

function kestroModifiedEditor() {
  return diffeditor ? diffeditor.getModifiedEditor() : null;
}

function kestroKeyMessage(kind, e) {
  var event = e.browserEvent || e;
  return kind + ';' + (event.keyCode | 0) + ';' + kestroFlag(event.shiftKey) + ';' +
    kestroFlag(event.altKey) + ';' + kestroFlag(event.ctrlKey);
}

function kestroButtonWord(event, moving) {
  if (moving) {
    var buttons = event.buttons | 0;
    if (buttons & 1) return 'left';
    if (buttons & 4) return 'middle';
    if (buttons & 2) return 'right';
    return 'left';
  }
  if (event.button === 1) return 'middle';
  if (event.button === 2) return 'right';
  return 'left';
}

function kestroMouseMessage(kind, e, codeEditor, moving) {
  var event = (e.event && e.event.browserEvent) || e.browserEvent || e;
  var x = 0;
  var y = 0;
  var node = codeEditor ? codeEditor.getDomNode() : null;
  if (node) {
    var corner = node.getBoundingClientRect();
    x = Math.round(event.clientX - corner.left);
    y = Math.round(event.clientY - corner.top);
  }
  return kind + ';' + kestroButtonWord(event, moving) + ';' + kestroFlag(event.shiftKey) + ';' +
    kestroFlag(event.altKey) + ';' + kestroFlag(event.ctrlKey) + ';' + x + ';' + y;
}

/** The model's whole text as it was given, a leading byte order mark included. */
function kestroWholeText(model) {
  return model.getValue(monaco.editor.EndOfLinePreference.TextDefined, true);
}

/**
 * Reports an edit: as changes when the host keeps a copy of the document
 * (changes.js), otherwise as the whole text.
 */
function kestroPostContent(which, e) {
  if (kestroChangeStream.available()) {
    var changed = which();
    if (changed) kestroChangeStream.contentChanged(changed, e);
    return;
  }
  kestroContentMessage.request(function () {
    var codeEditor = which();
    var model = codeEditor ? codeEditor.getModel() : null;
    if (!model) return null;
    return kestroTextMessage('content_change', kestroWholeText(model));
  });
}

function kestroPostSelection(which) {
  if (kestroChangeStream.available()) {
    var selecting = which();
    if (selecting) kestroChangeStream.selectionChanged(selecting);
    return;
  }
  kestroSelectionMessage.request(function () {
    var codeEditor = which();
    var model = codeEditor ? codeEditor.getModel() : null;
    var selection = codeEditor ? codeEditor.getSelection() : null;
    if (!model || !selection) return null;
    return kestroTextMessage('selection_change', model.getValueInRange(selection));
  });
}

/** The language last reported to the host; the page starts with a plain-text model. */
var kestroShownLanguage = 'plaintext';

function kestroReportLanguage(language) {
  kestroShownLanguage = language;
  kestroPost('language_change;' + kestroEscape(language));
}

function kestroPostLanguage(e) {
  kestroReportLanguage(e.newLanguage);
}

/**
 * Posts the language of the model `codeEditor` comes to show when it differs from the
 * language last reported (a transfer brings a model whose language follows its file
 * extension, say).
 */
function kestroFollowShownLanguage(codeEditor) {
  codeEditor.onDidChangeModel(function () {
    var model = codeEditor.getModel();
    if (model && model.getLanguageId() !== kestroShownLanguage) kestroReportLanguage(model.getLanguageId());
    kestroFollowShownModel(codeEditor);
  });
  kestroFollowShownModel(codeEditor);
  return codeEditor;
}

/** A host that keeps a copy of the document gets the whole text of each model shown. */
function kestroFollowShownModel(codeEditor) {
  if (kestroChangeStream.available()) kestroChangeStream.shown(codeEditor);
}

// The single editor.
function editorKeyUp(e) { kestroPost(kestroKeyMessage('key_up', e)); }
function editorKeyDown(e) { kestroPost(kestroKeyMessage('key_down', e)); }
function editorMouseUp(e) { kestroPost(kestroMouseMessage('mouse_up', e, kestroSingleEditor(), false)); }
function editorMouseDown(e) { kestroPost(kestroMouseMessage('mouse_down', e, kestroSingleEditor(), false)); }
function editorMouseMove(e) { kestroPost(kestroMouseMessage('mouse_move', e, kestroSingleEditor(), true)); }
function editorContextMenu() {}
function editorDidChangeModelContent(e) { kestroPostContent(kestroSingleEditor, e); }
function editorDidChangeModelLanguage(e) { kestroPostLanguage(e); }
function editorDidChangeCursorSelection() { kestroPostSelection(kestroSingleEditor); }

// The modified side of the diff editor.
function modifiedEditorKeyUp(e) { kestroPost(kestroKeyMessage('key_up', e)); }
function modifiedEditorKeyDown(e) { kestroPost(kestroKeyMessage('key_down', e)); }
function modifiedEditorMouseUp(e) { kestroPost(kestroMouseMessage('mouse_up', e, kestroModifiedEditor(), false)); }
function modifiedEditorMouseDown(e) { kestroPost(kestroMouseMessage('mouse_down', e, kestroModifiedEditor(), false)); }
function modifiedEditorMouseMove(e) { kestroPost(kestroMouseMessage('mouse_move', e, kestroModifiedEditor(), true)); }
function modifiedEditorContextMenu() {}
function modifiedEditorDidChangeModelContent(e) { kestroPostContent(kestroModifiedEditor, e); }
function modifiedEditorDidChangeModelLanguage(e) { kestroPostLanguage(e); }
function modifiedEditorDidChangeCursorSelection() { kestroPostSelection(kestroModifiedEditor); }
