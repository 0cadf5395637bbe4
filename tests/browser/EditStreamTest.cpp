// Edits cross from the page to the engine as changes, and the engine's copy of the
// document stays exact: thousands of random edits of every kind in both views, each
// settled burst compared with the page's whole text read exactly; faults in the change
// stream are repaired by a whole text, and no content the page never had is delivered.
#include "tests/browser/BrowserTestSupport.h"

#include <QString>

#include <set>
#include <string>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::emCompare;

// Installs in the page: a seeded random editor of the shown model, and a record of a
// hash of every text the shown models had after each change (the same hash as TextHash).
constexpr char16_t EditorScript[] = uR"JS(
(function () {
  'use strict';
  window.kestroTestHashes = [];
  function hash(text) {
    var h = 2166136261;
    for (var i = 0; i < text.length; i++) { h ^= text.charCodeAt(i); h = Math.imul(h, 16777619) >>> 0; }
    return h;
  }
  window.kestroTestHash = hash;
  window.kestroTestRecord = function (codeEditor) {
    codeEditor.onDidChangeModelContent(function () {
      var model = codeEditor.getModel();
      window.kestroTestHashes.push(hash(model.getValue(monaco.editor.EndOfLinePreference.TextDefined, true)));
    });
  };
  var seed = 1;
  function random() {
    seed = (seed + 0x6D2B79F5) | 0;
    var t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }
  function below(n) { return Math.floor(random() * n); }
  var pieces = ['a', '\ue00a\ue05c', 'xyz', '\r\n', '\n', '\t', '"', '\\', "'", '&', '\uD83D\uDE00', '\uD83D', '\u00e9', ';content_change;', '\u2028', '\u0000'];
  function someText() {
    var text = '';
    for (var n = below(4); n >= 0; n--) text += pieces[below(pieces.length)];
    return text;
  }
  function rangeAt(model, start, end) {
    var a = model.getPositionAt(start), b = model.getPositionAt(end);
    return new monaco.Range(a.lineNumber, a.column, b.lineNumber, b.column);
  }
  // Edits of several places in one operation, as multi-cursor typing makes them.
  function severalEdits(codeEditor, model) {
    var length = model.getValueLength();
    var cuts = [];
    for (var n = 1 + below(4); n > 0; n--) cuts.push(below(length + 1), below(length + 1));
    cuts.sort(function (x, y) { return x - y; });
    var edits = [];
    var after = -1;  // the end of the last range: the next begins beyond it
    for (var i = 0; i + 1 < cuts.length; i += 2) {
      var start = Math.max(cuts[i], after + 1);
      if (start > length) break;
      var end = Math.max(start, Math.min(cuts[i + 1], start + below(30)));
      edits.push({ range: rangeAt(model, start, end), text: random() < 0.3 ? '' : someText() });
      after = end;
    }
    codeEditor.executeEdits('test', edits);
  }
  window.kestroTestEdit = function (codeEditor, s, count) {
    seed = s;
    for (var step = 0; step < count; step++) {
      var model = codeEditor.getModel();
      var length = model.getValueLength();
      var what = below(100);
      if (what < 35) severalEdits(codeEditor, model);
      else if (what < 45) model.undo();
      else if (what < 50) model.redo();
      else if (what < 60) {  // typing
        codeEditor.setSelection(rangeAt(model, below(length + 1), below(length + 1)));
        codeEditor.trigger('keyboard', 'type', { text: pieces[below(pieces.length)] });
      } else if (what < 66) {  // a paste with CR LF
        codeEditor.setPosition(model.getPositionAt(below(length + 1)));
        codeEditor.trigger('keyboard', 'paste', { text: 'pasted\r\nline\r\n' + someText() });
      } else if (what < 72) {  // a delete that may cut a surrogate pair or lines
        var at = below(length + 1);
        codeEditor.executeEdits('test', [{ range: rangeAt(model, at, Math.min(length, at + below(200))), text: '' }]);
      } else if (what < 75) {  // select all and type
        codeEditor.setSelection(model.getFullModelRange());
        codeEditor.trigger('keyboard', 'type', { text: someText() });
      } else if (what < 78) model.setEOL(below(2));
      else if (what < 80) model.setValue('set\r\n' + someText() + '\nvalue' + someText());
      else if (what < 90) codeEditor.setSelection(rangeAt(model, below(length + 1), below(length + 1)));
      else codeEditor.trigger('keyboard', 'type', { text: someText() });
    }
    // Every burst ends with an edit, so that its last event shows the final text.
    codeEditor.trigger('keyboard', 'type', { text: 'e' });
    codeEditor.setSelection(rangeAt(codeEditor.getModel(), below(codeEditor.getModel().getValueLength() + 1),
                                    below(codeEditor.getModel().getValueLength() + 1)));
    return true;
  };
  return true;
})()
)JS";

