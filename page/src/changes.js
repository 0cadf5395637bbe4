// The page's edits as changes, for a host that keeps a copy of the shown document
// (the Qt engine offers window.chrome.webview.kestroChanges for that). Per edit the page
// sends only what changed, so its cost does not grow with the document; the host builds
// the whole-text content and selection messages from its copy.
//
// The messages (B, P, T, E, C and R, S), their fields and frames, the streams they follow, the
// documents they name and the host's answer are written once, where the host reads them:
// platform/document/PageChangeStream.h. This file is the page's side of that grammar.
//
// A whole text goes whenever the host's copy is missing or in doubt: a model comes to be
// shown, a flush (setValue), an end-of-line change, a version that does not follow the
// last one sent, or the host's answer "resync;<stream>" (the next stream then follows
// <stream>, when that is ahead of the page's own). It goes in pieces, each task of
// the page's thread short, and the messages that follow it wait until it is complete.
// The messages of one task of the page travel together, each framed as "length;message";
// a long transport message goes in the host's marked form (kestroMarks, "M" first).
// Every message posting from the change path of the page goes through this object.
//
// Documents: the host numbers every text it hands over (kestroChangeStream.beginDocument,
// run just before the transfer's script). The model that the next setModel brings gets
// that number; a model the host did not bring (the new view's first one) gets the number
// on show. Each B names its model's document, so the host can tell edits of a model
// that a transfer replaced from edits of the one it handed over.
//
// Texts handed over out of band (kestroScripts.text, which tells handedOver): the host
// keeps what it handed over, so a model of the document begun last whose whole text is
// one of them, unit for unit, goes as T with the text's token instead of in pieces.
//
// Documents set aside (documents.js): a model that the host keeps aside while another is
// on show is not dropped from the stream half-sent. Its whole text, once begun, goes to its
// end (with the changes that wait behind it) before the next model's; the host counts its
// edits as that document's. A kept model shown again takes a new number, and then goes
// whole again under it.
'use strict';

function KestroChangeStream() {
  this.model = null;      // the model whose changes are sent
  this.editor = null;     // the editor that shows it
  this.version = -1;      // the model's version in the last message queued
  this.stream = 0;        // the whole text the later changes build on
  this.reading = null;    // the whole text being sent, while it is
  this.coming = null;     // a model shown whose whole text goes once it is drawn
  this.comingEditor = null;
  this.document = 0;      // the document of the models on show
  this.pendingDocument = null;  // the document the next model set into an editor belongs to
  this.handed = [];       // the texts handed over out of band for that document: {token, text}
  this.named = null;      // the last whole text sent as a token: {stream, version}
  this.waiting = [];      // messages queued behind it
  this.deferred = null;   // {editor, model, edited}: the next model to send once a kept one's text is complete
  this.selectionDue = false;
  this.outgoing = [];     // messages of this task, not yet handed to the host
  this.outgoingUnits = 0;
  this.unanswered = 0;    // messages handed to the host that it has not answered yet
  this.flushing = false;
  this.settledWaiters = [];  // called once everything sent is answered, oldest first
  this.settling = false;     // a check for them is under way
  /** Units of a whole text per message, and the time one task of sending it may take. */
  this.pieceUnits = 1 << 19;
  this.taskMilliseconds = 8;
  var self = this;
  this.wake = null;
  if (typeof MessageChannel === 'function') {
    var channel = new MessageChannel();
    channel.port1.onmessage = function () { if (self.wake) { var wake = self.wake; self.wake = null; wake(); } };
    this.later = function (next) { self.wake = next; channel.port2.postMessage(null); };
  } else {
    this.later = function (next) { setTimeout(next, 0); };
  }
}

/** The host's change channel, or null when the host keeps no copy (then nothing here is used). */
KestroChangeStream.prototype.channel = function () {
  var webview = window.chrome && window.chrome.webview;
  return (webview && webview.kestroChanges) || null;
};

KestroChangeStream.prototype.available = function () {
  return this.channel() !== null;
};

/** Hands one message to the host; gives a promise of its answer. */
KestroChangeStream.prototype.send = function (text) {
  return this.channel().post(text);
};

/** Queues `text` for the host; the queue goes at the end of this task of the page. */
KestroChangeStream.prototype.transmit = function (text) {
  this.outgoing.push(text);
  this.outgoingUnits += text.length;
  if (this.flushing) return;
  this.flushing = true;
  var self = this;
  Promise.resolve().then(function () { self.flush(); });
};

