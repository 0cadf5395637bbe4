// Messages that carry a text: the document's content, its language and the selection.
#include "MessageTest.h"

#include "platform/text/TextEscape.h"

namespace KestroTest {
namespace {

// The doubled backslashes in the literal put a real backslash and an n or t into the message, as
// the page would send them. The text compared afterwards holds the decoded line breaks and tab, so
// a decoder that let the sequences through would fail here.
TEST_F(MessageTest, ContentChangeStoresTheDecodedTextThenReportsIt) {
    Post(u"content_change;int main() {\\n\\treturn 0;\\n}");
    EXPECT_EQ(Editor().Content(), u"int main() {\n\treturn 0;\n}");
    EXPECT_EQ(Editor().ModifiedContent(), Editor().Content());
    EXPECT_EQ(Contents, (std::vector<std::u16string>{u"int main() {\n\treturn 0;\n}"}));
    EXPECT_EQ(Log.size(), 1u);
    // Searching for "(not" catches a complaint that the logging handler adds to its line, without
    // this test having to spell out the whole multi-line entry.
    EXPECT_EQ(Log[0].find("(not"), std::string::npos) << Log[0];
    EXPECT_TRUE(Scripts().empty()) << "a message sends nothing back to the page";
}

// Each pair sends one value twice and expects two log lines, so skipping a store or an event
// because the value is equal would break this.
TEST_F(MessageTest, EveryTextMessageIsStoredAndReportedEvenWhenTheValueIsUnchanged) {
    Post(u"content_change;same");
    Post(u"content_change;same");
    Post(u"language_change;cpp");
    Post(u"language_change;cpp");
    EXPECT_EQ(Log, (Lines{"ContentChange same", "ContentChange same", "LanguageChange cpp", "LanguageChange cpp"}));
}

TEST_F(MessageTest, TheTextIsEverythingAfterTheFirstSeparatorSeparatorsAndKeywordsIncluded) {
    struct TCase {
        std::u16string Message;
        std::u16string Text;
    };
    // In "content_change;;" the first semicolon ends the keyword and the second is already text,
    // so ";" is stored. Splitting at every semicolon, or trimming the last one, would lose text in
    // the second and third rows.
    const TCase cases[] = {
        {u"content_change;", u""},
        {u"content_change;;", u";"},
        {u"content_change;a;b;;c;", u"a;b;;c;"},
        {u"content_change;mouse_up;left;0;0;0;1;2", u"mouse_up;left;0;0;0;1;2"},
        {u"content_change;selection_change;x", u"selection_change;x"},
        {u"content_change", u"content_change"},  // no separator: the whole message
    };
    for (const TCase& c : cases) {
        // The rows share one editor and one fixture, so both records are emptied before each
        // message; otherwise the counts below would include earlier rows.
        Contents.clear();
        Log.clear();
        Post(c.Message);
        EXPECT_EQ(Editor().Content(), c.Text) << U8(c.Message);
        EXPECT_EQ(Contents, std::vector<std::u16string>{c.Text}) << U8(c.Message);
        EXPECT_EQ(Log.size(), 1u) << "only the content event, whatever keywords the text holds: " << U8(c.Message);
    }
}

TEST_F(MessageTest, LanguageChangeReportsTheLanguageJustStored) {
    Editor().SetLanguage(u"plaintext");
    Post(u"language_change;cpp");
    EXPECT_EQ(Editor().Language(), u"cpp");
    // The handler checks that Language() already reads what it receives.
    EXPECT_EQ(Log, (Lines{"LanguageChange cpp"}));
    // An empty value is stored like any other: it replaces "cpp" and does not leave the old
    // language in place.
    Post(u"language_change;");
    EXPECT_EQ(Editor().Language(), u"");
}

TEST_F(MessageTest, SelectionChangeStoresTheSelectionAndRaisesNoEvent) {
    // Starting from known non-empty values makes a wrong store visible: the text begins with
    // content_change, yet Content() must still read "old content".
    SetKnownState();
    Post(u"selection_change;content_change;mouse_up;key_down");
    EXPECT_EQ(Editor().SelectedContent(), u"content_change;mouse_up;key_down");
    EXPECT_EQ(Editor().Content(), u"old content");
    EXPECT_TRUE(Log.empty());
    Post(u"selection_change;");
    EXPECT_EQ(Editor().SelectedContent(), u"");
    Post(u"selection_change;tab\\there \\u0027quoted\\u0027");
    EXPECT_EQ(Editor().SelectedContent(), u"tab\there 'quoted'");
}

TEST_F(MessageTest, TextMessagesUpdateTheStateWithNoHandlerSet) {
    Editor().SetOnEditorContentChange(nullptr);
    Editor().SetOnEditorLanguageChange(nullptr);
    Post(u"content_change;a\\\\b");
    Post(u"language_change;\"cpp\"");
    Post(u"selection_change;\\u0026");
    EXPECT_EQ(Editor().Content(), u"a\\b");
    EXPECT_EQ(Editor().Language(), u"cpp");
    EXPECT_EQ(Editor().SelectedContent(), u"&");
    EXPECT_TRUE(Log.empty());
}

TEST_F(MessageTest, TextMessagesWorkTheSameInTheCompareView) {
    // In this mode the content message is checked through ModifiedContent(), the side of the
    // comparison that the page's text belongs to.
    Editor().SetMode(Kestroeditor::emCompare);
    Post(u"content_change;modified");
    Post(u"language_change;cpp");
    Post(u"selection_change;mod");
    EXPECT_EQ(Editor().ModifiedContent(), u"modified");
    EXPECT_EQ(Editor().Language(), u"cpp");
    EXPECT_EQ(Editor().SelectedContent(), u"mod");
    EXPECT_EQ(Log, (Lines{"ContentChange modified", "LanguageChange cpp"}));
}

TEST_F(MessageTest, AContentTextOfEveryEscapedCharacterArrivesUnchanged) {
    std::u16string text = u"\\ \r \n \" ' & \t \b \f ";
    // The null is appended as a single character because a literal added through a pointer would
    // end at it. The piece after it holds a backslash followed by n, which must come back as those
    // two characters and not as a line break.
    text += u'\0';
    text += u" end \\n \U0001F600 é ";
    text += static_cast<char16_t>(0xD800);  // an unpaired surrogate passes too
    Post(u"content_change;" + Kestro::EscapeText(text));
    EXPECT_EQ(Editor().Content(), text);
    ASSERT_EQ(Contents.size(), 1u);
    EXPECT_EQ(Contents[0], text);
}

TEST_F(MessageTest, ARawNullCharacterInAMessageDoesNotEndIt) {
    // The length is given because the constructor would otherwise stop at the null: 15 units for
    // "content_change;" and 3 for the text make 18.
    Post(std::u16string(u"content_change;a\0b", 18));
    EXPECT_EQ(Editor().Content(), std::u16string(u"a\0b", 3));
}

}  // namespace
}  // namespace KestroTest
