// The script queue on its own, against a stand-in for the page: scripts wait for the page
// and go in one turn, each gets one outcome in order (from the page, or a failure when
// the page is lost first), documents begun while the page was lost come after its
// restore, swaps wait for the keys before them behind the key fence, and nothing is
// touched once the engine has gone.
#include "platform/qt/MissingPage.h"
#include "platform/qt/ScriptQueue.h"
#include "platform/qt/ScriptRunner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariantList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using KestroQt::TScriptQueue;
using TGate = TScriptQueue::TGate;

struct TCall {
    QString Source;
    std::function<void(const QVariant&)> Returned;
};

// A queue whose page records the calls it is handed, and whose outcomes are written down
// in the order they arrive: "report:<result>:<json>" or "done:<value>".
class ScriptQueueTest : public ::testing::Test {
protected:
    std::shared_ptr<KestroQt::TEngineLifetime> Life = std::make_shared<KestroQt::TEngineLifetime>();
    TGate Gate = TGate::Wait;
    std::vector<TCall> Calls;
    std::vector<std::string> Outcomes;
    std::function<void()> OnReport;  // runs inside each report, as a handler of the control would
    TScriptQueue Queue{Life, [this] { return Gate; },
                       [this](const QString& source, std::function<void(const QVariant&)> returned) {
                           Calls.push_back({source, std::move(returned)});
                       },
                       [this](Kestro::HRESULT result, const std::u16string& json) {
                           Outcomes.push_back("report:" + std::to_string(result) + ":" + QString::fromStdU16String(json).toStdString());
                           if (OnReport) OnReport();
                       }};

    TScriptQueue::TDone Done() {
        return [this](const QVariant& value) { Outcomes.push_back("done:" + value.toString().toStdString()); };
    }
    static void NextTurn() { QCoreApplication::processEvents(); }
    // The page's answer for a call: each of `count` scripts succeeded with its index.
    static QVariant Succeeded(int count) {
        QVariantList outcomes;
        for (int i = 0; i < count; ++i) outcomes.append(QVariant(QVariantList{true, QString::number(i)}));
        return outcomes;
    }
};

TEST_F(ScriptQueueTest, ScriptsWaitForThePageThenGoInOneCallAfterTheHelpersAndEachGetsItsOutcome) {
    Queue.Add(u"1");
    Queue.Add(u"'kept'", Done());
    Queue.Add(u"3");
    NextTurn();
    EXPECT_TRUE(Calls.empty());
    Gate = TGate::Run;
    Queue.Schedule();
    Queue.Schedule();  // once per turn
    NextTurn();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Source, KestroQt::ScriptHelpers());
    EXPECT_FALSE(Calls[0].Returned);
    EXPECT_TRUE(Calls[1].Source.contains(QStringLiteral("kestroScripts.run(\"'kept'\")")));
    Calls[1].Returned(Succeeded(3));
    const std::vector<std::string> expected = {"report:0:0", "done:1", "report:0:2"};
    EXPECT_EQ(Outcomes, expected);
    Calls[1].Returned(Succeeded(3));  // a second answer to the same call counts for nothing
    EXPECT_EQ(Outcomes.size(), 3u);
}

TEST_F(ScriptQueueTest, ALongScriptGoesInACallOfItsOwnBetweenTheShortOnes) {
    Gate = TGate::Run;
    Queue.Add(u"1");
    Queue.Add(std::u16string(KestroQt::LongScriptLength, u' ') + u"2");
    Queue.Add(u"3");
    NextTurn();
    ASSERT_EQ(Calls.size(), 4u);  // the helpers, then three calls in order
    EXPECT_TRUE(Calls[1].Source.contains(QStringLiteral("run(\"1\")")));
    EXPECT_TRUE(Calls[2].Source.startsWith(QStringLiteral("kestroScripts.take();\ntry {\n")));
    EXPECT_TRUE(Calls[3].Source.contains(QStringLiteral("run(\"3\")")));
}

