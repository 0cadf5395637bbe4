// Signature help and completion details on the recording engine: nothing goes to the
// page until a handler is set, a registration goes once per change and again in a restored
// page, a request reaches the handler with its fields, answers go as data once, and an
// answer beyond its bounds or with a place outside its label gives the page nothing.
#include "unit/annotations/AnnotationTestSupport.h"

#include <optional>

namespace {

using namespace KestroTest;
using Kestroeditor::TAssistRequest;
using Kestroeditor::TCompletionResolveReply;
using Kestroeditor::TObject;
using Kestroeditor::TSignature;
using Kestroeditor::TSignatureHelp;
using Kestroeditor::TSignatureHelpReply;
namespace Scripts = Kestroeditor::AnnotationScripts;

using SignatureHelpTest = EditorTest;

// The fields are read by position, so their order must match what the component expects: language,
// line and column first, the word fourth, and the trigger, its character and the retrigger flag
// last. The defaults describe a comma typed while the help is already open.
Kestro::TPageRequest Signature(std::uint32_t id, std::u16string trigger = u"character", std::u16string character = u",",
                               std::u16string retrigger = u"1") {
    return {u"signature", id, {u"cpp", u"3", u"14", u"", u"14", u"14", std::move(trigger), std::move(character), std::move(retrigger)}};
}

/// The start of the answer script of request `id`.
std::u16string AnswerOf(std::uint32_t id) {
    // Digits are ASCII, so copying them unit by unit into UTF-16 gives the same text.
    const std::string digits = std::to_string(id);
    // The comma after the number keeps request 1 from matching the answer of request 10.
    return u"kestroAnswer(" + std::u16string(digits.begin(), digits.end()) + u", '";
}

// Follows which calls reach the page. A registration is identified by its kind and language, and a
// script goes out when its triggers change or when it is switched on or off.
TEST_F(SignatureHelpTest, RegistrationsGoOncePerChangeAndAgainInARestoredPage) {
    auto& editor = Create();
    EXPECT_TRUE(LiteralsOf(Scripts(), Scripts::SetAssistBegin).empty()) << "an editor that uses neither registers nothing";
    // The handlers do nothing, since no request is posted in this test.
    const auto signatures = [](TObject&, const TAssistRequest&, TSignatureHelpReply) {};
    const auto details = [](TObject&, const TAssistRequest&, TCompletionResolveReply) {};
    editor.Assist().SetSignatureHelpHandler(u"cpp", signatures);
    editor.Assist().SetSignatureHelpHandler(u"cpp", signatures);  // the same registration: nothing new
    // Same language and handler but other triggers, which the page has to know, so the
    // registration is sent again. The first call shows the defaults: "(," as triggers and ")" as
    // retriggers.
    editor.Assist().SetSignatureHelpHandler(u"cpp", signatures, u"(", u"),");
    editor.Assist().SetCompletionResolveHandler(u"cpp", details);
    editor.Assist().SetCompletionResolveHandler(u"cpp", details);
    editor.Assist().SetSignatureHelpHandler(u"sql", signatures);
    // Removal is sent as "on":false without triggers. Removing a handler that was not set, as in
    // the next line, sends nothing.
    editor.Assist().SetSignatureHelpHandler(u"sql", nullptr);
    editor.Assist().SetCompletionResolveHandler(u"never", nullptr);
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::SetAssistBegin),
              (std::vector<std::string>{"{\"kind\":\"signature\",\"language\":\"cpp\",\"on\":true,\"triggers\":\"(,\",\"retriggers\":\")\"}",
                                        "{\"kind\":\"signature\",\"language\":\"cpp\",\"on\":true,\"triggers\":\"(\",\"retriggers\":\"),\"}",
                                        "{\"kind\":\"resolve\",\"language\":\"cpp\",\"on\":true,\"triggers\":\"\"}",
                                        "{\"kind\":\"signature\",\"language\":\"sql\",\"on\":true,\"triggers\":\"(,\",\"retriggers\":\")\"}",
                                        "{\"kind\":\"signature\",\"language\":\"sql\",\"on\":false}"}));
    Page().ClearScripts();
    EXPECT_THROW(editor.Assist().SetSignatureHelpHandler(u"", signatures), Kestroeditor::EAnnotationError);
    // 33 trigger characters are too many. The registration from above must survive this refusal,
    // and it does: its triggers are the ones sent again below.
    EXPECT_THROW(editor.Assist().SetSignatureHelpHandler(u"cpp", signatures, std::u16string(33, u'(')), Kestroeditor::EAnnotationError);
    EXPECT_THROW(editor.Assist().SetCompletionResolveHandler(u"", details), Kestroeditor::EAnnotationError);
    EXPECT_TRUE(Scripts().empty());
    // Sends the present state and not the history: "cpp" goes once with its latest triggers, and
    // "sql", switched on and off again, does not go at all.
    editor.Assist().ApplyToPage();
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::SetAssistBegin),
              (std::vector<std::string>{"{\"kind\":\"signature\",\"language\":\"cpp\",\"on\":true,\"triggers\":\"(\",\"retriggers\":\"),\"}",
                                        "{\"kind\":\"resolve\",\"language\":\"cpp\",\"on\":true,\"triggers\":\"\"}"}));
}