std::uint32_t TextHash(std::u16string_view text) {
    std::uint32_t h = 2166136261u;
    for (const char16_t unit : text) {
        h ^= unit;
        h *= 16777619u;
    }
    return h;
}

// A document of a few hundred lines with every character that the escape treats.
std::u16string StartText() {
    std::u16string text;
    for (int line = 0; line < 300; ++line)
        text += u"int value" + KestroQt::ToU16String(QString::number(line)) + u" = \"a\\b\" & 'c';\t\U0001F600" +
                (line % 3 == 0 ? u"\r\n" : u"\n");
    return text;
}

class EditStreamTest : public BrowserEditorTest {
protected:
    // The editor whose edits go to the component: the single one or the modified side.
    std::u16string fEditor = u"editor";

    void Install() {
        ASSERT_EQ(Evaluate(EditorScript), QVariant(true));
        ASSERT_EQ(Evaluate(u"kestroTestRecord(" + fEditor + u"); true"), QVariant(true));
    }
    std::u16string PageText() const {
        return PageString(fEditor + u".getModel().getValue(monaco.editor.EndOfLinePreference.TextDefined, true)");
    }
    std::u16string PageSelection() const {
        return PageString(fEditor + u".getModel().getValueInRange(" + fEditor + u".getSelection())");
    }
    // Waits until the page has handed every change to the host and Content equals the
    // page's text; gives that text.
    std::u16string SettledText() {
        Settle();
        std::u16string page = PageText();
        EXPECT_TRUE(WaitFor([&] { return Editor().Content() == page; }, 30)) << "Content never became the page's text";
        return page;
    }
    // Every content event delivered a text the page had at some moment.
    void ExpectOnlyTextsThePageHad() {
        const QVariantList hashes = Evaluate(u"kestroTestHashes").toList();
        std::set<std::uint32_t> had;
        for (const QVariant& h : hashes) had.insert(static_cast<std::uint32_t>(h.toDouble()));
        std::size_t checked = 0;
        for (const TEditorEvent& event : EventsOf("content")) {
            EXPECT_TRUE(had.count(TextHash(event.Text)) == 1) << "a content the page never had, " << event.Text.size() << " units";
            ++checked;
        }
        EXPECT_GT(checked, 0u);
    }
    void RandomBursts(int bursts, int editsPerBurst) {
        for (int burst = 1; burst <= bursts; ++burst) {
            const std::u16string seed = KestroQt::ToU16String(QString::number(burst * 7919));
            const std::u16string count = KestroQt::ToU16String(QString::number(editsPerBurst));
            if (burst % 10 == 5) {
                // A new transfer in the middle of a burst: edits before it, and after it on the new model.
                Engine().ExecuteScript(u"kestroTestEdit(" + fEditor + u", " + seed + u", " + count + u")");
                Editor().SetContent(u"transferred " + seed + u"\r\nline\n");
                Engine().ExecuteScript(u"kestroTestEdit(" + fEditor + u", " + seed + u"1, " + count + u")");
            } else {
                ASSERT_EQ(Evaluate(u"kestroTestEdit(" + fEditor + u", " + seed + u", " + count + u")"), QVariant(true));
            }
            const std::u16string page = SettledText();
            ASSERT_EQ(Editor().Content(), page) << "burst " << burst;
            ASSERT_FALSE(EventsOf("content").empty());
            EXPECT_EQ(EventsOf("content").back().Text, page) << "burst " << burst;
            EXPECT_TRUE(WaitFor([&] { return Editor().SelectedContent() == PageSelection(); }, 30)) << "burst " << burst;
        }
        ExpectOnlyTextsThePageHad();
        // Edits travel as changes: whole texts only for what needs one (a model shown,
        // setValue, an end-of-line change), never one per edit.
        const int wholeTexts = Evaluate(u"kestroChangeStream.stream").toInt();
        EXPECT_LT(wholeTexts, bursts * editsPerBurst / 5);
    }
};