/** Hands the queued messages to the host, in order, as one message of frames. */
KestroChangeStream.prototype.flush = function () {
  this.flushing = false;
  var outgoing = this.outgoing;
  if (outgoing.length === 0) return;
  this.outgoing = [];
  this.outgoingUnits = 0;
  var frames = '';
  for (var i = 0; i < outgoing.length; i++) frames += outgoing[i].length + ';' + outgoing[i];
  var self = this;
  var answer = this.send(kestroMarkedFrames(frames));
  if (!answer || typeof answer.then !== 'function') return;
  this.unanswered++;
  answer.then(function (reply) { self.unanswered--; self.answered(reply); }, function () { self.unanswered--; });
};

/** True when every change so far has reached the host and it has answered them all. */
KestroChangeStream.prototype.idle = function () {
  return this.coming === null && this.reading === null && this.outgoing.length === 0 && this.unanswered === 0;
};

/**
 * Calls `done` once every change so far has been handed to the host and answered, and
 * no whole text is on its way (a model still waiting to be drawn has nothing the host
 * lacks: its text came from the host). Hands over queued messages at once. Those who
 * wait are called in the order they asked (at once when nothing is on its way and
 * nobody waits before them), so that what they post reaches the host in that order.
 */
KestroChangeStream.prototype.whenSettled = function (done, later) {
  // A model waiting to be drawn goes now: the host checks its text against its own.
  if (this.coming !== null) this.startComing();
  this.settledWaiters.push(done);
  if (this.settling) return;
  if (!later) {
    this.checkSettled();
    return;
  }
  // `later`: not before the task goes on (a change whose event is still being handed
  // round has not been sent yet); those who ask meanwhile wait behind.
  this.settling = true;
  var self = this;
  setTimeout(function () { self.checkSettled(); }, 0);
};

KestroChangeStream.prototype.settled = function () {
  return !this.available() || (this.reading === null && this.outgoing.length === 0 && this.unanswered === 0);
};

KestroChangeStream.prototype.checkSettled = function () {
  this.settling = true;
  while (this.settledWaiters.length > 0 && this.settled()) {
    var done = this.settledWaiters.shift();
    try {
      done();
    } catch (error) {
      console.error(error);
    }
  }
  if (this.settledWaiters.length === 0) {
    this.settling = false;
    return;
  }
  if (this.outgoing.length > 0) this.flush();
  var self = this;
  setTimeout(function () { self.checkSettled(); }, 0);
};

/** Sends `text` now, or after the whole text being sent. */
KestroChangeStream.prototype.post = function (text) {
  if (this.reading !== null) this.waiting.push(text);
  else this.transmit(text);
};

KestroChangeStream.prototype.answered = function (reply) {
  if (typeof reply !== 'string' || reply.lastIndexOf('resync;', 0) !== 0) return;
  var stream = Number(reply.substring(7));
  // Answers about a stream that a newer whole text replaced are already taken care of.
  if (!(stream >= this.stream) || !this.model || this.model.isDisposed()) return;
  // A host ahead of the page (it took a stream the page never began) is caught up with.
  if (stream > this.stream && stream <= kestroLargestStream) this.stream = stream;
  // A text named that the host did not take goes in pieces, unedited if it still is.
  var named = this.named;
  var unedited = named !== null && named.stream === stream && this.model.getVersionId() === named.version;
  this.resync(this.editor, this.model, !unedited);
};

/** The host hands over the document `number`: the next model set into an editor is its. */
KestroChangeStream.prototype.beginDocument = function (number) {
  this.pendingDocument = number;
  this.handed = [];
};

/** The host handed over `text` out of band as `token`, for the document begun last. */
KestroChangeStream.prototype.handedOver = function (token, text) {
  this.handed.push({ token: String(token), text: text });
};

/**
 * The token of the text handed over that is the whole text of `model` (its byte order
 * mark included), or null (always for an `edited` one); the texts handed over are let go
 * once a model of their document goes to the host.
 */
KestroChangeStream.prototype.takeHanded = function (model, edited) {
  var handed = this.handed;
  if (handed.length === 0 || this.pendingDocument !== null || this.documentOf(model) !== this.document) return null;
  this.handed = [];
  if (edited) return null;
  var whole = model.getValue(0 /* EndOfLinePreference.TextDefined */, true);
  for (var i = 0; i < handed.length; i++) {
    if (handed[i].text === whole) return handed[i].token;
  }
  return null;
};

