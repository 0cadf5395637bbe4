// Completion and hover requests on the recording engine: a request reaches the handler
// of its language with every field, answers go back as data exactly once, cancellation
// and the page's loss end a request, and handlers that throw or answer badly give the
// page nothing at once.
#include "unit/annotations/AnnotationTestSupport.h"

#include <optional>
#include <stdexcept>

namespace {

using namespace KestroTest;
using Kestroeditor::TAssistRequest;
using Kestroeditor::TCompletionItem;
using Kestroeditor::TCompletionReply;
using Kestroeditor::THoverReply;
using Kestroeditor::TObject;
namespace Scripts = Kestroeditor::AnnotationScripts;

using AssistRequestsTest = EditorTest;

// The fields are texts in a fixed order: language, line, column, word, start and end column of the
// word, trigger and trigger character. The tests below read them back from the request by name.
Kestro::TPageRequest Completion(std::uint32_t id, std::u16string language = u"cpp") {
    // The end column lies one past the word: "pri" starts at 5 and has three units, so it ends at
    // 8.
    return {u"completion", id, {std::move(language), u"12", u"7", u"pri", u"5", u"8", u"character", u"."}};
}

TEST_F(AssistRequestsTest, RegistrationsGoToThePageOncePerChange) {
    auto& editor = Create();
    const auto handler = [](TObject&, const TAssistRequest&, TCompletionReply) {};
    editor.Assist().SetCompletionHandler(u"cpp", handler, u".>");
    // A registration is sent again when its triggers change, as the next call shows, and not
    // merely because a handler is set once more.
    editor.Assist().SetCompletionHandler(u"cpp", handler, u".>");  // the same registration: nothing new
    editor.Assist().SetCompletionHandler(u"cpp", handler, u":");
    editor.Assist().SetHoverHandler(u"sql", [](TObject&, const TAssistRequest&, THoverReply) {});
    // A null handler takes the registration back, which the page hears as "on":false with no
    // triggers. For a language that had none, as in the next call, there is nothing to tell.
    editor.Assist().SetCompletionHandler(u"cpp", nullptr);
    editor.Assist().SetCompletionHandler(u"never", nullptr);
    // Six calls leave four scripts: the repeated registration and the removal of one that did not
    // exist send nothing.
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::SetAssistBegin),
              (std::vector<std::string>{"{\"kind\":\"completion\",\"language\":\"cpp\",\"on\":true,\"triggers\":\".>\"}",
                                        "{\"kind\":\"completion\",\"language\":\"cpp\",\"on\":true,\"triggers\":\":\"}",
                                        "{\"kind\":\"hover\",\"language\":\"sql\",\"on\":true,\"triggers\":\"\"}",
                                        "{\"kind\":\"completion\",\"language\":\"cpp\",\"on\":false,\"triggers\":\"\"}"}));
    Page().ClearScripts();
    // Refused are an empty language, 33 trigger characters, and timeouts of 0 and 60001. The check
    // comes before the sending, so no script is left behind.
    EXPECT_THROW(editor.Assist().SetCompletionHandler(u"", handler), Kestroeditor::EAnnotationError);
    EXPECT_THROW(editor.Assist().SetCompletionHandler(u"cpp", handler, std::u16string(33, u'.')), Kestroeditor::EAnnotationError);
    EXPECT_THROW(editor.Assist().SetTimeout(0), Kestroeditor::EAnnotationError);
    EXPECT_THROW(editor.Assist().SetTimeout(60001), Kestroeditor::EAnnotationError);
    EXPECT_TRUE(Scripts().empty());
    editor.Assist().SetTimeout(250);
    // The value is the one already set, so one script is expected for the two calls.
    editor.Assist().SetTimeout(250);
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroSetAssistTimeout(250);"});
    EXPECT_EQ(editor.Assist().Timeout(), 250u);
}

