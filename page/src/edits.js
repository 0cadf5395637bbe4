// The host's edits of the model on show (the single editor's, the diff editor's modified
// side), for a host that programs the editor. Nothing here posts a message or changes one
// unless the host sends one of these calls.
//
//   kestroHostEdit('<json>')   one edit, numbered by the host ("edit"):
//     {"edit":n,"base":b,"prior":p,"edits":[{"from":[line,column],"to":[line,column],"text":t}, ...]}
//         replaces the ranges (all in the host's text before the edit) as one step of
//         the undo history; the host's text already holds the result
//     {"edit":n,"insert":t}      puts t in the place of each selection, as a paste does
//     {"edit":n,"command":"undo"|"redo"}
//   Whatever the outcome, the page then posts "kestro_edited;n", once every change the
//   edit made has been reported to the host (a whole text, when the edit could not be
//   applied), so that the host knows which text of the page holds it.
//
// The basis "b" says which version of the model the host's text was taken from: a
// version id, "initial" (the text the model began with) or null (unknown); the host made
// "p" edits of its own on top. Places the host gives are moved along with the changes
// since that version that are not the host's own (the user's typing, an undo), so that an
// edit made while the user types lands where the host meant it. For that, each model
// keeps a log of its last change events.
'use strict';

/** The change events a model's log keeps at most, and the inserted text they may hold. */
var kestroLogEvents = 4096;
var kestroLogUnits = 1 << 22;

/** The number of the host's last edit the page has taken. */
var kestroLastHostEdit = 0;

/** The model a host edit is being applied to, while it is: its changes are the host's own. */
var kestroApplyingHostEdit = null;

/** Starts the log of `model`'s change events. */
function kestroStartLog(model) {
  model.kestroLog = {
    initialVersion: model.getVersionId(),
    initialAlternative: model.getAlternativeVersionId(),
    from: model.getVersionId(),  // the oldest version the log can move places from
    entries: [],
    units: 0
  };
  model.onDidChangeContent(function (e) { kestroLogChange(model, e); });
}

function kestroChangeUnits(entry) {
  var units = 0;
  for (var i = 0; i < entry.changes.length; i++) units += entry.changes[i].text.length;
  return units;
}

function kestroLogChange(model, e) {
  var log = model.kestroLog;
  if (!log) return;
  var entry = {
    version: e.versionId,
    alternative: model.getAlternativeVersionId(),
    own: kestroApplyingHostEdit === model,
    flush: !!e.isFlush,
    changes: e.changes || []
  };
  log.entries.push(entry);
  log.units += kestroChangeUnits(entry);
  while (log.entries.length > kestroLogEvents || (log.units > kestroLogUnits && log.entries.length > 1)) {
    var old = log.entries.shift();
    log.units -= kestroChangeUnits(old);
    log.from = old.version;
  }
  // The model's own event comes after the editor's, which has handed the change on, and
  // once the version ids are final (an undo sets the alternative one after the editor's
  // event): the save point's report is queued from here, behind the change.
  kestroQueueModifiedReport();
}

/**
 * Where the host's basis stands in `log`: the index of the first entry after it and the
 * alternative version id there (null when the log no longer knows it); null when the log
 * cannot tell (an unknown basis, or one older than the log).
 */
function kestroBasisIn(log, base) {
  var version = base === 'initial' ? log.initialVersion : base;
  if (typeof version !== 'number' || version < log.from) return null;
  var index = 0;
  while (index < log.entries.length && log.entries[index].version <= version) index++;
  var alternative = null;
  if (version === log.initialVersion) alternative = log.initialAlternative;
  else if (index > 0 && log.entries[index - 1].version === version) alternative = log.entries[index - 1].alternative;
  return { index: index, alternative: alternative };
}

function kestroComparePlaces(a, b) {
  return a[0] !== b[0] ? a[0] - b[0] : a[1] - b[1];
}

/** The place where `text` inserted at `start` ([line, column]) ends. */
function kestroInsertedEnd(start, text) {
  var lines = text.split(/\r\n|\r|\n/);
  if (lines.length === 1) return [start[0], start[1] + text.length];
  return [start[0] + lines.length - 1, lines[lines.length - 1].length + 1];
}

/**
 * `place` ([line, column], in the text before `change`) in the text after it. A place
 * inside the range the change replaced goes to the range's start, or, for the end of a
 * range (`isEnd`), to the end of the text put there; a place at the start stays.
 */
function kestroMovePlace(place, change, isEnd) {
  var range = change.range;
  var start = [range.startLineNumber, range.startColumn];
  var end = [range.endLineNumber, range.endColumn];
  if (kestroComparePlaces(place, start) <= 0) return place;
  var inserted = kestroInsertedEnd(start, change.text);
  if (kestroComparePlaces(place, end) < 0) return isEnd ? inserted : start;
  if (place[0] === end[0]) return [inserted[0], inserted[1] + place[1] - end[1]];
  return [place[0] + inserted[0] - end[0], place[1]];
}

