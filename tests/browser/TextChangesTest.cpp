// The document's verified changes on the real page: replayed on a copy that starts from
// Content, they give the page's text exactly, after random edits of every kind (the
// page's own, the application's, undo, redo, a text replaced as a whole, a transfer), in
// both views; and the save point follows the page's undo history.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/text/Unicode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <random>
#include <string>

namespace KestroBrowserTest {
namespace {

using Kestro::TDocumentChanges;

// Seeded random edits of the model on show, as a user and the editor's commands make them.
constexpr char16_t RandomEdits[] = uR"JS(
window.kestroTestEdit = function (s, count) {
  'use strict';
  var seed = s;
  function random() {
    seed = (seed + 0x6D2B79F5) | 0;
    var t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }
  function below(n) { return Math.floor(random() * n); }
  var pieces = ['a', 'xyz', '\n', '\t', '"', '\\', "'", '&', '\uD83D\uDE00', '\u00e9', ';content_change;', '\u2028', '\u0000', '\r\n'];
  function someText() {
    var text = '';
    for (var n = below(4); n >= 0; n--) text += pieces[below(pieces.length)];
    return text;
  }
  var codeEditor = editor || diffeditor.getModifiedEditor();
  for (var step = 0; step < count; step++) {
    var model = codeEditor.getModel();
    var length = model.getValueLength();
    var a = model.getPositionAt(below(length + 1)), b = model.getPositionAt(below(length + 1));
    var range = monaco.Range.fromPositions(a, b);
    var what = below(100);
    if (what < 50) codeEditor.executeEdits('test', [{ range: range, text: random() < 0.3 ? '' : someText() }]);
    else if (what < 62) model.undo();
    else if (what < 70) model.redo();
    else if (what < 90) { codeEditor.setSelection(range); codeEditor.trigger('keyboard', 'type', { text: someText() }); }
    else if (what < 93) model.setValue(someText() + 'replaced\n' + someText());
    else if (what < 96) model.setEOL(below(2) ? monaco.editor.EndOfLineSequence.CRLF : monaco.editor.EndOfLineSequence.LF);
    else { codeEditor.setSelection(range); codeEditor.trigger('keyboard', 'deleteLeft', null); }
  }
  return true;
};
true
)JS";

class TextChangesTest : public BrowserEditorTest {
protected:
    std::u16string Copy;
    bool CopyBroken = false;
    int WholeTexts = 0;
    std::u16string Shown() const {
        return PageString(u"(editor || diffeditor.getModifiedEditor()).getModel().getValue(monaco.editor.EndOfLinePreference.TextDefined, true)");
    }
    void Replay(const TDocumentChanges& changes) {
        if (changes.WholeText) {
            ++WholeTexts;
            if (changes.Changes.size() != 1 || changes.Changes[0].Offset != 0 || changes.Changes[0].RemovedLength != Copy.size())
                CopyBroken = true;
            if (!changes.Changes.empty()) Copy = changes.Changes[0].Text;
            return;
        }
        for (const Kestro::TTextChange& change : changes.Changes) {
            if (change.Offset > Copy.size() || change.RemovedLength > Copy.size() - change.Offset) {
                CopyBroken = true;
                return;
            }
            Copy.replace(change.Offset, change.RemovedLength, change.Text);
        }
    }
    void Follow() {
        Copy = Editor().Content();
        Editor().Edits().SetOnTextChanges([this](Kestroeditor::TObject&, const TDocumentChanges& changes) { Replay(changes); });
    }
    ::testing::AssertionResult CopyIsThePagesText() {
        if (!Engine().SyncAndWait(30000)) return ::testing::AssertionFailure() << "no sync";
        Settle();
        if (CopyBroken) return ::testing::AssertionFailure() << "a change did not fit the copy";
        const std::u16string shown = Shown();
        if (Copy != shown) return ::testing::AssertionFailure() << "the copy differs from the page's text (" << Copy.size() << " against " << shown.size() << " units)";
        if (Editor().Content() != shown) return ::testing::AssertionFailure() << "Content differs from the page's text";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TextChangesTest, ChangesReplayedOnACopyGiveThePagesTextAfterRandomEditsOfEveryKind) {
    auto& editor = Create();
    EXPECT_EQ(Evaluate(RandomEdits), QVariant(true));
    std::u16string start = u"\uFEFFint main() {\r\n    return 0;\r\n}\r\n";  // a byte order mark counts in the offsets
    editor.SetContent(start);
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    Follow();
    std::mt19937 random(11);
    for (const auto mode : {Kestroeditor::emEditor, Kestroeditor::emCompare}) {
        SCOPED_TRACE(mode == Kestroeditor::emEditor ? "the single editor" : "the diff editor");
        if (mode == Kestroeditor::emCompare) {
            editor.SetMode(Kestroeditor::emCompare);
            editor.SetOriginalContent(u"original\n");
            editor.SetContent(u"modified\nside\n");  // a new document: the copy starts from it again
            Copy = editor.Content();
            ASSERT_TRUE(CopyIsThePagesText());
        }
        for (int round = 0; round < 24; ++round) {
            EXPECT_EQ(Evaluate(u"kestroTestEdit(" + Kestro::Utf8ToUtf16(std::to_string(round * 7 + 1)) + u", 12)"), QVariant(true));
            // The application edits too, on what it holds, while the page's edits may still be on their way.
            const std::u16string& content = editor.Content();
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, content.size())(random);
            const std::size_t length = std::uniform_int_distribution<std::size_t>(0, std::min<std::size_t>(8, content.size() - at))(random);
            try {
                editor.Edits().ReplaceRange(at, length, round % 3 == 0 ? u"" : u"host\u00e9");
            } catch (const Kestroeditor::ETextRangeError&) {
                // a place inside a line break or after a high surrogate, or the byte order mark
            }
            if (round % 10 == 9) editor.Edits().Undo();
            if (round % 6 == 5) {
                ASSERT_TRUE(CopyIsThePagesText()) << "round " << round;
            }
        }
        ASSERT_TRUE(CopyIsThePagesText());
    }
    EXPECT_GE(WholeTexts, 2) << "texts replaced as a whole are reported as such";
    Console.Forget(QStringLiteral("Illegal value for lineNumber"));  // the diff editor's own, during fast changes
}

TEST_F(TextChangesTest, TheSavePointFollowsUndoAndRedoAndTheSave) {
    auto& editor = Create();
    std::vector<bool> reports;
    editor.Edits().SetOnModifiedChange([&](Kestroeditor::TObject&, bool modified) { reports.push_back(modified); });
    const QString path = QDir::temp().filePath(QStringLiteral("kestro-save-point-%1.txt").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("saved text\n");
    }
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(path)));
    const auto settled = [&](bool modified) {
        if (!Engine().SyncAndWait(20000)) return ::testing::AssertionFailure() << "no sync";
        Settle();
        if (editor.Edits().Modified() != modified) return ::testing::AssertionFailure() << "Modified() is " << editor.Edits().Modified();
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(settled(false));
    EXPECT_EQ(Evaluate(u"editor.setPosition({ lineNumber: 1, column: 6 }); editor.trigger('keyboard', 'type', { text: 'X' }); true"), QVariant(true));
    EXPECT_TRUE(settled(true));
    editor.Edits().Undo();  // back to the text as opened
    EXPECT_TRUE(settled(false));
    editor.Edits().Redo();
    EXPECT_TRUE(settled(true));
    ASSERT_TRUE(editor.SaveFile());
    EXPECT_FALSE(editor.Edits().Modified()) << "a save sets the save point at once";
    EXPECT_TRUE(settled(false));
    editor.Edits().Undo();  // the text as opened is no longer the saved one
    EXPECT_TRUE(settled(true));
    editor.Edits().Redo();
    EXPECT_TRUE(settled(false));
    editor.Edits().ReplaceRange(0, 5, u"SAVED");  // the application's edit: modified at once
    EXPECT_TRUE(editor.Edits().Modified());
    EXPECT_TRUE(settled(true));
    editor.Edits().Undo();
    EXPECT_TRUE(settled(false));
    editor.NewFile(u"cpp");  // a new document begins at its save point
    EXPECT_TRUE(settled(false));
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    QFile::remove(path);
}

}  // namespace
}  // namespace KestroBrowserTest
