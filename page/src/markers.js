// Diagnostics the host sets (component/Diagnostics.h): for each owner, the editor's
// markers of the document's model. The editor draws them and moves them with the edits;
// a model that goes takes its markers with it.
'use strict';

/** The owners with markers on each model. */
var kestroMarkerOwners = new WeakMap();

function kestroOwnersOf(model) {
  var owners = kestroMarkerOwners.get(model);
  if (owners) return owners;
  owners = new Set();
  kestroMarkerOwners.set(model, owners);
  // The marker service keeps markers by the model's name, after the model: they go with it.
  model.onWillDispose(function () {
    owners.forEach(function (owner) { monaco.editor.setModelMarkers(model, owner, []); });
    owners.clear();
  });
  return owners;
}

/**
 * Sets the markers of one owner on the document on show: `text` is the JSON text
 * {"owner": name, "markers": [[severity, startLine, startColumn, endLine, endColumn,
 * message, source, code], ...]}, the severity in the editor's numbers (1 hint, 2
 * information, 4 warning, 8 error). An empty list removes the owner's markers.
 */
function kestroSetMarkers(text) {
  var data = JSON.parse(text);
  var model = kestroDocumentModel();
  if (!model) return;
  var markers = new Array(data.markers.length);
  for (var i = 0; i < markers.length; i++) {
    var m = data.markers[i];
    markers[i] = {
      severity: m[0], startLineNumber: m[1], startColumn: m[2], endLineNumber: m[3], endColumn: m[4],
      message: m[5], source: m[6] || undefined, code: m[7] || undefined
    };
  }
  var owners = kestroOwnersOf(model);
  if (markers.length > 0) owners.add(data.owner); else owners.delete(data.owner);
  monaco.editor.setModelMarkers(model, data.owner, markers);
}