// The reply is an object that the handler can keep and answer after it has returned, which this
// test does.
TEST_F(SignatureHelpTest, ARequestReachesItsHandlerAndTheSignaturesGoBackOnceAsData) {
    auto& editor = Create();
    std::vector<TAssistRequest> requests;
    std::optional<TSignatureHelpReply> kept;
    editor.Assist().SetSignatureHelpHandler(u"cpp", [&](TObject&, const TAssistRequest& request, TSignatureHelpReply reply) {
        requests.push_back(request);
        // Each request overwrites the reply before it, so the answer further down belongs to
        // request 5 and not to 4.
        kept = reply;
    });
    // Removes the registration's script, so that the answer is the single script counted below.
    Page().ClearScripts();
    Page().PostPageRequest(Signature(4));
    Page().PostPageRequest(Signature(5, u"invoked", u"", u""));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Line, 3);
    EXPECT_EQ(requests[0].Column, 14);
    EXPECT_EQ(requests[0].Trigger, Kestroeditor::TCompletionTrigger::ctCharacter);
    EXPECT_EQ(requests[0].TriggerCharacter, u",");
    // The flag is "1" in the first request and empty in the second, which is read as false.
    EXPECT_TRUE(requests[0].Retrigger);
    EXPECT_EQ(requests[1].Trigger, Kestroeditor::TCompletionTrigger::ctInvoked);
    EXPECT_FALSE(requests[1].Retrigger);

    TSignatureHelp help;
    // A parameter can be given as a place in the label or as text. The place 7 to 11 is counted
    // from 0 and its end is exclusive: in "substr(text" the units 7, 8, 9 and 10 are "text".
    TSignature substr{u"substr(text, 'from')", u"Part of **text**.", {{7, 11, u"the whole"}, {u"'from'"}}, 1};
    help.Signatures = {substr, TSignature{u"substr()"}};
    // Counted from 0, so this is "substr()". The active parameter on the next line is for the
    // whole answer, while the 1 inside the first signature is that signature's own.
    help.ActiveSignature = 1;
    help.ActiveParameter = 0;
    EXPECT_TRUE(kept->Answer(help));
    ASSERT_EQ(Scripts().size(), 1u);
    // Documentation that was not given is left out and not sent as an empty text, and so is an
    // active parameter that a signature does not set. The list of parameters is sent even when
    // empty.
    EXPECT_EQ(LiteralOf(Scripts()[0], u"kestroAnswer(5, '"),
              "{\"signatures\":[{\"label\":\"substr(text, 'from')\",\"documentation\":\"Part of **text**.\",\"parameters\":"
              "[{\"label\":[7,11],\"documentation\":\"the whole\"},{\"label\":\"'from'\"}],\"activeParameter\":1},"
              "{\"label\":\"substr()\",\"parameters\":[]}],\"activeSignature\":1,\"activeParameter\":0}");
    EXPECT_FALSE(kept->Answer(help)) << "a request is answered once";
}

