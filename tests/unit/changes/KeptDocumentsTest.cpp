// Documents kept side by side in one view: the edits of a document set aside still reach
// its own key, never the document on show; a new text of a key ends its old edits; a key
// whose copy broke is in doubt until a whole text of it comes again.
#include "tests/unit/changes/ChangeMessages.h"

#include "platform/document/DocumentFences.h"
#include "platform/document/PageChangeStream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Kestro::TDocumentFences;
using Kestro::TPageChangeStream;
using namespace KestroTest;

TEST(DocumentFences, BeginsReplaceOrKeepTheirKeysEarlierDocuments) {
    TDocumentFences fences;
    EXPECT_EQ(fences.KeyOf(0), std::optional<std::uint64_t>(0));  // before any begin
    fences.Begin(1, 7, true);
    EXPECT_EQ(fences.KeyOf(0), std::nullopt);
    fences.Begin(2, 8, true);  // a new text of key 8: key 7's document stays wanted
    fences.Begin(3, 7, false);  // key 7 shown again
    fences.Begin(4, 8, false);
    EXPECT_EQ(fences.KeyOf(1), std::optional<std::uint64_t>(7));
    EXPECT_EQ(fences.KeyOf(2), std::optional<std::uint64_t>(8));
    EXPECT_EQ(fences.KeyOf(3), std::optional<std::uint64_t>(7));
    EXPECT_EQ(fences.KeyOf(4), std::optional<std::uint64_t>(8));
    EXPECT_EQ(fences.Current(), 4u);
    EXPECT_EQ(fences.CurrentKey(), 8u);

    fences.Begin(5, 8, true);  // a new text of key 8 ends all its earlier documents
    EXPECT_EQ(fences.KeyOf(2), std::nullopt);
    EXPECT_EQ(fences.KeyOf(4), std::nullopt);
    EXPECT_EQ(fences.KeyOf(3), std::optional<std::uint64_t>(7));
    fences.Forget(7);
    EXPECT_EQ(fences.KeyOf(1), std::nullopt);
    EXPECT_EQ(fences.KeyOf(3), std::nullopt);
    EXPECT_EQ(fences.KeyOf(5), std::optional<std::uint64_t>(8));
    fences.Begin(5, 9, true);  // not above the last: nothing
    EXPECT_EQ(fences.CurrentKey(), 8u);

    // One key only, every begin a new text: nothing before the last is ever wanted.
    TDocumentFences single;
    for (std::uint64_t document = 1; document <= 5; ++document) single.Begin(document, 1, true);
    EXPECT_EQ(single.Kept(), 0u);
    EXPECT_EQ(single.KeyOf(4), std::nullopt);
}

TEST(DocumentFences, AWholeTextLetsGoOfTheDocumentsItsModelsLeftBehind) {
    TDocumentFences fences;
    fences.Begin(1, 1, true);
    fences.Begin(2, 2, true);
    fences.Begin(3, 1, false);  // key 1's model is tagged 3 once the page gets there
    fences.Begin(4, 2, false);
    EXPECT_EQ(fences.Kept(), 3u);
    fences.Seen(2);  // the page has not tagged key 1's model again yet
    EXPECT_EQ(fences.Kept(), 3u);
    fences.Seen(3);  // it has: document 1 can send nothing any more
    EXPECT_EQ(fences.KeyOf(1), std::nullopt);
    EXPECT_EQ(fences.KeyOf(3), std::optional<std::uint64_t>(1));
    EXPECT_EQ(fences.KeyOf(2), std::optional<std::uint64_t>(2));
    fences.Seen(4);
    EXPECT_EQ(fences.KeyOf(2), std::nullopt);
    EXPECT_EQ(fences.Kept(), 1u);
}

TEST(DocumentFences, DoubtLastsUntilCleared) {
    TDocumentFences fences;
    fences.Begin(1, 1, true);
    fences.Begin(2, 2, true);
    fences.Doubt(3);  // no such key
    EXPECT_FALSE(fences.AnyInDoubt());
    fences.Doubt(1);
    fences.Doubt(1);
    EXPECT_TRUE(fences.AnyInDoubt());
    EXPECT_TRUE(fences.Clear(1));
    EXPECT_FALSE(fences.Clear(1));
    fences.Doubt(1);
    fences.Begin(3, 1, true);  // a new text of the key: nothing of it is owed any more
    EXPECT_FALSE(fences.AnyInDoubt());
    fences.Doubt(2);
    fences.Forget(2);
    EXPECT_FALSE(fences.AnyInDoubt());
}

