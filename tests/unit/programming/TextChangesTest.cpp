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
    editor.Edits().SetOnTextChanges([](Kestro::TObject&, const TDocumentChanges&) {});
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Changes);
    editor.Edits().SetOnTextChanges({});
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Versions) << "no texts copied for nobody";
}

TEST_F(TextChangesTest, ReplayedFromContentTheEventsGiveTheTextAndAWholeTextRemovesWhatWasThere) {
    auto& editor = Showing(u"\uFEFFhello");
    std::u16string copy = editor.Content();
    std::vector<TDocumentChanges> seen;
    editor.Edits().SetOnTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) {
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
    editor.Edits().SetOnTextChanges([](Kestro::TObject&, const TDocumentChanges&) { throw std::runtime_error("handler"); });
    Page().SimulateDocumentChanges({2, false, {{4, 0, u"!!!"}}});
    editor.Edits().SetOnTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) { seen.push_back(changes); });
    Page().SimulateDocumentChanges({3, true, {{0, 0, u""}}});
    EXPECT_EQ(seen.back().Changes[0].RemovedLength, 7u);
    // A handler set where there was none starts from Content.
    editor.Edits().SetOnTextChanges({});
    editor.Edits().SetOnTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) { seen.push_back(changes); });
    Page().SimulateDocumentChanges({4, true, {{0, 0, u"x"}}});
    EXPECT_EQ(seen.back().Changes[0].RemovedLength, editor.Content().size());
}

TEST_F(TextChangesTest, AWholeTextRunsFromTheStartToWhereTheEventsLeftTheText) {
    const std::u16string shown = u"\uFEFFab\ncd";
    auto& editor = Showing(shown);
    std::vector<Kestro::TTextChange> wholes;
    editor.Edits().SetOnTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) {
        if (changes.WholeText) wholes.push_back(changes.Changes.front());
    });
    struct TCase {
        const char* What;
        std::vector<Kestro::TTextChange> Changes;  // one event on the shown text (lines and columns of the text before each)
        std::int32_t EndLine, EndColumn;           // where the text it leaves ends
    };
    const std::vector<TCase> cases = {
        {"as shown: the mark is no column", {}, 2, 3},
        {"lines put in on the last line", {{5, 0, u"X\nY", 2, 2, 2, 2}}, 3, 3},
        {"a line break taken out", {{2, 3, u"", 1, 2, 2, 2}}, 1, 3},
        {"the last unit taken out", {{5, 1, u"", 2, 2, 2, 3}}, 2, 2},
        {"CR LF and a lone CR at the end, then a pair at the start", {{6, 0, u"\r\n\r", 2, 3, 2, 3}, {1, 0, u"\U0001F600", 1, 1, 1, 1}}, 4, 1},
    };
    std::uint64_t version = 10;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Page().SimulateDocumentChanges({++version, true, {{0, 0, shown}}});  // each case starts from the shown text
        if (!c.Changes.empty()) Page().SimulateDocumentChanges({++version, false, c.Changes});
        Page().SimulateDocumentChanges({++version, true, {{0, 0, u"next"}}});
        ASSERT_FALSE(wholes.empty());
        EXPECT_EQ(wholes.back().StartLine, 1);
        EXPECT_EQ(wholes.back().StartColumn, 1);
        EXPECT_EQ(wholes.back().EndLine, c.EndLine);
        EXPECT_EQ(wholes.back().EndColumn, c.EndColumn);
    }
    // A handler set afresh starts from Content().
    editor.Edits().SetOnTextChanges({});
    editor.Edits().SetOnTextChanges([&](Kestro::TObject&, const TDocumentChanges& changes) { wholes.push_back(changes.Changes.front()); });
    Page().SimulateDocumentChanges({++version, true, {{0, 0, u"x"}}});
    EXPECT_EQ(wholes.back().EndLine, 2);
    EXPECT_EQ(wholes.back().EndColumn, 3);
}

}  // namespace
