// Themes the host defines (component/CustomThemes.h), given to the editor library in the
// form it takes: members of the wrong type are left out rather than let break the page
// when the theme is chosen.
'use strict';

/** Defines the theme `name` from `text`, a JSON object text of the library's theme data. */
function kestroDefineTheme(name, text) {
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
  monaco.editor.defineTheme(name, theme);
}
