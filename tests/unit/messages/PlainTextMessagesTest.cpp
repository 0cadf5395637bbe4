// Text messages that an engine builds from a text it holds plainly: the component stores
// exactly what the escaped message would have given, raises the same events, and anyone
// who reads the message string gets the page's message byte for byte.
#include "MessageTest.h"

#include "platform/text/TextEscape.h"
#include "platform/browser/WebMessage.h"

#include <string>

namespace KestroTest {
namespace {

using Kestro::TPlainText;

// Texts that a careless path loses, and how an engine may hold them in two pieces.
struct TCase {
    const char* Name;
    TPlainText Text;
};

std::u16string Whole(const TPlainText& text) {
    std::u16string whole;
    text.AssignTo(whole);
    return whole;
}

const std::u16string Hard = std::u16string(u"a\\b'c\"d&e\tf\bg\fh\r\n", 17) + std::u16string(1, u'\0') + u"i\u2028j" +
                            std::u16string(1, char16_t{0xD800}) + u"content_change;mouse_up;";

TEST_F(MessageTest, APlainTextMessageStoresAndReportsWhatTheEscapedOneWould) {
    const std::u16string_view hard = Hard;
    const TCase cases[] = {
        {"empty", {false, u"", u""}},
        {"one piece", {false, hard, u""}},
        {"two pieces", {false, hard.substr(0, 7), hard.substr(7)}},
        {"a byte order mark first", {true, hard.substr(0, 3), hard.substr(3)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::u16string text = Whole(c.Text);
        Log.clear();
        Contents.clear();
        Page().PostPlainTextMessage(u"content_change", c.Text);
        EXPECT_EQ(Editor().Content(), text);
        EXPECT_EQ(Contents, std::vector<std::u16string>{text});
        const std::vector<std::string> plainLog = Log;
        Log.clear();
        Post(u"content_change;" + Kestro::EscapeText(text));
        EXPECT_EQ(Editor().Content(), text);
        EXPECT_EQ(Log, plainLog);

        Page().PostPlainTextMessage(u"selection_change", c.Text);
        EXPECT_EQ(Editor().SelectedContent(), text);
        Page().PostPlainTextMessage(u"language_change", c.Text);
        EXPECT_EQ(Editor().Language(), text);
    }
}

TEST(PlainTextMessage, TheMessageStringIsThePagesMessageAndTheArgumentsCanOwnIt) {
    const std::u16string front = u"x\\'\n";
    const std::u16string back = Hard;
    auto args = Kestro::TWebMessageReceivedEventArgs::FromPlainText(u"content_change", TPlainText{true, front, back});
    const std::u16string expected = u"content_change;" + Kestro::EscapeText(u"\xFEFF" + front + back);
    std::u16string message;
    ASSERT_TRUE(args.TryGetWebMessageAsString(message));
    EXPECT_EQ(message, expected);
    std::u16string_view kind;
    TPlainText plain;
    ASSERT_TRUE(args.TryGetPlainText(kind, plain));
    EXPECT_EQ(kind, u"content_change");
    // Once the arguments own their text, the engine's text may go.
    {
        std::u16string changing = back;
        auto lent = Kestro::TWebMessageReceivedEventArgs::FromPlainText(u"content_change", TPlainText{false, changing, u""});
        lent.OwnText();
        changing.assign(changing.size(), u'?');
        std::u16string_view view;
        ASSERT_TRUE(lent.TryGetWebMessageAsStringView(view));
        EXPECT_EQ(view, u"content_change;" + Kestro::EscapeText(back));
        EXPECT_FALSE(lent.TryGetPlainText(kind, plain));
    }
    EXPECT_TRUE(args.WebMessageAsJson().empty());
}

TEST(PlainTextMessage, ADocumentsStringHoldsLittleMoreMemoryThanItsText) {
    const std::u16string text(100000, u'a');
    std::u16string out;
    out.reserve(1000000);  // the buffer of a much longer text before
    TPlainText{false, text, u""}.AssignTo(out);
    EXPECT_EQ(out, text);
    EXPECT_LE(out.capacity(), text.size() + text.size() / 10 + 64);
    const auto* buffer = out.data();
    TPlainText{false, std::u16string_view(text).substr(0, 99000), u"bb"}.AssignTo(out);  // a little shorter: the buffer stays
    EXPECT_EQ(out.data(), buffer);
    EXPECT_EQ(out.size(), 99002u);
}

TEST_F(MessageTest, ContentIsHeldAtItsLengthAndAClosedDocumentLetsItsMemoryGo) {
    // A text of many escapes: the decode reserves for the escaped length.
    Post(u"content_change;" + Kestro::EscapeText(std::u16string(50000, u'\0')));
    EXPECT_EQ(Editor().Content().size(), 50000u);
    EXPECT_LE(Editor().Content().capacity(), 50000u + 5000u + 64u);
    Editor().CloseFile();
    EXPECT_LE(Editor().Content().capacity(), 64u);
    EXPECT_LE(Editor().OriginalContent().capacity(), 64u);
}

}  // namespace
}  // namespace KestroTest