TEST_F(AssistRequestsTest, ARequestReachesItsLanguagesHandlerAndTheAnswerGoesBackOnce) {
    auto& editor = Create();
    std::vector<TAssistRequest> requests;
    std::optional<TCompletionReply> kept;
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest& request, TCompletionReply reply) {
        // Both are copied because the test looks at them after the handler has returned; the reply
        // stays usable then, which is what lets an application answer later.
        requests.push_back(request);
        kept = reply;
    });
    Page().ClearScripts();
    Page().PostPageRequest(Completion(7));
    ASSERT_EQ(requests.size(), 1u);
    const TAssistRequest& asked = requests[0];
    EXPECT_EQ(asked.Id, 7u);
    EXPECT_EQ(asked.Language, u"cpp");
    EXPECT_EQ(asked.Line, 12);
    EXPECT_EQ(asked.Column, 7);
    EXPECT_EQ(asked.Word, u"pri");
    EXPECT_EQ(asked.WordStartColumn, 5);
    EXPECT_EQ(asked.WordEndColumn, 8);
    EXPECT_EQ(asked.Trigger, Kestroeditor::TCompletionTrigger::ctCharacter);
    EXPECT_EQ(asked.TriggerCharacter, u".");
    EXPECT_TRUE(Scripts().empty()) << "the handler answers later";
    EXPECT_TRUE(kept->Pending());

    // The apostrophe and the parenthesis would close the script's literal and start a call of
    // their own, the quote and the backslash would break the JSON, and U+2028 is a line separator.
    // All must arrive as plain text.
    const std::u16string hostile = u"x'); y('\\\"\u2028";
    EXPECT_TRUE(kept->Answer({{u"printf", Kestroeditor::ckFunction, u"printf(${1})", true, u"int printf", u"**doc**"},
                              {hostile, Kestroeditor::ckKeyword}}));
    ASSERT_EQ(Scripts().size(), 1u);
    const std::u16string prefix = u"kestroAnswer(7, '";
    ASSERT_EQ(Scripts()[0].compare(0, prefix.size(), prefix), 0) << U8(Scripts()[0]);
    // The text is escaped twice, as JSON and then as a script literal. LiteralOf undoes the outer
    // step, so the JSON escapes remain visible. The second item shows that fields left unset are
    // not written.
    EXPECT_EQ(LiteralOf(Scripts()[0], prefix),
              U8(u"[{\"label\":\"printf\",\"kind\":\"Function\",\"insertText\":\"printf(${1})\",\"snippet\":true,\"detail\":\"int printf\","
                 u"\"documentation\":\"**doc**\"},{\"label\":\"x'); y('\\\\\\\"\u2028\",\"kind\":\"Keyword\"}]"));
    EXPECT_FALSE(kept->Pending());
    // The second answer is turned down by its return value, not by an exception, and the count of
    // scripts stays at one.
    EXPECT_FALSE(kept->Answer({{u"again"}})) << "a request is answered once";
    EXPECT_EQ(Scripts().size(), 1u);
}

TEST_F(AssistRequestsTest, CancellingEndsTheRequestAndTellsTheHandlerOnce) {
    auto& editor = Create();
    std::vector<TCompletionReply> kept;
    int cancels = 0;
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) {
        // The cancel handler is set on this copy of the reply, yet the kept copy reports the
        // cancellation too: copies of a reply stand for the same request.
        reply.SetOnCancel([&] { ++cancels; });
        kept.push_back(reply);
    });
    Page().PostPageRequest(Completion(1));
    Page().PostPageRequest(Completion(2));
    Page().ClearScripts();
    // The first cancel ends request 1. The second finds it ended and 99 was never asked, so both
    // are ignored and the handler is told once.
    Page().PostPageRequest({u"cancel", 1, {}});
    Page().PostPageRequest({u"cancel", 1, {}});
    Page().PostPageRequest({u"cancel", 99, {}});
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(kept[0].Cancelled());
    EXPECT_FALSE(kept[0].Answer({{u"late"}}));
    EXPECT_FALSE(kept[1].Cancelled());
    // A cancelled request gets no null either: the page gave it up itself and waits for nothing.
    EXPECT_TRUE(Scripts().empty());
    // A cancel handler set after the cancellation runs at once.
    int late = 0;
    kept[0].SetOnCancel([&] { ++late; });
    EXPECT_EQ(late, 1);
    // The oldest of too many waiting requests is cancelled.
    for (std::uint32_t id = 3; id < 3 + Kestroeditor::MostWaitingAssistRequests; ++id) Page().PostPageRequest(Completion(id));
    EXPECT_TRUE(kept[1].Cancelled());
    EXPECT_FALSE(kept.back().Cancelled());
}

