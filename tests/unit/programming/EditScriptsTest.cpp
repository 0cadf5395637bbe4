// The application's edits on the recording engine: Content holds the result at once, one
// script hands the page the edit as JSON data, the page's reports wait for the edit's
// confirmation (the echo of the edit raises no event), the basis follows the versions the
// engine reports, and a place outside the text is refused with nothing sent or changed.
#include "unit/programming/ProgrammingTest.h"


namespace {

using namespace KestroTest;
using Kestroeditor::ETextRangeError;
using Kestroeditor::TTextEdit;
using Kestroeditor::TTextPosition;
namespace Scripts = Kestroeditor::PageScripts;

using EditScriptsTest = ProgrammingTest;

TEST_F(EditScriptsTest, AnEditChangesContentAtOnceAndHandsThePageOneScriptOfData) {
    auto& editor = Showing(u"abcd");
    EXPECT_EQ(editor.Edits().ReplaceRange(1, 2, u"x"), 1u) << "the edit's number";
    EXPECT_EQ(editor.Content(), u"axd");
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{
        u"kestroHostEdit('{\\\"edit\\\":1,\\\"base\\\":\\\"initial\\\",\\\"prior\\\":0,"
        u"\\\"edits\\\":[{\\\"from\\\":[1,2],\\\"to\\\":[1,4],\\\"text\\\":\\\"x\\\"}]}');"});
    EXPECT_TRUE(Page().DocumentBegins().empty()) << "an edit is no new document";
    EXPECT_TRUE(Contents.empty());
    EXPECT_TRUE(editor.Edits().Modified());
}

TEST_F(EditScriptsTest, TextsTravelAsDataUnitForUnit) {
    auto& editor = Showing(u"");
    std::u16string text = u"');alert(1);//\"\\\r\n\t&";
    text += char16_t{0};
    text += char16_t{0xD800};
    text += u"\U0001F600\u2028";
    text += char16_t{0xDC00};
    editor.Edits().ReplaceRange(0, 0, text);
    EXPECT_EQ(editor.Content(), text);
    ASSERT_EQ(Scripts().size(), 1u);
    // Quotes, backslashes, controls and unpaired surrogates as JSON escapes; the pair and
    // U+2028 as they are (JSON.parse gives every unit back).
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::HostEditCall),
              u"{\"edit\":1,\"base\":\"initial\",\"prior\":0,\"edits\":[{\"from\":[1,1],\"to\":[1,1],"
              u"\"text\":\"');alert(1);//\\\"\\\\\\r\\n\\t&\\u0000\\ud800\U0001F600\u2028\\udc00\"}]}");
}

