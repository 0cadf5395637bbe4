// Completion and hover answered by the application on the real page: the list shown
// from the handler's items, an answer that comes too late dropped, a request the editor
// gives up cancelled for the handler, a handler that throws, two editors in one window
// each asking only its own handler, a hover, and answers at their bounds that leave the
// renderer the editors share free for the other editor.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/files/ShellFolders.h"
#include "platform/text/Unicode.h"

#include <QHBoxLayout>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::TAssistRequest;
using Kestroeditor::TCompletionItem;
using Kestroeditor::TCompletionReply;
using Kestroeditor::TObject;

// The labels of the suggestion list on show, one per line; empty while none is shown.
constexpr char16_t ShownSuggestions[] =
    u"Array.prototype.map.call(document.querySelectorAll('.suggest-widget.visible .monaco-list-row .label-name'),"
    u" function (e) { return e.textContent; }).join('\\n')";
// Counts the requests the page still waits on: 1 while a handler holds a reply back, 0 once the
// request is answered, timed out or given up.
constexpr char16_t Waiting[] = u"kestroAssistWaiting.size";

// Each test calls Create() first, sets its handler, then calls StartTyping() and
// AskForCompletions(), since both helpers work on the editor Create() made.
class AssistTest : public BrowserEditorTest {
protected:
    // A C++ document with the cursor after "pr" on its second line, the editor focused.
    void StartTyping() {
        // Setting content after the new file gives the request checks their numbers: four spaces
        // put "p" in column 5, so the cursor after "pr" is in column 7.
        Editor().NewFile(u"cpp");
        Editor().SetContent(u"int main() {\n    pr\n}\n");
        // The result of hasTextFocus() is checked because the tests send real key events, which do
        // nothing useful while the text area lacks the focus.
        EXPECT_EQ(Evaluate(u"editor.focus(); editor.setPosition({ lineNumber: 2, column: 7 }); editor.hasTextFocus()"), QVariant(true));
    }
    // A real Ctrl+Space goes through the widget, so the page's own key handling starts the
    // request. Input() activates the window and focuses the view before each key.
    void AskForCompletions() { QTest::keyClick(&Input(), Qt::Key_Space, Qt::ControlModifier); }
    std::string Shown() const { return Evaluate(ShownSuggestions).toString().toStdString(); }
};

TEST_F(AssistTest, TheListShowsTheHandlersItemsAndASnippetGoesInWithItsTabStops) {
    auto& editor = Create();
    std::vector<TAssistRequest> requests;
    // The handler runs from the event loop, inside WaitFor or Evaluate, so what it stores is
    // visible to the test once the wait returns. Answer() gives true when the reply was taken.
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest& request, TCompletionReply reply) {
        requests.push_back(request);
        EXPECT_TRUE(reply.Answer({{u"printf", Kestroeditor::ckFunction, u"printf(\"${1:format}\")", true, u"int printf(const char*, ...)", u"Writes **formatted** text."},
                                  {u"private", Kestroeditor::ckKeyword},
                                  {u"protected", Kestroeditor::ckKeyword}}));
    });
    StartTyping();
    AskForCompletions();
    ASSERT_TRUE(WaitFor([&] { return Shown() == "printf\nprivate\nprotected"; }, 20)) << Shown();
    // An assert, not an expectation: the lines below read requests[0]. One key press must lead to
    // exactly one request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Language, u"cpp");
    EXPECT_EQ(requests[0].Line, 2);
    EXPECT_EQ(requests[0].Column, 7);
    EXPECT_EQ(requests[0].Word, u"pr");
    // The word starts in column 5 and the cursor is in column 7, so the two letters "pr" lie
    // between them.
    EXPECT_EQ(requests[0].WordStartColumn, 5);
    EXPECT_EQ(requests[0].Trigger, Kestroeditor::TCompletionTrigger::ctInvoked);
    // The first item, a snippet, replaces the word; its placeholder is selected.
    QTest::keyClick(&Input(), Qt::Key_Return);
    // The whole word is replaced: "pr" goes, and `${1:format}` turns into its default text, giving
    // printf("format"). Content() is the host's copy, which follows the page after a sync, hence
    // the wait.
    ASSERT_TRUE(WaitFor([&] { return editor.Content() == u"int main() {\n    printf(\"format\")\n}\n"; }, 20));
    EXPECT_EQ(PageString(u"editor.getModel().getValueInRange(editor.getSelection())"), u"format");
    // The answered request has left the page's waiting list.
    EXPECT_EQ(Evaluate(Waiting), QVariant(0));
}

