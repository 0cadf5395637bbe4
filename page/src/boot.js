// Loads the Monaco library from the folder next to this page and tells the host when
// the page is ready for its scripts, or what keeps it from being so.
'use strict';

/** False until `monaco` is loaded and prepared; the host waits for it. */
var kestroPageReady = false;

function kestroAnnounceReady() {
  kestroPageReady = true;
  window.dispatchEvent(new Event('kestro-page-ready'));
}

/**
 * Without the library the host's scripts cannot work: the page says what is missing
 * (window.kestroPageFailure, which the Qt engine reports) and lets the scripts run and
 * fail where they can be seen rather than wait for ever.
 */
function kestroLibraryFailed(what) {
  window.kestroPageFailure = what;
  console.error(what);
  kestroAnnounceReady();
}

if (typeof require !== 'function' || typeof require.config !== 'function') {
  kestroLibraryFailed('The Monaco editor library could not be loaded: its loader ' +
    'monaco-editor/min/vs/loader.js is missing or did not run.');
} else {
  require.config({ paths: { vs: new URL('monaco-editor/min/vs', document.baseURI).href } });
  require(['vs/editor/editor.main'], function (library) {
    if (typeof window.monaco === 'undefined') window.monaco = library;
    kestroPrepareMonaco(window.monaco);
    kestroPrepareCursor(window.monaco);
    kestroPrepareEdits(window.monaco);
    kestroPrepareDocuments(window.monaco);
    kestroPrepareAccessibility(window.monaco);
    kestroAnnounceReady();
  }, function (error) {
    var missing = error && (error.moduleId || (error.requireModules && error.requireModules.join(', ')));
    kestroLibraryFailed('The Monaco editor library could not be loaded: ' +
      (missing ? missing + ' is missing or did not run.' : String(error)));
  });
}