/** `model` comes to be set into an editor: it belongs to the document begun last. */
KestroChangeStream.prototype.modelSet = function (model) {
  if (!model || this.pendingDocument === null) return;
  this.document = this.pendingDocument;
  this.pendingDocument = null;
  model.kestroDocument = this.document;
  // A kept model shown again under a new number: the host learns it whole under that number.
  if (model === this.model) this.model = null;
};

/** The document `model` belongs to. */
KestroChangeStream.prototype.documentOf = function (model) {
  if (model.kestroDocument === undefined) model.kestroDocument = this.document;
  return model.kestroDocument;
};

/**
 * `codeEditor` shows a model: the host gets its whole text unless it has it, once the
 * page has drawn it (the text on screen first). An edit before then sends it at once.
 */
KestroChangeStream.prototype.shown = function (codeEditor) {
  var model = codeEditor.getModel();
  if (!model || model === this.model || model === this.coming) return;
  this.documentOf(model);
  this.coming = model;
  this.comingEditor = codeEditor;
  var self = this;
  var start = function () {
    if (self.coming === model) self.startComing();
  };
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(function () { setTimeout(start, 0); });
  setTimeout(start, 250);  // a page that draws no frames (hidden) sends it all the same
};

/** Sends the whole text of the model waiting to be drawn, if its editor still shows it. */
KestroChangeStream.prototype.startComing = function () {
  var model = this.coming;
  var codeEditor = this.comingEditor;
  this.coming = null;
  this.comingEditor = null;
  if (model && model !== this.model && !model.isDisposed() && codeEditor.getModel() === model) this.resync(codeEditor, model, false);
};

/** The document of the model the host's view shows (the modified side of a diff), or -1. */
KestroChangeStream.prototype.shownDocument = function () {
  var codeEditor = typeof editor === 'object' && editor !== null ? editor
    : typeof diffeditor === 'object' && diffeditor !== null ? diffeditor.getModifiedEditor() : null;
  var model = codeEditor ? codeEditor.getModel() : null;
  return model && !model.isDisposed() ? this.documentOf(model) : -1;
};

/** The model of `codeEditor` changed as the event `e` tells. */
KestroChangeStream.prototype.contentChanged = function (codeEditor, e) {
  var model = codeEditor.getModel();
  if (!model || !e) return;
  if (model !== this.model || e.isFlush || e.isEolChange || e.versionId !== this.version + 1) {
    this.resync(codeEditor, model, true);
    return;
  }
  var changes = e.changes;
  // R: each change with its range as lines and columns too, which Monaco has at hand.
  var text = 'R;' + this.stream + ';' + e.versionId + ';' + model.getValueLength() + ';' + changes.length + ';';
  for (var i = 0; i < changes.length; i++) {
    var change = changes[i];
    var r = change.range;
    text += change.rangeOffset + ';' + change.rangeLength + ';' + r.startLineNumber + ';' + r.startColumn + ';' +
      r.endLineNumber + ';' + r.endColumn + ';' + change.text.length + ';' + change.text;
  }
  this.version = e.versionId;
  this.editor = codeEditor;
  this.post(text);
  if (this.selectionDue) this.selectionChanged(codeEditor);
};

/** The selection of `codeEditor` changed. */
KestroChangeStream.prototype.selectionChanged = function (codeEditor) {
  var model = codeEditor.getModel();
  var selection = codeEditor.getSelection();
  if (!model || !selection) return;
  if (model !== this.model) {
    this.resync(codeEditor, model, false);
    if (model !== this.model) return;  // its whole text, selection included, goes later
  }
  // A change not yet reported comes first; the selection follows it.
  this.selectionDue = model.getVersionId() !== this.version;
  if (this.selectionDue) return;
  this.post('S;' + this.stream + ';' + this.version + ';' + model.getOffsetAt(selection.getStartPosition()) + ';' +
    model.getOffsetAt(selection.getEndPosition()));
};