TEST_F(AssistTest, TriggerCharactersAskToo) {
    auto& editor = Create();
    std::vector<TAssistRequest> requests;
    editor.Assist().SetCompletionHandler(
        u"cpp", [&](TObject&, const TAssistRequest& request, TCompletionReply reply) {
            // Typing "x" may lead to a request of its own before the "." does, so every request is
            // kept and the checks below look at the last one.
            requests.push_back(request);
            reply.Answer({{u"member", Kestroeditor::ckVariable}});
        },
        u".>");
    StartTyping();
    // The keys follow "pr", so the line reads "prx." when the trigger character arrives.
    QTest::keyClicks(&Input(), QStringLiteral("x."));
    ASSERT_TRUE(WaitFor([&] { return Shown() == "member"; }, 20)) << Shown();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Trigger, Kestroeditor::TCompletionTrigger::ctCharacter);
    EXPECT_EQ(requests.back().TriggerCharacter, u".");
}

TEST_F(AssistTest, AnAnswerAfterTheTimeoutIsDroppedAndTheEditorGoesOn) {
    auto& editor = Create();
    // Far shorter than the 20 second waits below, so the request runs out while the test is
    // watching.
    editor.Assist().SetTimeout(300);
    // Empty until the handler has run, so has_value() also tells the test that the request reached
    // the host.
    std::optional<TCompletionReply> kept;
    int cancels = 0;
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) {
        // Storing the reply without answering leaves the request open after the handler returns.
        // The stored copy stands for the same request: the checks below ask it whether that
        // request was cancelled.
        reply.SetOnCancel([&] { ++cancels; });
        kept = reply;
    });
    StartTyping();
    AskForCompletions();
    ASSERT_TRUE(WaitFor([&] { return kept.has_value(); }, 20));
    // The page waits no longer and tells the host; the answer then goes nowhere.
    ASSERT_TRUE(WaitFor([&] { return kept->Cancelled(); }, 20));
    // The cancel callback runs once for the request, not again for each copy of the reply.
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(kept->Pending());
    // A refused answer is reported by the return value, not by an exception, so a slow handler can
    // answer late without a check of its own.
    EXPECT_FALSE(kept->Answer({{u"late", Kestroeditor::ckText}}));
    // An answer the page gets for a request it no longer waits for changes nothing.
    EXPECT_EQ(Evaluate(u"kestroAnswer(" + KestroQt::ToU16String(QString::number(kept->Request().Id)) +
                       u", '[{\"label\":\"late\",\"kind\":\"Text\"}]'); kestroAssistWaiting.size"),
              QVariant(0));
    // That nothing appears can't be waited for, so the list gets a fixed time in which a wrongly
    // accepted answer would show.
    QTest::qWait(200);
    EXPECT_EQ(Shown().find("late"), std::string::npos);
    // Typing goes on as before.
    QTest::keyClicks(&Input(), QStringLiteral("z"));
    // The cursor is still after "pr", so "z" makes it "prz"; seeing this on the host also shows
    // that content sync survived the timeout.
    ASSERT_TRUE(WaitFor([&] { return editor.Content() == u"int main() {\n    prz\n}\n"; }, 20));
}

