// Completion and hover answered by the host (component/AssistRequest.h), over the
// request channel a host may offer (window.chrome.webview.kestroRequest, the Qt engine's;
// a host without it is never asked). The host registers a language (kestroSetAssist);
// the page then asks for the document on show only, with a number per request:
//   completion  [language, line, column, word, wordStartColumn, wordEndColumn, trigger, triggerCharacter]
//   hover       [language, line, column, word, wordStartColumn, wordEndColumn]
// and waits for kestroAnswer(id, answer) at most kestroAssistTimeout milliseconds (the
// host's script, or the channel's reply when the host answered inside the request). A
// request the editor gives up, or that waited too long, ends with nothing shown, and the
// host hears 'cancel' for it; an answer that comes later is dropped.
// Only for a host that registers them (and so asks for them):
//   signature   [language, line, column, word, wordStartColumn, wordEndColumn, trigger, triggerCharacter, retrigger]
//   resolve     [language, line, column, label, wordStartColumn, wordEndColumn, '', '', '', completionId, itemIndex]
'use strict';

/** How long the page waits for an answer, in milliseconds. */
var kestroAssistTimeout = 1000;
/** The number of the last request. */
var kestroAssistCount = 0;
/** The requests that wait: id → finish(answer). */
var kestroAssistWaiting = new Map();
/** The registrations: kind + '\n' + language → the editor library's disposable. */
var kestroAssistProviders = new Map();
/** The completion providers by language, and the languages whose items' details the host gives. */
var kestroCompletionProviders = new Map();
var kestroResolving = new Set();

function kestroAssistChannel() {
  var webview = window.chrome && window.chrome.webview;
  return webview && typeof webview.kestroRequest === 'function' ? webview.kestroRequest : null;
}

function kestroSetAssistTimeout(milliseconds) {
  var value = Number(milliseconds);
  if (value >= 1 && value <= 60000) kestroAssistTimeout = value;
}

/**
 * Asks the host; gives a promise of its answer (the parsed JSON), or of null when there is
 * none: no channel, the request was cancelled, it timed out, or the host had nothing.
 */
function kestroAsk(kind, args, token) {
  var channel = kestroAssistChannel();
  if (channel === null || (token && token.isCancellationRequested)) return Promise.resolve(null);
  var id = ++kestroAssistCount;
  return new Promise(function (resolve) {
    var timer = null;
    var cancelled = null;
    function finish(answer, tellHost) {
      if (kestroAssistWaiting.get(id) !== finish) return;
      kestroAssistWaiting.delete(id);
      clearTimeout(timer);
      if (cancelled) cancelled.dispose();
      if (tellHost) channel('cancel', id, []);
      resolve(answer);
    }
    kestroAssistWaiting.set(id, finish);
    timer = setTimeout(function () { finish(null, true); }, kestroAssistTimeout);
    if (token) cancelled = token.onCancellationRequested(function () { finish(null, true); });
    channel(kind, id, args, function (text) { kestroAnswer(id, text); });
  });
}

/** The host's answer of request `id` (a JSON text); dropped when the request waits no longer. */
function kestroAnswer(id, text) {
  var finish = kestroAssistWaiting.get(id);
  if (!finish) return;
  var answer = null;
  try {
    answer = JSON.parse(text);
  } catch (error) {
    answer = null;
  }
  finish(answer, false);
}

function kestroCompletionItem(item, range) {
  if (!item || typeof item !== 'object' || typeof item.label !== 'string' || item.label.length === 0) return null;
  var kinds = monaco.languages.CompletionItemKind;
  var text = function (value) { return typeof value === 'string' && value.length > 0 ? value : undefined; };
  var documentation = text(item.documentation);
  return {
    label: item.label,
    kind: Object.prototype.hasOwnProperty.call(kinds, item.kind) ? kinds[item.kind] : kinds.Text,
    insertText: text(item.insertText) || item.label,
    insertTextRules: item.snippet === true ? monaco.languages.CompletionItemInsertTextRule.InsertAsSnippet : undefined,
    detail: text(item.detail),
    documentation: documentation ? { value: documentation } : undefined,
    range: range
  };
}

