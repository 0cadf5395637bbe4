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
//   edit made has been reported to the host, so that the host knows which text of the page
//   holds it; for ranges it did not apply, "kestro_edited;n;why" after the whole text:
//   "overlap" (a change the host had not received touched the inside of a range),
//   "stale" (the page no longer knows the text the host computed the edit on) or
//   "failed" (nothing to apply it to, or the model refused it).
//
// The basis "b" says which version of the model the host's text was taken from: a
// version id, "initial" (the text the model began with) or null (unknown: the ranges
// stand as given); the host made "p" edits of its own on top. The ranges are placed over
// every change since that version that the host's text lacks (the user's typing, an
// undo, an insertion the page placed), as collaborative editors transform their edits:
// an edit made while the user types lands where the host meant it, and the user's
// insertion at a range's start or end stays the user's, outside the range. For that,
// each model keeps a bounded log of its last change events (without their texts).
'use strict';

/**
 * The change events a model's log keeps at most, and the changes they may hold together
 * (the log keeps no text: a change is its range and the shape of its text). An edit whose
 * basis is older than the log is refused, never placed by guess.
 */
var kestroLogEvents = 4096;
var kestroLogChanges = 1 << 16;

/** The number of the host's last edit the page has taken. */
var kestroLastHostEdit = 0;

/**
 * The host's edit being applied, while it is: {model, changes, logged} (its ranges as the
 * host gave them, in the host's text). The change event it makes is logged as the host's own.
 */
var kestroApplyingHostEdit = null;

/** Starts the log of `model`'s change events. */
function kestroStartLog(model) {
  model.kestroLog = {
    initialVersion: model.getVersionId(),
    initialAlternative: model.getAlternativeVersionId(),
    from: model.getVersionId(),  // the oldest version the log can move places from
    entries: [],
    changes: 0
  };
  model.onDidChangeContent(function (e) { kestroLogChange(model, e); });
}

function kestroComparePlaces(a, b) {
  return a[0] !== b[0] ? a[0] - b[0] : a[1] - b[1];
}

/**
 * A change as the log keeps it: the range it replaced ([line, column] places in the text
 * before it) and the shape of the text put there (its line breaks, CR LF, CR or LF, and
 * the length of its last line), which is all that moving a place needs.
 */
function kestroLoggedChange(from, to, text) {
  // Every change event is logged, a paste of megabytes too: the breaks are counted in
  // place, without splitting the text into lines, and each kind of break is looked for
  // again only once the one found before has been passed.
  var breaks = 0;
  var lineStart = 0;
  var lf = text.indexOf('\n');
  var cr = text.indexOf('\r');
  while (lf !== -1 || cr !== -1) {
    var at = cr === -1 || (lf !== -1 && lf < cr) ? lf : cr;
    breaks++;
    lineStart = at + (at === cr && lf === at + 1 ? 2 : 1);
    if (lf !== -1 && lf < lineStart) lf = text.indexOf('\n', lineStart);
    if (cr !== -1 && cr < lineStart) cr = text.indexOf('\r', lineStart);
  }
  return { from: from, to: to, breaks: breaks, last: text.length - lineStart };
}

/** Changes of one event, from the last place to the first (as each is in the text before the event). */
function kestroFromLastPlace(a, b) {
  return kestroComparePlaces(b.from, a.from);
}

function kestroLogChange(model, e) {
  var log = model.kestroLog;
  if (log) {
    var applying = kestroApplyingHostEdit && kestroApplyingHostEdit.model === model ? kestroApplyingHostEdit : null;
    if (!applying || !applying.logged) {
      var changes = applying ? applying.changes : (e.changes || []).map(function (change) {
        var r = change.range;
        return kestroLoggedChange([r.startLineNumber, r.startColumn], [r.endLineNumber, r.endColumn], change.text);
      }).sort(kestroFromLastPlace);
      if (applying) applying.logged = true;
      kestroAppendLogEntry(log, {
        version: e.versionId,
        alternative: model.getAlternativeVersionId(),
        own: !!applying,
        flush: !!e.isFlush,
        changes: changes
      });
    }
  }
  // The model's own event comes after the editor's, which has handed the change on, and
  // once the version ids are final (an undo sets the alternative one after the editor's
  // event): the save point's report is queued from here, behind the change.
  kestroQueueModifiedReport();
}