TEST_F(AssistTest, ARequestTheEditorGivesUpIsCancelledForTheHandler) {
    auto& editor = Create();
    // Longer than every wait in this test, so a cancellation seen below comes from Escape and not
    // from the timeout.
    editor.Assist().SetTimeout(60000);
    std::vector<TCompletionReply> kept;
    int cancels = 0;
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) {
        reply.SetOnCancel([&] { ++cancels; });
        // A list and not an optional, so the wait for size 1 would also fail if the editor asked
        // twice.
        kept.push_back(reply);
    });
    StartTyping();
    AskForCompletions();
    ASSERT_TRUE(WaitFor([&] { return kept.size() == 1; }, 20));
    // Checked before Escape, so that the 0 after it shows a request taken back and not one that
    // was never registered.
    EXPECT_EQ(Evaluate(Waiting), QVariant(1));
    // The list shows that it is loading; Escape closes it, and the editor gives the request up.
    ASSERT_TRUE(WaitFor([&] { return Evaluate(u"document.querySelector('.suggest-widget.visible') !== null") == QVariant(true); }, 20));
    // Sent only after the widget is seen; a key sent earlier would find no list to close, and the
    // request would stay open.
    QTest::keyClick(&Input(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return kept[0].Cancelled(); }, 20)) << "Escape did not cancel the request";
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Evaluate(Waiting), QVariant(0));
    EXPECT_FALSE(kept[0].Answer({{u"too late", Kestroeditor::ckText}}));
}

TEST_F(AssistTest, AHandlerThatThrowsOrGivesABadItemAnswersNothingAtOnce) {
    auto& editor = Create();
    // With a timeout this long, the waiting count can drop to 0 within the 10 second wait only
    // because the host answered for the failed handler.
    editor.Assist().SetTimeout(60000);
    int asked = 0;
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) {
        // Round 1 throws before touching the reply. Round 2 gets as far as Answer(), which refuses
        // the whole reply because its one item has an empty label.
        if (++asked == 1) throw std::runtime_error("the handler fails");
        EXPECT_FALSE(reply.Answer({{u"", Kestroeditor::ckText}}));
    });
    StartTyping();
    // The handler counts its calls, so `asked == round` ties each wait to the request of its own
    // round; a second request in one round would make the wait fail.
    for (int round = 1; round <= 2; ++round) {
        AskForCompletions();
        ASSERT_TRUE(WaitFor([&] { return asked == round; }, 20));
        // The page heard that there is nothing: it waits for no answer.
        ASSERT_TRUE(WaitFor([&] { return Evaluate(Waiting) == QVariant(0); }, 10)) << "round " << round;
        // Closes whatever the empty result left on show, so that the next Ctrl+Space starts a new
        // request.
        QTest::keyClick(&Input(), Qt::Key_Escape);
    }
    QTest::keyClicks(&Input(), QStringLiteral("q"));
    ASSERT_TRUE(WaitFor([&] { return editor.Content() == u"int main() {\n    prq\n}\n"; }, 20));
}

// An answer given inside the handler's call may come back with the request itself, but
// never ahead of a script the handler sent before it: the page sees the handler's markers
// when the answer arrives.
TEST_F(AssistTest, AnAnswerInTheHandlersCallComesAfterWhatTheHandlerSentBeforeIt) {
    auto& editor = Create();
    editor.Assist().SetTimeout(60000);
    // Captured by reference and switched between the rounds, so one handler serves both the run
    // without markers and the run with them.
    bool marks = false;
    editor.Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) {
        if (marks) editor.Annotations().SetDiagnostics(u"assist", {{Kestroeditor::dsError, {2, 5, 2, 7}, u"from the handler", u"", u""}});
        EXPECT_TRUE(reply.Answer({{u"printf", Kestroeditor::ckFunction}}));
    });
    StartTyping();
    // Wraps the page's kestroAnswer: each call first records how many 'assist' markers the model
    // has at that moment, then passes its arguments on, so the list still appears as usual.
    ASSERT_EQ(Evaluate(u"window.markersAtAnswer = []; var answerAsIs = kestroAnswer;"
                       u" kestroAnswer = function () { markersAtAnswer.push(monaco.editor.getModelMarkers({ owner: 'assist' }).length);"
                       u" return answerAsIs.apply(this, arguments); }; true"),
              QVariant(true));
    for (const bool round : {false, true}) {
        marks = round;
        AskForCompletions();
        ASSERT_TRUE(WaitFor([&] { return Shown() == "printf"; }, 20)) << "with markers: " << round << ", shown: " << Shown();
        QTest::keyClick(&Input(), Qt::Key_Escape);
        // Without this wait the next round could take the old "printf" row for its own answer and
        // go on before its request was made.
        ASSERT_TRUE(WaitFor([&] { return Shown().empty(); }, 20));
    }
    // One entry for each round: 0 without markers, then 1. An answer that overtook the marker
    // script would give [0,0].
    EXPECT_EQ(Evaluate(u"JSON.stringify(markersAtAnswer)").toString(), QStringLiteral("[0,1]"));
    EXPECT_EQ(Evaluate(Waiting), QVariant(0));
}