function kestroCompletionProvider(language, triggers) {
  var triggerKinds = monaco.languages.CompletionTriggerKind;
  var provider = {
    triggerCharacters: typeof triggers === 'string' ? triggers.split('') : [],
    provideCompletionItems: function (model, position, context, token) {
      if (model !== kestroDocumentModel()) return undefined;
      var word = model.getWordUntilPosition(position);
      var trigger = context.triggerKind === triggerKinds.TriggerCharacter ? 'character'
        : context.triggerKind === triggerKinds.TriggerForIncompleteCompletions ? 'incomplete' : 'invoked';
      var args = [language, String(position.lineNumber), String(position.column), word.word, String(word.startColumn),
        String(word.endColumn), trigger, context.triggerCharacter || ''];
      var asked = kestroAsk('completion', args, token);
      // The request's number, which a later question about an item's details names.
      var id = kestroAssistCount;
      return asked.then(function (items) {
        if (!Array.isArray(items)) return { suggestions: [] };
        var range = new monaco.Range(position.lineNumber, word.startColumn, position.lineNumber, word.endColumn);
        var resolving = kestroResolving.has(language);
        return { suggestions: items.map(function (item, index) {
          var suggestion = kestroCompletionItem(item, range);
          if (suggestion && resolving) suggestion.kestroOrigin = [id, index, position.lineNumber, position.column];
          return suggestion;
        }).filter(Boolean) };
      });
    }
  };
  if (kestroResolving.has(language)) provider.resolveCompletionItem = kestroResolveProvider(language);
  kestroCompletionProviders.set(language, provider);
  return provider;
}

function kestroHoverProvider(language) {
  return {
    provideHover: function (model, position, token) {
      if (model !== kestroDocumentModel()) return undefined;
      var word = model.getWordAtPosition(position);
      var line = position.lineNumber;
      var args = [language, String(line), String(position.column), word ? word.word : '',
        String(word ? word.startColumn : position.column), String(word ? word.endColumn : position.column)];
      return kestroAsk('hover', args, token).then(function (answer) {
        if (!answer || !Array.isArray(answer.contents)) return null;
        var contents = answer.contents.filter(function (value) { return typeof value === 'string' && value.length > 0; })
          .map(function (value) { return { value: value }; });
        if (contents.length === 0 || model.isDisposed()) return null;
        var r = answer.range;
        var range = Array.isArray(r) && r.length === 4 ? model.validateRange(new monaco.Range(r[0], r[1], r[2], r[3]))
          : word ? new monaco.Range(line, word.startColumn, line, word.endColumn) : undefined;
        return { contents: contents, range: range };
      });
    }
  };
}

/**
 * Registers (or with "on" false removes) the host's handler of one kind for one language:
 * {"kind": "completion" or "hover", "language", "on", "triggers": the trigger characters}.
 */
function kestroSetAssist(text) {
  var data = JSON.parse(text);
  var key = data.kind + '\n' + data.language;
  var old = kestroAssistProviders.get(key);
  if (old) {
    old.dispose();
    kestroAssistProviders.delete(key);
  }
  if (data.kind === 'resolve') {
    kestroSetResolving(data.language, data.on === true);
    return;
  }
  if (data.on !== true) {
    if (data.kind === 'completion') kestroCompletionProviders.delete(data.language);
    return;
  }
  var registration = data.kind === 'signature'
    ? monaco.languages.registerSignatureHelpProvider(data.language, kestroSignatureHelpProvider(data.language, data.triggers, data.retriggers))
    : data.kind === 'completion'
    ? monaco.languages.registerCompletionItemProvider(data.language, kestroCompletionProvider(data.language, data.triggers))
    : data.kind === 'hover' ? monaco.languages.registerHoverProvider(data.language, kestroHoverProvider(data.language)) : null;
  if (registration) kestroAssistProviders.set(key, registration);
}

