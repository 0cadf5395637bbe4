// Highlights the host sets (component/GutterMarks.h): for each kind, decorations of the
// document's model that colour its ranges with the kind's look, moving with their text.
'use strict';

/** The looks the host did not define itself. */
var kestroBuiltInHighlightKinds = {
  'current-statement': { background: '#ffd70033', border: '#ffd700', wholeLine: true },
  'search-hit': { background: '#ff8c0059', border: '#ff8c00', wholeLine: false }
};
/** The highlight kinds in use: name → { className, wholeLine }. */
var kestroHighlightKinds = new Map();

function kestroApplyHighlightKind(name, look) {
  var background = kestroCssColor(look.background);
  var border = look.border ? kestroCssColor(look.border) : null;
  if (background === null) throw new TypeError('a highlight kind needs a background colour');
  var kind = kestroHighlightKinds.get(name);
  if (!kind) {
    kind = { className: 'kestro-highlight-' + (kestroHighlightKinds.size + 1), wholeLine: false };
    kestroHighlightKinds.set(name, kind);
  }
  kind.wholeLine = look.wholeLine === true;
  kestroSetStyleRule('.' + kind.className, 'background-color: ' + background + ';' +
    (border ? ' box-shadow: inset 0 0 0 1px ' + border + ';' : ''));
  return kind;
}

function kestroHighlightKind(name) {
  return kestroKnownKind(kestroHighlightKinds, kestroBuiltInHighlightKinds, name, kestroApplyHighlightKind);
}

/**
 * The highlights of each model that has any, for as long as the model lives (a document
 * the host sets aside keeps them): model → { model, byKind: kind → decoration ids }.
 */
var kestroHighlightTables = new Map();

function kestroHighlightsOf(model) {
  var table = kestroHighlightTables.get(model);
  if (table) return table;
  table = { model: model, byKind: new Map() };
  kestroHighlightTables.set(model, table);
  model.onWillDispose(function () { kestroHighlightTables.delete(model); });
  return table;
}

function kestroHighlightDecorations(kind, ranges) {
  var options = {
    className: kind.className,
    isWholeLine: kind.wholeLine,
    stickiness: monaco.editor.TrackedRangeStickiness.NeverGrowsWhenTypingAtEdges
  };
  return ranges.map(function (r) { return { range: new monaco.Range(r[0], r[1], r[2], r[3]), options: options }; });
}

/** Defines a highlight kind: {"kind", "background", "border", "wholeLine"}; its highlights on show take the new look. */
function kestroDefineHighlightKind(text) {
  var data = JSON.parse(text);
  if (typeof data.kind !== 'string' || data.kind.length === 0) throw new TypeError('a highlight kind needs a name');
  var kind = kestroApplyHighlightKind(data.kind, data);
  kestroHighlightTables.forEach(function (table) {
    var model = table.model;
    var ids = table.byKind.get(data.kind);
    if (model.isDisposed() || !ids) return;
    var ranges = ids.map(function (id) { return model.getDecorationRange(id); }).filter(Boolean).map(function (range) {
      return [range.startLineNumber, range.startColumn, range.endLineNumber, range.endColumn];
    });
    table.byKind.set(data.kind, model.deltaDecorations(ids, kestroHighlightDecorations(kind, ranges)));
  });
}

/** Sets the ranges of one kind on the document on show: {"kind", "ranges": [[startLine, startColumn, endLine, endColumn], ...]}. */
function kestroSetHighlights(text) {
  var data = JSON.parse(text);
  var model = kestroDocumentModel();
  var kind = kestroHighlightKind(data.kind);
  if (!model || !kind) return;
  var table = kestroHighlightsOf(model);
  var made = model.deltaDecorations(table.byKind.get(data.kind) || [], kestroHighlightDecorations(kind, data.ranges));
  if (made.length > 0) table.byKind.set(data.kind, made); else table.byKind.delete(data.kind);
}
