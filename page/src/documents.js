// Documents in one editor, for a host that keeps several (component/Documents.h): the
// models of the documents set aside, each with its view state (cursor, selections,
// scroll position, folding), while another is on show in the single editor. Until the
// host's first call nothing here runs, posts or keeps anything.
//
//   kestroShowDocument('{"show":s,"aside":a,"kept":k,"view":v}')
//       sets the model on show aside as the host's document a, with its view state (a
//       null: it stays in the editor until the next model replaces it, and then goes), and
//       shows document s: its kept model when k (the host began a number for it just
//       before: the model takes it), otherwise the model the host's next transfer brings,
//       with the view state v (a JSON text; null: none)
//       A kept model shown while the host follows the save point comes with
//       "savePoint": the save point's data as kestroSavePoint takes it (savepoint.js): the
//       reports name its number from then on, and the model keeps its own save point (one
//       without takes the host's)
//   kestroCloseDocument('{"close":c}')
//       the kept model of document c goes
//   kestroDocumentSavePoint('{"document":d,"modified":m}')
//       the kept model of document d, set aside, is at its save point as it is now (the
//       host saved its text; a model set aside changes only by the host's edits below); none when m
//   kestroDocumentEdit('{"document":d,"edit":n,"base":b,"prior":p,"edits":[...]}')
//       the host's edit n of the kept model of document d, set aside, as one step of that
//       model's undo history (the editor on show, its cursor and view stay): the ranges as
//       kestroHostEdit takes them (edits.js), placed over the model's changes since the
//       host's basis. Then, once every change before it has reached the host:
//       "kestro_document_edited;d;n" when the host's text is the model's, otherwise
//       "kestro_document_edited;d;n;<why>;<version>;<the model's text, escaped>" (why: ''
//       when it was placed over changes the host's text lacked, else why it was not applied)
//
// Reports: "kestro_document_view;<document>;<its view state as JSON, escaped>" when a
// document is set aside, and a little after the view of the document on show changed, so
// that the host can give a restored page the view states back. Each report differs from
// the one before it for the same document.
'use strict';

var kestroDocuments = {
  active: false,      // the host keeps documents
  shown: null,        // the host's number of the document on show
  aside: {},          // number -> { model, view } for the documents set aside
  pendingView: null,  // the view state for the next model a transfer brings
  reported: {},       // number -> the view state text last reported
  reportDue: null     // the timer of the next report of the document on show
};

/** How long the view of the document on show rests before it is reported, in milliseconds. */
var kestroDocumentViewRest = 300;

function kestroViewText(codeEditor) {
  var view = codeEditor ? codeEditor.saveViewState() : null;
  return view ? JSON.stringify(view) : null;
}

function kestroReportDocumentView(document, text) {
  var state = kestroDocuments;
  if (document === null || text === null || state.reported[document] === text) return;
  state.reported[document] = text;
  kestroPost('kestro_document_view;' + document + ';' + kestroEscape(text));
}

/** The view of the document on show changed: it is reported once it has rested. */
function kestroDocumentViewChanged() {
  var state = kestroDocuments;
  if (!state.active) return;
  if (state.reportDue !== null) clearTimeout(state.reportDue);
  state.reportDue = setTimeout(function () {
    state.reportDue = null;
    if (editor != null) kestroReportDocumentView(state.shown, kestroViewText(editor));
  }, kestroDocumentViewRest);
}

/** The host's show (see the top of this file). */
function kestroShowDocument(text) {
  var request = JSON.parse(text);
  var state = kestroDocuments;
  var stream = typeof kestroChangeStream === 'object' ? kestroChangeStream : null;
  var shown = false;
  state.active = true;
  try {
    if (editor == null) throw new Error('documents are shown in the single editor only');
    var current = editor.getModel();
    if (request.aside !== null && current) {
      var view = editor.saveViewState();
      state.aside[request.aside] = { model: current, view: view };
      current.kestroAside = true;
      kestroReportDocumentView(request.aside, view ? JSON.stringify(view) : null);
    }
    if (state.reportDue !== null) {
      clearTimeout(state.reportDue);
      state.reportDue = null;
    }
    state.shown = request.show;
    var record = state.aside[request.show];
    delete state.aside[request.show];
    if (request.kept) {
      if (!record || record.model.isDisposed()) throw new Error('the page keeps no model of document ' + request.show);
      record.model.kestroAside = false;
      state.pendingView = null;
      if (request.savePoint) kestroKeptModelSavePoint(request.savePoint, record.model);
      editor.setModel(record.model);
      shown = true;
      if (record.view) editor.restoreViewState(record.view);
    } else {
      // A model the host no longer counts on (set aside from a view since replaced) goes;
      // the host's transfer brings the text.
      if (record && !record.model.isDisposed()) {
        record.model.kestroAside = false;
        record.model.dispose();
      }
      state.pendingView = request.view === null ? null : JSON.parse(request.view);
      shown = true;
    }
  } finally {
    // A kept model that could not be shown takes no number: the next model does not either.
    if (!shown && request.kept && stream) stream.pendingDocument = null;
  }
}

