// Posting page messages to the host through window.chrome.webview.postMessage.
//
// Whole texts (the content, the selection) are large and may change many times in a
// burst of edits. They are posted one at a time: while one is with the host, later
// changes only mark the kind as pending, and when the host has taken the message the
// latest text is read and posted. The last text is therefore always posted, and the
// host never has more than one of them waiting.
'use strict';

/**
 * Posts one page message, a string or one that kestroTextMessage marked; gives what
 * postMessage gives (a promise under Qt WebEngine).
 */
function kestroPost(message) {
  var webview = window.chrome && window.chrome.webview;
  if (!webview) return undefined;
  if (message !== null && typeof message === 'object') return webview.kestroMarks.post(message.marked);
  if (typeof webview.postMessage !== 'function') return undefined;
  return webview.postMessage(message);
}

/**
 * The message `kind;<text escaped>`. A long text goes in the marked form the Qt host
 * offers (kestroMarks: its JSON then needs no escapes for backslashes and quotes, which
 * are many in an escaped text) unless the text holds a mark itself; the host receives
 * the same string either way.
 */
function kestroTextMessage(kind, text) {
  var message = kind + ';' + kestroEscape(text);
  var webview = window.chrome && window.chrome.webview;
  var marks = webview && webview.kestroMarks;
  var marked = marks && text.length >= marks.length ? marks.mark(message) : null;
  return marked !== null ? { marked: marked } : message;
}

/**
 * A message kind whose text is read only when it is posted. `read()` gives the whole
 * message, or null when there is nothing to post any more (the editor is gone).
 */
function KestroLatestMessage() {
  this.inFlight = false;
  this.read = null;
}

/** Posts the message that `read` gives, now or when the host has taken the last one. */
KestroLatestMessage.prototype.request = function (read) {
  this.read = read;
  if (!this.inFlight) this.flush();
};

KestroLatestMessage.prototype.flush = function () {
  var read = this.read;
  this.read = null;
  if (read === null) return;
  var message = null;
  try {
    message = read();
  } catch (error) {
    message = null;
  }
  if (message === null) return;
  this.inFlight = true;
  var self = this;
  var taken = function () {
    self.inFlight = false;
    self.flush();
  };
  var answer = kestroPost(message);
  if (answer && typeof answer.then === 'function') answer.then(taken, taken);
  else setTimeout(taken, 0);  // a host without acknowledgement: one message per turn
};

var kestroContentMessage = new KestroLatestMessage();
var kestroSelectionMessage = new KestroLatestMessage();

/** Posts every whole text that waits now (behind the one the host is taking, if any). */
function kestroPostWaiting() {
  [kestroContentMessage, kestroSelectionMessage].forEach(function (latest) {
    if (latest.read === null) return;
    latest.inFlight = false;
    latest.flush();
  });
}

/**
 * The engine's sync. The engine asks twice: with this script (marker `id`), and with
 * the key F24 through the input the user's keys take, so that the key comes after
 * every key typed before it (a script may overtake input on its way to the page).
 * Each time the page posts the texts that wait, then the marker ('input' for the key)
 * over the engine's own channel, which keeps their order (with the document the view
 * shows, when the host keeps a copy of it). Gives false when the host
 * offers no marker (no such engine).
 */
function kestroSync(id) {
  var webview = window.chrome && window.chrome.webview;
  if (!webview || typeof webview.kestroSync !== 'function') return false;
  kestroPostMarker(webview, id);
  return true;
}

/**
 * Posts what waits, then the sync marker. Changes on their way to a host that keeps a
 * copy of the document (changes.js) go first, and the marker waits until the host has
 * answered them all, so a whole text it asked for again comes before the marker too.
 */
function kestroPostMarker(webview, marker) {
  kestroPostWaiting();
  var stream = typeof kestroChangeStream === 'object' ? kestroChangeStream : null;
  if (stream && stream.available()) {
    // The host also learns which document the view shows: its text counts only if it is
    // the one the host handed over last.
    stream.whenSettled(function () { webview.kestroSync(marker + ';' + stream.shownDocument()); });
  } else {
    webview.kestroSync(marker);
  }
}

['keydown', 'keyup'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    var webview = window.chrome && window.chrome.webview;
    if (event.key !== 'F24' || !webview || typeof webview.kestroSync !== 'function') return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (type !== 'keydown') return;
    kestroPostMarker(webview, 'input');
  }, true);
});
