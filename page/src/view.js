// The cursor, the selection and the view of the editor the user types in, as the host
// sets them. Places come with the host's basis (edits.js) and move along with the
// changes the host had not received.
//
//   kestroSelect('{"base":b,"prior":p,"anchor":[line,column],"active":[line,column]}')
//   kestroRevealLine('{"base":b,"prior":p,"line":n,"center":"always"|"outside"}')
//   kestroFocusEditor()
'use strict';

function kestroSelect(text) {
  kestroHostPlacements++;  // counted whatever follows: the host counts every call it sends
  if (kestroCursorChannel() !== null) kestroCursorMoved();  // a report with the count, even where the place stays
  var request = JSON.parse(text);
  var codeEditor = kestroTypingEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  if (!model) return;
  var moved = kestroMoveHostPlaces(model, request.base, [request.anchor, request.active], [false, false]);
  codeEditor.setSelection(new monaco.Selection(moved[0][0], moved[0][1], moved[1][0], moved[1][1]));
  codeEditor.revealPositionInCenterIfOutsideViewport({ lineNumber: moved[1][0], column: moved[1][1] });
}

function kestroRevealLine(text) {
  var request = JSON.parse(text);
  var codeEditor = kestroTypingEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  if (!model) return;
  var line = kestroMoveHostPlaces(model, request.base, [[request.line, 1]], [false])[0][0];
  if (request.center === 'always') codeEditor.revealLineInCenter(line);
  else codeEditor.revealLineInCenterIfOutsideViewport(line);
}

function kestroFocusEditor() {
  var codeEditor = kestroTypingEditor();
  if (codeEditor) codeEditor.focus();
}