// The page's copy with document 1 (key 1) on show as stream 1, "abc" at version 10.
struct TKeptFixture {
    TPageChangeStream Stream;
    TKeptFixture() {
        Stream.BeginDocument(1, 1, true);
        Send({BeginMessage(1, 10, 3, false, false, u";", 1), PieceMessage(1, u"abc"), EndMessage(1)});
    }
    TPageChangeStream::TAnswer Send(const std::vector<std::u16string>& messages) { return Stream.Receive(Frames(messages)); }
    // The kept texts due, with their keys, oldest first.
    std::vector<std::pair<std::uint64_t, std::u16string>> TakeKept() {
        std::vector<std::pair<std::uint64_t, std::u16string>> taken;
        while (Stream.KeptContentDue()) {
            Kestro::TPlainText text;
            std::uint64_t version = 0;
            const std::uint64_t key = Stream.TakeKeptContent(text, version);
            taken.emplace_back(key, std::u16string(text.ByteOrderMark ? u"\xFEFF" : u"") + std::u16string(text.Front) +
                                        std::u16string(text.Back));
        }
        return taken;
    }
    using TKept = std::vector<std::pair<std::uint64_t, std::u16string>>;
};

TEST(PageChangeStream, AKeptTextComesWithTheVersionOfThePagesModelThatItIs) {
    TKeptFixture f;
    f.Stream.BeginDocument(2, 2, true);
    const auto take = [&f] {
        Kestro::TPlainText text;
        std::uint64_t version = 0;
        EXPECT_TRUE(f.Stream.KeptContentDue());
        const std::uint64_t key = f.Stream.TakeKeptContent(text, version);
        return std::make_tuple(key, std::u16string(text.Front) + std::u16string(text.Back), version);
    };
    // Due from the kept stream itself, and set aside for its key when the next stream begins.
    f.Send({ChangesMessage(1, 11, 4, {{3, 0, u"d"}})});
    EXPECT_EQ(take(), std::make_tuple(std::uint64_t{1}, std::u16string(u"abcd"), std::uint64_t{11}));
    f.Send({ChangesMessage(1, 12, 5, {{4, 0, u"e"}}), ChangesMessage(1, 13, 6, {{5, 0, u"f"}}),
            BeginMessage(2, 1, 2, false, false, u"0;0", 2), PieceMessage(2, u"xy"), EndMessage(2)});
    EXPECT_EQ(take(), std::make_tuple(std::uint64_t{1}, std::u16string(u"abcdef"), std::uint64_t{13}));
    EXPECT_FALSE(f.Stream.KeptContentDue());
}

TEST(PageChangeStream, EditsOfADocumentSetAsideReachItsKeyAndNeverTheDocumentOnShow) {
    TKeptFixture f;
    // The host opens document 2 beside it; the page still shows 1 and the user types.
    f.Stream.BeginDocument(2, 2, true);
    EXPECT_FALSE(f.Send({ChangesMessage(1, 11, 4, {{3, 0, u"d"}}), SelectionMessage(1, 11, 4, 4)}).NeedsWholeText);
    EXPECT_FALSE(f.Stream.ContentDue());
    EXPECT_FALSE(f.Stream.SelectionDue());  // a kept document's selection does not count
    EXPECT_EQ(f.TakeKept(), TKeptFixture::TKept({{1, u"abcd"}}));
    EXPECT_FALSE(f.Stream.KeptContentDue());
    // A later edit of it, and the new document's whole text in the same transport message:
    // the kept text is set aside for its key before the copy goes to the new model.
    f.Send({ChangesMessage(1, 12, 5, {{4, 0, u"e"}}), BeginMessage(2, 1, 2, false, false, u"0;0", 2), PieceMessage(2, u"xy"),
            EndMessage(2)});
    EXPECT_TRUE(f.Stream.HasCurrentCopy());
    EXPECT_FALSE(f.Stream.ContentDue());
    EXPECT_EQ(f.TakeKept(), TKeptFixture::TKept({{1, u"abcde"}}));
    f.Send({ChangesMessage(2, 2, 3, {{2, 0, u"z"}})});
    ASSERT_TRUE(f.Stream.ContentDue());
    EXPECT_EQ(f.Stream.TakeContentMessage(), u"content_change;xyz");
    EXPECT_FALSE(f.Stream.KeptInDoubt());
}