TEST_F(AssistTest, AHoverShowsTheHandlersMarkdown) {
    auto& editor = Create();
    std::vector<TAssistRequest> requests;
    editor.Assist().SetHoverHandler(u"cpp", [&](TObject&, const TAssistRequest& request, Kestroeditor::THoverReply reply) {
        requests.push_back(request);
        // The answer is built from the request's word, so the bold text checked below proves that
        // the word went to the handler and came back as rendered markdown.
        reply.Answer({{u"**" + request.Word + u"**: the entry point", u"`int main()`"}, std::nullopt});
    });
    editor.NewFile(u"cpp");
    editor.SetContent(u"int main() {}\n");
    // Column 6 lies inside "main", which spans columns 5 to 8. The hover is opened by the editor's
    // own action, so no mouse position is involved.
    Evaluate(u"editor.focus(); editor.setPosition({ lineNumber: 1, column: 6 }); editor.trigger('test', 'editor.action.showHover', {}); true");
    // Reads only bold text, which just the first paragraph has; the literal asterisks must be gone
    // for this to match.
    constexpr char16_t Hover[] = u"Array.prototype.map.call(document.querySelectorAll('.monaco-hover-content .markdown-hover strong'), function (e) { return e.textContent; }).join()";
    ASSERT_TRUE(WaitFor([&] { return Evaluate(Hover).toString() == QStringLiteral("main"); }, 20)) << Evaluate(Hover).toString().toStdString();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Word, u"main");
    EXPECT_EQ(requests[0].WordStartColumn, 5);
    // The end column is one past the word: 5 plus four letters is 9.
    EXPECT_EQ(requests[0].WordEndColumn, 9);
}

// Two editors side by side in one window, in one renderer, each with its own handler.
class TwoEditorsAssistTest : public ::testing::Test {
protected:
    // Declared before Sides, so it is destroyed after them; the engines are created with this
    // window as their parent.
    QWidget Window;
    struct TSide {
        std::unique_ptr<Kestroeditor::TKestroEditor> Editor;
        // Not owned: the engine is moved into the editor, so this pointer is valid only as long as
        // Editor is.
        KestroQt::TQtWebEngineBrowserEngine* Engine = nullptr;
        std::vector<TAssistRequest> Requests;
    };
    TSide Sides[2];
    TConsoleRecorder Console;

