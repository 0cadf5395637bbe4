// The bounds of what the application hands the page on the recording engine: answers
// and lists at their bounds go, one beyond is refused with a message that says what and
// how much, nothing of it is sent, and a refused answer still ends the page's wait.
#include "unit/annotations/AnnotationTestSupport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace KestroTest;
using Kestroeditor::EAnnotationError;
using Kestroeditor::TAssistRequest;
using Kestroeditor::TCompletionItem;
using Kestroeditor::TCompletionReply;
using Kestroeditor::THover;
using Kestroeditor::THoverReply;
using Kestroeditor::TObject;

using AnswerBoundsTest = EditorTest;

// The text of such a list is one unit per label plus the documentation of the first item: Items(2,
// 524286) holds 2 + 524286 = 524288 units.
std::vector<TCompletionItem> Items(std::size_t count, std::size_t documentation = 0) {
    std::vector<TCompletionItem> items(count, TCompletionItem(u"a"));
    // front() needs an item, so a caller that asks for documentation must ask for at least one
    // item.
    if (documentation > 0) items.front().Documentation.assign(documentation, u'd');
    return items;
}

// The first paragraph takes `units` and each further one a single unit, so the sum is units +
// count - 1: Paragraphs(2, 16383) holds 16384 units, just at the bound.
THover Paragraphs(std::size_t count, std::size_t units = 1) {
    THover hover;
    for (std::size_t i = 0; i < count; ++i) hover.Contents.emplace_back(i == 0 ? units : 1, u'p');
    return hover;
}

TEST_F(AnswerBoundsTest, AnswersAtTheBoundGoAndBeyondAreRefusedAndStillEndTheWait) {
    using Kestroeditor::LongestCompletionText;
    using Kestroeditor::LongestHoverText;
    using Kestroeditor::MostCompletionItems;
    using Kestroeditor::MostHoverParagraphs;
    auto& editor = Create();
    std::optional<TCompletionReply> completion;
    std::optional<THoverReply> hover;
    // The handlers answer nothing themselves. They keep the reply, and the next request of the
    // same kind overwrites it, so a case answers the request posted just before it.
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) { completion = reply; });
    editor.Assist().SetHoverHandler(u"cpp", [&](TObject&, const TAssistRequest&, THoverReply reply) { hover = reply; });
    // Answer is a function, not a value, because the reply it uses exists only after the loop has
    // posted the request; the captures are references for the same reason.
    struct TCase {
        const char* Name;
        std::function<bool()> Answer;  // on the reply kept for the request
        const char* Refusal;           // nullptr: the answer goes
    };
    // The texts of a list: its label "a" per item, and the documentation of the first.
    const TCase cases[] = {
        {"items at the bound", [&] { return completion->Answer(Items(MostCompletionItems)); }, nullptr},
        {"an item beyond", [&] { return completion->Answer(Items(MostCompletionItems + 1)); },
         "a completion list of 5001 items and 5001 UTF-16 units is refused: at most 5000 items and 524288 units are offered"},
        {"text at the bound", [&] { return completion->Answer(Items(2, LongestCompletionText - 2)); }, nullptr},
        {"text beyond", [&] { return completion->Answer(Items(2, LongestCompletionText - 1)); },
         "a completion list of 2 items and 524289 UTF-16 units is refused: at most 5000 items and 524288 units are offered"},
        {"paragraphs at the bound", [&] { return hover->Answer(Paragraphs(MostHoverParagraphs)); }, nullptr},
        {"a paragraph beyond", [&] { return hover->Answer(Paragraphs(MostHoverParagraphs + 1)); },
         "a hover of 17 paragraphs and 17 UTF-16 units is refused: at most 16 paragraphs and 16384 units are shown"},
        {"hover text at the bound", [&] { return hover->Answer(Paragraphs(2, LongestHoverText - 1)); }, nullptr},
        {"hover text beyond", [&] { return hover->Answer(Paragraphs(1, LongestHoverText + 1)); },
         "a hover of 1 paragraphs and 16385 UTF-16 units is refused: at most 16 paragraphs and 16384 units are shown"},
    };
    // Each case gets its own number, so a script left from another case could not match the
    // expected beginning. The eight cases use 1 to 8, and the request after the loop is number 9.
    std::uint32_t id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The name of a case picks the kind of its request. A new hover case needs "hover" or
        // "paragraph" in its name; without it a completion is posted, and the case answers an old
        // hover reply or an empty optional.
        const bool isHover = std::string(c.Name).find("hover") != std::string::npos || std::string(c.Name).find("paragraph") != std::string::npos;
        Page().PostPageRequest({isHover ? u"hover" : u"completion", id, {u"cpp", u"1", u"1", u"", u"1", u"1", u"invoked", u""}});
        // Cleared after the request, so that what follows counts the scripts of the answer and not
        // those of the registrations.
        Page().ClearScripts();
        const std::string answer = "kestroAnswer(" + std::to_string(id) + ", '";
        if (c.Refusal == nullptr) {
            EXPECT_TRUE(c.Answer());
            ASSERT_EQ(Scripts().size(), 1U);
            EXPECT_EQ(U8(Scripts()[0]).rfind(answer, 0), 0U);
            // A refusal is sent with the same beginning, so the prefix alone does not prove that
            // the list went.
            EXPECT_NE(U8(Scripts()[0]), answer + "null');");
        } else {
            try {
                // A list beyond a bound throws instead of returning false, so the next line is
                // reached just when the bound was not enforced.
                c.Answer();
                ADD_FAILURE() << "accepted";
            } catch (const EAnnotationError& error) {
                EXPECT_STREQ(error.what(), c.Refusal);
            }
            // Nothing of the answer went; the page heard there is nothing, and waits no longer.
            EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{answer + "null');"});
            // A refused request counts as ended but not as cancelled: the application's own answer
            // ended it, not the page.
            EXPECT_FALSE(isHover ? hover->Pending() : completion->Pending());
            EXPECT_FALSE(isHover ? hover->Cancelled() : completion->Cancelled());
            // The bounds are checked even when the request is over. An answer within them would
            // return false here, while this one throws a second time and sends no second null.
            Page().ClearScripts();
            EXPECT_THROW(c.Answer(), EAnnotationError);  // refused again, with nothing left to send
            EXPECT_TRUE(Scripts().empty());
        }
        ++id;
    }
    // A handler's refused answer inside its call ends the request as well.
    editor.Assist().SetHoverHandler(u"cpp", [&](TObject&, const TAssistRequest&, THoverReply reply) { reply.Answer(Paragraphs(MostHoverParagraphs + 1)); });
    Page().ClearScripts();
    // The exception leaves the handler here, and the component deals with it: the page gets one
    // null, not one for the refusal and another for the handler that threw.
    Page().PostPageRequest({u"hover", id, {u"cpp", u"1", u"1", u"", u"1", u"1"}});
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroAnswer(" + std::to_string(id) + ", 'null');"});
}