function kestroAppendLogEntry(log, entry) {
  log.entries.push(entry);
  log.changes += entry.changes.length;
  while (log.entries.length > 0 && (log.entries.length > kestroLogEvents || log.changes > kestroLogChanges)) {
    var old = log.entries.shift();
    log.changes -= old.changes.length;
    log.from = old.version;
  }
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

/** Where the text of `change` ends when it is put at `from`. */
function kestroChangeEnd(from, change) {
  return change.breaks === 0 ? [from[0], from[1] + change.last] : [from[0] + change.breaks, change.last + 1];
}

/**
 * `place` (in the text before `change`) in the text after it. A place before the change
 * stays; one at the change's end or after it moves with it. At the start of a change that
 * replaced nothing (an insertion there) the place goes after the inserted text when
 * `afterInsertion`, and stays before it otherwise; at the start of one that replaced
 * something it stays. A place inside the replaced range (which the callers that must not
 * guess refuse first) goes to the end of the text put there.
 */
function kestroPlaceAfter(place, change, afterInsertion) {
  var fromStart = kestroComparePlaces(place, change.from);
  if (fromStart < 0) return place;
  var insertion = kestroComparePlaces(change.from, change.to) === 0;
  if (fromStart === 0 && !(insertion && afterInsertion)) return place;
  var end = kestroChangeEnd(change.from, change);
  if (kestroComparePlaces(place, change.to) <= 0) return end;
  if (place[0] === change.to[0]) return [end[0], end[1] + place[1] - change.to[1]];
  return [place[0] + end[0] - change.to[0], place[1]];
}

/**
 * Whether `change` touches the inside of the range from `from` to `to`: they overlap, or
 * one is an insertion strictly inside the other. Changes that only meet at an edge do not.
 */
function kestroChangeOverlaps(from, to, change) {
  var compare = kestroComparePlaces;
  var emptyRange = compare(from, to) === 0;
  var insertion = compare(change.from, change.to) === 0;
  if (emptyRange && insertion) return false;
  if (emptyRange) return compare(change.from, from) < 0 && compare(from, change.to) < 0;
  if (insertion) return compare(from, change.from) < 0 && compare(change.from, to) < 0;
  return compare(change.from, to) < 0 && compare(from, change.to) < 0;
}

/**
 * `ranges` (logged changes of one party, each in the text before `changes`, the other
 * party's changes of one event) in the text after those changes; null when one of them
 * touched the inside of a range. `hosts` says whose the ranges are: the other party's
 * insertion at a host range's start stays before the range and one at its end after it
 * (it is theirs, not the host's to replace), and the host's insertion at the place of
 * theirs goes after it. With the user's ranges over the host's changes (`hosts` false)
 * the same order holds from the other side, and the result is again from the last place
 * to the first.
 */
function kestroRangesAfter(ranges, changes, hosts) {
  var moved = [];
  for (var r = 0; r < ranges.length; r++) {
    var range = ranges[r];
    var from = range.from;
    var to = range.to;
    for (var c = 0; c < changes.length; c++) {
      var change = changes[c];
      if (kestroChangeOverlaps(from, to, change)) return null;  // the same either way round
      var insertion = kestroComparePlaces(from, to) === 0;
      var movedFrom = kestroPlaceAfter(from, change, hosts || !insertion);
      to = insertion ? movedFrom : kestroPlaceAfter(to, change, false);
      from = movedFrom;
    }
    moved.push({ from: from, to: to, breaks: range.breaks, last: range.last, text: range.text });
  }
  return hosts ? moved : moved.sort(kestroFromLastPlace);
}

function kestroHostRangesAfter(ranges, changes) { return kestroRangesAfter(ranges, changes, true); }

function kestroChangesAfterHost(changes, ranges) { return kestroRangesAfter(changes, ranges, false); }

/**
 * The changes of `model` since the host's basis that the host's text lacks (the user's
 * typing, an undo, an insertion the page placed), each event's in the host's text as it
 * stood then: {events}; or {refused: why} when the log cannot tell ("stale": the basis is
 * unknown to the log or older than it, the text was replaced as a whole, or the host's
 * `prior` own edits on the basis are not the ones the log holds; `prior` null: not checked).
 *
 * The host's text is the basis with its own edits on top, the model's the basis with every
 * change in the order the page made them. Each own edit the page applied was placed over the
 * other changes before it, so those changes, seen from the host's text, are moved over it in
 * turn (as collaborative editors transform their histories).
 */
function kestroChangesSinceBasis(model, base, prior) {
  var log = model.kestroLog;
  var at = log ? kestroBasisIn(log, base) : null;
  if (!at) return { refused: 'stale' };
  var events = [];
  var own = 0;
  for (var i = at.index; i < log.entries.length; i++) {
    var entry = log.entries[i];
    if (entry.flush) return { refused: 'stale' };
    if (!entry.own) {
      if (entry.changes.length > 0) events.push(entry.changes);
      continue;
    }
    own++;
    var ranges = entry.changes;
    for (var e = 0; e < events.length; e++) {
      var moved = kestroChangesAfterHost(events[e], ranges);
      ranges = kestroHostRangesAfter(ranges, events[e]);
      if (!moved || !ranges) return { refused: 'stale' };
      events[e] = moved;
    }
  }
  if (prior !== null && own !== prior) return { refused: 'stale' };
  return { events: events };
}

/**
 * The host's places in `model` as it is now (for the cursor and the view, which may be
 * moved by guess): each moved along with the changes since the basis that the host's
 * text lacks. `ends[i]` marks the end of a range. The places stay as given when the log
 * cannot tell.
 */
function kestroMoveHostPlaces(model, base, places, ends) {
  var since = base === null || base === undefined ? { refused: 'unknown' } : kestroChangesSinceBasis(model, base, null);
  if (!since.events) return places;
  return places.map(function (place, i) {
    for (var e = 0; e < since.events.length; e++)
      for (var c = 0; c < since.events[e].length; c++) place = kestroPlaceAfter(place, since.events[e][c], !ends[i]);
    return place;
  });
}

/**
 * The host's edit ranges in `model` as it is now: {ranges}, or {refused: why} ("overlap":
 * a change the host's text lacks touched the inside of a range; or why the changes since
 * the basis are unknown). Without a basis (null: an engine that reports no versions) the
 * ranges stand as given.
 */
function kestroPlaceHostRanges(model, request, ranges) {
  if (request.base === null || request.base === undefined) return { ranges: ranges };
  var since = kestroChangesSinceBasis(model, request.base, typeof request.prior === 'number' ? request.prior : 0);
  if (!since.events) return since;
  for (var e = 0; e < since.events.length; e++) {
    ranges = kestroHostRangesAfter(ranges, since.events[e]);
    if (!ranges) return { refused: 'overlap' };
  }
  return { ranges: ranges };
}

/** Applies the host's edit ranges; '' when done, or why not. */
function kestroApplyOwnEdits(codeEditor, model, request) {
  var given = request.edits.map(function (edit) {
    var range = kestroLoggedChange(edit.from, edit.to, edit.text);
    range.text = edit.text;
    return range;
  });
  var placed = kestroPlaceHostRanges(model, request, given);
  if (!placed.ranges) return placed.refused;
  var operations = placed.ranges.map(function (range) {
    return { range: new monaco.Range(range.from[0], range.from[1], range.to[0], range.to[1]), text: range.text };
  });
  kestroHostUndoStop(model);
  kestroApplyingHostEdit = { model: model, changes: given.slice().sort(kestroFromLastPlace), logged: false };
  try {
    model.pushEditOperations(codeEditor.getSelections(), operations, function () { return null; });
  } finally {
    kestroApplyingHostEdit = null;
  }
  kestroHostUndoStop(model);
  return '';
}

function kestroInsertAtCursor(codeEditor, text) {
  var selections = codeEditor.getSelections();
  if (!selections || selections.length === 0) return false;
  kestroHostUndoStop(codeEditor.getModel());
  var done = codeEditor.executeEdits('kestro', selections.map(function (selection) {
    return { range: selection, text: text, forceMoveMarkers: true };
  }), function (inverse) {
    return inverse.map(function (operation) {
      var end = operation.range.getEndPosition();
      return new monaco.Selection(end.lineNumber, end.column, end.lineNumber, end.column);
    });
  });
  kestroHostUndoStop(codeEditor.getModel());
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

/**
 * Posts "kestro_edited;<edit>" once what the edit changed has reached the host, or
 * "kestro_edited;<edit>;<why>" for an edit the page did not apply ("overlap", "stale",
 * "failed"), after the whole text, so that the host takes the page's.
 */
function kestroConfirmEdit(edit, refused, codeEditor, model) {
  if (refused && model && !model.isDisposed()) kestroReportWholeText(codeEditor, model);
  var post = function () { kestroPost('kestro_edited;' + edit + (refused ? ';' + refused : '')); };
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
  var ranges = Array.isArray(request.edits);
  // An undo or an insertion that changed nothing needs no whole text: the host's is right.
  var refused = ranges ? 'failed' : '';
  try {
    if (!model) return;
    if (ranges) refused = kestroApplyOwnEdits(codeEditor, model, request);
    else if (typeof request.insert === 'string') kestroInsertAtCursor(codeEditor, request.insert);
    else if (request.command === 'undo' || request.command === 'redo') codeEditor.trigger('kestro', request.command, null);
  } catch (error) {
    console.error('The application\'s edit could not be applied: ' + String(error && error.message || error));
  } finally {
    kestroConfirmEdit(request.edit, refused, codeEditor, model);
  }
}

/** Keeps a log of every model's changes, from its creation on. */
function kestroPrepareEdits(monaco) {
  monaco.editor.onDidCreateModel(kestroStartLog);
  kestroWatchTypingEditors(monaco, kestroWatchSavePoint);
}

// Edit groups: while the host holds one open, its edits (ranges and insertions) are one
// step of the undo history: the stops between them are left out, and the group's own
// stops at its start and end keep it apart from the user's typing around it.

/** True while the host's edit group is open. */
var kestroHostUndoGroupOpen = false;

/** Ends the undo step of `model` before or after a host edit, unless a group is open. */
function kestroHostUndoStop(model) {
  if (!kestroHostUndoGroupOpen && model) model.pushStackElement();
}

/** Opens (`open` true) or closes the host's edit group on the model on show. */
function kestroHostUndoGroup(open) {
  var codeEditor = kestroTypingEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  kestroHostUndoGroupOpen = false;
  kestroHostUndoStop(model);
  kestroHostUndoGroupOpen = !!open;
}