TEST_F(EditScriptsTest, LinesAndColumnsGroupsAndTheWholeText) {
    auto& editor = Showing(u"ab\r\ncd\nef\rgh");
    editor.Edits().ReplaceRange(TTextPosition{2, 2}, TTextPosition{4, 1}, u"X");  // lines end at CR LF, LF and CR
    EXPECT_EQ(editor.Content(), u"ab\r\ncXgh");
    EXPECT_EQ(DataOf(Scripts().back(), Scripts::HostEditCall),
              u"{\"edit\":1,\"base\":\"initial\",\"prior\":0,\"edits\":[{\"from\":[2,2],\"to\":[4,1],\"text\":\"X\"}]}");

    // A group in any order: one script with the edits in the text's order; insertions at
    // one place keep their order; an edit that changes nothing is left out.
    Page().ClearScripts();
    editor.Edits().ApplyEdits({TTextEdit{6, 2, u"GH"}, TTextEdit{0, 0, u"1"}, TTextEdit{0, 0, u"2"}, TTextEdit{4, 1, u"c"}});
    EXPECT_EQ(editor.Content(), u"12ab\r\ncXGH");
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::HostEditCall),
              u"{\"edit\":2,\"base\":\"initial\",\"prior\":1,\"edits\":[{\"from\":[1,1],\"to\":[1,1],\"text\":\"1\"},"
              u"{\"from\":[1,1],\"to\":[1,1],\"text\":\"2\"},{\"from\":[2,3],\"to\":[2,5],\"text\":\"GH\"}]}");
    Page().ClearScripts();
    editor.Edits().ApplyEdits({TTextEdit{2, 2, u"ab"}});
    editor.Edits().ReplaceRange(0, 0, u"");
    editor.Edits().ReplaceContent(editor.Content());
    EXPECT_TRUE(Scripts().empty()) << "edits that change nothing send nothing";

    // The whole text as the one edit between the common beginning and end.
    editor.Edits().ReplaceContent(u"12ab\r\nc-GH");
    EXPECT_EQ(DataOf(Scripts().back(), Scripts::HostEditCall),
              u"{\"edit\":3,\"base\":\"initial\",\"prior\":2,\"edits\":[{\"from\":[2,2],\"to\":[2,3],\"text\":\"-\"}]}");
    // It never cuts a line break or a surrogate pair in two: they go whole.
    editor.Edits().ReplaceContent(u"12ab\n\U0001F600c-GH");
    EXPECT_EQ(DataOf(Scripts().back(), Scripts::HostEditCall),
              u"{\"edit\":4,\"base\":\"initial\",\"prior\":3,\"edits\":[{\"from\":[1,5],\"to\":[2,1],\"text\":\"\\n\U0001F600\"}]}");
    EXPECT_EQ(editor.Content(), u"12ab\n\U0001F600c-GH");

    // A byte order mark the text gains or drops makes a new document instead.
    Page().ClearScripts();
    editor.Edits().ReplaceContent(u"\uFEFFnew");
    EXPECT_EQ(Page().DocumentBegins(), std::vector<std::size_t>{0});
    EXPECT_EQ(editor.Content(), u"\uFEFFnew");
    Page().ClearScripts();
    editor.Edits().ReplaceContent(u"\uFEFFnow");
    EXPECT_EQ(DataOf(Scripts().back(), Scripts::HostEditCall),
              u"{\"edit\":5,\"base\":\"initial\",\"prior\":0,\"edits\":[{\"from\":[1,2],\"to\":[1,3],\"text\":\"o\"}]}");
}

TEST_F(EditScriptsTest, PlacesOutsideTheTextAreRefusedWithNothingSentOrChanged) {
    std::u16string text = u"\uFEFFab\r\ncd\U0001F600e";
    text += char16_t{0xD800};
    auto& editor = Showing(text);  // units: BOM a b CR LF c d (pair) e (lone high)
    const struct {
        const char* Name;
        std::function<void()> Edit;
        std::string Says;
    } rows[] = {
        {"offset beyond", [&] { editor.Edits().ReplaceRange(12, 0, u"x"); }, "offset 12 is beyond the end of the text, 11"},
        {"length beyond", [&] { editor.Edits().ReplaceRange(9, 3, u"x"); }, "the range of 3 units from offset 9 goes beyond the end of the text, 11"},
        {"inside CR LF", [&] { editor.Edits().ReplaceRange(4, 0, u"x"); }, "offset 4 lies between the CR and the LF of a line break"},
        {"inside a pair", [&] { editor.Edits().ReplaceRange(7, 1, u"x"); }, "offset 8 follows a high surrogate"},
        {"after a lone high surrogate", [&] { editor.Edits().ReplaceRange(11, 0, u"x"); }, "offset 11 follows a high surrogate"},
        {"the byte order mark", [&] { editor.Edits().ReplaceRange(0, 2, u"x"); }, "offset 0 is the byte order mark"},
        {"line beyond", [&] { editor.Edits().ReplaceRange(TTextPosition{3, 1}, TTextPosition{3, 1}, u"x"); }, "line 3 is beyond the last line, 2"},
        {"column beyond", [&] { editor.Edits().ReplaceRange(TTextPosition{1, 3}, TTextPosition{1, 4}, u"x"); }, "column 4 is beyond the end of line 1, which ends at column 3"},
        {"column 0", [&] { editor.Edits().ReplaceRange(TTextPosition{1, 0}, TTextPosition{1, 1}, u"x"); }, "column 0 is below 1"},
        {"line 0", [&] { editor.Edits().ReplaceRange(TTextPosition{0, 1}, TTextPosition{1, 1}, u"x"); }, "line 0 is below 1"},
        {"column inside a pair", [&] { editor.Edits().ReplaceRange(TTextPosition{2, 4}, TTextPosition{2, 4}, u"x"); }, "column 4 of line 2 follows a high surrogate"},
        {"backwards", [&] { editor.Edits().ReplaceRange(TTextPosition{2, 2}, TTextPosition{1, 2}, u"x"); }, "the range ends at line 1, column 2, before it begins at line 2, column 2"},
        {"cursor beyond", [&] { editor.Edits().SetCursorPosition(TTextPosition{2, 8}); }, "column 8 is beyond the end of line 2"},
        {"selection beyond", [&] { editor.Edits().SetSelection(TTextPosition{1, 1}, TTextPosition{5, 1}); }, "line 5 is beyond the last line, 2"},
        {"reveal beyond", [&] { editor.Edits().RevealLine(3); }, "line 3 is beyond the last line, 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            row.Edit();
            ADD_FAILURE() << "accepted";
        } catch (const ETextRangeError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(row.Says, 0), 0u) << error.what();
        }
        EXPECT_TRUE(Scripts().empty());
        EXPECT_EQ(editor.Content(), text);
    }
    try {
        editor.Edits().ApplyEdits({TTextEdit{1, 2, u"x"}, TTextEdit{2, 0, u"y"}});
        ADD_FAILURE() << "overlapping edits accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "the edits at offsets 1 and 2 overlap");
    }
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(editor.Content(), text);
    EXPECT_FALSE(editor.Edits().Modified());

    // An edit too long for the page is refused the same way.
    Page().SetLongestScript(200);
    EXPECT_THROW(editor.Edits().ReplaceRange(1, 0, std::u16string(300, u'x')), Kestroeditor::ETextTooLongError);
    EXPECT_THROW(editor.Edits().InsertAtCursor(std::u16string(300, u'x')), Kestroeditor::ETextTooLongError);
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(editor.Content(), text);
}

