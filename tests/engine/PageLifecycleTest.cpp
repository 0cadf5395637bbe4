// The page's lifecycle on its own: every event in every state, and the back-off that ends
// a page lost too often.
#include "platform/qt/PageLifecycle.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

namespace {

using KestroQt::TPageLifecycle;
using TClock = KestroQt::TPageLossBackOff::TClock;
using TState = TPageLifecycle::TState;
using TEvent = TPageLifecycle::TEvent;

// Position ties this list to the table below: the cell at index e of a row is what AllEvents[e]
// does. Its size also fixes the length of TRow::Steps, so a new event needs a new cell in each
// row, at the same index; a row left short still compiles and holds null pointers at its end.
constexpr std::array AllEvents = {TEvent::Navigated,     TEvent::NoFile,        TEvent::EditorReady,
                                  TEvent::CannotRun,     TEvent::LoadSucceeded, TEvent::LoadFailed,
                                  TEvent::RendererEnded, TEvent::LoadedAgain,   TEvent::ReloadStarted};

// The table test builds its text from these names, so they must be spelled as in the cells of
// Rows. A value outside the switch gives "?", which matches no cell.
const char* Name(TState state) {
    switch (state) {
        case TState::Idle: return "Idle";
        case TState::Loading: return "Loading";
        case TState::Showing: return "Showing";
        case TState::ErrorPage: return "ErrorPage";
        case TState::Failed: return "Failed";
        case TState::Lost: return "Lost";
        case TState::Reloading: return "Reloading";
        case TState::Abandoned: return "Abandoned";
        case TState::Missing: return "Missing";
    }
    return "?";
}

// A lifecycle brought into `state` by the events that lead there, each a second apart.
struct TLed {
    TPageLifecycle Lifecycle;
    TClock::time_point Now = TClock::now();