TEST_F(ScriptQueueTest, ALostPageFailsTheScriptsSentThenThoseWaitingInOrderAndLateAnswersCountForNothing) {
    Gate = TGate::Run;
    Queue.Add(u"1");
    Queue.Add(u"2", Done());
    NextTurn();
    ASSERT_EQ(Calls.size(), 2u);
    Gate = TGate::Wait;  // lost: what is handed over now waits
    Queue.Add(u"3");
    const std::string lost = "report:" + std::to_string(KestroQt::ScriptFailedResult) + ":" +
                             QString::fromStdU16String(std::u16string(KestroQt::LostPageResult)).toStdString();
    EXPECT_TRUE(Queue.FailAll(KestroQt::LostPageResult));
    const std::vector<std::string> expected = {lost, "done:", lost};
    EXPECT_EQ(Outcomes, expected);
    Calls[1].Returned(Succeeded(2));
    EXPECT_EQ(Outcomes.size(), 3u);
}

TEST_F(ScriptQueueTest, AMissingPageFailsEveryScriptAtOnceWithItsOwnReason) {
    Gate = TGate::FailMissing;
    Queue.Add(u"1");
    Queue.Add(u"2", Done());
    NextTurn();
    EXPECT_TRUE(Calls.empty());
    const std::string missing = "report:" + std::to_string(KestroQt::ScriptFailedResult) + ":" +
                                QString::fromStdU16String(std::u16string(KestroQt::MissingPageResult)).toStdString();
    const std::vector<std::string> expected = {missing, "done:"};
    EXPECT_EQ(Outcomes, expected);
}

TEST_F(ScriptQueueTest, DocumentsTravelInOrderAndThoseBegunWhileThePageWasLostAreNumberedAfterTheRestore) {
    Queue.BeginDocument(1, {7, Kestro::TDocumentStart::ShowsKept});
    Queue.Add(u"transfer one");
    // The page was lost; the control restores what it holds as document 2, ahead of
    // what waited, and the document begun meanwhile becomes the third, begun again as it
    // was (the control's key 7, its kept model shown).
    std::uint64_t next = 2;
    std::vector<TScriptQueue::TBegin> renumbered;
    const bool restored = Queue.Restore(
        [&] {
            Queue.BeginDocument(next++);
            Queue.Add(u"restore");
            return true;
        },
        [&](const TScriptQueue::TBegin& begin) {
            renumbered.push_back(begin);
            return next++;
        });
    EXPECT_TRUE(restored);
    ASSERT_EQ(renumbered.size(), 1u);
    EXPECT_EQ(renumbered[0].Key, std::optional<std::uint64_t>(7));
    EXPECT_EQ(renumbered[0].Start, Kestro::TDocumentStart::ShowsKept);
    Gate = TGate::Run;
    Queue.Run();
    ASSERT_EQ(Calls.size(), 2u);
    const QString& call = Calls[1].Source;
    const qsizetype second = call.indexOf(QStringLiteral("beginDocument(2)"));
    const qsizetype restore = call.indexOf(QStringLiteral("run(\"restore\")"));
    const qsizetype third = call.indexOf(QStringLiteral("beginDocument(3)"));
    const qsizetype one = call.indexOf(QStringLiteral("run(\"transfer one\")"));
    EXPECT_FALSE(call.contains(QStringLiteral("beginDocument(1)")));
    EXPECT_TRUE(second >= 0 && second < restore && restore < third && third < one) << call.toStdString();
    // The begin items report nothing to the control.
    Calls[1].Returned(Succeeded(4));
    const std::vector<std::string> expected = {"report:0:1", "report:0:3"};
    EXPECT_EQ(Outcomes, expected);
}

TEST_F(ScriptQueueTest, ARestoreThatDestroysTheEngineKeepsNothingGoing) {
    Queue.Add(u"1");
    EXPECT_FALSE(Queue.Restore([] { return false; }, [](const TScriptQueue::TBegin&) { return std::uint64_t{1}; }));
}

TEST_F(ScriptQueueTest, AHandlerThatDestroysTheEngineStopsTheOutcomesAfterIt) {
    Gate = TGate::Run;
    for (const char16_t* script : {u"1", u"2", u"3"}) Queue.Add(script);
    NextTurn();
    OnReport = [this] { Life->End(); };
    Calls[1].Returned(Succeeded(3));
    EXPECT_EQ(Outcomes.size(), 1u);
    Queue.Add(u"4");
    EXPECT_FALSE(Queue.FailAll(KestroQt::LostPageResult));
    EXPECT_EQ(Outcomes.size(), 1u);
}

