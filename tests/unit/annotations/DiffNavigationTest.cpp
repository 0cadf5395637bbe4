// Diff navigation on the recording engine: the scripts in compare mode and nothing
// outside it, the watch of the differences for each compare view, and their reports.
#include "unit/annotations/AnnotationTestSupport.h"
#include "unit/core/ModeScripts.h"

namespace {

using namespace KestroTest;
using Kestroeditor::emCompare;
using Kestroeditor::emEditor;

using DiffNavigationTest = EditorTest;

// The result tells whether the step was sent to the page, not whether there is a difference to go
// to: in compare mode both calls return true although no report of differences has arrived.
TEST_F(DiffNavigationTest, TheWayThroughTheDifferencesIsForCompareModeOnly) {
    auto& editor = Create();
    EXPECT_FALSE(editor.Annotations().NextDifference());
    EXPECT_FALSE(editor.Annotations().PreviousDifference());
    EXPECT_TRUE(Scripts().empty());
    editor.SetMode(emCompare);
    Page().ClearScripts();
    EXPECT_TRUE(editor.Annotations().NextDifference());
    EXPECT_TRUE(editor.Annotations().PreviousDifference());
    EXPECT_EQ(Plain(Scripts()), (std::vector<std::string>{"kestroGoToDifference(1);", "kestroGoToDifference(-1);"}));
}

// Follows one handler through the modes: set in the single editor, it sends nothing, and the watch
// script goes out once a compare view exists. The handler outlives the changes of mode, the counts
// do not.
TEST_F(DiffNavigationTest, TheEventMakesEachCompareViewReportItsDifferences) {
    auto& editor = Create();
    std::vector<std::pair<int, int>> reports;
    editor.Annotations().SetOnDifferencesChange([&](Kestroeditor::TObject&, std::int32_t count, std::int32_t current) { reports.emplace_back(count, current); });
    EXPECT_TRUE(Scripts().empty()) << "the single editor has no differences to watch";
    // Well formed, and still dropped because of the mode. The same kind of message is accepted
    // after the switch below.
    Page().PostWebMessageAsString(u"kestro_differences;4;2");
    EXPECT_TRUE(reports.empty()) << "a report outside compare mode";
    editor.SetMode(emCompare);
    EXPECT_EQ(U8(Scripts().back()), "kestroWatchDifferences();");
    Page().PostWebMessageAsString(u"kestro_differences;12;3");
    Page().PostWebMessageAsString(u"kestro_differences;12;0");
    // A current difference of 3 out of 2, a negative count, a count that is no number, and a
    // message without its fields.
    for (const std::u16string bad : {u"kestro_differences;2;3", u"kestro_differences;-1;0", u"kestro_differences;x;0", u"kestro_differences"})
        Page().PostWebMessageAsString(bad);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{12, 3}, {12, 0}}));
    // The getters give the last accepted report, 12 and 0, so the bad messages changed neither the
    // stored values nor the calls made.
    EXPECT_EQ(editor.Annotations().DifferenceCount(), 12);
    EXPECT_EQ(editor.Annotations().CurrentDifference(), 0);
    // A new view starts from nothing until its page reports.
    Page().ClearScripts();
    editor.SetMode(emEditor);
    EXPECT_EQ(editor.Annotations().DifferenceCount(), 0);
    // Comparing with the complete list of mode scripts shows that no watch script was added for
    // the single editor.
    EXPECT_EQ(Scripts(), ModeScripts(emEditor));
    Page().ClearScripts();
    editor.SetMode(emCompare);
    EXPECT_EQ(U8(Scripts().back()), "kestroWatchDifferences();");
    // Set in compare mode, the watch goes at once.
    auto& other = Create();
    // The reverse order of the first half: the compare view is there before the handler, so there
    // is no later change of mode that could start the watch.
    other.SetMode(emCompare);
    Page().ClearScripts();
    other.Annotations().SetOnDifferencesChange([](Kestroeditor::TObject&, std::int32_t, std::int32_t) {});
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroWatchDifferences();"});
}

}  // namespace