TEST_F(EditStreamTest, RandomEditsOfEveryKindKeepContentExactInTheSingleEditor) {
    auto& editor = Create();
    editor.SetContent(StartText());
    Install();
    RandomBursts(40, 50);
}

TEST_F(EditStreamTest, RandomEditsOfEveryKindKeepContentExactOnTheModifiedSide) {
    auto& editor = Create();
    editor.SetOriginalContent(StartText());
    editor.SetMode(emCompare);
    editor.SetContent(StartText() + u"changed\n");
    fEditor = u"diffeditor.getModifiedEditor()";
    Install();
    RandomBursts(40, 50);
    // The diff editor's own diff, computed while a burst replaces and edits its models
    // under it, gives up with these (the same with whole-text messages): not ours.
    Settle();
    Console.Forget(QStringLiteral("Illegal value for lineNumber"));
    Console.Forget(QStringLiteral("cannot be after endLineNumberExclusive"));
}

TEST_F(EditStreamTest, TypingWhileALongWholeTextIsOnItsWayAppliesAfterIt) {
    auto& editor = Create();
    Install();
    // Small pieces, so that the whole text of a new model takes many tasks of the page.
    ASSERT_EQ(Evaluate(u"kestroChangeStream.pieceUnits = 1000; kestroChangeStream.taskMilliseconds = 0; true"), QVariant(true));
    editor.SetContent(StartText());
    Engine().ExecuteScript(u"kestroTestEdit(editor, 99, 5)");
    Engine().ExecuteScript(u"kestroTestEdit(editor, 98, 5)");
    const std::u16string page = SettledText();
    EXPECT_EQ(editor.Content(), page);
    ExpectOnlyTextsThePageHad();
}

TEST_F(EditStreamTest, FaultsInTheChangeStreamAreRepairedByAWholeTextAndNoWrongContentArrives) {
    auto& editor = Create();
    editor.SetContent(StartText());
    Install();
    // Faults on the way: the next change event lost, or its length after changed.
    ASSERT_EQ(Evaluate(uR"JS(
      (function () {
        var transmit = kestroChangeStream.transmit;
        window.kestroTestFault = '';
        kestroChangeStream.transmit = function (text) {
          if (text.charAt(0) === 'R' && window.kestroTestFault !== '') {
            var fault = window.kestroTestFault;
            window.kestroTestFault = '';
            if (fault === 'drop') return;
            if (fault === 'length') text = text.replace(/^R;(\d+);(\d+);(\d+);/, function (m, s, v, l) { return 'R;' + s + ';' + v + ';' + (Number(l) + 1) + ';'; });
            if (fault === 'garbage') text = 'R;' + text.substring(2).replace(/;/, ';x');
          }
          return transmit.call(this, text);
        };
        return true;
      })())JS"), QVariant(true));
    for (const char16_t* fault : {u"drop", u"length", u"garbage"}) {
        const double streamBefore = Evaluate(u"kestroChangeStream.stream").toDouble();
        ASSERT_EQ(Evaluate(u"kestroTestFault = '" + std::u16string(fault) + u"'; editor.trigger('keyboard', 'type', { text: 'F' }); true"), QVariant(true));
        // A lost change shows at the next one.
        ASSERT_EQ(Evaluate(u"editor.trigger('keyboard', 'type', { text: 'G' }); true"), QVariant(true));
        const std::u16string page = SettledText();
        EXPECT_EQ(editor.Content(), page) << KestroQt::ToQString(fault).toStdString();
        EXPECT_EQ(EventsOf("content").back().Text, page);
        // Repaired by exactly one whole text.
        EXPECT_EQ(Evaluate(u"kestroChangeStream.stream").toDouble(), streamBefore + 1) << KestroQt::ToQString(fault).toStdString();
    }
    ExpectOnlyTextsThePageHad();
    // And the stream works on as before.
    RandomBursts(3, 30);
}

}  // namespace
}  // namespace KestroBrowserTest