TEST_F(EditScriptsTest, ThePagesReportsWaitForTheConfirmationAndTheEchoOfTheEditRaisesNoEvent) {
    auto& editor = Showing(u"text");
    editor.Edits().ReplaceRange(4, 0, u"!");
    Typed(u"text");  // from before the edit reached the page
    EXPECT_EQ(editor.Content(), u"text!");
    Typed(u"text!");
    Confirm(2);  // not the edit awaited
    EXPECT_EQ(editor.Content(), u"text!");
    Typed(u"t!");  // a later text, still held
    Typed(u"text!");
    Confirm(1);  // the latest held text becomes Content; it is the edit's own: no event
    EXPECT_EQ(editor.Content(), u"text!");
    EXPECT_TRUE(Contents.empty());

    // The user typed while the edit was on its way: the page's text has both, and comes
    // with the event.
    editor.Edits().ReplaceRange(0, 0, u">");
    Typed(u">text!?");
    EXPECT_EQ(editor.Content(), u">text!");
    Confirm(2);
    EXPECT_EQ(editor.Content(), u">text!?");
    EXPECT_EQ(Contents, std::vector<std::u16string>{u">text!?"});
    // Nothing awaited: every message counts at once again, and late confirmations change nothing.
    Typed(u"typed");
    Confirm(2);
    Confirm(1);
    EXPECT_EQ(editor.Content(), u"typed");
    EXPECT_EQ(Contents.size(), 2u);

    // A new document, or a lost page, ends the wait: nothing of the edit will come.
    editor.Edits().ReplaceRange(0, 0, u"a");
    editor.SetContent(u"new");
    Typed(u"new typed");
    EXPECT_EQ(editor.Content(), u"new typed");
    editor.Edits().ReplaceRange(0, 0, u"b");
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    Typed(u"restored");
    EXPECT_EQ(editor.Content(), u"restored");
}

TEST_F(EditScriptsTest, TheEditsThePageDecidesLeaveContentToTheReportThatFollows) {
    auto& editor = Showing(u"abc");
    editor.Edits().InsertAtCursor(u"X'\"");
    editor.Edits().Undo();
    editor.Edits().Redo();
    EXPECT_EQ(DataOfAll(Scripts::HostEditCall), (std::vector<std::u16string>{
        u"{\"edit\":1,\"insert\":\"X'\\\"\"}", u"{\"edit\":2,\"command\":\"undo\"}", u"{\"edit\":3,\"command\":\"redo\"}"}));
    EXPECT_EQ(editor.Content(), u"abc");
    EXPECT_FALSE(editor.Edits().Modified());
    Typed(u"Xabc");
    Confirm(1);
    EXPECT_EQ(editor.Content(), u"abc") << "held until the last edit sent is confirmed";
    Typed(u"abc");
    Typed(u"Xabc");
    Confirm(3);
    EXPECT_EQ(editor.Content(), u"Xabc");
    EXPECT_EQ(Contents, std::vector<std::u16string>{u"Xabc"});
}

