// The save point, for a host that asks (kestroSavePoint): whether the model on show differs
// from the text last saved or handed over, by Monaco's alternative version id, which
// returns to its old value when an undo brings the old text back. Until the host's first
// call, nothing here posts anything.
//
//   kestroSavePoint('{"savePoint":s,"modified":m,"edit":e,"base":b,"prior":p}')
//       the host's text (on the basis b, with p edits of its own on top: edits.js) is
//       the save point s; none when m (the document counts as modified until the next)
//   kestroSavePoint('{"savePoint":s,"modified":m,"edit":e,"document":true}')
//       the model of the document handed over next begins at the save point s (none when m)
// "e" is the number of the host's last edit (edits.js), which a reloaded page learns so.
// Reports (when the state changes, under a new save point, or after a host edit):
// "kestro_modified;s;1;e" when the model on show differs from save point s,
// "kestro_modified;s;0;e" when not, e the host's last edit the page had taken then: the
// host knows a report from before its last edit for what it is. A report goes once the
// change that made it has reached the host (behind its content), so the host never hears
// of a modified text it does not hold yet.
'use strict';

var kestroSavePointState = {
  tracking: false,  // the host asked
  savePoint: 0,     // the host's number of the save point in force
  pending: null,    // {modified} for the model of the next document
  reported: null,   // the last report, "s;m;e"
  reportDue: false  // a report waits for what came before it to reach the host
};

/**
 * The alternative version id of the model at the host's text, or null when no version of
 * the model is that text or the log cannot tell. The host's text is the basis with its
 * `prior` own edits on top; each of them must have been applied to the host's text, which
 * holds when the changes before it that are not the host's own left the model as it was
 * (the user typed and undid it: the same alternative version id).
 */
function kestroSavedAlternative(model, base, prior) {
  var log = model.kestroLog;
  var at = log ? kestroBasisIn(log, base) : null;
  if (!at || at.alternative === null) return null;
  var hosts = at.alternative;  // the host's text
  var shown = at.alternative;  // the model's text as the log goes on
  var own = 0;
  for (var i = at.index; i < log.entries.length && own < prior; i++) {
    var entry = log.entries[i];
    if (entry.own) {
      if (shown !== hosts) return null;
      hosts = entry.alternative;
      own++;
    }
    shown = entry.alternative;
  }
  return own === prior ? hosts : null;
}

/**
 * Reports the model on show against the save point once everything handed to the host
 * so far has reached it (the change channel settled, or the whole texts waiting posted),
 * in the order of the others who wait for that (an edit's confirmation, a sync marker).
 */
function kestroQueueModifiedReport() {
  var state = kestroSavePointState;
  if (!state.tracking || state.reportDue) return;
  state.reportDue = true;
  var post = function () {
    state.reportDue = false;
    kestroPostModified();
  };
  // Called from the model's own event, which may come before the editor's (the user's
  // typing) or after it (an edit of the model): the change goes to the host in this task.
  if (kestroChangeStream.available()) {
    kestroChangeStream.whenSettled(post, true);
    return;
  }
  setTimeout(function () {
    kestroPostWaiting();
    post();
  }, 0);
}

function kestroPostModified() {
  var state = kestroSavePointState;
  var codeEditor = kestroTypingEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  if (!model || model.kestroSaved === undefined) return;  // a model the host never handed over
  var modified = model.kestroSaved === null || model.getAlternativeVersionId() !== model.kestroSaved;
  var report = state.savePoint + ';' + (modified ? '1' : '0') + ';' + kestroLastHostEdit;
  if (report === state.reported) return;
  state.reported = report;
  kestroPost('kestro_modified;' + report);
}

/** The save point of the host's `request` is in force: the reports name its number from now on. */
function kestroTakeSavePoint(request) {
  var state = kestroSavePointState;
  state.tracking = true;
  state.savePoint = request.savePoint;
  state.reported = null;
  if (request.edit > kestroLastHostEdit) kestroLastHostEdit = request.edit;
}

/** The alternative version id of `model` at the host's save point of `request`; null for none. */
function kestroRequestedSaved(model, request) {
  return request.modified ? null : kestroSavedAlternative(model, request.base, request.prior | 0);
}

/** The host's save point (see the top of this file). */
function kestroSavePoint(text) {
  var request = JSON.parse(text);
  kestroTakeSavePoint(request);
  if (request.document) {
    kestroSavePointState.pending = { modified: !!request.modified };
    return;
  }
  var codeEditor = kestroTypingEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  if (!model) return;
  model.kestroSaved = kestroRequestedSaved(model, request);
  kestroQueueModifiedReport();
}

/**
 * A kept model of the host's documents comes on show (documents.js) with the save point's
 * data `request`: the reports name its number from now on, and a model that has no save
 * point of its own yet (it was set aside before the host asked) takes the host's text.
 */
function kestroKeptModelSavePoint(request, model) {
  kestroTakeSavePoint(request);
  if (model.kestroSaved === undefined) model.kestroSaved = kestroRequestedSaved(model, request);
}

/** Follows the save point in `codeEditor`, the editor the user types in. */
function kestroWatchSavePoint(codeEditor) {
  codeEditor.onDidChangeModel(function () {
    var state = kestroSavePointState;
    var model = codeEditor.getModel();
    if (model && state.pending && model.kestroSaved === undefined) {
      model.kestroSaved = state.pending.modified ? null : model.getAlternativeVersionId();
      state.pending = null;
    }
    kestroQueueModifiedReport();
  });
  return codeEditor;
}
