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

    editor.Edits().ReplaceRange(1, 1, inserted);  // within line 1: the cursor on line 3 moves down a line
    std::u16string edited = original;
    edited.replace(1, 1, inserted);
    EXPECT_EQ(editor.Content(), edited) << "Content holds the result when the call returns";
    ASSERT_TRUE(Agree(edited));
    EXPECT_TRUE(EventsOf("content").empty()) << "the application's own edit raised a content event";
    EXPECT_EQ(Cursor(), QVariant(QStringLiteral("4:2"))) << "the cursor stays at its text";

    // The text ends in an unpaired high surrogate: the editor would move a place after it.
    EXPECT_THROW(editor.Edits().ReplaceRange(edited.size(), 0, u"x"), Kestroeditor::ETextRangeError);
    editor.Edits().ApplyEdits({TTextEdit{0, 1, u"A"}, TTextEdit{edited.size() - 1, 0, u"\r\nend"}});  // one undo step
    ASSERT_TRUE(Agree(u"A" + edited.substr(1, edited.size() - 2) + u"\r\nend" + edited.back()));

    editor.Edits().Undo();
    ASSERT_TRUE(Agree(edited));
    editor.Edits().Undo();
    ASSERT_TRUE(Agree(original));
    EXPECT_FALSE(EventsOf("content").empty()) << "an undo reaches Content as the page reports it";
    EXPECT_EQ(Cursor(), QVariant(QStringLiteral("3:2"))) << "undo puts the cursor back";
    // Monaco keeps its undo history as UTF-16 bytes that it decodes again strictly: an
    // unpaired surrogate that a redo (or an undo) puts back comes back as U+FFFD.
    editor.Edits().Redo();
    std::u16string redone = edited;
    std::replace(redone.begin(), redone.end(), char16_t{0xDC01}, char16_t{0xFFFD});
    ASSERT_TRUE(Agree(redone));

    // The whole text as one smallest edit: the user's earlier step stays undoable after it.
    Show(u"int main() {\n    return 0;\n}\n");
    EXPECT_EQ(Evaluate(std::u16string(Typing) + u".setPosition({ lineNumber: 1, column: 1 }); true"), QVariant(true));
    Type(QStringLiteral("static"));
    ASSERT_TRUE(Agree(u"staticint main() {\n    return 0;\n}\n"));
    editor.Edits().ReplaceContent(u"staticint main() {\n    return 1;\n}\n");
    ASSERT_TRUE(Agree(u"staticint main() {\n    return 1;\n}\n"));
    EXPECT_EQ(Cursor(), QVariant(QStringLiteral("1:7")));
    editor.Edits().Undo();
    ASSERT_TRUE(Agree(u"staticint main() {\n    return 0;\n}\n"));
    editor.Edits().Undo();
    ASSERT_TRUE(Agree(u"int main() {\n    return 0;\n}\n"));
}

TEST_F(HostEditsTest, EditsInTheDiffEditorChangeItsModifiedSide) {
    auto& editor = Create();
    editor.SetMode(Kestroeditor::emCompare);
    editor.SetOriginalContent(u"one\ntwo\n");
    editor.SetContent(u"one\nthree\n");
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    editor.Edits().ReplaceRange(TTextPosition{2, 1}, TTextPosition{2, 6}, u"four");
    ASSERT_TRUE(Agree(u"one\nfour\n"));
    EXPECT_EQ(PageString(u"diffeditor.getOriginalEditor().getValue()"), u"one\ntwo\n");
    editor.Edits().InsertAtCursor(u"zero ");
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
        editor.Edits().ReplaceRange(target, 6, u"DONE");
        Type(QStringLiteral("more "));
        editor.Edits().ReplaceRange(TTextPosition{4, 1}, TTextPosition{4, 7}, u"FOURTH");
        ASSERT_TRUE(Agree(u"typed more first line\nsecond line\nDONE third line\nFOURTH\n"));
    }
}