TEST_F(EditScriptsTest, ARefusedEditGivesWayToThePagesTextAndTellsWhichEditAndWhy) {
    auto& editor = Showing(u"call foo(1);");
    std::vector<std::pair<std::uint64_t, std::string>> refusals;
    editor.Edits().SetOnEditRefused([&](Kestro::TObject&, std::uint64_t edit, const std::u16string& reason) {
        refusals.emplace_back(edit, U8(reason));
    });
    const std::uint64_t edit = editor.Edits().ReplaceRange(6, 2, u"X");
    EXPECT_EQ(editor.Content(), u"call fX(1);");
    // The user typed inside the range before the edit came: the page keeps its text and
    // sends it whole, then refuses.
    Typed(u"call fmy_oo(1);");
    Page().PostWebMessageAsString(u"kestro_edited;" + U16(std::string_view(std::to_string(edit))) + u";overlap");
    EXPECT_EQ(editor.Content(), u"call fmy_oo(1);");
    EXPECT_EQ(Contents, std::vector<std::u16string>{u"call fmy_oo(1);"});
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].first, edit);
    EXPECT_NE(refusals[0].second.find("changed in the editor"), std::string::npos) << refusals[0].second;

    // The page's text comes back as Content() with its event whatever the handler does
    // (its exception ends the refusal event only); a confirmation without a word is no refusal.
    editor.Edits().SetOnEditRefused([&](Kestro::TObject&, std::uint64_t, const std::u16string&) { throw std::runtime_error("x"); });
    const std::uint64_t second = editor.Edits().ReplaceRange(0, 0, u">");
    Typed(u"call fmy_oo(1);");
    EXPECT_NO_THROW(Page().PostWebMessageAsString(u"kestro_edited;" + U16(std::string_view(std::to_string(second))) + u";stale"));
    EXPECT_EQ(editor.Content(), u"call fmy_oo(1);");
    EXPECT_EQ(Contents.size(), 2u);
    editor.Edits().SetOnEditRefused({});
    const std::uint64_t third = editor.Edits().ReplaceRange(0, 0, u">");
    Confirm(third);
    EXPECT_EQ(editor.Content(), u">call fmy_oo(1);");
}

TEST_F(EditScriptsTest, TheBasisIsTheVersionTheEngineReportedWithTheContentTaken) {
    auto& editor = Showing(u"0123");
    const auto basis = [&] {
        const std::u16string data = DataOf(Scripts().back(), Scripts::HostEditCall);
        const std::size_t from = data.find(u"\"base\":");
        return U8(data.substr(from, data.find(u",\"edits\"") - from));
    };
    editor.Edits().ReplaceRange(0, 1, u"a");
    EXPECT_EQ(basis(), "\"base\":\"initial\",\"prior\":0");
    editor.Edits().ReplaceRange(1, 1, u"b");
    EXPECT_EQ(basis(), "\"base\":\"initial\",\"prior\":1");
    Version(7);  // the engine applied the page's change, version 7, ahead of its content
    Typed(u"ab23");
    Confirm(2);
    editor.Edits().ReplaceRange(2, 1, u"c");
    EXPECT_EQ(basis(), "\"base\":7,\"prior\":0");
    Version(8);
    Typed(u"abc3");
    Confirm(3);
    Version(9);
    Typed(u"abc3 typed");  // taken at once
    editor.Edits().SetCursorPosition(TTextPosition{1, 2});
    EXPECT_EQ(DataOf(Scripts().back(), Scripts::SelectCall), u"{\"base\":9,\"prior\":0,\"anchor\":[1,2],\"active\":[1,2]}");

    // A new document starts from its first text again; no version known after a text
    // that came without one.
    editor.SetContent(u"fresh");
    editor.Edits().ReplaceRange(0, 0, u"x");
    EXPECT_EQ(basis(), "\"base\":\"initial\",\"prior\":0");
    Confirm(4);
    Typed(u"xfresh typed");
    editor.Edits().ReplaceRange(0, 0, u"y");
    EXPECT_EQ(basis(), "\"base\":null,\"prior\":0");
}

