// What the page's annotations share (markers.js, gutter.js, highlights.js, assist.js,
// differences.js): the editor and model of the document the host shows, the lookup of
// the mark and highlight kinds, and a style sheet of the page's own for the looks of the
// kinds the host defines. Nothing here runs until the host uses an annotation.
'use strict';

/**
 * The editor of the document: the single editor, or the modified side of the diff
 * editor; null while neither is shown.
 */
function kestroDocumentEditor() {
  if (typeof editor !== 'undefined' && editor != null) return editor;
  if (typeof diffeditor !== 'undefined' && diffeditor != null) return diffeditor.getModifiedEditor();
  return null;
}

/** The model of the document on show, or null. */
function kestroDocumentModel() {
  var codeEditor = kestroDocumentEditor();
  var model = codeEditor ? codeEditor.getModel() : null;
  return model && !model.isDisposed() ? model : null;
}

/** `text` when it is a CSS hexadecimal colour (#rgb, #rgba, #rrggbb, #rrggbbaa), else null. */
function kestroCssColor(text) {
  return typeof text === 'string' && /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.test(text) ? text : null;
}

/** `text` as a CSS string literal with every character escaped, so nothing in it ends the literal. */
function kestroCssString(text) {
  var literal = '"';
  for (var i = 0; i < text.length; i++) literal += '\\' + text.charCodeAt(i).toString(16) + ' ';
  return literal + '"';
}

/**
 * The kind `name` of `kinds` (name → kind), a built-in one of `builtIns` (name → look)
 * made with `apply(name, look)` at its first use; null for one the page does not know.
 */
function kestroKnownKind(kinds, builtIns, name, apply) {
  var kind = kinds.get(name);
  if (kind) return kind;
  return Object.prototype.hasOwnProperty.call(builtIns, name) ? apply(name, builtIns[name]) : null;
}

/** The page's own style rules, by selector. */
var kestroStyleRules = new Map();

/** Sets the declarations of the rule for `selector` (a selector of the page's own classes). */
function kestroSetStyleRule(selector, declarations) {
  var rule = kestroStyleRules.get(selector);
  if (!rule) {
    var element = document.getElementById('kestro-annotation-styles');
    if (!element) {
      element = document.createElement('style');
      element.id = 'kestro-annotation-styles';
      document.head.appendChild(element);
    }
    var sheet = element.sheet;
    rule = sheet.cssRules[sheet.insertRule(selector + ' {}', sheet.cssRules.length)];
    kestroStyleRules.set(selector, rule);
  }
  rule.style.cssText = declarations;
}
