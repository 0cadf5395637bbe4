// Which kind a message is, found from the keyword in its first field, and the messages
// that are ignored.
#include "MessageTest.h"

namespace KestroTest {
namespace {

TEST_F(MessageTest, TheKindIsTheFirstKeywordInTheOrderThatOccursInTheFirstField) {
    struct TCase {
        std::u16string Message;
        std::string Event;
    };
    const TCase cases[] = {
        {u"content_change;x", "ContentChange x"},
        {u" content_change;x", "ContentChange x"},
        {u"page.content_change.v2;x", "ContentChange x"},
        {u"mouse_up;right;0;0;0;1;2", "MouseUp right none 1 2"},
        {u"mouse_down;right;0;0;0;1;2", "MouseDown right none 1 2"},
        {u"mouse_move;right;0;0;0;1;2", "MouseMove right none 1 2"},
        {u"key_up;65;0;0;0", "KeyUp 65 none"},
        {u"key_down;65;0;0;0", "KeyDown 65 none"},
        {u"language_change;cpp", "LanguageChange cpp"},
        // Two keywords: the order of the list decides, not the place in the field.
        {u"key_up mouse_up;right;0;0;0;1;2", "MouseUp right none 1 2"},
        {u"language_change content_change;x", "ContentChange x"},
        {u"mouse_move mouse_down;right;0;0;0;1;2", "MouseDown right none 1 2"},
        {u"key_down/key_up;66;0;0;0", "KeyUp 66 none"},
    };
    for (const TCase& c : cases) {
        Log.clear();
        Post(c.Message);
        EXPECT_EQ(Log, Lines{c.Event}) << U8(c.Message);
    }
}

TEST_F(MessageTest, AMessageWithNoKeywordInItsFirstFieldChangesNothing) {
    const std::u16string messages[] = {
        u"",
        u";",
        u"CONTENT_CHANGE;x",
        u"Content_Change;x",
        u"Mouse_Up;left;0;0;0;1;2",
        u"content-change;x",
        u"contentchange;x",
        u"hello;content_change;x",   // a keyword after the first separator is never looked at
        u";selection_change;x",
        u"update",
        u"content_chang",
    };
    SetKnownState();
    for (const std::u16string& message : messages) Post(message);
    ExpectKnownState();
    EXPECT_TRUE(Log.empty()) << Log.front();
}

TEST_F(MessageTest, AMessageThatIsNotAStringIsIgnored) {
    SetKnownState();
    Page().PostWebMessageAsJson(u"\"content_change;x\"");
    Page().PostWebMessageAsJson(u"{\"kind\":\"content_change\",\"text\":\"x\"}");
    ExpectKnownState();
    EXPECT_TRUE(Log.empty());
}

TEST_F(MessageTest, ExtraFieldsBelongToTheLastField) {
    Post(u"mouse_up;left;1;1;1;5;6;7");                  // Y is then "6;7"
    Post(u"key_down;65;1;1;1;extra");                     // Ctrl is then "1;extra"
    Post(u"language_change;cpp;extra");
    EXPECT_EQ(Log, (Lines{"MouseUp left shift+alt+ctrl 5 0", "KeyDown 65 shift+alt", "LanguageChange cpp;extra"}));
}

}  // namespace
}  // namespace KestroTest