// The page's log of changes holds no texts: long insertions of the application's own do
// not push the user's key out of it, so an edit after them is still placed over the key.
TEST_F(HostEditsTest, LongInsertionsKeepTheKeyBeforeThemInTheLog) {
    auto& editor = Create();
    Show(u"0123456789");
    EXPECT_EQ(Evaluate(std::u16string(Typing) + u".focus(); " + std::u16string(Typing) + u".setPosition({ lineNumber: 1, column: 1 }); true"),
              QVariant(true));
    Type(QStringLiteral("K"));
    const std::u16string block(2200000, u'x');
    const auto afterNine = [&] { return editor.Content().find(u'9') + 1; };
    editor.Edits().ReplaceRange(afterNine(), 0, block);
    editor.Edits().ReplaceRange(afterNine(), 0, block);
    editor.Edits().ReplaceRange(afterNine(), 0, u"[END1]");
    ASSERT_TRUE(Agree(u"K0123456789[END1]" + block + block));
}

// Real keys, then at once an edit computed on Content() (which may not hold them yet):
// the edit applies to the text it was computed on and the keys stay the user's, outside
// the range; an edit whose range the keys went into is refused, with the page's text.
// With and without a modified handler (which once was what made the page report its
// versions), in the document as handed over and in a kept document shown again.
class HostEditsRaceTest : public HostEditsTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(HostEditsRaceTest, AnEditComputedBeforeTheKeysArrivedKeepsThemOutsideItsRange) {
    const auto [modifiedHandler, keptDocument] = GetParam();
    auto& editor = Create();
    if (modifiedHandler) editor.Edits().SetOnModifiedChange([](Kestro::TObject&, bool) {});
    std::vector<std::uint64_t> refused;
    editor.Edits().SetOnEditRefused([&](Kestro::TObject&, std::uint64_t edit, const std::u16string&) { refused.push_back(edit); });
    const std::u16string original = u"call foo(1);\nnext line\n";
    struct TCase {
        const char* where;
        int caret;  // the column the keys go to, on line 1
    };
    // "foo" is columns 6 to 9 of line 1.
    const TCase cases[] = {{"before", 1}, {"at the start", 6}, {"inside", 7}, {"at the end", 9}, {"after", 11}};
    for (const int delay : {0, 2, 5, 10, 20}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string("keys ") + c.where + ", the edit " + std::to_string(delay) + " ms after them");
            Show(original);
            if (keptDocument) {
                const Kestroeditor::TDocumentId shown = editor.OpenDocuments().Shown();
                const Kestroeditor::TDocumentId other = editor.OpenDocuments().New(u"");
                ASSERT_TRUE(editor.OpenDocuments().Show(shown));
                ASSERT_TRUE(editor.OpenDocuments().Close(other));
                ASSERT_TRUE(Engine().SyncAndWait(20000));
            }
            EXPECT_EQ(Evaluate(std::u16string(Typing) + u".focus(); " + std::u16string(Typing) + u".setPosition({ lineNumber: 1, column: " +
                               Kestro::Utf8ToUtf16(std::to_string(c.caret)) + u" }); true"),
                      QVariant(true));
            refused.clear();
            Type(QStringLiteral("my_"));
            if (delay > 0) QTest::qWait(delay);
            std::u16string typed = original;
            typed.insert(static_cast<std::size_t>(c.caret - 1), u"my_");
            // Content() holds none, some or all of the keys: the edit is computed on that.
            const std::u16string seen = editor.Content();
            bool known = false;
            for (std::size_t keys = 0; keys <= 3; ++keys)
                known = known || seen == std::u16string(original).insert(static_cast<std::size_t>(c.caret - 1), std::u16string(u"my_", keys));
            ASSERT_TRUE(known) << Kestro::Utf16ToUtf8Lossy(seen);
            const std::size_t foo = seen.find(u"foo");
            if (foo == std::u16string::npos) {  // keys arrived first, inside the word: nothing to replace
                ASSERT_TRUE(Agree(typed));
                continue;
            }
            const std::uint64_t edit = editor.Edits().ReplaceRange(foo, 3, u"bar");
            if (std::string_view(c.where) == "inside") {
                // Refused when the keys reached the page first; when the edit did (keys still
                // on Chromium's input channel), the keys went into the edited text after it.
                ASSERT_TRUE(Engine().SyncAndWait(20000));
                Settle();
                std::u16string withoutKeys = editor.Content();
                const std::size_t keys = withoutKeys.find(u"my_");
                ASSERT_NE(keys, std::u16string::npos) << "a key is lost: " << Kestro::Utf16ToUtf8Lossy(withoutKeys);
                withoutKeys.erase(keys, 3);
                if (refused.empty()) {
                    EXPECT_EQ(withoutKeys, u"call bar(1);\nnext line\n");
                } else {
                    EXPECT_EQ(refused, std::vector<std::uint64_t>{edit});
                    EXPECT_EQ(editor.Content(), typed) << "refused: the page's text stays";
                }
                ASSERT_TRUE(Agree(editor.Content()));
                continue;
            }
            std::u16string expected = typed;
            expected.replace(expected.find(u"foo"), 3, u"bar");
            ASSERT_TRUE(Agree(expected));
            EXPECT_TRUE(refused.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HostEdits, HostEditsRaceTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "ModifiedHandler" : "NoHandler") +
                                    (std::get<1>(info.param) ? "KeptDocument" : "HandedOver");
                         });

