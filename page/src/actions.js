// Actions and keys, as the host asks: the editor's own actions run by id, the host's own
// actions (a label, a key chord, a place in the context menu), and host keys, which the
// editor lets pass so that they reach the host's shortcuts.
//
//   kestroRunAction('{"id":id}')
//   kestroAddAction('{"id":id,"label":l,"keys":[stroke, stroke?]|null,"menu":m,"order":n}')
//       running it posts "kestro_action;<id, escaped>"
//   kestroRemoveAction('{"id":id}')
//   kestroSetHostKeys('{"keys":[stroke, ...]}')
// A stroke: {"key": Monaco's KeyCode name, "code": the legacy keyCode, "ctrl", "alt",
// "shift", "meta"}. Each action belongs to the editor it was added to (Monaco scopes the
// key chord and the menu entry to that editor).
'use strict';

/** The host's actions on show, by id: {editor, registration}. */
var kestroActions = new Map();
/** The host keys: strokes the editor does not see. */
var kestroHostKeys = [];

function kestroRunAction(text) {
  var id = JSON.parse(text).id;
  var codeEditor = kestroTypingEditor();
  if (!codeEditor) return;
  var action = codeEditor.getAction(id);
  if (action) action.run();
  else codeEditor.trigger('kestro', id, null);
}

/** Monaco's number of a stroke. */
function kestroStrokeBinding(stroke) {
  var binding = monaco.KeyCode[stroke.key];
  if (typeof binding !== 'number') throw new TypeError('no key ' + stroke.key);
  if (stroke.ctrl) binding |= monaco.KeyMod.CtrlCmd;
  if (stroke.alt) binding |= monaco.KeyMod.Alt;
  if (stroke.shift) binding |= monaco.KeyMod.Shift;
  if (stroke.meta) binding |= monaco.KeyMod.WinCtrl;
  return binding;
}

function kestroKeyBinding(strokes) {
  var first = kestroStrokeBinding(strokes[0]);
  return strokes.length > 1 ? monaco.KeyMod.chord(first, kestroStrokeBinding(strokes[1])) : first;
}

function kestroDropAction(id) {
  var added = kestroActions.get(id);
  if (!added) return;
  kestroActions.delete(id);
  added.registration.dispose();
}

function kestroAddAction(text) {
  var request = JSON.parse(text);
  var codeEditor = kestroTypingEditor();
  if (!codeEditor) return;
  kestroDropAction(request.id);
  var id = request.id;
  var descriptor = {
    id: id,
    label: request.label,
    run: function () { kestroPost('kestro_action;' + kestroEscape(id)); }
  };
  if (Array.isArray(request.keys) && request.keys.length > 0) descriptor.keybindings = [kestroKeyBinding(request.keys)];
  if (request.menu) {
    descriptor.contextMenuGroupId = 'kestro';
    descriptor.contextMenuOrder = request.order;
  }
  kestroActions.set(id, { editor: codeEditor, registration: codeEditor.addAction(descriptor) });
}

function kestroRemoveAction(text) {
  kestroDropAction(JSON.parse(text).id);
}

function kestroSetHostKeys(text) {
  var keys = JSON.parse(text).keys;
  kestroHostKeys = Array.isArray(keys) ? keys : [];
}

function kestroIsHostKey(event) {
  for (var i = 0; i < kestroHostKeys.length; i++) {
    var key = kestroHostKeys[i];
    if (event.keyCode === key.code && !!event.ctrlKey === !!key.ctrl && !!event.altKey === !!key.alt &&
        !!event.shiftKey === !!key.shift && !!event.metaKey === !!key.meta) return true;
  }
  return false;
}

// Ahead of the editor: a host key never reaches it, and the page leaves it unhandled.
window.addEventListener('keydown', function (event) {
  if (kestroHostKeys.length > 0 && kestroIsHostKey(event)) event.stopImmediatePropagation();
}, true);