/** Sends the whole text of `model` (shown by `codeEditor`), edited: an edit not yet reported is in it. */
KestroChangeStream.prototype.resync = function (codeEditor, model, edited) {
  if (this.coming === model) {
    this.coming = null;
    this.comingEditor = null;
  }
  // The whole text of a model set aside goes to its end first.
  var reading = this.reading;
  if (reading !== null && reading.model !== model && reading.model.kestroAside && !reading.model.isDisposed()) {
    var earlier = this.deferred;
    this.deferred = { editor: codeEditor, model: model, edited: edited || (earlier !== null && earlier.model === model && earlier.edited) };
    return;
  }
  // A selection still to be sent for this model goes again after the whole text.
  var selectionDue = this.model === model &&
    (this.selectionDue || this.waiting.some(function (message) { return message.charAt(0) === 'S'; }));
  this.stream += 1;
  this.model = model;
  this.editor = codeEditor;
  this.version = model.getVersionId();
  this.waiting = [];  // the whole text holds what they would have changed
  this.selectionDue = false;
  var length = model.getValueLength();
  var bom = model.getValueLength(undefined, true) > length ? 1 : 0;
  var selection = codeEditor && codeEditor.getModel() === model ? codeEditor.getSelection() : null;
  var start = selection ? model.getOffsetAt(selection.getStartPosition()) : '';
  var end = selection ? model.getOffsetAt(selection.getEndPosition()) : '';
  var token = this.takeHanded(model, edited);
  this.named = token !== null ? { stream: this.stream, version: this.version } : null;
  this.transmit(['B', this.stream, this.documentOf(model), this.version, length, bom, start, end, edited ? 1 : 0].join(';'));
  if (token !== null) {
    // The host has this text: it is named, not sent.
    this.reading = null;
    this.transmit('T;' + this.stream + ';' + token);
    this.transmit('E;' + this.stream);
  } else {
    reading = { stream: this.stream, model: model, snapshot: model.createSnapshot(false), rest: '' };
    this.reading = reading;
    this.pump(reading);
  }
  if (selectionDue && codeEditor) this.selectionChanged(codeEditor);
};

/** Sends pieces of the whole text `reading` for one short task, then yields. */
KestroChangeStream.prototype.pump = function (reading) {
  if (this.reading !== reading) return;  // a newer whole text replaced it
  if (reading.model.isDisposed()) {
    // Closed on the way: nothing of it counts any more.
    this.reading = null;
    this.waiting = [];
    this.sendDeferred();
    return;
  }
  var started = performance.now();
  var self = this;
  for (;;) {
    var piece = reading.rest;
    while (piece.length < this.pieceUnits) {
      var more = reading.snapshot.read();
      if (more === null) break;
      piece += more;
    }
    if (piece.length === 0) break;
    reading.rest = piece.length > this.pieceUnits ? piece.substring(this.pieceUnits) : '';
    this.transmit('P;' + reading.stream + ';' + (piece.length > this.pieceUnits ? piece.substring(0, this.pieceUnits) : piece));
    if (this.outgoingUnits >= this.pieceUnits) this.flush();  // about one piece per message
    if (performance.now() - started >= this.taskMilliseconds) {
      this.later(function () { self.pump(reading); });
      return;
    }
  }
  this.transmit('E;' + reading.stream);
  this.reading = null;
  var waiting = this.waiting;
  this.waiting = [];
  for (var i = 0; i < waiting.length; i++) this.transmit(waiting[i]);
  this.sendDeferred();
};

/** Sends the whole text of the model that waited for a kept one's, if it is still on show. */
KestroChangeStream.prototype.sendDeferred = function () {
  var next = this.deferred;
  this.deferred = null;
  if (next === null || next.model.isDisposed() || (next.editor && next.editor.getModel() !== next.model)) return;
  this.resync(next.editor, next.model, next.edited);
};

/** The highest stream the host takes; a stream it asks the page to follow beyond it is not taken. */
var kestroLargestStream = 100000000000000;

/**
 * `frames` as they go to the host: a long transport message (a piece of a whole text, a
 * large paste) in the host's marked form (window.chrome.webview.kestroMarks: no JSON
 * escapes on the channel), led by "M"; as it is otherwise, and where the host offers no
 * marks or the text holds a mark of its own.
 */
function kestroMarkedFrames(frames) {
  var webview = window.chrome && window.chrome.webview;
  var marks = webview && webview.kestroMarks;
  var marked = marks && frames.length >= marks.length ? marks.mark(frames) : null;
  return marked !== null ? 'M' + marked : frames;
}

var kestroChangeStream = new KestroChangeStream();
