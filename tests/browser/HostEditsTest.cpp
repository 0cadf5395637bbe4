// The application's edits on the real page: Content holds the result at once and the page
// agrees after a sync, with no content event for the edit itself; undo and redo give the
// texts back exactly; the cursor and the undo history outside an edit stay; an edit made
// while the user types lands where it was meant and loses none of the keys.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/text/Unicode.h"

#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <string>
#include <vector>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::TTextEdit;
using Kestroeditor::TTextPosition;

class HostEditsTest : public BrowserEditorTest {
protected:
    // The editor the user types in, in the page.
    static constexpr std::u16string_view Typing = u"(editor || diffeditor.getModifiedEditor())";
    std::u16string Shown() const {
        return PageString(std::u16string(Typing) + u".getModel().getValue(monaco.editor.EndOfLinePreference.TextDefined, true)");
    }
    void Show(const std::u16string& text) {
        Editor().SetContent(text);
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        Settle();
        Events.clear();
    }
    // Page and component agree on `expected`, and a sync says so.
    ::testing::AssertionResult Agree(const std::u16string& expected) {
        if (!Engine().SyncAndWait(20000)) {
            const std::u16string before = Editor().Content();
            const bool later = Engine().SyncAndWait(20000);
            return ::testing::AssertionFailure() << "no sync; Content " << Kestro::Utf16ToUtf8Lossy(before) << "; a second sync "
                                                 << later << ", Content " << Kestro::Utf16ToUtf8Lossy(Editor().Content()) << ", page "
                                                 << Kestro::Utf16ToUtf8Lossy(Shown());
        }
        Settle();
        if (Editor().Content() != expected) {
            const std::u16string& content = Editor().Content();
            std::size_t at = 0;
            while (at < content.size() && at < expected.size() && content[at] == expected[at]) ++at;
            const std::u16string shown = Shown();
            return ::testing::AssertionFailure() << "Content differs at unit " << at << " (" << std::hex << int(at < content.size() ? content[at] : 0)
                                                 << " against " << int(at < expected.size() ? expected[at] : 0) << ", page "
                                                 << int(at < shown.size() ? shown[at] : 0) << std::dec << ") of " << content.size() << " (expected "
                                                 << expected.size() << "): " << Kestro::Utf16ToUtf8Lossy(content.substr(at, 20))
                                                 << " | page: " << Kestro::Utf16ToUtf8Lossy(Shown().substr(at, 20));
        }
        const std::u16string shown = Shown();
        if (shown != expected) return ::testing::AssertionFailure() << "the page shows " << Kestro::Utf16ToUtf8Lossy(shown);
        return ::testing::AssertionSuccess();
    }
    QVariant Cursor() { return Evaluate(std::u16string(Typing) + u".getPosition().lineNumber + ':' + " + std::u16string(Typing) + u".getPosition().column"); }
    void Type(const QString& keys) {
        QWebEngineView* view = Engine().View();
        view->activateWindow();
        view->setFocus();
        QTest::keyClicks(view->focusProxy(), keys);
    }
};