// The scripts the page ran so far, in order: the short ones by their text, the documents
// begun as "begin <number>"; the helpers left out.
std::vector<std::string> Sent(const std::vector<TCall>& calls) {
    const QString begin = QStringLiteral("window.kestroChangeStream && kestroChangeStream.beginDocument(");
    std::vector<std::string> sent;
    for (const TCall& call : calls) {
        const QString& source = call.Source;
        for (qsizetype at = source.indexOf(QStringLiteral("run(\"")); at >= 0; at = source.indexOf(QStringLiteral("run(\""), at)) {
            const qsizetype end = source.indexOf(QLatin1Char('"'), at + 5);
            const QString script = source.mid(at + 5, end - at - 5);
            sent.push_back(script.startsWith(begin) ? "begin " + script.mid(begin.size()).chopped(2).toStdString()
                                                    : script.toStdString());
            at = end;
        }
    }
    return sent;
}

// A queue behind a key fence that holds every swap while `KeysOnTheirWay`, and keeps the
// release it was given.
class KeyFenceTest : public ScriptQueueTest {
protected:
    bool KeysOnTheirWay = true;
    int Asked = 0;
    std::function<void()> Release;
    void SetUp() override {
        Gate = TGate::Run;
        Queue.SetKeyFence([this](std::function<void()> release) {
            ++Asked;
            if (!KeysOnTheirWay) return false;
            Release = std::move(release);
            return true;
        });
    }
    void Released() { std::exchange(Release, {})(); }
};

TEST_F(KeyFenceTest, ATurnThatBeginsADocumentWaitsWholeForTheKeysAndNothingOvertakesIt) {
    Queue.Add(u"edit");
    NextTurn();
    EXPECT_EQ(Sent(Calls), (std::vector<std::string>{"edit"})) << "a turn without a swap does not wait";
    EXPECT_EQ(Asked, 0);
    // A show: the script that sets the outgoing model aside comes before the begin.
    Queue.Add(u"aside");
    Queue.BeginDocument(4);
    Queue.Add(u"show");
    NextTurn();
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Queue.HeldForKeys());
    Queue.Add(u"later", Done());
    NextTurn();
    EXPECT_EQ(Sent(Calls).size(), 1u) << "held until the keys have reached the page";
    EXPECT_FALSE(Queue.Idle());
    Released();
    EXPECT_EQ(Sent(Calls).size(), 1u) << "released from the event loop, not inside the release";
    NextTurn();
    EXPECT_EQ(Sent(Calls), (std::vector<std::string>{"edit", "aside", "begin 4", "show", "later"}));
    EXPECT_FALSE(Queue.HeldForKeys());
}

TEST_F(KeyFenceTest, ASwapHandedOverDuringAHoldWaitsForKeysOfItsOwnBehindWhatTheFirstCovered) {
    Queue.BeginDocument(1);
    Queue.Add(u"one");
    NextTurn();
    Queue.Add(u"between");
    Queue.BeginDocument(2);
    Queue.Add(u"two");
    Released();
    NextTurn();
    // What waited when the first hold began goes; the second swap waits for its own keys.
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Sent(Calls), (std::vector<std::string>{"begin 1", "one"}));
    Released();
    NextTurn();
    EXPECT_EQ(Sent(Calls), (std::vector<std::string>{"begin 1", "one", "between", "begin 2", "two"}));
}

TEST_F(KeyFenceTest, WithNoKeysOnTheirWayASwapGoesAtOnce) {
    KeysOnTheirWay = false;
    Queue.BeginDocument(1);
    Queue.Add(u"one");
    NextTurn();
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Sent(Calls), (std::vector<std::string>{"begin 1", "one"}));
}

TEST_F(KeyFenceTest, APageLostDuringAHoldFailsWhatWaitedInOrderAndTheLateReleaseCountsForNothing) {
    Queue.Add(u"edit", Done());
    Queue.BeginDocument(1);
    Queue.Add(u"one");
    NextTurn();
    ASSERT_TRUE(Queue.HeldForKeys());
    EXPECT_TRUE(Queue.FailAll(KestroQt::LostPageResult));
    EXPECT_FALSE(Queue.HeldForKeys());
    const std::vector<std::string> failed = {"done:", "report:" + std::to_string(KestroQt::ScriptFailedResult) + ":" +
                                                          QString::fromStdU16String(std::u16string(KestroQt::LostPageResult)).toStdString()};
    EXPECT_EQ(Outcomes, failed);
    // The page came back: its scripts go without waiting for keys of the page that went.
    KeysOnTheirWay = false;
    Queue.Add(u"after");
    Released();
    NextTurn();
    EXPECT_EQ(Sent(Calls), (std::vector<std::string>{"after"}));
}

}  // namespace
