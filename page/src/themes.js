// Themes the host defines (component/CustomThemes.h), given to the editor library in the
// form it takes: members of the wrong type are left out rather than let break the page
// when the theme is chosen. Once the host has defined a theme, it chooses themes with
// kestroSetTheme. When the library refuses a theme (defining it, or showing it), the page
// goes back to the theme's definition before (or forgets a theme that had none), shows
// what it showed before, and reports:
//   kestro_theme_failed;{"request":"<number of the last choice>","theme":<name>,
//                        "shown":<theme on show, or "">,"reason":<the library's message>}
'use strict';

/** The data the library was given for each host theme, and the data before it: name → {data, previous}. */
var kestroThemes = new Map();
/** The number of the host's last choice, and the theme the page shows from its choices ('' before one). */
var kestroThemeRequest = 0;
var kestroThemeShown = '';

/** The library's theme data from `text`, a JSON object text of it. */
function kestroThemeData(text) {
  var data = JSON.parse(text);
  if (data === null || typeof data !== 'object' || Array.isArray(data)) throw new TypeError('a theme must be a JSON object');
  var theme = { base: data.base, inherit: data.inherit === true, rules: [], colors: {} };
  if (Array.isArray(data.rules)) {
    data.rules.forEach(function (rule) {
      if (rule === null || typeof rule !== 'object' || typeof rule.token !== 'string') return;
      var kept = { token: rule.token };
      ['foreground', 'background', 'fontStyle'].forEach(function (key) {
        if (typeof rule[key] === 'string') kept[key] = rule[key];
      });
      theme.rules.push(kept);
    });
  }
  if (data.colors !== null && typeof data.colors === 'object' && !Array.isArray(data.colors)) {
    Object.keys(data.colors).forEach(function (key) {
      if (typeof data.colors[key] === 'string') theme.colors[key] = data.colors[key];
    });
  }
  return theme;
}

/** Defines the theme `name` from `text`, a JSON object text of the library's theme data. */
function kestroDefineTheme(name, text) {
  var theme = kestroThemeData(text);
  var old = kestroThemes.get(name);
  kestroThemes.set(name, { data: theme, previous: old ? old.data : undefined });
  try {
    monaco.editor.defineTheme(name, theme);  // shows it at once when it is on show
  } catch (error) {
    kestroThemeFailed(name, error);
  }
}

/** The host's choice number `request`: shows the theme `name`. */
function kestroSetTheme(request, name) {
  kestroThemeRequest = request;
  try {
    monaco.editor.setTheme(name);
    kestroThemeShown = name;
  } catch (error) {
    kestroThemeFailed(name, error);
  }
}

/** The library refused the theme `name` with `error`: back to what worked, and the host hears of it. */
function kestroThemeFailed(name, error) {
  var entry = kestroThemes.get(name);
  if (entry && entry.previous !== undefined) {
    kestroThemes.set(name, { data: entry.previous, previous: undefined });
    try {
      monaco.editor.defineTheme(name, entry.previous);
    } catch (ignored) {
      // what the library held before refuses too: the choice below still applies
    }
  } else if (entry) {
    kestroThemes.delete(name);
  }
  // The library holds the refused theme as its own now: the one shown before is chosen
  // again, or the create scripts' theme when that one is refused as well.
  if (kestroThemeShown !== '') {
    try {
      monaco.editor.setTheme(kestroThemeShown);
    } catch (again) {
      kestroThemeShown = 'vs-dark';
      monaco.editor.setTheme(kestroThemeShown);
    }
  }
  var reason = error && typeof error.message === 'string' ? error.message : String(error);
  kestroPost('kestro_theme_failed;' + JSON.stringify({ request: String(kestroThemeRequest), theme: String(name),
    shown: kestroThemeShown, reason: reason }));
}