    // Set before SetUp() creates the engines, and cleared only after both editors are gone, so the
    // redirection covers their whole life.
    TwoEditorsAssistTest() { Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, Kestro::Utf8ToUtf16(KESTRO_PAGE_TEST_FOLDER)); }
    ~TwoEditorsAssistTest() override {
        for (TSide& side : Sides) side.Editor.reset();
        Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
    }
    void SetUp() override {
        // Both views share this layout and window. Handlers are set before the pages are ready,
        // while file and content wait for IsPageReady() below.
        auto* layout = new QHBoxLayout(&Window);
        for (int i = 0; i < 2; ++i) {
            TSide& side = Sides[i];
            auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>(&Window);
            side.Engine = engine.get();
            Console.Attach(*side.Engine);
            layout->addWidget(side.Engine->View());
            side.Editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
            const std::u16string label = i == 0 ? u"left" : u"right";
            // `side` refers to an element of the fixture and may be captured by reference; `label`
            // is local to the loop and must be copied, as the handler runs long after the loop has
            // ended.
            side.Editor->Assist().SetCompletionHandler(u"cpp", [&side, label](TObject&, const TAssistRequest& request, TCompletionReply reply) {
                side.Requests.push_back(request);
                reply.Answer({{label + u"_item", Kestroeditor::ckText}});
            });
        }
        Window.resize(1400, 600);
        Window.show();
        for (TSide& side : Sides) {
            ASSERT_TRUE(WaitFor([&] { return side.Engine->IsPageReady(); })) << "an editor page did not become ready";
            side.Editor->NewFile(u"cpp");
            side.Editor->SetContent(u"x\n");
        }
    }
    void TearDown() override { EXPECT_EQ(Console.Problems(), "") << "the browser console showed warnings or errors"; }
};

TEST_F(TwoEditorsAssistTest, EachEditorAsksOnlyItsOwnHandler) {
    // A precondition: with one renderer process for each editor, the test would not show that
    // requests are kept apart within a shared one.
    EXPECT_EQ(Sides[0].Engine->View()->page()->renderProcessPid(), Sides[1].Engine->View()->page()->renderProcessPid());
    for (int i = 0; i < 2; ++i) {
        TSide& side = Sides[i];
        EXPECT_EQ(Evaluate(*side.Engine, u"editor.focus(); editor.setPosition({ lineNumber: 1, column: 1 }); editor.hasTextFocus()"), QVariant(true));
        // Key events need both focuses: the text area's inside the page, set by the script above,
        // and the widget's, which moves from one view to the other here.
        Window.activateWindow();
        side.Engine->View()->setFocus();
        QTest::keyClick(side.Engine->View()->focusProxy(), Qt::Key_Space, Qt::ControlModifier);
        const QString expected = i == 0 ? QStringLiteral("left_item") : QStringLiteral("right_item");
        ASSERT_TRUE(WaitFor([&] { return Evaluate(*side.Engine, ShownSuggestions).toString() == expected; }, 20))
            << "editor " << i << ": " << Evaluate(*side.Engine, ShownSuggestions).toString().toStdString();
        QTest::keyClick(side.Engine->View()->focusProxy(), Qt::Key_Escape);
    }
    // One request on each side: a request sent to both handlers, or to the wrong one, would change
    // these counts even if the right list was shown.
    EXPECT_EQ(Sides[0].Requests.size(), 1u);
    EXPECT_EQ(Sides[1].Requests.size(), 1u);
}

// The longest time the page's thread (which every editor of the process shares) was
// kept from a 4 ms timer since the last reset, in milliseconds: what an answer's work
// held it for.
constexpr char16_t WatchStalls[] =
    u"(function () { var s = window.kestroStall = { max: 0, last: performance.now() };"
    u" setInterval(function () { var now = performance.now(); s.max = Math.max(s.max, now - s.last); s.last = now; }, 4); })(); true";
// `last` is reset along with `max`; otherwise the first tick would also count time that passed
// before the reset.
constexpr char16_t ResetStalls[] = u"kestroStall.max = 0; kestroStall.last = performance.now(); true";
constexpr char16_t LongestStall[] = u"Math.round(kestroStall.max)";

// A markdown paragraph of `units` UTF-16 units, as documentation reads.
std::u16string Documentation(std::size_t units) {
    // The text is pure ASCII, so cutting it to exactly `units` below can't split a surrogate pair,
    // though it may end inside a markdown mark.
    std::u16string text = u"**parse_options** `int parse_options(int argc, char** argv)`: reads the options, see *Usage*. ";
    while (text.size() < units) text += u"The value is checked, then `stored`; an *unknown* name is refused. ";
    text.resize(units);
    return text;
}

