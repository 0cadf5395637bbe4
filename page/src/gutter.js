// Gutter marks the host adds (component/GutterMarks.h): decorations of the document's
// model in the glyph margin, one per mark, each with the look of its kind. When edits
// move marks to other lines, the page reports their new lines:
//   kestro_marks;id;line[;id;line...]
// and, when the host takes them, presses in the glyph margin:
//   kestro_glyph_click;line;button;shift;alt;ctrl      button: left, middle or right
'use strict';

/** The looks the host did not define itself. */
var kestroBuiltInMarkKinds = {
  bookmark: { glyph: '\u25C6', color: '#3794ff', description: '' },
  breakpoint: { glyph: '\u25CF', color: '#e51400', description: '' }
};
/** The mark kinds in use: name → { className, description }. */
var kestroMarkKinds = new Map();

function kestroApplyMarkKind(name, look) {
  var color = kestroCssColor(look.color);
  if (typeof look.glyph !== 'string' || look.glyph.length === 0 || color === null)
    throw new TypeError('a mark kind needs a glyph and a colour');
  var kind = kestroMarkKinds.get(name);
  if (!kind) {
    if (kestroMarkKinds.size === 0) {
      kestroSetStyleRule('.kestro-mark', 'display: flex; align-items: center; justify-content: center;');
    }
    kind = { className: 'kestro-mark-' + (kestroMarkKinds.size + 1), description: '' };
    kestroMarkKinds.set(name, kind);
  }
  kind.description = typeof look.description === 'string' ? look.description : '';
  kestroSetStyleRule('.' + kind.className + '::before', 'content: ' + kestroCssString(look.glyph) + '; color: ' + color + ';');
  return kind;
}

/** The kind `name`, a built-in one prepared at its first use; null for one the page does not know. */
function kestroMarkKind(name) {
  return kestroKnownKind(kestroMarkKinds, kestroBuiltInMarkKinds, name, kestroApplyMarkKind);
}

/** Defines a mark kind: {"kind", "glyph", "color", "description"}; marks of it on show take the new look. */
function kestroDefineMarkKind(text) {
  var data = JSON.parse(text);
  if (typeof data.kind !== 'string' || data.kind.length === 0) throw new TypeError('a mark kind needs a name');
  kestroApplyMarkKind(data.kind, data);
  kestroMarkTables.forEach(function (table) {
    var model = table.model;
    if (model.isDisposed()) return;
    table.marks.forEach(function (mark) {
      if (mark.kind !== data.kind) return;
      var range = model.getDecorationRange(mark.decoration);
      if (range) mark.decoration = model.deltaDecorations([mark.decoration], [kestroMarkDecoration(range.startLineNumber, data.kind)])[0];
    });
  });
}

function kestroMarkDecoration(line, kindName) {
  var kind = kestroMarkKind(kindName);
  return {
    range: new monaco.Range(line, 1, line, 1),
    options: {
      glyphMarginClassName: 'kestro-mark ' + kind.className,
      glyphMarginHoverMessage: kind.description ? { value: kind.description } : undefined,
      // A line break typed before the mark's line takes the mark along with the line.
      stickiness: monaco.editor.TrackedRangeStickiness.GrowsOnlyWhenTypingAfter
    }
  };
}

/**
 * The marks of each model that has any, for as long as the model lives (a document the
 * host sets aside keeps its marks): model → { model, marks: id → { kind, decoration,
 * line (as last reported) }, reportDue }. A new model starts with none.
 */
var kestroMarkTables = new Map();

/** The table of `model`, made at its first use. */
function kestroMarksOf(model) {
  var table = kestroMarkTables.get(model);
  if (table) return table;
  table = { model: model, marks: new Map(), reportDue: false };
  kestroMarkTables.set(model, table);
  model.onDidChangeContent(function () { kestroMarksMayHaveMoved(table); });
  model.onWillDispose(function () { kestroMarkTables.delete(model); });
  return table;
}

/** Adds marks to the document on show: [[id, kind, line], ...]. */
function kestroAddMarks(text) {
  var added = JSON.parse(text);
  var model = kestroDocumentModel();
  if (!model) return;
  var table = kestroMarksOf(model);
  var replaced = [];
  var decorations = [];
  var marks = [];
  added.forEach(function (entry) {
    var id = entry[0];
    var kind = entry[1];
    var line = entry[2];
    if (!kestroMarkKind(kind)) return;
    var old = table.marks.get(id);
    if (old) replaced.push(old.decoration);
    decorations.push(kestroMarkDecoration(line, kind));
    marks.push({ id: id, kind: kind, line: line });
  });
  var made = model.deltaDecorations(replaced, decorations);
  marks.forEach(function (mark, i) { table.marks.set(mark.id, { kind: mark.kind, decoration: made[i], line: mark.line }); });
  // A line the model does not have (the host's text is behind the page's) puts the mark
  // on the nearest one, which the host hears.
  kestroMarksMayHaveMoved(table);
}

/** Removes marks: [id, ...]. */
function kestroRemoveMarks(text) {
  var ids = JSON.parse(text);
  var model = kestroDocumentModel();
  var table = model ? kestroMarkTables.get(model) : null;
  if (!table) return;
  var gone = [];
  ids.forEach(function (id) {
    var mark = table.marks.get(id);
    if (!mark) return;
    gone.push(mark.decoration);
    table.marks.delete(id);
  });
  if (gone.length > 0) table.model.deltaDecorations(gone, []);
}

function kestroMarksMayHaveMoved(table) {
  if (table.reportDue || table.marks.size === 0) return;
  table.reportDue = true;
  Promise.resolve().then(function () { kestroReportMarks(table); });
}

/**
 * Posts the marks of `table` whose line differs from the one last reported (one message
 * for a task's edits). Mark numbers are the host's for all its documents, so the report
 * of a model set aside needs no name of its document.
 */
function kestroReportMarks(table) {
  table.reportDue = false;
  var model = table.model;
  if (!model || model.isDisposed()) return;
  var moved = [];
  table.marks.forEach(function (mark, id) {
    var range = model.getDecorationRange(mark.decoration);
    if (!range || range.startLineNumber === mark.line) return;
    mark.line = range.startLineNumber;
    moved.push(id, mark.line);
  });
  if (moved.length > 0) kestroPost('kestro_marks;' + moved.join(';'));
}

/** The editors whose glyph-margin presses the host takes. */
var kestroGlyphClicks = new WeakMap();

function kestroGlyphFlag(value) {
  return value ? '1' : '0';
}

/** Shows the glyph margin in the document's editor; reports presses in it when `clicks`. */
function kestroUseGlyphMargin(clicks) {
  var codeEditor = kestroDocumentEditor();
  if (!codeEditor) return;
  codeEditor.updateOptions({ glyphMargin: true });
  var watched = kestroGlyphClicks.has(codeEditor);
  kestroGlyphClicks.set(codeEditor, clicks === true);
  if (watched) return;
  codeEditor.onMouseDown(function (e) {
    if (!kestroGlyphClicks.get(codeEditor)) return;
    if (!e.target || e.target.type !== monaco.editor.MouseTargetType.GUTTER_GLYPH_MARGIN || !e.target.position) return;
    var event = e.event;
    var button = event.rightButton ? 'right' : event.middleButton ? 'middle' : 'left';
    kestroPost('kestro_glyph_click;' + e.target.position.lineNumber + ';' + button + ';' + kestroGlyphFlag(event.shiftKey) + ';' +
      kestroGlyphFlag(event.altKey) + ';' + kestroGlyphFlag(event.ctrlKey));
  });
}