// Two kinds of bad answer are told apart: one over a limit throws, one with an unusable label or
// place returns false. In both cases the page gets null and the request is finished, so the
// handler cannot try again with a smaller answer.
TEST_F(SignatureHelpTest, AnAnswerBeyondItsBoundsOrWithAPlaceOutsideItsLabelGivesThePageNothing) {
    auto& editor = Create();
    std::optional<TSignatureHelpReply> kept;
    editor.Assist().SetSignatureHelpHandler(u"cpp", [&](TObject&, const TAssistRequest&, TSignatureHelpReply reply) { kept = reply; });
    const auto many = [](std::size_t signatures, std::size_t parameters, std::size_t labelLength) {
        TSignatureHelp help;
        for (std::size_t i = 0; i < signatures; ++i) {
            TSignature signature{std::u16string(labelLength, u'f')};
            // The text "p" does not occur in a label made of "f", and the last answer of this test
            // is still accepted: a parameter given as text is not looked up in the label.
            signature.Parameters.resize(parameters, Kestroeditor::TSignatureParameter{u"p"});
            help.Signatures.push_back(signature);
        }
        return help;
    };
    TSignatureHelp outside = many(1, 0, 4);
    // The label has 4 units, so a place that ends at 5 is one past the furthest end allowed.
    outside.Signatures[0].Parameters.push_back({2, 5});
    // The text limit applies to the signatures together. Two labels of half the limit plus one
    // exceed it whether the limit is even or odd: for 10 they make 12, for 9 they make 10.
    const struct {
        const char* name;
        TSignatureHelp help;
        bool throws;
    } cases[] = {
        {"too many signatures", many(Kestroeditor::MostSignatures + 1, 0, 1), true},
        {"too many parameters", many(1, Kestroeditor::MostSignatureParameters + 1, 1), true},
        {"too much text", many(2, 0, Kestroeditor::LongestSignatureText / 2 + 1), true},
        {"a parameter beyond its label", outside, false},
        {"an empty label", many(1, 0, 0), false},
    };
    std::uint32_t id = 10;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case needs a fresh request, because the one before is used up even when its answer
        // was refused.
        Page().PostPageRequest(Signature(++id));
        Page().ClearScripts();
        if (each.throws) {
            EXPECT_THROW(kept->Answer(each.help), Kestroeditor::EAnnotationError);
        } else {
            EXPECT_FALSE(kept->Answer(each.help));
        }
        // Checked after the throwing cases too: the null goes out although the caller gets an
        // exception.
        EXPECT_EQ(LiteralsOf(Scripts(), AnswerOf(id)),
                  std::vector<std::string>{"null"});
        EXPECT_FALSE(kept->Pending());
    }
    Page().PostPageRequest(Signature(++id));
    Page().ClearScripts();
    // Exactly the greatest number of signatures and parameters is accepted, so both limits are
    // inclusive.
    EXPECT_TRUE(kept->Answer(many(Kestroeditor::MostSignatures, Kestroeditor::MostSignatureParameters, 1)));
}

// The last two fields name the completion list and the item's place in it, here 17 and 2. The
// handler uses them to find the item that the word alone may not identify.
TEST_F(SignatureHelpTest, TheSelectedItemsRequestNamesItsListAndItsDetailsGoBackBounded) {
    auto& editor = Create();
    std::vector<TAssistRequest> requests;
    // Keeps all the replies, unlike the tests above, because the first is cancelled while the
    // second is still open.
    std::vector<TCompletionResolveReply> kept;
    editor.Assist().SetCompletionResolveHandler(u"cpp", [&](TObject&, const TAssistRequest& request, TCompletionResolveReply reply) {
        requests.push_back(request);
        kept.push_back(reply);
    });
    Page().ClearScripts();
    Page().PostPageRequest({u"resolve", 21, {u"cpp", u"3", u"9", u"printf", u"", u"", u"", u"", u"", u"17", u"2"}});
    Page().PostPageRequest({u"resolve", 22, {u"cpp", u"3", u"9", u"puts", u"", u"", u"", u"", u"", u"17", u"3"}});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].CompletionId, 17u);
    EXPECT_EQ(requests[0].ItemIndex, 2u);
    EXPECT_EQ(requests[0].Word, u"printf");
    Page().PostPageRequest({u"cancel", 21, {}});  // the selection moved on
    EXPECT_TRUE(kept[0].Cancelled());
    // Answering after a cancel is not an error: the result is false, and the handler need not
    // check first.
    EXPECT_FALSE(kept[0].Answer({u"int printf(const char*, ...)", u""}));
    // The detail alone is exactly at the limit, and one unit of documentation takes it over, so
    // the two texts are counted together.
    EXPECT_THROW(kept[1].Answer({std::u16string(Kestroeditor::LongestCompletionDetails, u'd'), u"x"}), Kestroeditor::EAnnotationError);
    EXPECT_EQ(LiteralsOf(Scripts(), u"kestroAnswer(22, '"), std::vector<std::string>{"null"});
    // The same item again under a new number: request 22 was finished by the refused answer, so
    // its reply cannot be used for the corrected one.
    Page().PostPageRequest({u"resolve", 23, {u"cpp", u"3", u"9", u"puts", u"", u"", u"", u"", u"", u"17", u"3"}});
    Page().ClearScripts();
    EXPECT_TRUE(kept[2].Answer({u"int puts(const char*)", u"Writes **a line**."}));
    EXPECT_EQ(LiteralsOf(Scripts(), u"kestroAnswer(23, '"),
              std::vector<std::string>{"{\"detail\":\"int puts(const char*)\",\"documentation\":\"Writes **a line**.\"}"});
}

}  // namespace
