// Loads the Monaco library from the folder next to this page and tells the host when
// the page is ready for its scripts.
'use strict';

/** False until `monaco` is loaded and prepared; the host waits for it. */
var kestroPageReady = false;

function kestroAnnounceReady() {
  kestroPageReady = true;
  window.dispatchEvent(new Event('kestro-page-ready'));
}

require.config({ paths: { vs: new URL('monaco-editor/min/vs', document.baseURI).href } });
require(['vs/editor/editor.main'], function (library) {
  if (typeof window.monaco === 'undefined') window.monaco = library;
  kestroPrepareMonaco(window.monaco);
  kestroPrepareCursor(window.monaco);
  kestroAnnounceReady();
}, function (error) {
  // Without the library the host's scripts cannot work; let them run and fail where
  // they can be seen rather than wait for ever.
  console.error('The Monaco editor library could not be loaded: ' + error);
  kestroAnnounceReady();
});