    // The clock moves before the event is sent, so no two events share a time. A lead of three
    // events and the one under test end four seconds after the start, so losses on the way always
    // fall within one minute and count together. The reason is "why" for every event: a state that
    // wrongly kept it as its problem would show up.
    TPageLifecycle::TStep On(TEvent event) {
        Now += std::chrono::seconds(1);
        return Lifecycle.On(event, QStringLiteral("why"), Now);
    }
    // The members have their initial values before this body runs, so On can be used here. The
    // steps taken on the way are dropped; the table test first checks that the lead ended in the
    // state asked for.
    explicit TLed(TState state) {
        const auto lead = [&](std::initializer_list<TEvent> events) {
            for (const TEvent event : events) On(event);
        };
        switch (state) {
            case TState::Idle: break;
            case TState::Loading: lead({TEvent::Navigated}); break;
            case TState::Showing: lead({TEvent::Navigated, TEvent::EditorReady}); break;
            case TState::ErrorPage: lead({TEvent::Navigated, TEvent::LoadFailed}); break;
            case TState::Failed: lead({TEvent::Navigated, TEvent::CannotRun}); break;
            // This lead holds one loss already. A RendererEnded under test is then the second,
            // which is why the table expects "Lost L" there and not Abandoned.
            case TState::Lost: lead({TEvent::Navigated, TEvent::EditorReady, TEvent::RendererEnded}); break;
            // LoadedAgain on a page that is showing counts as a loss too, so this state also
            // starts with one on the count.
            case TState::Reloading: lead({TEvent::Navigated, TEvent::EditorReady, TEvent::LoadedAgain}); break;
            // The losses come two, three and four seconds after the start, the first while loading
            // and the others while already lost. Each one counts without the page having been
            // ready in between, and the third ends the page.
            case TState::Abandoned:
                lead({TEvent::Navigated, TEvent::RendererEnded, TEvent::RendererEnded, TEvent::RendererEnded});
                break;
            case TState::Missing: lead({TEvent::Navigated, TEvent::NoFile}); break;
        }
    }
};

// What each event does in each state: the state after it, and L for a loss, R for a page
// that takes scripts (again) by it, S for a restore (a lost page that does).
struct TRow {
    TState From;
    // The whole text is compared, so the marks must stand in the order L, R, S with one blank
    // before each. A lost page whose editor reports ready gives "Showing R S".
    std::array<const char*, AllEvents.size()> Steps;  // "<state>[ L][ R][ S]", in the order of AllEvents
};

// Navigated and NoFile lead to Loading and Missing from every row, and they are the only way out
// of Abandoned and Missing. LoadFailed does nothing in Lost but gives the error page in Reloading:
// a failure counts there only once the reload is under way. Nothing checks that each state has a
// row, so a new state has to be added here by hand.
const TRow Rows[] = {
    //                 Navigated  NoFile     EditorReady      CannotRun       LoadSucceeded LoadFailed       RendererEnded  LoadedAgain    ReloadStarted
    {TState::Idle,      {"Loading", "Missing", "Idle",          "Idle",         "Idle",       "Idle",          "Idle",        "Idle",        "Idle"}},
    {TState::Loading,   {"Loading", "Missing", "Showing R",     "Failed R",     "Loading",    "ErrorPage R",   "Lost L",      "Loading",     "Loading"}},
    {TState::Showing,   {"Loading", "Missing", "Showing R",     "Failed R",     "Showing",    "Showing R",     "Lost L",      "Reloading L", "Showing"}},
    {TState::ErrorPage, {"Loading", "Missing", "ErrorPage R",   "Failed R",     "Showing",    "ErrorPage R",   "Lost L",      "ErrorPage",   "ErrorPage"}},
    {TState::Failed,    {"Loading", "Missing", "Showing R",     "Failed R",     "Failed",     "Failed R",      "Lost L",      "Reloading L", "Failed"}},
    {TState::Lost,      {"Loading", "Missing", "Showing R S",   "Failed R S",   "Lost",       "Lost",          "Lost L",      "Lost",        "Reloading"}},
    {TState::Reloading, {"Loading", "Missing", "Showing R S",   "Failed R S",   "Reloading",  "ErrorPage R S", "Lost L",      "Reloading",   "Reloading"}},
    {TState::Abandoned, {"Loading", "Missing", "Abandoned",     "Abandoned",    "Abandoned",  "Abandoned",     "Abandoned",   "Abandoned",   "Abandoned"}},
    {TState::Missing,   {"Loading", "Missing", "Missing",       "Missing",      "Missing",    "Missing",       "Missing",     "Missing",     "Missing"}},
};

TEST(PageLifecycle, EveryEventInEveryStateGoesWhereTheTableSays) {
    for (const TRow& row : Rows) {
        // A lead that ends elsewhere stops the test here, since all the cells of its row would
        // then be judged from the wrong state.
        ASSERT_EQ(TLed(row.From).Lifecycle.State(), row.From) << Name(row.From);
        for (std::size_t e = 0; e < AllEvents.size(); ++e) {
            // Each cell gets a lifecycle of its own, so neither the state nor the losses left by
            // one event reach the next.
            TLed led(row.From);
            const TPageLifecycle::TStep step = led.On(AllEvents[e]);
            std::string got = Name(step.To);
            if (step.Loss) got += " L";
            if (step.Ready) got += " R";
            if (step.Restores()) got += " S";
            EXPECT_EQ(got, row.Steps[e]) << "from " << Name(row.From) << ", event " << e;
            // The step must tell the state it left, and the one it names as reached must be the
            // one the lifecycle now holds.
            EXPECT_EQ(step.From, row.From);
            EXPECT_EQ(led.Lifecycle.State(), step.To);
        }
    }
}

// Whatever the state: scripts either wait, go to the page or fail, and a problem is
// told exactly where there is one to tell.
TEST(PageLifecycle, ScriptsWaitRunOrFailAndAProblemIsToldOnlyInFailedAbandonedAndMissing) {
    for (const TRow& row : Rows) {
        for (const TEvent event : AllEvents) {
            TLed led(row.From);
            led.On(event);
            const TPageLifecycle& lifecycle = led.Lifecycle;
            const TState state = lifecycle.State();
            // The sum is 1 only if exactly one of the three answers is true, so a state in which
            // scripts would be both kept waiting and failed, or neither waiting, sent nor failed,
            // is caught.
            EXPECT_EQ(int{lifecycle.Waits()} + int{lifecycle.ShowsDocument()} + int{lifecycle.FailsScripts()}, 1) << Name(state);
            const bool hasProblem = state == TState::Failed || state == TState::Abandoned || state == TState::Missing;
            EXPECT_EQ(!lifecycle.Problem().isEmpty(), hasProblem) << Name(state);
            // The error page counts as ready, like the editor itself, while the line above expects
            // no problem from it even though its LoadFailed carried a reason.
            EXPECT_EQ(lifecycle.IsReady(), state == TState::Showing || state == TState::ErrorPage) << Name(state);
        }
    }
}

TEST(PageLifecycle, TheThirdLossWithinAMinuteAbandonsThePageUntilTheNextNavigation) {
    TPageLifecycle lifecycle;
    const TClock::time_point start = TClock::now();
    lifecycle.On(TEvent::Navigated, {}, start);
    lifecycle.On(TEvent::EditorReady, {}, start);
    // Two losses within the minute come back; the third in it stays lost, and says why.
    EXPECT_EQ(lifecycle.On(TEvent::RendererEnded, QStringLiteral("killed"), start).To, TState::Lost);
    // The ready events carry `start` again, earlier than the loss before them in the later rounds.
    // Only the times of the losses, at 0, 30 and 59 seconds, may matter to the count.
    lifecycle.On(TEvent::EditorReady, {}, start);
    EXPECT_EQ(lifecycle.On(TEvent::LoadedAgain, QStringLiteral("loaded"), start + std::chrono::seconds(30)).To, TState::Reloading);
    lifecycle.On(TEvent::EditorReady, {}, start);
    // A reload from inside the page and two ends of the renderer share one count: the second loss
    // was a LoadedAgain.
    const TPageLifecycle::TStep third = lifecycle.On(TEvent::RendererEnded, QStringLiteral("crashed"), start + std::chrono::seconds(59));
    EXPECT_TRUE(third.Loss);
    EXPECT_EQ(third.To, TState::Abandoned);
    // The text names the cause of the last loss only; "killed" and "loaded" from the first two do
    // not appear.
    EXPECT_EQ(lifecycle.Problem(), QStringLiteral("The editor page was lost 3 times within a minute and is not loaded again. Last: crashed"));
    // A new navigation counts afresh.
    lifecycle.On(TEvent::Navigated, {}, start + std::chrono::seconds(60));
    EXPECT_TRUE(lifecycle.Problem().isEmpty());
    // The earlier losses at 30 and 59 seconds are less than a minute before these at 61. Had the
    // navigation not cleared them, the first loss here would be the third in the minute and give
    // Abandoned.
    for (int loss = 0; loss < 2; ++loss) {
        lifecycle.On(TEvent::EditorReady, {}, start);
        EXPECT_EQ(lifecycle.On(TEvent::RendererEnded, {}, start + std::chrono::seconds(61)).To, TState::Lost);
    }
}

TEST(PageLifecycle, LossesAMinuteApartNeverAbandonThePage) {
    TPageLifecycle lifecycle;
    TClock::time_point now = TClock::now();
    lifecycle.On(TEvent::Navigated, {}, now);
    for (int loss = 0; loss < 10; ++loss) {
        lifecycle.On(TEvent::EditorReady, {}, now);
        // With 31 seconds between losses, any three in a row span 62 seconds, so at most two fall
        // within a minute. Ten rounds show that old losses leave the count by age alone, without a
        // navigation.
        now += std::chrono::seconds(31);
        EXPECT_EQ(lifecycle.On(TEvent::RendererEnded, {}, now).To, TState::Lost) << loss;
    }
}

TEST(PageLifecycle, APageThatCameLateClearsItsProblemAndTheProblemNamesTheLatestCause) {
    TPageLifecycle lifecycle;
    lifecycle.On(TEvent::Navigated);
    lifecycle.On(TEvent::CannotRun, QStringLiteral("did not start"));
    EXPECT_EQ(lifecycle.Problem(), QStringLiteral("did not start"));
    EXPECT_FALSE(lifecycle.IsReady());
    // A second CannotRun in Failed leaves the state as it is but replaces the text, so the problem
    // shown is the latest one.
    lifecycle.On(TEvent::CannotRun, QStringLiteral("the library is missing"));
    EXPECT_EQ(lifecycle.Problem(), QStringLiteral("the library is missing"));
    // Failed is not final: an editor that reports ready after all leads to Showing, which drops
    // the text.
    lifecycle.On(TEvent::EditorReady);
    EXPECT_TRUE(lifecycle.Problem().isEmpty());
    EXPECT_TRUE(lifecycle.IsReady());
}

}  // namespace