TEST_F(AnswerBoundsTest, ListsThePageRendersAreBoundedAndRefusedWithNothingStoredOrSent) {
    auto& editor = Create();
    editor.SetContent(u"x\ny\n");
    // Each diagnostic has message + 2 units of text, from "s" and "c". A message of 16382 gives
    // 16384, the bound of one diagnostic; 64 of these give 1048576, the bound of a call, and 65
    // give 1064960.
    const auto diagnostics = [](std::size_t count, std::size_t message) {
        return std::vector<Kestroeditor::TDiagnostic>(count, {Kestroeditor::dsError, {1, 1, 1, 2}, std::u16string(message, u'm'), u"s", u"c"});
    };
    // The ranges are all the same, and equal ranges are still counted one by one, as the check of
    // the stored size after the loop shows.
    const auto ranges = [](std::size_t count) { return std::vector<Kestroeditor::TTextRange>(count, {2, 1, 2, 2}); };
    // The number makes the id different for each action: a0 to a255 fill the editor, and a256 is
    // refused for the count, not for an id already in use.
    const auto action = [](std::size_t n, std::size_t label) {
        return Kestroeditor::TEditorAction{u"a" + U16(std::string_view(std::to_string(n))), std::u16string(label, u'l'), u"", false};
    };
    // AtTheBound runs first and its result stays in the editor. For marks and actions Beyond adds
    // just one more to it, so it is refused only after that filling.
    struct TCase {
        const char* Name;
        std::function<void()> AtTheBound;
        std::function<void()> Beyond;
        const char* Refusal;
    };
    const TCase cases[] = {
        {"diagnostics", [&] { editor.Annotations().SetDiagnostics(u"lint", diagnostics(Kestroeditor::MostDiagnosticsPerOwner, 1)); },
         [&] { editor.Annotations().SetDiagnostics(u"lint", diagnostics(Kestroeditor::MostDiagnosticsPerOwner + 1, 1)); },
         "owner \"lint\" has 10001 diagnostics, and at most 10000 are shown"},
        {"a diagnostic's texts", [&] { editor.Annotations().SetDiagnostics(u"lint", diagnostics(1, Kestroeditor::LongestDiagnosticText - 2)); },
         [&] { editor.Annotations().SetDiagnostics(u"lint", diagnostics(1, Kestroeditor::LongestDiagnosticText - 1)); },
         "diagnostic 1 of owner \"lint\": its texts are 16385 UTF-16 units long, and at most 16384 are shown"},
        {"a call's texts", [&] { editor.Annotations().SetDiagnostics(u"lint", diagnostics(64, Kestroeditor::LongestDiagnosticText - 2)); },
         [&] { editor.Annotations().SetDiagnostics(u"lint", diagnostics(65, Kestroeditor::LongestDiagnosticText - 2)); },
         "the diagnostics of owner \"lint\" have 1064960 UTF-16 units of text, and at most 1048576 are shown in one call"},
        {"highlights", [&] { editor.Annotations().SetHighlights(u"search-hit", ranges(Kestroeditor::MostHighlightsPerKind)); },
         [&] { editor.Annotations().SetHighlights(u"search-hit", ranges(Kestroeditor::MostHighlightsPerKind + 1)); },
         "highlight kind \"search-hit\" has 10001 ranges, and at most 10000 are shown"},
        {"marks", [&] { for (std::size_t i = 0; i < Kestroeditor::MostMarks; ++i) editor.Annotations().AddMark(u"bookmark", 1); },
         [&] { editor.Annotations().ToggleMark(u"breakpoint", 2); },
         "the document has 10000 marks, as many as are shown"},
        {"actions", [&] { for (std::size_t i = 0; i < Kestroeditor::MostActions; ++i) editor.EditorActions().Add(action(i, 1)); },
         [&] { editor.EditorActions().Add(action(Kestroeditor::MostActions, 1)); },
         "the editor has 256 actions of the application's, as many as it takes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NO_THROW(c.AtTheBound());
        Page().ClearScripts();
        const auto marks = editor.Annotations().Marks().size();
        const auto actions = editor.EditorActions().List().size();
        // A copy of the whole content, since a size would not show a replaced list: in the case of
        // one diagnostic's texts, the old and the refused list both have one entry.
        const auto diagnosticsHeld = editor.Annotations().Diagnostics();
        try {
            c.Beyond();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            // The lists belong to annotations and to actions, which have exception types of their
            // own, so the catch above takes their common base.
            EXPECT_STREQ(error.what(), c.Refusal);
        }
        EXPECT_TRUE(Scripts().empty());
        EXPECT_EQ(editor.Annotations().Marks().size(), marks);
        EXPECT_EQ(editor.EditorActions().List().size(), actions);
        EXPECT_EQ(editor.Annotations().Diagnostics(), diagnosticsHeld);
    }
    // The loop keeps no copy of the highlights, so this shows afterwards that the refused 10001
    // ranges left the 10000 in place.
    EXPECT_EQ(editor.Annotations().Highlights().at(u"search-hit").size(), Kestroeditor::MostHighlightsPerKind);
    // A label at its bound is taken, one beyond is not.
    editor.EditorActions().Remove(u"a0");
    // With a0 removed 255 actions remain, so the next refusal is about the label and not about the
    // count.
    Page().ClearScripts();
    try {
        editor.EditorActions().Add(action(0, Kestroeditor::LongestActionLabel + 1));
        ADD_FAILURE() << "accepted";
    } catch (const Kestroeditor::EEditorActionError& error) {
        EXPECT_STREQ(error.what(), "the label of the action 'a0' is 257 UTF-16 units long, and at most 256 are shown");
    }
    EXPECT_TRUE(Scripts().empty());
    // The refused action used up neither the id nor the free place: a0 fits again as the 256th.
    EXPECT_NO_THROW(editor.EditorActions().Add(action(0, Kestroeditor::LongestActionLabel)));
}

}  // namespace