TEST_F(AssistRequestsTest, AHandlerThatThrowsOrAnswersBadlyGivesThePageNothingAtOnce) {
    auto& editor = Create();
    int calls = 0;
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest& request, TCompletionReply reply) {
        ++calls;
        if (request.Id == 1) throw std::runtime_error("failed");
        if (request.Id == 2) {
            // One item with an empty label spoils the whole list: the good item "fine" is not
            // sent, and the page gets null during the call.
            EXPECT_FALSE(reply.Answer({{u"fine"}, {u""}}));
        }
        if (request.Id == 3) {
            // The value 200 stands for a kind with no name to send, and it is turned down in the
            // same way as the empty label.
            EXPECT_FALSE(reply.Answer({{u"odd", static_cast<Kestroeditor::TCompletionItemKind>(200)}}));
        }
        if (request.Id == 4) {
            // The answer has gone before the throw, so it stands and no null follows it. The
            // thrown int shows that exceptions not derived from std::exception are caught as well.
            reply.Answer({{u"first"}});
            throw 42;
        }
    });
    Page().ClearScripts();
    for (std::uint32_t id = 1; id <= 4; ++id) Page().PostPageRequest(Completion(id));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Plain(Scripts()), (std::vector<std::string>{"kestroAnswer(1, 'null');", "kestroAnswer(2, 'null');", "kestroAnswer(3, 'null');",
                                                          "kestroAnswer(4, '[{\\\"label\\\":\\\"first\\\",\\\"kind\\\":\\\"Text\\\"}]');"}));
    // Requests of other kinds, languages without a handler, or number 0.
    Page().ClearScripts();
    // A completion without a handler or without fields is answered with null, so that the page
    // need not wait. Number 0 and an unknown kind get no answer at all, which leaves two scripts
    // for four requests.
    Page().PostPageRequest(Completion(5, u"sql"));
    Page().PostPageRequest({u"completion", 0, {u"cpp"}});
    Page().PostPageRequest({u"unknown", 6, {}});
    Page().PostPageRequest({u"completion", 7, {}});
    EXPECT_EQ(Plain(Scripts()), (std::vector<std::string>{"kestroAnswer(5, 'null');", "kestroAnswer(7, 'null');"}));
    EXPECT_EQ(calls, 4);
}

TEST_F(AssistRequestsTest, ARepliesKeptPastTheEditorSendNothing) {
    std::optional<TCompletionReply> kept;
    {
        // This is a reference to the fixture's editor, so the end of the block does not destroy
        // it, and the reply is still pending afterwards.
        auto& editor = Create();
        editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) { kept = reply; });
        Page().PostPageRequest(Completion(3));
    }
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->Pending());
    // A fresh fixture's editor replaces the first one.
    Create();
    // The kept reply outlives its editor, so it has to notice that the editor is gone: it is no
    // longer pending, and answering returns false instead of reaching into a destroyed object.
    EXPECT_FALSE(kept->Pending());
    EXPECT_FALSE(kept->Answer({{u"gone"}}));
}

TEST_F(AssistRequestsTest, AHoverAnswerCarriesItsMarkdownAndRange) {
    auto& editor = Create();
    std::vector<TAssistRequest> requests;
    editor.Assist().SetHoverHandler(u"cpp", [&](TObject&, const TAssistRequest& request, THoverReply reply) {
        requests.push_back(request);
        if (request.Id == 1) reply.Answer({{u"**main**", u"`int`"}, Kestroeditor::TTextRange{1, 5, 1, 9}});
        if (request.Id == 2) reply.Answer({{u"x"}, std::nullopt});
        // A hover without paragraphs is the same as no hover: the page gets null, not an object
        // with an empty list.
        if (request.Id == 3) reply.Answer({});
    });
    Page().ClearScripts();
    // A hover request ends after the word's columns, as it has no trigger. "main" starts at 5 and
    // has four units, so its end column is 9.
    for (std::uint32_t id = 1; id <= 3; ++id) Page().PostPageRequest({u"hover", id, {u"cpp", u"1", u"6", u"main", u"5", u"9"}});
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Word, u"main");
    EXPECT_EQ(requests[0].WordEndColumn, 9);
    ASSERT_EQ(Scripts().size(), 3u);
    EXPECT_EQ(LiteralOf(Scripts()[0], u"kestroAnswer(1, '"), "{\"contents\":[\"**main**\",\"`int`\"],\"range\":[1,5,1,9]}");
    // A missing range is written out as null, unlike the unset fields of a completion item, which
    // are left out.
    EXPECT_EQ(LiteralOf(Scripts()[1], u"kestroAnswer(2, '"), "{\"contents\":[\"x\"],\"range\":null}");
    EXPECT_EQ(LiteralOf(Scripts()[2], u"kestroAnswer(3, '"), "null");
}

}  // namespace
