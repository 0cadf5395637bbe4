// The change lists on the recording engine: the engine is told to gather them only while
// someone needs them, a whole text removes what the events before left, and a copy kept
// from them stays the text.
#include "unit/programming/ProgrammingTest.h"

namespace {

using namespace KestroTest;
using Kestro::TDocumentChanges;

using TextChangesTest = ProgrammingTest;

TEST_F(TextChangesTest, TheEngineGathersVersionsAlwaysAndTextsOnlyWhileAHandlerListens) {
    auto& editor = Showing(u"abc");
    using Kestro::TDocumentChangesWanted;
    // The versions from the start: an application's first edit, however long after the
    // user's keys, must know which text of the page Content() is.
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Versions);
    editor.SetOnEditorTextChanges([](Kestro::TObject&, const TDocumentChanges&) {});
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Changes);
    editor.SetOnEditorTextChanges({});
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Versions) << "no texts copied for nobody";
}

TEST_F(TextChangesTest, ReplayedFromContentTheEventsGiveTheTextAndAWholeTextRemovesWhatWasThere) {
    auto& editor = Showing(u"\uFEFFhello");
    std::u16string copy = editor.Content();
    std::vector<TDocumentChanges> seen;
    editor.SetOnEditorTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) {
        seen.push_back(changes);
        for (const Kestro::TTextChange& change : changes.Changes) copy.replace(change.Offset, change.RemovedLength, change.Text);
    });
    Page().SimulateDocumentChanges({5, false, {{6, 0, u" world"}, {1, 1, u"H"}}});
    EXPECT_EQ(copy, u"\uFEFFHello world");
    Page().SimulateDocumentChanges({6, true, {{0, 0, u"fresh"}}});  // the engine's copy made afresh
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Changes[0].RemovedLength, 12u) << "a whole text removes the length the events before left";
    EXPECT_EQ(copy, u"fresh");
    Page().SimulateDocumentChanges({7, false, {{5, 0, u"!"}}});
    Page().SimulateDocumentChanges({1, true, {{0, 0, u"next"}}});
    EXPECT_EQ(seen.back().Changes[0].RemovedLength, 6u);
    EXPECT_EQ(copy, u"next");
    EXPECT_EQ(seen.back().Version, 1u);

    // A handler that throws ends its event only; the next one still counts lengths right.
    editor.SetOnEditorTextChanges([](Kestro::TObject&, const TDocumentChanges&) { throw std::runtime_error("handler"); });
    Page().SimulateDocumentChanges({2, false, {{4, 0, u"!!!"}}});
    editor.SetOnEditorTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) { seen.push_back(changes); });
    Page().SimulateDocumentChanges({3, true, {{0, 0, u""}}});
    EXPECT_EQ(seen.back().Changes[0].RemovedLength, 7u);
    // A handler set where there was none starts from Content.
    editor.SetOnEditorTextChanges({});
    editor.SetOnEditorTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) { seen.push_back(changes); });
    Page().SimulateDocumentChanges({4, true, {{0, 0, u"x"}}});
    EXPECT_EQ(seen.back().Changes[0].RemovedLength, editor.Content().size());
}

}  // namespace
