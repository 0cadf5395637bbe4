// The differences of the diff editor (component/DiffNavigation.h): the way from one to
// the next, and, once the host watches them, a report whenever their count or the one
// the modified side's cursor is in changes:
//   kestro_differences;count;current       current: from 1, 0 when the cursor is in none
'use strict';

/** The last report, [count, current]; null: none for the diff editor on show. */
var kestroDifferencesReported = null;
/** The diff editors whose differences the host watches. */
var kestroDifferencesWatched = new WeakSet();

/** The line a difference is shown at: its first changed line, or the line its deleted lines followed. */
function kestroDifferenceLine(change) {
  return Math.max(1, change.modifiedStartLineNumber);
}

/** The difference (from 1) that `line` lies in; 0 for none. */
function kestroDifferenceAt(changes, line) {
  for (var i = 0; i < changes.length; i++) {
    var change = changes[i];
    var inside = change.modifiedEndLineNumber === 0 ? kestroDifferenceLine(change) === line
      : line >= change.modifiedStartLineNumber && line <= change.modifiedEndLineNumber;
    if (inside) return i + 1;
  }
  return 0;
}

/**
 * The index of the difference to go to from `line` by `step` (1 next, -1 previous):
 * the one after (before) the difference the line is in, or the first one below (above)
 * the line; round at either end.
 */
function kestroDifferenceTarget(changes, line, step) {
  var count = changes.length;
  var current = kestroDifferenceAt(changes, line);
  if (current > 0) return (current - 1 + (step > 0 ? 1 : count - 1)) % count;
  if (step > 0) {
    for (var i = 0; i < count; i++) if (kestroDifferenceLine(changes[i]) > line) return i;
    return 0;
  }
  for (var j = count - 1; j >= 0; j--) if (kestroDifferenceLine(changes[j]) < line) return j;
  return count - 1;
}

function kestroLineChanges() {
  if (typeof diffeditor === 'undefined' || diffeditor == null) return null;
  return diffeditor.getLineChanges();
}

/** Moves the modified side's cursor to the next (step 1) or previous (-1) difference and shows it. */
function kestroGoToDifference(step) {
  var changes = kestroLineChanges();
  if (!changes || changes.length === 0) return;
  var modified = diffeditor.getModifiedEditor();
  var position = modified.getPosition();
  var line = kestroDifferenceLine(changes[kestroDifferenceTarget(changes, position ? position.lineNumber : 1, step)]);
  modified.setPosition({ lineNumber: line, column: 1 });
  modified.revealLineInCenter(line);
}

function kestroReportDifferences() {
  var changes = kestroLineChanges();
  if (!changes) return;
  var position = diffeditor.getModifiedEditor().getPosition();
  var report = [changes.length, kestroDifferenceAt(changes, position ? position.lineNumber : 1)];
  var last = kestroDifferencesReported;
  if (last && last[0] === report[0] && last[1] === report[1]) return;
  kestroDifferencesReported = report;
  kestroPost('kestro_differences;' + report[0] + ';' + report[1]);
}

/** Reports the differences of the diff editor on show from now on. */
function kestroWatchDifferences() {
  if (typeof diffeditor === 'undefined' || diffeditor == null || kestroDifferencesWatched.has(diffeditor)) return;
  kestroDifferencesWatched.add(diffeditor);
  kestroDifferencesReported = null;
  diffeditor.onDidUpdateDiff(kestroReportDifferences);
  diffeditor.getModifiedEditor().onDidChangeCursorPosition(kestroReportDifferences);
  kestroReportDifferences();
}
