// The editor options the host chooses, applied to the editors on show.
'use strict';

/**
 * Applies `text`, a JSON object text of Monaco editor options, to the single editor or
 * to the diff editor, which hands them on to both of its sides. The host sends the text
 * as a string, so nothing in it ever runs as code.
 */
function kestroSetEditorOptions(text) {
  var options = JSON.parse(text);
  if (options === null || typeof options !== 'object' || Array.isArray(options))
    throw new TypeError('editor options must be a JSON object');
  // An option the editor library cannot apply is reported (on the console, which the
  // host reads), not silently lost: the script itself still fails.
  try {
    if (editor != null) editor.updateOptions(options);
    if (diffeditor != null) diffeditor.updateOptions(options);
  } catch (error) {
    console.error('The editor options could not be applied: ' + String(error && error.message || error));
    throw error;
  }
}