/**
 * The host's places in `model` as it is now: each moved along with the changes since the
 * basis that are not the host's own. `ends[i]` marks the end of a range. The places stay
 * as given when the log cannot tell.
 */
function kestroMoveHostPlaces(model, base, places, ends) {
  var log = model.kestroLog;
  var at = log ? kestroBasisIn(log, base) : null;
  if (!at) return places;
  var moved = places.slice();
  for (var i = at.index; i < log.entries.length; i++) {
    var entry = log.entries[i];
    if (entry.own) continue;
    if (entry.flush) return places;  // the text was replaced as a whole: nothing maps
    // Monaco lists the changes of one event from the last place to the first, each in the
    // text before the event, so each one moves what the later ones left.
    for (var c = 0; c < entry.changes.length; c++)
      for (var p = 0; p < moved.length; p++) moved[p] = kestroMovePlace(moved[p], entry.changes[c], ends[p]);
  }
  return moved;
}

function kestroApplyOwnEdits(codeEditor, model, request) {
  var places = [];
  var ends = [];
  request.edits.forEach(function (edit) {
    places.push(edit.from, edit.to);
    var insertion = edit.from[0] === edit.to[0] && edit.from[1] === edit.to[1];
    ends.push(false, !insertion);
  });
  var moved = kestroMoveHostPlaces(model, request.base, places, ends);
  var operations = request.edits.map(function (edit, i) {
    var from = moved[2 * i];
    var to = moved[2 * i + 1];
    return { range: new monaco.Range(from[0], from[1], to[0], to[1]), text: edit.text };
  });
  model.pushStackElement();
  kestroApplyingHostEdit = model;
  try {
    model.pushEditOperations(codeEditor.getSelections(), operations, function () { return null; });
  } finally {
    kestroApplyingHostEdit = null;
  }
  model.pushStackElement();
  return true;
}

function kestroInsertAtCursor(codeEditor, text) {
  var selections = codeEditor.getSelections();
  if (!selections || selections.length === 0) return false;
  codeEditor.pushUndoStop();
  var done = codeEditor.executeEdits('kestro', selections.map(function (selection) {
    return { range: selection, text: text, forceMoveMarkers: true };
  }), function (inverse) {
    return inverse.map(function (operation) {
      var end = operation.range.getEndPosition();
      return new monaco.Selection(end.lineNumber, end.column, end.lineNumber, end.column);
    });
  });
  codeEditor.pushUndoStop();
  return done;
}

/** Makes the host take the whole text of `model` again (an edit could not be applied). */
function kestroReportWholeText(codeEditor, model) {
  if (kestroChangeStream.available()) {
    kestroChangeStream.resync(codeEditor, model, true);
    return;
  }
  kestroContentMessage.request(function () {
    return model.isDisposed() ? null : kestroTextMessage('content_change', kestroWholeText(model));
  });
}

/** Posts "kestro_edited;<edit>" once what the edit changed has reached the host. */
function kestroConfirmEdit(edit, done, codeEditor, model) {
  if (!done && model && !model.isDisposed()) kestroReportWholeText(codeEditor, model);
  var post = function () { kestroPost('kestro_edited;' + edit); };
  kestroPostWaiting();
  if (kestroChangeStream.available()) kestroChangeStream.whenSettled(post);
  else post();
}

/** The host's edit (see the top of this file). */
function kestroHostEdit(text) {
  var request = JSON.parse(text);
  if (request.edit > kestroLastHostEdit) kestroLastHostEdit = request.edit;
  var codeEditor = kestroTypingEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  var done = false;
  try {
    if (!model) done = false;
    else if (Array.isArray(request.edits)) done = kestroApplyOwnEdits(codeEditor, model, request);
    else if (typeof request.insert === 'string') done = kestroInsertAtCursor(codeEditor, request.insert);
    else if (request.command === 'undo' || request.command === 'redo') {
      codeEditor.trigger('kestro', request.command, null);
      done = true;
    }
  } catch (error) {
    console.error('The application\'s edit could not be applied: ' + String(error && error.message || error));
  } finally {
    // An undo or an insertion that changed nothing needs no whole text: the host's is right.
    kestroConfirmEdit(request.edit, done || !Array.isArray(request.edits), codeEditor, model);
  }
}

/** Keeps a log of every model's changes, from its creation on. */
function kestroPrepareEdits(monaco) {
  monaco.editor.onDidCreateModel(kestroStartLog);
  kestroWatchTypingEditors(monaco, kestroWatchSavePoint);
}