/** The host's close (see the top of this file). */
function kestroCloseDocument(text) {
  var request = JSON.parse(text);
  var state = kestroDocuments;
  var record = state.aside[request.close];
  delete state.aside[request.close];
  delete state.reported[request.close];
  if (!record || record.model.isDisposed()) return;
  record.model.kestroAside = false;
  if (editor == null || editor.getModel() !== record.model) record.model.dispose();
}

/** The host's save point of a document set aside (see the top of this file). */
function kestroDocumentSavePoint(text) {
  var request = JSON.parse(text);
  var record = kestroDocuments.aside[request.document];
  if (!record || record.model.isDisposed()) return;
  record.model.kestroSaved = request.modified ? null : record.model.getAlternativeVersionId();
}

/**
 * Applies the host's edit `request` to the kept `model`: {refused: why} when it cannot be
 * placed; {lacking} otherwise, true when the host's text lacked changes of the model (its
 * basis unknown, or the user's edits since).
 */
function kestroApplyDocumentEdit(model, request) {
  var given = request.edits.map(function (edit) {
    var range = kestroLoggedChange(edit.from, edit.to, edit.text);
    range.text = edit.text;
    return range;
  });
  var lacking = request.base === null || request.base === undefined;
  if (!lacking) {
    var since = kestroChangesSinceBasis(model, request.base, typeof request.prior === 'number' ? request.prior : 0);
    if (!since.events) return { refused: since.refused };
    lacking = since.events.length > 0;
  }
  var placed = kestroPlaceHostRanges(model, request, given);
  if (!placed.ranges) return { refused: placed.refused };
  var operations = placed.ranges.map(function (range) {
    return { range: new monaco.Range(range.from[0], range.from[1], range.to[0], range.to[1]), text: range.text };
  });
  model.pushStackElement();
  kestroApplyingHostEdit = { model: model, changes: given.slice().sort(kestroFromLastPlace), logged: false };
  try {
    model.pushEditOperations(null, operations, function () { return null; });
  } finally {
    kestroApplyingHostEdit = null;
  }
  model.pushStackElement();
  return { refused: '', lacking: lacking };
}

/** The host's edit of a document set aside (see the top of this file). */
function kestroDocumentEdit(text) {
  var request = JSON.parse(text);
  var record = kestroDocuments.aside[request.document];
  var model = record && !record.model.isDisposed() ? record.model : null;
  var outcome = { refused: 'failed' };
  try {
    if (model) outcome = kestroApplyDocumentEdit(model, request);
  } catch (error) {
    outcome = { refused: 'failed' };
    console.error('The application\'s edit of document ' + request.document + ' could not be applied: ' + String(error && error.message || error));
  }
  var message = 'kestro_document_edited;' + request.document + ';' + request.edit;
  // The model's text as the edit left it, read now: a later edit reports its own.
  if (model && (outcome.refused !== '' || outcome.lacking))
    message += ';' + outcome.refused + ';' + model.getVersionId() + ';' + kestroEscape(kestroWholeText(model));
  var post = function () { kestroPost(message); };
  // After every change reported before it, so that the host knows which late texts it outdates.
  if (kestroChangeStream.available()) kestroChangeStream.whenSettled(post);
  else post();
}

/** `codeEditor` came to show `model` (models.js): a transfer's model takes its view state. */
function kestroDocumentModelSet(codeEditor, model) {
  var state = kestroDocuments;
  if (!state.active || codeEditor !== editor || !model) return;
  var view = state.pendingView;
  state.pendingView = null;
  if (view) {
    try {
      codeEditor.restoreViewState(view);
    } catch (error) {
      console.warn('The view state of document ' + state.shown + ' could not be restored: ' + String(error && error.message || error));
    }
  }
  kestroDocumentViewChanged();
}

/** Makes the single editors the host creates report their view for the document on show. */
function kestroPrepareDocuments(monaco) {
  var create = monaco.editor.create;
  monaco.editor.create = function () {
    var codeEditor = create.apply(this, arguments);
    codeEditor.onDidChangeCursorSelection(kestroDocumentViewChanged);
    codeEditor.onDidScrollChange(kestroDocumentViewChanged);
    codeEditor.onDidChangeHiddenAreas(kestroDocumentViewChanged);
    return codeEditor;
  };
}
