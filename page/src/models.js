// Keeps the page's text models to those the editors show.
//
// Each content transfer of the host creates new models and hands them to an editor.
// The models an editor lets go of (replaced by setModel, or left when the editor is
// disposed) are disposed here, so that any number of transfers leaves exactly the
// models on screen, and those of the documents a host keeps set aside (documents.js). A model name (URI) that is already taken gets a fresh one with the
// same extension, so the language still follows the extension and the transfer works.
'use strict';

function kestroDisposeUnlessKept(model, kept) {
  if (model && kept.indexOf(model) < 0 && !model.isDisposed() && !model.kestroAside) model.dispose();
}

function kestroModelsOf(model) {
  if (!model) return [];
  if (model.original !== undefined || model.modified !== undefined) return [model.original, model.modified];
  return [model];
}

/** Disposes whatever models `codeEditor` lets go of. */
function kestroTrackModels(codeEditor) {
  var setModel = codeEditor.setModel;
  codeEditor.setModel = function (model) {
    var before = kestroModelsOf(this.getModel());
    // The model the host's view shows (the modified side of a pair) takes the document
    // the host began for it.
    if (model) kestroChangeStream.modelSet(model.modified !== undefined ? model.modified : model);
    var result = setModel.apply(this, arguments);
    var after = kestroModelsOf(model);
    before.forEach(function (old) { kestroDisposeUnlessKept(old, after); });
    if (typeof kestroDocumentModelSet === 'function') kestroDocumentModelSet(this, model);
    return result;
  };
  var dispose = codeEditor.dispose;
  codeEditor.dispose = function () {
    var before = kestroModelsOf(this.getModel());
    var result = dispose.apply(this, arguments);
    before.forEach(function (old) { kestroDisposeUnlessKept(old, []); });
    return result;
  };
  return codeEditor;
}

/**
 * Editor options that keep the text exactly as the host sent it: unusual line
 * terminators (U+2028, U+2029, U+0085) are neither removed nor asked about, unless
 * the host chose otherwise.
 */
function kestroKeepText(options) {
  var kept = Object.assign({}, options || {});
  if (kept.unusualLineTerminators === undefined) kept.unusualLineTerminators = 'off';
  return kept;
}

/** A URI like `uri` that no model has: a counter before the file name's extension. */
function kestroFreeUri(monaco, uri) {
  var path = uri.path;
  var slash = path.lastIndexOf('/');
  var dot = path.lastIndexOf('.');
  var stem = dot > slash + 1 ? path.substring(0, dot) : path;
  var extension = dot > slash + 1 ? path.substring(dot) : '';
  for (var counter = 1; ; counter++) {
    var candidate = uri.with({ path: stem + '-' + counter + extension });
    if (!monaco.editor.getModel(candidate)) return candidate;
  }
}

// A diff that the diff editor was computing when its models were replaced and disposed
// has no result any more; the library reports that as a rejected promise nobody
// handles. That outcome is expected (the diff is not needed), so the page takes it. So is
// the library's "Model not found" for a model it looks up by name after a later script of
// the same task disposed it (a document shown and at once given a new text: the word
// highlighter of the shown model asks for it a moment later); every model the page
// looks up is one the host's scripts made, so only a disposed one can be missing.
window.addEventListener('unhandledrejection', function (event) {
  var reason = event.reason;
  if (reason && (reason.message === 'no diff result available' || reason.message === 'Model not found')) event.preventDefault();
});

/**
 * Installs the model keeping on the library's editor and model factories; editors
 * also report the language of each model they come to show (the modified side in the
 * diff editor).
 */
function kestroPrepareMonaco(monaco) {
  var create = monaco.editor.create;
  monaco.editor.create = function (element, options, override) {
    return kestroFollowShownLanguage(kestroTrackModels(create.call(this, element, kestroKeepText(options), override)));
  };
  var createDiffEditor = monaco.editor.createDiffEditor;
  monaco.editor.createDiffEditor = function (element, options, override) {
    var diff = kestroTrackModels(createDiffEditor.call(this, element, kestroKeepText(options), override));
    kestroFollowShownLanguage(diff.getModifiedEditor());
    return diff;
  };
  var createModel = monaco.editor.createModel;
  monaco.editor.createModel = function (value, language, uri) {
    var args = Array.prototype.slice.call(arguments);
    if (uri && monaco.editor.getModel(uri)) args[2] = kestroFreeUri(monaco, uri);
    return createModel.apply(this, args);
  };
}