/** The details of a completion item, asked of the host when the user selects the item. */
function kestroResolveProvider(language) {
  return function (item, token) {
    var origin = item.kestroOrigin;
    if (!Array.isArray(origin)) return item;
    var args = [language, String(origin[2]), String(origin[3]), item.label, '', '', '', '', '', String(origin[0]), String(origin[1])];
    return kestroAsk('resolve', args, token).then(function (answer) {
      if (token && token.isCancellationRequested) {
        // The editor's own cancellation error: the item is asked about again when selected again.
        var cancelled = new Error('Canceled');
        cancelled.name = 'Canceled';
        throw cancelled;
      }
      if (!answer || typeof answer !== 'object') return item;
      if (typeof answer.detail === 'string' && answer.detail.length > 0) item.detail = answer.detail;
      if (typeof answer.documentation === 'string' && answer.documentation.length > 0) item.documentation = { value: answer.documentation };
      return item;
    });
  };
}

/** Turns the host's details of the completion items of `language` on or off. */
function kestroSetResolving(language, on) {
  if (on) kestroResolving.add(language);
  else kestroResolving.delete(language);
  var provider = kestroCompletionProviders.get(language);
  if (!provider) return;
  if (on) provider.resolveCompletionItem = kestroResolveProvider(language);
  else delete provider.resolveCompletionItem;
}

function kestroSignatureText(value) {
  return typeof value === 'string' && value.length > 0 ? { value: value } : undefined;
}

function kestroSignatureHelpProvider(language, triggers, retriggers) {
  var triggerKinds = monaco.languages.SignatureHelpTriggerKind;
  return {
    signatureHelpTriggerCharacters: typeof triggers === 'string' ? triggers.split('') : [],
    signatureHelpRetriggerCharacters: typeof retriggers === 'string' ? retriggers.split('') : [],
    provideSignatureHelp: function (model, position, token, context) {
      if (model !== kestroDocumentModel()) return undefined;
      var word = model.getWordUntilPosition(position);
      var trigger = context.triggerKind === triggerKinds.TriggerCharacter ? 'character'
        : context.triggerKind === triggerKinds.ContentChange ? 'content' : 'invoked';
      var args = [language, String(position.lineNumber), String(position.column), word.word, String(word.startColumn),
        String(word.endColumn), trigger, context.triggerCharacter || '', context.isRetrigger ? '1' : ''];
      return kestroAsk('signature', args, token).then(function (answer) {
        if (!answer || !Array.isArray(answer.signatures) || answer.signatures.length === 0) return null;
        var signatures = answer.signatures.filter(function (each) {
          return each && typeof each.label === 'string' && each.label.length > 0;
        }).map(function (each) {
          var parameters = Array.isArray(each.parameters) ? each.parameters : [];
          var signature = {
            label: each.label,
            documentation: kestroSignatureText(each.documentation),
            parameters: parameters.map(function (parameter) {
              var label = parameter && (typeof parameter.label === 'string' ||
                (Array.isArray(parameter.label) && parameter.label.length === 2)) ? parameter.label : '';
              return { label: label, documentation: kestroSignatureText(parameter && parameter.documentation) };
            })
          };
          if (typeof each.activeParameter === 'number') signature.activeParameter = each.activeParameter;
          return signature;
        });
        if (signatures.length === 0) return null;
        var active = Number(answer.activeSignature);
        return {
          value: {
            signatures: signatures,
            activeSignature: active >= 0 && active < signatures.length ? active : 0,
            activeParameter: Number(answer.activeParameter) >= 0 ? Number(answer.activeParameter) : 0
          },
          dispose: function () {}
        };
      });
    }
  };
}
