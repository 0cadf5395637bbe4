// Loads the Monaco library from the folder next to this page and tells the host when
// the page is ready for its scripts.
'use strict';

/** False until `monaco` is loaded and prepared; the host waits for it. */
var kestroPageReady = false;

require.config({ paths: { vs: new URL('monaco-editor/min/vs', document.baseURI).href } });
require(['vs/editor/editor.main'], function (library) {
  if (typeof window.monaco === 'undefined') window.monaco = library;
  kestroPrepareMonaco(window.monaco);
  kestroPageReady = true;
  window.dispatchEvent(new Event('kestro-page-ready'));
});
