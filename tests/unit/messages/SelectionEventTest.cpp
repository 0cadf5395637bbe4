// The selection event, an addition to the page messages: raised by every selection
// message once its text is stored; an editor that does not set it sees no difference
// (MessageTest.SelectionChangeStoresTheSelectionAndRaisesNoEvent).
#include "MessageTest.h"

#include <stdexcept>

namespace KestroTest {
namespace {

class SelectionEventTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        Editor().SetOnEditorSelectionChange([this](Kestro::TObject& sender, std::u16string selected) {
            Log.push_back("SelectionChange " + U8(selected) + (&sender == &Editor() ? "" : " (wrong sender)") +
                          (Editor().SelectedContent() == selected ? "" : " (not stored)"));
        });
    }
};

TEST_F(SelectionEventTest, EverySelectionMessageRaisesItWithTheTextJustStored) {
    Post(u"selection_change;tab\\there \\u0027quoted\\u0027");
    Post(u"selection_change;tab\\there \\u0027quoted\\u0027");  // the same text again
    Post(u"mouse_up;left;0;0;0;1;2");
    Post(u"selection_change;");
    Post(u"selection_change;content_change;key_up;1");
    Post(u"selection_change");  // no separator: the whole message is the text
    EXPECT_EQ(Log, (Lines{"SelectionChange tab\there 'quoted'", "SelectionChange tab\there 'quoted'", "MouseUp left none 1 2",
                          "SelectionChange ", "SelectionChange content_change;key_up;1", "SelectionChange selection_change"}));
    EXPECT_EQ(Editor().SelectedContent(), u"selection_change");
    EXPECT_TRUE(Scripts().empty()) << "a message sends nothing back to the page";
}

TEST_F(SelectionEventTest, OtherMessagesDoNotRaiseItWhateverTheirTextHolds) {
    SetKnownState();
    Post(u"content_change;selection_change;x");
    Post(u"language_change;selection_change");
    Post(u"Selection_change;x");
    EXPECT_EQ(Log, (Lines{"ContentChange selection_change;x", "LanguageChange selection_change"}));
    EXPECT_EQ(Editor().SelectedContent(), u"old selection");
}

TEST_F(SelectionEventTest, AThrowingHandlerEndsThatMessageOnlyAndTheSelectionStaysStored) {
    Editor().SetOnEditorSelectionChange([](Kestro::TObject&, std::u16string) { throw std::runtime_error("handler failed"); });
    EXPECT_NO_THROW(Post(u"selection_change;picked"));
    EXPECT_EQ(Editor().SelectedContent(), u"picked");
    Post(u"content_change;next");
    EXPECT_EQ(Log, (Lines{"ContentChange next"}));
}

TEST_F(SelectionEventTest, ComesThroughTheControlsMessageEventLikeEveryEditorEvent) {
    // An application's own message handler replaces the component's, as documented, and
    // with it this event; one that passes the message on keeps it.
    const Kestro::TWebMessageReceivedEvent component = Editor().OnWebMessageReceived();
    int seen = 0;
    Editor().SetOnWebMessageReceived([&seen](Kestro::TCustomEdgeBrowser&, Kestro::TWebMessageReceivedEventArgs&) { ++seen; });
    Post(u"selection_change;lost");
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Editor().SelectedContent(), u"");

    Editor().SetOnWebMessageReceived([&seen, component](Kestro::TCustomEdgeBrowser& sender, Kestro::TWebMessageReceivedEventArgs& args) {
        ++seen;
        component(sender, args);
    });
    Post(u"selection_change;passed on");
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Log, (Lines{"SelectionChange passed on"}));
}

}  // namespace
}  // namespace KestroTest