TEST_F(HostEditsTest, UndoAfterAnEditGivesThePreviousTextBackExactlyAndTheEditRaisesNoContentEvent) {
    auto& editor = Create();
    // Line breaks of one style, as a model keeps them; the text and the edits hold what
    // a careless path loses (NUL, unpaired surrogates, U+2028, the escape table's characters).
    const std::u16string original = HardText();
    Show(original);
    EXPECT_EQ(Evaluate(std::u16string(Typing) + u".setPosition({ lineNumber: 3, column: 2 }); true"), QVariant(true));
    std::u16string inserted = u"\\'\"&\t";
    inserted += char16_t{0};
    inserted += char16_t{0xDC01};
    inserted += u"\u2028\r\nnew line";

    editor.ReplaceRange(1, 1, inserted);  // within line 1: the cursor on line 3 moves down a line
    std::u16string edited = original;
    edited.replace(1, 1, inserted);
    EXPECT_EQ(editor.Content(), edited) << "Content holds the result when the call returns";
    ASSERT_TRUE(Agree(edited));
    EXPECT_TRUE(EventsOf("content").empty()) << "the application's own edit raised a content event";
    EXPECT_EQ(Cursor(), QVariant(QStringLiteral("4:2"))) << "the cursor stays at its text";

    // The text ends in an unpaired high surrogate: the editor would move a place after it.
    EXPECT_THROW(editor.ReplaceRange(edited.size(), 0, u"x"), Kestroeditor::ETextRangeError);
    editor.ApplyEdits({TTextEdit{0, 1, u"A"}, TTextEdit{edited.size() - 1, 0, u"\r\nend"}});  // one undo step
    ASSERT_TRUE(Agree(u"A" + edited.substr(1, edited.size() - 2) + u"\r\nend" + edited.back()));

    editor.Undo();
    ASSERT_TRUE(Agree(edited));
    editor.Undo();
    ASSERT_TRUE(Agree(original));
    EXPECT_FALSE(EventsOf("content").empty()) << "an undo reaches Content as the page reports it";
    EXPECT_EQ(Cursor(), QVariant(QStringLiteral("3:2"))) << "undo puts the cursor back";
    // Monaco keeps its undo history as UTF-16 bytes that it decodes again strictly: an
    // unpaired surrogate that a redo (or an undo) puts back comes back as U+FFFD.
    editor.Redo();
    std::u16string redone = edited;
    std::replace(redone.begin(), redone.end(), char16_t{0xDC01}, char16_t{0xFFFD});
    ASSERT_TRUE(Agree(redone));

    // The whole text as one smallest edit: the user's earlier step stays undoable after it.
    Show(u"int main() {\n    return 0;\n}\n");
    EXPECT_EQ(Evaluate(std::u16string(Typing) + u".setPosition({ lineNumber: 1, column: 1 }); true"), QVariant(true));
    Type(QStringLiteral("static"));
    ASSERT_TRUE(Agree(u"staticint main() {\n    return 0;\n}\n"));
    editor.ReplaceContent(u"staticint main() {\n    return 1;\n}\n");
    ASSERT_TRUE(Agree(u"staticint main() {\n    return 1;\n}\n"));
    EXPECT_EQ(Cursor(), QVariant(QStringLiteral("1:7")));
    editor.Undo();
    ASSERT_TRUE(Agree(u"staticint main() {\n    return 0;\n}\n"));
    editor.Undo();
    ASSERT_TRUE(Agree(u"int main() {\n    return 0;\n}\n"));
}

TEST_F(HostEditsTest, EditsInTheDiffEditorChangeItsModifiedSide) {
    auto& editor = Create();
    editor.SetMode(Kestroeditor::emCompare);
    editor.SetOriginalContent(u"one\ntwo\n");
    editor.SetContent(u"one\nthree\n");
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    editor.ReplaceRange(TTextPosition{2, 1}, TTextPosition{2, 6}, u"four");
    ASSERT_TRUE(Agree(u"one\nfour\n"));
    EXPECT_EQ(PageString(u"diffeditor.getOriginalEditor().getValue()"), u"one\ntwo\n");
    editor.InsertAtCursor(u"zero ");
    ASSERT_TRUE(Agree(u"zero one\nfour\n"));
    Console.Forget(QStringLiteral("Illegal value for lineNumber"));  // the diff editor's own, during fast changes
}

TEST_F(HostEditsTest, AnEditWhileTheUserTypesLandsWhereItWasMeantAndKeepsEveryKey) {
    auto& editor = Create();
    const std::u16string lines = u"first line\nsecond line\nTARGET third line\nfourth\n";
    for (const int delay : {0, 0, 1, 3, 10, 30}) {
        SCOPED_TRACE("edit " + std::to_string(delay) + " ms after the keys");
        Show(lines);
        EXPECT_EQ(Evaluate(std::u16string(Typing) + u".focus(); " + std::u16string(Typing) +
                           u".setPosition({ lineNumber: 1, column: 1 }); true"),
                  QVariant(true));
        Type(QStringLiteral("typed "));
        if (delay > 0) QTest::qWait(delay);
        // Content may not hold the keys yet: the edit's places are those of the text it holds.
        const std::size_t target = editor.Content().find(u"TARGET");
        ASSERT_NE(target, std::u16string::npos);
        editor.ReplaceRange(target, 6, u"DONE");
        Type(QStringLiteral("more "));
        editor.ReplaceRange(TTextPosition{4, 1}, TTextPosition{4, 7}, u"FOURTH");
        ASSERT_TRUE(Agree(u"typed more first line\nsecond line\nDONE third line\nFOURTH\n"));
    }
}

}  // namespace
}  // namespace KestroBrowserTest
