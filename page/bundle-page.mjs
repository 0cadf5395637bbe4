// bundle-page.mjs: puts the editor page together for delivery, at build time.
//
//   node bundle-page.mjs --page SRC --monaco DIR --out OUT
//
//   SRC  the page's own files (index.html, its scripts, page.css)
//   DIR  the monaco-editor package that `npm ci` installed
//   OUT  the folder that receives the page: index.html, page.css and kestro-page.js
//
// The page in SRC loads its scripts one by one and Monaco through its AMD loader, which
// fetches editor.main and then each of its modules: several round trips before the
// editor can be made. Here the same scripts, in the order index.html lists them, become
// one script, kestro-page.js: the page's scripts minified, and in place of the loader the
// loader followed by every module that vs/editor/editor.main needs. Those modules are
// named defines, so the loader takes them from the script instead of fetching them (and
// runs them as it meets them, so the editor's library is ready when boot.js asks); what
// Monaco loads later (a language's grammar, the workers, its style sheet) still comes
// from monaco-editor/min/vs next to the page, where the installer puts the library.
//
// Every script runs as it did: the page's scripts and Monaco's loader are all strict,
// top-level names stay global and unrenamed, and the order is index.html's.
import { readFileSync, writeFileSync, mkdirSync, readdirSync, copyFileSync, statSync } from 'node:fs';
import { join, posix } from 'node:path';
import { transformSync } from 'esbuild';

const loaderPath = 'monaco-editor/min/vs/loader.js';
const bundleName = 'kestro-page.js';

function fail(message) {
  console.error('bundle-page: ' + message);
  process.exit(1);
}

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!['page', 'monaco', 'out'].includes(name) || i + 1 >= argv.length) fail('usage: --page SRC --monaco DIR --out OUT');
    options[name] = argv[i + 1];
  }
  for (const name of ['page', 'monaco', 'out']) if (!options[name]) fail('--' + name + ' is missing');
  return options;
}

/** The sources of the <script src> elements, in order, and the page around them. */
function pageScripts(html) {
  const pattern = /^[ \t]*<script src="([^"]+)"><\/script>\n/gm;
  const sources = [...html.matchAll(pattern)].map((match) => match[1]);
  if (sources.length === 0) fail('index.html lists no scripts');
  if (!sources.includes(loaderPath)) fail('index.html does not load ' + loaderPath);
  // The first script element loads the bundle; the others, and the comments among them
  // that told what each group of scripts does, go.
  const first = html.search(pattern);
  const end = html.lastIndexOf('</script>') + '</script>\n'.length;
  const bundle = '  <script src="' + bundleName + '"></script>\n';
  return { sources, page: html.slice(0, first) + bundle + html.slice(end) };
}

const definePattern = /^define\("([^"]+)",\s*\[([^\]]*)\]/;

/** Monaco's module `id` and every module it needs, each before the modules needing it. */
function monacoModules(vsFolder, id, done = new Set(), order = []) {
  if (done.has(id)) return order;
  done.add(id);
  const file = join(vsFolder, id.replace(/^vs\//, '') + '.js');
  const code = readFileSync(file, 'utf8');
  const header = definePattern.exec(code);
  if (!header || header[1] !== id) fail(file + ' is not the named module ' + id);
  for (const quoted of header[2].split(',')) {
    let dependency = quoted.trim().replace(/^"|"$/g, '');
    if (['exports', 'require', 'module', ''].includes(dependency)) continue;
    dependency = dependency.replace(/!.*$/, '');  // a loader plugin: the plugin's own module
    if (dependency.startsWith('.')) dependency = posix.normalize(posix.join(posix.dirname(id), dependency));
    monacoModules(vsFolder, dependency, done, order);
  }
  order.push({ id, code });
  return order;
}

function minified(code, file) {
  try {
    return transformSync(code, { loader: 'js', minify: true, legalComments: 'none', target: 'chrome100' }).code;
  } catch (error) {
    fail('cannot minify ' + file + ': ' + error.message);
  }
}

const options = parseArguments(process.argv.slice(2));
const { sources, page } = pageScripts(readFileSync(join(options.page, 'index.html'), 'utf8'));
const vsFolder = join(options.monaco, 'min', 'vs');

const parts = [];
for (const source of sources) {
  if (source === loaderPath) {
    parts.push(readFileSync(join(options.monaco, 'min', 'vs', 'loader.js'), 'utf8'));
    // The loader runs a module as soon as what it needs is defined, here while this
    // script runs; the modules ask it for the URLs of their workers and style sheet
    // then, so the library's folder is configured before them (boot.js does it again).
    parts.push('require.config({ paths: { vs: new URL(' + JSON.stringify(posix.dirname(loaderPath)) +
      ', document.baseURI).href } });');
    for (const module of monacoModules(vsFolder, 'vs/editor/editor.main')) parts.push(module.code);
  } else {
    const file = join(options.page, source);
    parts.push(minified(readFileSync(file, 'utf8'), file));
  }
}
if (!parts[0].startsWith('"use strict"') && !parts[0].startsWith("'use strict'")) fail(sources[0] + ' must be strict');

mkdirSync(options.out, { recursive: true });
for (const name of readdirSync(options.page)) {
  const from = join(options.page, name);
  if (name === 'index.html' || sources.includes(name) || !statSync(from).isFile()) continue;
  copyFileSync(from, join(options.out, name));
}
// Each part ends its last statement itself; the new lines keep a comment at a part's
// end from swallowing the next.
writeFileSync(join(options.out, bundleName), parts.map((part) => part.trimEnd()).join('\n;\n') + '\n');
writeFileSync(join(options.out, 'index.html'), page);