// Keys and the application's edits mixed at random, the edits computed on whatever
// Content() holds then: the page ends with every key and every edit that was not refused,
// as the same steps give on a plain model of the text.
TEST_F(HostEditsTest, RandomKeysAndEditsEndAsThePlainModelSays) {
    auto& editor = Create();
    std::vector<std::uint64_t> refused;
    editor.Edits().SetOnEditRefused([&](Kestro::TObject&, std::uint64_t edit, const std::u16string&) { refused.push_back(edit); });
    Show(u"0123456789\nabcdefghij\n");
    EXPECT_EQ(Evaluate(std::u16string(Typing) + u".focus(); " + std::u16string(Typing) + u".setPosition({ lineNumber: 1, column: 1 }); true"),
              QVariant(true));
    // The host's edits insert marks at the end of line 2 and replace single digits of line
    // 1 that it sees; the user types letters at the start of line 1. None can overlap
    // another: the edits of the plain model are the same, in any order.
    unsigned seed = 7;
    const auto random = [&](unsigned n) { seed = seed * 1103515245u + 12345u; return (seed >> 16) % n; };
    std::u16string keys;
    std::vector<char16_t> replacedDigits;
    int marks = 0;
    for (int step = 0; step < 40; ++step) {
        switch (random(3)) {
        case 0: {
            const char16_t key = static_cast<char16_t>(u'k' + random(10));
            keys += key;  // typed where the cursor is, after the keys before
            Type(QString(QChar(key)));
            break;
        }
        case 1: {
            const std::u16string& seen = editor.Content();
            const std::size_t end = seen.find(u'\n', seen.find(u'\n') + 1);
            editor.Edits().ReplaceRange(end, 0, u"#");
            ++marks;
            break;
        }
        default: {
            const std::u16string& seen = editor.Content();
            const char16_t digit = static_cast<char16_t>(u'0' + random(10));
            const std::size_t at = seen.find(digit);
            if (at == std::u16string::npos) break;
            editor.Edits().ReplaceRange(at, 1, u"*");
            replacedDigits.push_back(digit);
            break;
        }
        }
        if (random(2) == 0) QTest::qWait(static_cast<int>(random(8)));
    }
    std::u16string line1 = keys + u"0123456789";
    for (const char16_t digit : replacedDigits) line1[line1.find(digit, keys.size())] = u'*';
    ASSERT_TRUE(Agree(line1 + u"\nabcdefghij" + std::u16string(static_cast<std::size_t>(marks), u'#') + u"\n"));
    EXPECT_TRUE(refused.empty());
}

}  // namespace
}  // namespace KestroBrowserTest