TEST_F(TwoEditorsAssistTest, AnswersAtTheirBoundsReachThePageAndTheOtherEditorStillSyncs) {
    TSide& asked = Sides[0];
    TSide& typing = Sides[1];
    ASSERT_EQ(asked.Engine->View()->page()->renderProcessPid(), typing.Engine->View()->page()->renderProcessPid());
    Kestroeditor::THover hover;
    // The paragraphs share the text bound equally. The division rounds down, so the sum stays at
    // or just under LongestHoverText and the answer must be accepted.
    for (std::size_t i = 0; i < Kestroeditor::MostHoverParagraphs; ++i)
        hover.Contents.push_back(Documentation(Kestroeditor::LongestHoverText / Kestroeditor::MostHoverParagraphs));
    int hovers = 0;
    // Reads `hover` at the time of the call, so replacing the variable later changes what the next
    // hover answers.
    asked.Editor->Assist().SetHoverHandler(u"cpp", [&](TObject&, const TAssistRequest&, Kestroeditor::THoverReply reply) {
        ++hovers;
        EXPECT_TRUE(reply.Answer(hover));
    });
    // Items whose texts come to the bound: a label, a detail and documentation each.
    std::vector<TCompletionItem> items;
    // The 40 units leave room for label and detail. With a three-digit index, "item_123" takes 8
    // and "int item_123(int)" takes 17, 25 together.
    const std::size_t documentation = Kestroeditor::LongestCompletionText / Kestroeditor::MostCompletionItems - 40;
    for (std::size_t i = 0; i < Kestroeditor::MostCompletionItems; ++i) {
        const std::u16string label = u"item_" + KestroQt::ToU16String(QString::number(i));
        items.emplace_back(label, Kestroeditor::ckFunction, u"", false, u"int " + label + u"(int)", Documentation(documentation));
    }
    asked.Editor->Assist().SetCompletionHandler(u"cpp", [&](TObject&, const TAssistRequest&, TCompletionReply reply) { EXPECT_TRUE(reply.Answer(items)); });
    // The timer runs in the typing editor's page. As both pages share one thread, it also notices
    // work done for the asked editor.
    Evaluate(*typing.Engine, WatchStalls);
    asked.Editor->SetContent(u"int main() {}\n");
    // Starts empty so that Content() can be compared with `typed`, which collects only the keys
    // sent below.
    typing.Editor->SetContent(u"");
    ASSERT_TRUE(typing.Engine->SyncAndWait(5000));

    constexpr char16_t HoverShown[] = u"document.querySelectorAll('.monaco-hover-content .markdown-hover p').length";
    constexpr char16_t ListShown[] = u"document.querySelectorAll('.suggest-widget.visible .monaco-list-row').length > 0";
    std::u16string typed;
    const auto focusTyping = [&] {
        typing.Engine->View()->setFocus();
        // The caret goes to the end of the text, so new keys are appended in the same order as in
        // `typed`.
        EXPECT_EQ(Evaluate(*typing.Engine, u"editor.focus(); editor.setPosition(editor.getModel().getFullModelRange().getEndPosition()); editor.hasTextFocus()"),
                  QVariant(true));
    };
    // Keys typed in the other editor reach its Content() through a sync of its own.
    const auto typeAndSync = [&](const QString& keys) {
        QTest::keyClicks(typing.Engine->View()->focusProxy(), keys);
        // `typed` grows over the rounds, so each comparison covers all earlier keys too: "-abcd"
        // after the first round, "-abcd-abcd" after the second.
        typed += KestroQt::ToU16String(keys);
        EXPECT_TRUE(typing.Engine->SyncAndWait(5000)) << "the other editor did not sync";
        EXPECT_EQ(typing.Editor->Content(), typed);
    };
    // The longest the shared renderer was held from `give` until `shown` and a little after.
    const auto held = [&](const std::function<void()>& give, const std::function<bool()>& shown) {
        Evaluate(*typing.Engine, ResetStalls);
        give();
        EXPECT_TRUE(WaitFor(shown, 20)) << "the answer was not shown";
        EXPECT_TRUE(asked.Engine->SyncAndWait(20000));
        // A stall is recorded only by the first tick after it. The pause lets the 4 ms timer fire
        // again before the figure is read.
        QTest::qWait(50);
        return Evaluate(*typing.Engine, LongestStall).toInt();
    };
    constexpr char16_t ShowHover[] = u"editor.setPosition({ lineNumber: 1, column: 6 }); editor.trigger('test', 'editor.action.showHover', {}); true";
    constexpr char16_t ShowList[] = u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.trigger('test', 'editor.action.triggerSuggest', {}); true";
    const auto hoverShown = [&] { return Evaluate(*asked.Engine, HoverShown).toInt() >= static_cast<int>(Kestroeditor::MostHoverParagraphs); };
    // Any row will do: the list draws only the rows in view, so the number of items can't be read
    // from the page's elements.
    const auto listShown = [&] { return Evaluate(*asked.Engine, ListShown) == QVariant(true); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        focusTyping();
        // The baseline: typeAndSync() does its own waiting, so the condition for being shown is
        // true at once.
        const int alone = held([&] { typeAndSync(QStringLiteral("-")); }, [] { return true; });
        const int hoverHeld = held([&] { Evaluate(*asked.Engine, ShowHover); }, hoverShown);
        // Each popup is closed before the next measurement; one left open would satisfy the next
        // wait before the new answer came.
        Evaluate(*asked.Engine, u"editor.trigger('test', 'editor.action.hideHover', {}); true");
        const int listHeld = held([&] { Evaluate(*asked.Engine, ShowList); }, listShown);
        Evaluate(*asked.Engine, u"editor.trigger('test', 'hideSuggestWidget', {}); true");
        // The same for the smallest answers, which the editor shows as it always did.
        const Kestroeditor::THover bigHover = std::exchange(hover, Kestroeditor::THover{{u"`int main()`"}, std::nullopt});
        const std::vector<TCompletionItem> bigList = std::exchange(items, std::vector<TCompletionItem>{{u"item_0", Kestroeditor::ckFunction}});
        // hoverShown can't serve here, as it waits for MostHoverParagraphs paragraphs and this
        // answer has one.
        const int smallHoverHeld = held([&] { Evaluate(*asked.Engine, ShowHover); }, [&] { return Evaluate(*asked.Engine, HoverShown).toInt() >= 1; });
        Evaluate(*asked.Engine, u"editor.trigger('test', 'editor.action.hideHover', {}); true");
        const int smallListHeld = held([&] { Evaluate(*asked.Engine, ShowList); }, listShown);
        Evaluate(*asked.Engine, u"editor.trigger('test', 'hideSuggestWidget', {}); true");
        hover = bigHover;
        items = bigList;
        // The times are printed, not checked, since they depend on the machine; what the test
        // requires is that answers appear and syncs end within their waits.
        std::fprintf(stderr, "[figure] the shared renderer held at most: %d ms for a key typed and synced; %d ms for a hover at the bound"
                             " (%zu paragraphs, %zu units), %d ms for a one-line hover; %d ms for a completion list at the bound (%zu items,"
                             " %zu units), %d ms for a list of one item\n",
                     alone, hoverHeld, Kestroeditor::MostHoverParagraphs, Kestroeditor::LongestHoverText, smallHoverHeld, listHeld,
                     Kestroeditor::MostCompletionItems, Kestroeditor::LongestCompletionText, smallListHeld);
        // Asked for in one editor while the user types in the other: both get through.
        Evaluate(*asked.Engine, ShowHover);
        focusTyping();
        typeAndSync(QStringLiteral("ab"));
        EXPECT_TRUE(WaitFor(hoverShown, 20)) << Evaluate(*asked.Engine, HoverShown).toInt();
        Evaluate(*asked.Engine, u"editor.trigger('test', 'editor.action.hideHover', {}); true");
        Evaluate(*asked.Engine, ShowList);
        typeAndSync(QStringLiteral("cd"));
        EXPECT_TRUE(WaitFor(listShown, 20));
        Evaluate(*asked.Engine, u"editor.trigger('test', 'hideSuggestWidget', {}); true");
    }
    // Three hovers in each of the three rounds: the big one, the small one, and the big one again
    // while typing.
    EXPECT_EQ(hovers, 9);

    // The lists the page renders, at their bounds, in a document of as many lines.
    std::u16string lines;
    // The larger of the two bounds, so that each diagnostic and each highlight gets a line of its
    // own.
    for (std::size_t i = 0; i < std::max(Kestroeditor::MostDiagnosticsPerOwner, Kestroeditor::MostHighlightsPerKind); ++i) lines += u"int value = 1;\n";
    asked.Editor->SetContent(lines);
    ASSERT_TRUE(asked.Engine->SyncAndWait(20000));
    std::vector<Kestroeditor::TDiagnostic> diagnostics;
    // Columns 5 to 10 cover "value". The 8 units taken off each message leave room for "lint" and
    // "W1", 6 units together, within the bound on all texts.
    for (std::size_t i = 0; i < Kestroeditor::MostDiagnosticsPerOwner; ++i)
        diagnostics.push_back({Kestroeditor::dsWarning, {static_cast<std::int32_t>(i + 1), 5, static_cast<std::int32_t>(i + 1), 10},
                               Documentation(Kestroeditor::LongestDiagnosticsText / Kestroeditor::MostDiagnosticsPerOwner - 8), u"lint", u"W1"});
    std::vector<Kestroeditor::TTextRange> ranges;
    // Columns 1 to 4 cover "int", on one line for each highlight.
    for (std::size_t i = 0; i < Kestroeditor::MostHighlightsPerKind; ++i) ranges.push_back({static_cast<std::int32_t>(i + 1), 1, static_cast<std::int32_t>(i + 1), 4});
    const auto count = [&](const char16_t* expression, std::size_t expected) {
        // The returned check outlives this call, so it copies the expression pointer and the
        // number. The pointer stays valid because string literals are passed.
        return [&asked, expression, expected] { return Evaluate(*asked.Engine, expression).toInt() == static_cast<int>(expected); };
    };
    const int diagnosticsHeld = held([&] { asked.Editor->Annotations().SetDiagnostics(u"lint", diagnostics); },
                                     count(u"monaco.editor.getModelMarkers({ owner: 'lint' }).length", Kestroeditor::MostDiagnosticsPerOwner));
    // Highlights have no list of their own on the page, so they are counted among all decorations
    // by their class name.
    const int highlightsHeld = held([&] { asked.Editor->Annotations().SetHighlights(u"search-hit", ranges); },
                                    count(u"kestroDocumentModel().getAllDecorations().filter(function (d) { return /kestro-highlight/.test(d.options.className || ''); }).length",
                                          Kestroeditor::MostHighlightsPerKind));
    // Marks are added one call at a time, unlike the lists above, so this figure covers MostMarks
    // separate calls.
    const int marksHeld = held([&] { for (std::size_t i = 0; i < Kestroeditor::MostMarks; ++i) asked.Editor->Annotations().AddMark(u"bookmark", static_cast<std::int32_t>(i + 1)); },
                               count(u"kestroDocumentModel().getAllDecorations().filter(function (d) { return d.options.glyphMarginClassName; }).length",
                                     Kestroeditor::MostMarks));
    std::fprintf(stderr, "[figure] the shared renderer held at most: %d ms for %zu diagnostics, %d ms for %zu highlights, %d ms for %zu marks\n",
                 diagnosticsHeld, Kestroeditor::MostDiagnosticsPerOwner, highlightsHeld, Kestroeditor::MostHighlightsPerKind, marksHeld,
                 Kestroeditor::MostMarks);
    focusTyping();
    // The full list is sent again with no wait for the page to finish, so the key typed next must
    // sync while that work may still be going on.
    asked.Editor->Annotations().SetDiagnostics(u"lint", diagnostics);
    typeAndSync(QStringLiteral("e"));
}

}  // namespace
}  // namespace KestroBrowserTest