TEST(PageChangeStream, ANewTextOfAKeyOrItsCloseEndsItsLateEdits) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "a new text");
        TKeptFixture f;
        f.Stream.BeginDocument(2, 2, true);  // 1 set aside
        f.Send({ChangesMessage(1, 11, 4, {{3, 0, u"d"}})});  // due, not yet taken
        if (closed) f.Stream.ForgetDocuments(1);
        else f.Stream.BeginDocument(3, 1, true);  // key 1 gets a new text (it is on show again)
        EXPECT_FALSE(f.Stream.KeptContentDue());
        f.Send({ChangesMessage(1, 12, 5, {{4, 0, u"e"}})});
        EXPECT_FALSE(f.Stream.KeptContentDue());
        EXPECT_FALSE(f.Stream.ContentDue());
    }
}

TEST(PageChangeStream, ADocumentShownAgainTakesItsLateEditsAsItsContent) {
    TKeptFixture f;
    f.Stream.BeginDocument(2, 2, true);  // 1 aside, 2 opened
    f.Stream.BeginDocument(3, 1, false);  // and 1 shown again, before the page got there
    f.Send({ChangesMessage(1, 11, 4, {{3, 0, u"d"}})});  // typed into 1 before the page switched
    // The late edit is key 1's: the document on show, under an older number.
    EXPECT_EQ(f.TakeKept(), TKeptFixture::TKept({{1, u"abcd"}}));
    f.Send({BeginMessage(2, 1, 0, false, false, u"0;0", 2), EndMessage(2)});  // 2's whole text, in passing
    f.Send({BeginMessage(3, 11, 4, false, false, u"4;4", 3), PieceMessage(3, u"abcd"), EndMessage(3)});
    EXPECT_TRUE(f.Stream.HasCurrentCopy());
    EXPECT_FALSE(f.Stream.ContentDue());
    EXPECT_FALSE(f.Stream.KeptContentDue());
    f.Send({SelectionMessage(3, 11, 0, 2)});
    EXPECT_EQ(f.Stream.TakeSelectionMessage(), u"selection_change;ab");
}

TEST(PageChangeStream, AKeptCopyThatBreaksPutsItsKeyInDoubtUntilAWholeTextOfItComes) {
    struct TBreak {
        const char* Name;
        std::vector<std::u16string> Frames;
    };
    const std::vector<TBreak> breaks = {
        {"a change that does not follow", {ChangesMessage(1, 13, 4, {{3, 0, u"d"}})}},
        {"a change that does not fit", {ChangesMessage(1, 11, 9, {{7, 0, u"d"}})}},
        {"a whole text broken off", {BeginMessage(2, 11, 4, false, true, u";", 1), PieceMessage(2, u"ab"),
                                     BeginMessage(3, 1, 0, false, false, u";", 2), EndMessage(3)}},
    };
    for (const TBreak& broken : breaks) {
        SCOPED_TRACE(broken.Name);
        TKeptFixture f;
        f.Stream.BeginDocument(2, 2, true);
        f.Send(broken.Frames);
        EXPECT_TRUE(f.Stream.KeptInDoubt());
        EXPECT_FALSE(f.Stream.KeptContentDue());
        // Key 1 shown again: its whole text is due although the page says no edit is in it.
        f.Stream.BeginDocument(3, 1, false);
        f.Send({BeginMessage(10, 12, 4, false, false, u";", 3), PieceMessage(10, u"abcd"), EndMessage(10)});
        EXPECT_FALSE(f.Stream.KeptInDoubt());
        ASSERT_TRUE(f.Stream.ContentDue());
        EXPECT_EQ(f.Stream.TakeContentMessage(), u"content_change;abcd");
    }
}

TEST(PageChangeStream, OneDocumentOnlyBehavesAsBefore) {
    // Every begin a new text of the same key: an edit of the replaced model is ignored.
    TKeptFixture f;
    f.Stream.BeginDocument(2, 1, true);
    f.Send({ChangesMessage(1, 11, 4, {{3, 0, u"d"}})});
    EXPECT_FALSE(f.Stream.KeptContentDue());
    EXPECT_FALSE(f.Stream.ContentDue());
    f.Stream.BeginDocument(3);  // the unkeyed begin stays with the key on show
    EXPECT_EQ(f.Stream.Fences().CurrentKey(), 1u);
    EXPECT_EQ(f.Stream.Fences().Kept(), 0u);
}

}  // namespace
