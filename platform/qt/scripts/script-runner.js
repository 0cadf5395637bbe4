// window.kestroScripts, the helpers of the calls that run the host's scripts
// (ScriptRunner.h): each script runs by itself in the page's global scope, and its
// outcome, [true, result as JSON] or [false, the error as a JSON string], waits until
// the call takes them all. The engine runs this before the calls of each turn; running
// it again changes nothing.
if (!Object.prototype.hasOwnProperty.call(window, 'kestroScripts'))
  Object.defineProperty(window, 'kestroScripts', { value: (function () {
    var outcomes = [];
    function failed(error) {
      var text = String(error && error.stack || error);
      console.error('Uncaught ' + text);
      outcomes.push([false, JSON.stringify(text)]);
    }
    // A short script, as an indirect eval: its `var`s and functions become globals.
    function run(script) {
      var result;
      try { result = (0, eval)(script); } catch (error) { failed(error); return; }
      var json;
      try { json = JSON.stringify(result); } catch (error) { json = undefined; }
      outcomes.push([true, json === undefined ? 'null' : json]);
    }
    // A long script that ran as it is: its result reads null.
    function succeeded() { outcomes.push([true, 'null']); }
    function take() { var taken = outcomes; outcomes = []; return taken; }
    // A text the engine handed over out of band (TextScheme.h), read once, in the turn of
    // the script that needs it: UTF-8 behind a byte order mark, which the decoder takes off.
    // The page's change stream hears of it: a model made of it need not travel back.
    function text(token) {
      var request = new XMLHttpRequest();
      request.open('GET', 'kestro-text:' + token, false);
      request.overrideMimeType('text/plain; charset=utf-8');
      request.send();
      var read = request.responseText;
      var stream = window.kestroChangeStream;
      if (request.status === 200 && stream && typeof stream.handedOver === 'function') stream.handedOver(token, read);
      return read;
    }
    return Object.freeze({ run: run, succeeded: succeeded, failed: failed, take: take, text: text });
  })() });
true;
