// The syncs under way on their own (every sync ends once, with the check's word, and
// failed syncs end at once; the input keys of syncs and swaps in the order sent), the
// rules for a sync through the input and for keys on their way, the lifetime's
// Later, the marks of long texts and the call that starts host messaging.
#include "platform/qt/EngineLifetime.h"
#include "platform/qt/EngineSync.h"
#include "platform/qt/InjectedScripts.h"
#include "platform/qt/MarkedText.h"
#include "platform/qt/PageSync.h"
#include "platform/qt/ScriptResource.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

using KestroQt::TPageSync;

// Outcomes are kept in the order the syncs end, so one comparison checks both order and count. The
// callbacks hold a pointer to this object, so each test declares it before the TPageSync that
// stores them.
struct TEnded {
    std::vector<std::string> Log;
    // Logs the name with the outcome, as in "plain:false". Only the pointer to the name is
    // captured, so pass a string literal.
    KestroQt::TSyncDone Done(const char* name) {
        return [this, name](bool synced) { Log.push_back(std::string(name) + (synced ? ":true" : ":false")); };
    }
};

TEST(PageSync, ASyncEndsOnceWithTheChecksWordAndOneThroughTheInputAlsoWaitsForItsKey) {
    TEnded ended;
    TPageSync syncs;
    // Captured by reference, so changing it later changes what the check answers from then on.
    bool held = true;
    syncs.SetCheck([&] { return held; });
    const int plain = syncs.Begin(ended.Done("plain"), false);
    const int keyed = syncs.Begin(ended.Done("keyed"), true);
    EXPECT_NE(plain, keyed);
    EXPECT_GT(plain, 0);
    syncs.Finish(keyed, true);  // its marker came; its key has not yet
    EXPECT_TRUE(ended.Log.empty());
    // The check turns false after keyed's marker came but before its key. That keyed still ends
    // false shows the check is asked when the sync ends, not when its marker arrives.
    held = false;
    syncs.Finish(plain, true);
    syncs.Finish(plain, true);  // once only
    syncs.InputAnswered();
    const std::vector<std::string> expected = {"plain:false", "keyed:false"};
    EXPECT_EQ(ended.Log, expected);
    // A key the user pressed answers nothing the engine sent.
    held = true;
    const int late = syncs.Begin(ended.Done("late"), false);
    // No sync or swap has a key outstanding here, so this answer must neither end "late" nor be
    // credited to a later key.
    syncs.InputAnswered();
    syncs.Finish(late, true);
    EXPECT_EQ(ended.Log.back(), "late:true");
}

TEST(PageSync, TheKeysOfSwapsAndOfSyncsAreAnsweredInTheOrderTheyWereSent) {
    TEnded ended;
    TPageSync syncs;
    const long long swap = syncs.SendInput();  // a swap's key, sent before the sync's
    // A sync through the input takes its place in the same sequence as SendInput, here right
    // behind the swap's key.
    const int keyed = syncs.Begin(ended.Done("keyed"), true);
    syncs.Finish(keyed, true);
    syncs.InputAnswered();
    // InputsAnswered is compared with the number SendInput returned: a key has been answered once
    // the count reaches its number.
    EXPECT_EQ(syncs.InputsAnswered(), swap);
    EXPECT_TRUE(ended.Log.empty()) << "the swap's answer is not the sync's";
    const long long after = syncs.SendInput();
    syncs.InputAnswered();
    EXPECT_EQ(ended.Log, std::vector<std::string>{"keyed:true"});
    // Two answers have come for three keys (swap, keyed, after), so the last one is still
    // outstanding.
    EXPECT_LT(syncs.InputsAnswered(), after);
    syncs.FailAll();  // a lost page answers no key any more: nothing waits for one
    EXPECT_GE(syncs.InputsAnswered(), after);
}

