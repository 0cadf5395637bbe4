// A failing or re-entering application handler: the message handler keeps nothing
// between messages and lets nothing through to the browser control.
#include "MessageTest.h"

#include <new>
#include <stdexcept>
#include <vector>

namespace KestroTest {
namespace {

TEST_F(MessageTest, AThrowingHandlerEndsThatMessageOnlyAndKeepsWhatWasStored) {
    Editor().SetOnEditorContentChange([](Kestro::TObject&, std::u16string) { throw std::runtime_error("handler failed"); });
    Editor().SetOnEditorLanguageChange([](Kestro::TObject&, std::u16string) { throw 42; });
    Editor().SetOnEditorKeyUp([](Kestro::TObject&, Kestro::Word, Kestro::TShiftState) { throw std::bad_alloc(); });
    EXPECT_NO_THROW(Post(u"content_change;typed"));
    EXPECT_EQ(Editor().Content(), u"typed");
    EXPECT_NO_THROW(Post(u"language_change;cpp"));
    EXPECT_EQ(Editor().Language(), u"cpp");
    EXPECT_NO_THROW(Post(u"key_up;65;0;0;0"));
    // The next messages are handled as usual.
    Post(u"content_change;typed again");
    Post(u"mouse_up;left;0;0;0;1;2");
    EXPECT_EQ(Editor().Content(), u"typed again");
    EXPECT_EQ(Log, (Lines{"MouseUp left none 1 2"}));
}

TEST_F(MessageTest, AHandlerMayReceiveTheNextMessageFromInsideAnEvent) {
    // As a handler that runs a modal loop would: the page's next messages arrive while
    // the first event is still being handled.
    bool nested = false;
    Editor().SetOnEditorMouseDown([&](Kestro::TObject&, Kestro::TMouseButton button, Kestro::TShiftState shift, std::int32_t x, std::int32_t y) {
        Log.push_back("MouseDown begins " + ButtonName(button) + " " + ShiftNames(shift) + " " + std::to_string(x) + " " + std::to_string(y));
        if (!nested) {
            nested = true;
            Post(u"content_change;inner");
            Post(u"mouse_down;middle;0;1;0;7;8");
            Post(u"key_down;13;1;0;0");
        }
        Log.push_back("MouseDown ends " + ButtonName(button) + " " + ShiftNames(shift) + " " + std::to_string(x) + " " + std::to_string(y));
    });
    Post(u"mouse_down;right;1;0;1;100;200");
    Post(u"content_change;after");
    EXPECT_EQ(Log, (Lines{
                       "MouseDown begins right shift+ctrl 100 200",
                       "ContentChange inner",
                       "MouseDown begins middle alt 7 8",
                       "MouseDown ends middle alt 7 8",
                       "KeyDown 13 shift",
                       "MouseDown ends right shift+ctrl 100 200",
                       "ContentChange after",
                   }));
}

// A handler owns the text it receives: it may take it away, even while a nested message
// replaces the content, and what the editor stored stays.
TEST_F(MessageTest, AHandlerMayTakeItsTextAwayWhileANestedMessageReplacesContent) {
    std::vector<std::u16string> taken;
    Editor().SetOnEditorContentChange([&](Kestro::TObject&, std::u16string content) {
        if (content == u"outer") Post(u"content_change;inner");
        taken.push_back(std::move(content));
    });
    Editor().SetOnEditorLanguageChange([&](Kestro::TObject&, std::u16string language) { taken.push_back(std::move(language)); });
    Post(u"content_change;outer");
    Post(u"language_change;cpp");
    EXPECT_EQ(taken, (std::vector<std::u16string>{u"inner", u"outer", u"cpp"}));
    EXPECT_EQ(Editor().Content(), u"inner");
    EXPECT_EQ(Editor().Language(), u"cpp");
}

TEST_F(MessageTest, AHandlerMayReplaceOrClearItsOwnSlotWhileItRuns) {
    int calls = 0;
    Editor().SetOnEditorKeyDown([&, this](Kestro::TObject&, Kestro::Word key, Kestro::TShiftState) {
        ++calls;
        Editor().SetOnEditorKeyDown(nullptr);     // destroys this very handler's slot
        Log.push_back("KeyDown " + std::to_string(key) + " " + std::to_string(calls));
    });
    Post(u"key_down;65;0;0;0");
    Post(u"key_down;66;0;0;0");
    EXPECT_EQ(Log, (Lines{"KeyDown 65 1"}));
}

}  // namespace
}  // namespace KestroTest