TEST_F(EditScriptsTest, CursorSelectionViewAndFocus) {
    auto& editor = Showing(u"one\ntwo\nthree");
    editor.Edits().SetCursorPosition(TTextPosition{2, 4});
    editor.Edits().SetSelection(TTextPosition{3, 6}, TTextPosition{1, 1});
    editor.Edits().RevealLine(3);
    editor.Edits().RevealLine(1, Kestroeditor::rmCenterIfOutside);
    editor.Edits().FocusEditor();
    ASSERT_EQ(Scripts().size(), 5u);
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::SelectCall), u"{\"base\":\"initial\",\"prior\":0,\"anchor\":[2,4],\"active\":[2,4]}");
    EXPECT_EQ(DataOf(Scripts()[1], Scripts::SelectCall), u"{\"base\":\"initial\",\"prior\":0,\"anchor\":[3,6],\"active\":[1,1]}");
    EXPECT_EQ(DataOf(Scripts()[2], Scripts::RevealLineCall), u"{\"base\":\"initial\",\"prior\":0,\"line\":3,\"center\":\"always\"}");
    EXPECT_EQ(DataOf(Scripts()[3], Scripts::RevealLineCall), u"{\"base\":\"initial\",\"prior\":0,\"line\":1,\"center\":\"outside\"}");
    EXPECT_EQ(Scripts()[4], u"kestroFocusEditor();");
    EXPECT_EQ(editor.Content(), u"one\ntwo\nthree");
    EXPECT_TRUE(Page().DocumentBegins().empty());
}

TEST_F(EditScriptsTest, AnEditAfterTheTextChangedAnotherWayFindsItsLinesInTheNewText) {
    // The edits keep an index of the lines of Content(); each other way the text changes
    // (here to one of the same length, in the same buffer where it can) makes it start
    // afresh. A text of many lines, the places found at its end.
    std::u16string before;
    while (before.size() < 20000) before += u"int a;\n";
    std::u16string after = before;
    for (std::size_t i = 3; i < after.size(); i += 14) after[i] = u'\n';  // twice the lines, the same length
    const auto whereEnds = [](const std::u16string& text) {
        const Kestroeditor::TTextPosition end = Kestroeditor::PositionsOfOffsets(text, {text.size()}).front();
        return "\"from\":[" + std::to_string(end.Line) + "," + std::to_string(end.Column) + "]";
    };
    using TEditor = Kestroeditor::TKestroEditor;
    const struct {
        const char* Name;
        std::function<void(TEditor&, const std::u16string&)> Change;
    } ways[] = {
        {"the page's content message", [this](TEditor&, const std::u16string& text) { Typed(text); }},
        {"the engine's plain content message",
         [this](TEditor&, const std::u16string& text) { Page().PostPlainTextMessage(u"content_change", Kestro::TPlainText{false, text, {}}); }},
        {"SetContent", [](TEditor& editor, const std::u16string& text) { editor.SetContent(text); }},
        {"SetModifiedContent", [](TEditor& editor, const std::u16string& text) { editor.SetModifiedContent(text); }},
        {"the page's text held for an edit",
         [this](TEditor& editor, const std::u16string& text) {
             const std::uint64_t own = editor.Edits().ReplaceRange(1, 1, u"n");
             Typed(text);  // the user's typing came first: the page's text wins at the confirmation
             Confirm(own);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        Contents.clear();
        auto& editor = Showing(before);
        editor.Edits().ReplaceRange(before.size(), 0, u"");  // nothing sent, nothing indexed
        editor.Edits().ReplaceRange(before.size() - 1, 1, u"\n");  // the same text: nothing sent
        const std::uint64_t first = editor.Edits().ReplaceRange(before.size() - 2, 0, u"x");
        ASSERT_NE(first, 0u);
        EXPECT_NE(DataOf(Scripts().back(), Scripts::HostEditCall).find(U16(std::string_view(whereEnds(before.substr(0, before.size() - 2))))), std::u16string::npos);
        Confirm(first);
        editor.Edits().ReplaceRange(before.size() - 2, 1, u"");  // back to `before`, the index kept
        Confirm(first + 1);
        way.Change(editor, after);
        ASSERT_EQ(editor.Content(), after);
        Page().ClearScripts();
        editor.Edits().ReplaceRange(after.size(), 0, u"z");
        ASSERT_FALSE(Scripts().empty());
        EXPECT_NE(DataOf(Scripts().back(), Scripts::HostEditCall).find(U16(std::string_view(whereEnds(after)))), std::u16string::npos) << U8(Scripts().back());
    }
}

}  // namespace