TEST(PageSync, FailedResolvedAndFailedAllSyncsEndAtOnceWithoutTheCheck) {
    TEnded ended;
    TPageSync syncs;
    int checks = 0;
    // This check would always say true and counts its calls, so a false outcome below cannot come
    // from it.
    syncs.SetCheck([&] { return ++checks > 0; });
    const int failed = syncs.Begin(ended.Done("failed"), false);
    const int answered = syncs.Begin(ended.Done("answered"), false);
    const int refused = syncs.Begin(ended.Done("refused"), false);
    // Its number is dropped on purpose: neither its marker nor its key ever comes, and only
    // FailAll ends it.
    syncs.Begin(ended.Done("waiting"), true);
    syncs.Finish(failed, false);
    // Resolve passes on the outcome it is given, whereas Finish with true would ask the check
    // first.
    syncs.Resolve(answered, true);
    syncs.Resolve(refused, false);
    syncs.FailAll();
    // The second call finds nothing left to end; a repeated "waiting:false" would break the
    // expected log.
    syncs.FailAll();
    const std::vector<std::string> expected = {"failed:false", "answered:true", "refused:false", "waiting:false"};
    EXPECT_EQ(ended.Log, expected);
    EXPECT_EQ(checks, 0);
}

TEST(PageSync, MarkersNameTheirSyncAndTheDocumentOnShow) {
    // In the expected values -1 means that the part before or after the semicolon names nothing
    // usable.
    struct TCase {
        const char* Text;
        int Marker;
        long long Document;
    } const cases[] = {
        {"7;3", 7, 3}, {"7", 7, -1}, {"input;12", TPageSync::InputMarker, 12}, {"input", TPageSync::InputMarker, -1},
        {"0;1", -1, 1}, {"-2;1", -1, 1}, {"x;1", -1, 1}, {"7;-1", 7, -1}, {"7;", 7, -1}, {"", -1, -1},
    };
    // The two halves are read independently: "0;1" names no sync, since sync numbers start above
    // 0, but still names document 1.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TPageSync::MarkerOf(QString::fromLatin1(c.Text)), c.Marker);
        EXPECT_EQ(TPageSync::ShownDocumentOf(QString::fromLatin1(c.Text)), c.Document);
    }
    EXPECT_EQ(TPageSync::Script(9), QStringLiteral("kestroSync(9)"));
}

TEST(SyncsThroughInput, WhileTheViewHasTheFocusOrIsVisibleWithKeysLately) {
    struct TCase {
        bool HasFocus, Visible;
        // -1 means there was no input yet. It needs its own case, because a bare "less than 5000"
        // would count it as recent.
        qint64 SinceInput;
        bool Through;
    } const cases[] = {
        {true, true, -1, true},       {true, false, -1, true},      // the focus: the keys go to the view
        {false, true, 0, true},       {false, true, 4999, true},    // typed lately: they may be on their way
        {false, true, 5000, false},   {false, true, -1, false},     // long ago, or never
        {false, false, 10, false},                                  // a hidden view takes no keys
    };
    for (const TCase& c : cases)
        EXPECT_EQ(KestroQt::SyncsThroughInput(c.HasFocus, c.Visible, c.SinceInput), c.Through)
            << c.HasFocus << c.Visible << " " << c.SinceInput;
}

TEST(KeysMayBeOnTheirWay, OnlyToAShownViewWithInputLately) {
    struct TCase {
        bool Visible;
        qint64 SinceInput;
        bool OnTheirWay;
    } const cases[] = {
        {true, 0, true}, {true, 4999, true}, {true, 5000, false}, {true, -1, false}, {false, 10, false},
    };
    // Focus plays no part here: a visible view without any input gives false, although
    // SyncsThroughInput says true for it when focused.
    for (const TCase& c : cases)
        EXPECT_EQ(KestroQt::KeysMayBeOnTheirWay(c.Visible, c.SinceInput), c.OnTheirWay) << c.Visible << " " << c.SinceInput;
}

