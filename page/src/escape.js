// The escape table of texts in page messages: the same ten replacements as the host
// uses for texts in its scripts (platform/text/EscapeTable.h), applied in one pass over
// the text.
'use strict';

var kestroEscapes = {
  '\\': '\\\\',
  '\r': '\\r',
  '\n': '\\n',
  '"': '\\"',
  "'": '\\u0027',
  '&': '\\u0026',
  '\t': '\\t',
  '\b': '\\u0008',
  '\f': '\\u000C',
  '\0': '\\u0000'
};

var kestroEscapePattern = /[\\\r\n"'&\t\b\f\0]/g;

function kestroEscapeOne(character) {
  return kestroEscapes[character];
}

/** The text with every character of the table replaced by its escape sequence. */
function kestroEscape(text) {
  return String(text).replace(kestroEscapePattern, kestroEscapeOne);
}
