// The page side of the cursor channel (CursorChannel.h), a part of the host script
// (EngineChannel.h): webview.kestroCursor(line, column, selectionLength, anchorLine,
// anchorColumn, undoState, hostPlacements), which page/src/cursor.js calls at most once a
// frame (the last four may be left out: the anchor is then the cursor, nothing can be
// undone, and no host placement has run).
// The latest report waits until the channel is up.

/** Adds webview.kestroCursor, which hands each report to the object `objectName`. */
function kestroCursorChannel(webview, whenConnected, objectName) {
  'use strict';
  var cursorBridge = null;
  var waitingReport = null;
  function send(report) {
    cursorBridge.report(report[0], report[1], report[2], report[3], report[4], report[5], report[6]);
  }
  function reportCursor(line, column, selectionLength, anchorLine, anchorColumn, undoState, hostPlacements) {
    var report = [line | 0, column | 0, selectionLength | 0,
      anchorLine === undefined ? line | 0 : anchorLine | 0, anchorColumn === undefined ? column | 0 : anchorColumn | 0, undoState | 0,
      hostPlacements | 0];
    if (cursorBridge === null) waitingReport = report; else send(report);
  }
  Object.defineProperty(webview, 'kestroCursor', { value: reportCursor });
  whenConnected(function (objects) {
    cursorBridge = objects[objectName] || null;
    if (cursorBridge !== null && waitingReport !== null) send(waitingReport);
    waitingReport = null;
  });
}