TEST(EngineLifetime, LaterRunsInOrderInALaterTurnAndNotOnceTheEngineHasGone) {
    auto life = std::make_shared<KestroQt::TEngineLifetime>();
    std::vector<int> ran;
    life->Later([&] { ran.push_back(1); });
    // The nested call is made while 3 is already queued, so 4 runs last.
    life->Later([&] {
        ran.push_back(2);
        life->Later([&] { ran.push_back(4); });  // the turn after
    });
    life->Later([&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());
    QCoreApplication::processEvents();
    // The second pass gives the work queued during the first its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    // Queued while the engine still lives, yet it must not run, because End comes before its turn.
    life->Later([&] { ran.push_back(5); });
    {
        // The delivery lasts as long as this object, so Delivering turns false only when the block
        // closes, even though End was called inside it.
        const auto delivery = life->Deliver();
        EXPECT_TRUE(life->Delivering());
        life->End();
    }
    EXPECT_FALSE(life->Delivering());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 4u);
}

TEST(MarkedText, EveryUnitJsonEscapesHasAMarkAndOnlyMarksAreSwappedBack) {
    std::u16string plain;
    for (char16_t unit = 0; unit < 0x80; ++unit) plain += unit;
    // Neighbours of the marks that must stay untouched: the quote 0x22 is marked as U+E022 and the
    // backslash 0x5C as U+E05C, so U+E020, U+E05B and U+E05D belong to no escaped unit.
    plain += u"\u0091\u0092\uE020\uE05B\uE05D\uFFFF";
    plain += char16_t{0xDFFF};  // below the marks, an unpaired surrogate
    std::u16string marked;
    for (const char16_t unit : plain) {
        const bool escaped = unit < 0x20 || unit == u'"' || unit == u'\\';
        // MarkOf is also called for units that need no escape; its result must then not count as a
        // mark.
        EXPECT_EQ(KestroQt::IsMark(KestroQt::MarkOf(unit)), escaped) << int{unit};
        EXPECT_FALSE(KestroQt::IsMark(unit)) << int{unit};
        marked += escaped ? KestroQt::MarkOf(unit) : unit;
    }
    EXPECT_EQ(KestroQt::Unmarked(marked), plain);
    EXPECT_EQ(KestroQt::MarkedBackslash, u'\uE05C');
    EXPECT_EQ(KestroQt::MarkedQuote, u'\uE022');
}

TEST(InjectedScripts, EveryScriptIsAmongTheResourcesAndHostMessagingStartsWithTheEnginesSettings) {
    for (const char* name : {"host-messaging.js", "cursor-channel.js", "lockdown.js", "script-runner.js"})
        EXPECT_FALSE(KestroQt::ScriptResource(QString::fromLatin1(name)).isEmpty()) << name;
    // The channel list is pasted in as script source, so kestroCursorChannel stays a bare
    // identifier that the page resolves.
    EXPECT_EQ(KestroQt::HostMessagingCall(QStringLiteral("[[kestroCursorChannel,\"kestroCursor\"]]")),
              QStringLiteral("kestroHostMessaging({ bridge: \"kestroBridge\", markedLength: 4096, channels: "
                             "[[kestroCursorChannel,\"kestroCursor\"]] });\n"));
    // Everything sits inside one function, with the given parts directly before the call, so what
    // they declare is in scope there without becoming global in the page.
    const QString script = KestroQt::HostMessagingScript(QStringLiteral("function part() {}\n"), QStringLiteral("[]"));
    EXPECT_TRUE(script.startsWith(QStringLiteral("(function () {\n")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("function part() {}\n") + KestroQt::HostMessagingCall(QStringLiteral("[]")) +
                                QStringLiteral("})();\n")));
    EXPECT_TRUE(script.contains(KestroQt::ScriptResource(QStringLiteral("host-messaging.js"))));
}

}  // namespace
