// Places, groups of edits and the smallest edit, as pure functions on texts.
#include "support/TestSupport.h"

#include "component/edits/LineIndex.h"
#include "component/edits/TextEdits.h"
#include "component/edits/EditorEdits.h"

#include <random>

namespace {

using namespace KestroTest;
using Kestroeditor::TTextEdit;
using Kestroeditor::TTextPosition;

// Checks the text functions on fixed strings and on 5000 random pairs of texts. Offsets count
// UTF-16 units from 0, positions count lines and columns from 1, and an edit is an offset, a
// removed length and the new text. Groups of edits are ordered first and then applied; a smallest
// edit is applied to its source and must give the target.
TEST(TextPlaces, OffsetsAndLinesAndColumnsMapBothWays) {
    const std::u16string text = u"\uFEFFab\r\n\r\nc\U0001F600\u2028d\re";
    // Every place the editor has, and back.
    const std::vector<std::size_t> offsets = {1, 2, 3, 5, 7, 8, 10, 11, 12, 13, 14};
    // Left out are the mark at 0, the \n of each \r\n (4 and 6) and the emoji's second half (9).
    // The emoji takes two columns, so offset 8 is column 2 and 10 is column 4; U+2028 takes one
    // column and ends no line.
    const std::vector<TTextPosition> positions = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {3, 2}, {3, 4}, {3, 5}, {3, 6}, {4, 1}, {4, 2}};
    EXPECT_EQ(Kestroeditor::PositionsOfOffsets(text, offsets), positions);
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(Kestroeditor::OffsetOfPosition(text, positions[i]), offsets[i]);
    EXPECT_EQ(Kestroeditor::LineCount(text), 4);
    EXPECT_EQ(Kestroeditor::LineCount(u""), 1);
    EXPECT_EQ(Kestroeditor::LineCount(u"\n"), 2);
    EXPECT_EQ(Kestroeditor::PositionsOfOffsets(u"", {0}), (std::vector<TTextPosition>{{1, 1}}));
}

TEST(TextPlaces, LinesCountedInBulkMatchTheLineByLineWalk) {
    // Long stretches between the offsets, breaks of every kind and a CR LF on each side of
    // a stretch's end: each place maps back to its offset.
    std::mt19937 random(7);
    const std::u16string pieces[] = {u"\r\n", u"\n", u"\r", u"a", u"bcdefgh", u"\r\n\r\n", u"\n\r"};
    std::u16string text;
    while (text.size() < 5000) text += pieces[random() % std::size(pieces)];
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at <= text.size(); at += 1 + random() % 300) {
        if (at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n') continue;
        offsets.push_back(at);
    }
    const std::vector<TTextPosition> positions = Kestroeditor::PositionsOfOffsets(text, offsets);
    ASSERT_EQ(positions.size(), offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i)
        EXPECT_EQ(Kestroeditor::OffsetOfPosition(text, positions[i]), offsets[i]) << "offset " << offsets[i];
}

TEST(TextPlaces, AnIndexOfLinesKeptThroughEditsGivesThePlacesACountGives) {
    // Edits of every kind over a text of many blocks, breaks among the texts they put in,
    // CR LF pairs made and cut at the edits' edges; after each, the places of offsets all
    // over the text with the index and without it.
    std::mt19937 random(11);
    const std::u16string pieces[] = {u"\r\n", u"\n", u"\r", u"a", u"bcdefgh", u"\uFEFF", u"\n\r", u"long line of text "};
    const auto piece = [&] { return pieces[random() % std::size(pieces)]; };
    std::u16string text;
    while (text.size() < 30000) text += piece();
    Kestroeditor::TLineIndex index;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::size_t> offsets;
        for (std::size_t at = random() % 97; at <= text.size(); at += 1 + random() % 1500) {
            if (at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n') continue;
            offsets.push_back(at);
        }
        for (const std::size_t offset : offsets) {
            const std::vector<std::size_t> one{offset};
            ASSERT_EQ(Kestroeditor::PositionsOfOffsets(text, one, {}, &index), Kestroeditor::PositionsOfOffsets(text, one))
                << "round " << round << ", offset " << offset;
        }
        std::vector<TTextEdit> edits;
        for (std::size_t at = random() % 5000; at < text.size(); at += 1 + random() % 20000) {
            const std::size_t length = std::min<std::size_t>(random() % 4 == 0 ? random() % 6000 : random() % 4, text.size() - at);
            std::u16string inserted;
            for (int n = static_cast<int>(random() % 4); n > 0; --n) inserted += piece();
            edits.push_back({at, length, inserted});
            at += length;
        }
        if (random() % 5 == 0) edits.push_back({text.size(), 0, u"\r"});
        edits = Kestroeditor::OrderedEdits(text, std::move(edits));
        index.Edit(text, edits);
        if (round % 50 == 49) index.Clear();  // and afresh now and then
    }

    // A CR that an edit gives an LF after it, or takes it from, where the index cuts the
    // text (a block is a few thousand units: every place is tried).
    for (std::size_t cut = 1; cut < 10000; ++cut) {
        for (const bool join : {true, false}) {
            std::u16string lines(10000, u'x');
            lines[cut - 1] = u'\r';
            if (!join) lines[cut] = u'\n';
            Kestroeditor::TLineIndex cutIndex;
            (void)Kestroeditor::PositionsOfOffsets(lines, {lines.size()}, {}, &cutIndex);  // built before the edit
            cutIndex.Edit(lines, {join ? TTextEdit{cut, 0, u"\n"} : TTextEdit{cut, 1, u""}});
            const std::vector<std::size_t> end{lines.size()};
            ASSERT_EQ(Kestroeditor::PositionsOfOffsets(lines, end, {}, &cutIndex), Kestroeditor::PositionsOfOffsets(lines, end))
                << (join ? "LF put after the CR at " : "LF taken from after the CR at ") << cut - 1;
        }
    }
}

TEST(TextPlaces, GroupsAreOrderedAndAppliedInOnePass) {
    const std::u16string text = u"0123456789";
    // Two insertions at one offset keep the order given, a before b, and both come before the
    // removal at 3.
    const auto ordered = Kestroeditor::OrderedEdits(text, {{8, 2, u"EIGHT"}, {3, 0, u"a"}, {0, 1, u"Z"}, {3, 0, u"b"}, {3, 2, u""}, {10, 0, u"!"}});
    EXPECT_EQ(ordered, (std::vector<TTextEdit>{{0, 1, u"Z"}, {3, 0, u"a"}, {3, 0, u"b"}, {3, 2, u""}, {8, 2, u"EIGHT"}, {10, 0, u"!"}}));
    EXPECT_EQ(Kestroeditor::AppliedEdits(text, ordered), u"Z12ab567EIGHT!");
    // The first edit covers 2 to 4, so an insertion at 4 falls inside it; one beginning at 5 only
    // touches its end and passes.
    EXPECT_THROW((void)Kestroeditor::OrderedEdits(text, {{2, 3, u""}, {4, 0, u"x"}}), std::invalid_argument);
    EXPECT_THROW((void)Kestroeditor::OrderedEdits(text, {{2, 3, u""}, {2, 1, u"x"}}), std::invalid_argument);
    EXPECT_NO_THROW((void)Kestroeditor::OrderedEdits(text, {{2, 3, u""}, {5, 1, u"x"}}));
}

TEST(TextPlaces, GroupsAppliedInPlaceGiveWhatACopyGives) {
    // Stretches that move left, right and not at all, in one group; growing and shrinking
    // groups, with room in the buffer and without.
    const std::u16string text = u"0123456789abcdefghij";
    const std::vector<std::vector<TTextEdit>> groups = {
        {{0, 0, u"xyz"}},
        {{20, 0, u"xyz"}},
        {{5, 10, u""}},
        {{0, 3, u"A"}, {5, 0, u"BBBBBB"}, {9, 4, u"C"}, {15, 1, u"DDD"}, {19, 1, u""}},
        {{0, 0, u"LONG INSERTION"}, {2, 5, u""}, {10, 0, u"+"}, {18, 2, u"xy"}},
        {{1, 1, u"b"}, {3, 2, u"de"}},
        {{0, 20, u""}},
        {{0, 20, u"a whole new text, longer than the old"}},
    };
    for (const std::vector<TTextEdit>& group : groups) {
        const std::vector<TTextEdit> ordered = Kestroeditor::OrderedEdits(text, group);
        const std::u16string expected = Kestroeditor::AppliedEdits(text, ordered);
        for (const std::size_t room : {std::size_t{0}, std::size_t{64}}) {
            std::u16string edited;
            edited.reserve(text.size() + room);
            edited = text;
            Kestroeditor::ApplyEditsInPlace(edited, ordered);
            EXPECT_EQ(edited, expected) << "room " << room << ", first edit at " << group.front().Offset;
        }
    }
}

TEST(TextPlaces, TheSmallestEditTurnsOneTextIntoTheOtherAndCutsNoPair) {
    std::mt19937 random(5);
    // A \r piece followed by a \n piece also makes a pair, across two pieces.
    const std::u16string pieces[] = {u"a", u"b", u"\r\n", u"\r", u"\n", u"\U0001F600", std::u16string(1, char16_t{0xD800}), u"\u00e9"};
    const auto someText = [&] {
        std::u16string text;
        for (int n = std::uniform_int_distribution<int>(0, 8)(random); n > 0; --n) text += pieces[random() % std::size(pieces)];
        return text;
    };
    for (int round = 0; round < 5000; ++round) {
        const std::u16string common = someText();
        const std::u16string from = common + someText() + common;
        const std::u16string to = common + someText() + common;
        const TTextEdit edit = Kestroeditor::SmallestEdit(from, to);
        ASSERT_EQ(Kestroeditor::AppliedEdits(from, {edit}), to) << U8(from) << " -> " << U8(to);
        // Every edit it gives is one an application may make.
        EXPECT_NO_THROW((void)Kestroeditor::PositionsOfOffsets(
            from, {edit.Offset, edit.Offset + edit.Length}, {false, edit.Length != 0}))
            << U8(from) << " -> " << U8(to);
    }
    // The common beginning and end stay: only what differs is replaced.
    EXPECT_EQ(Kestroeditor::SmallestEdit(u"int a = 1;\n", u"int a = 22;\n"), (TTextEdit{8, 1, u"22"}));
    // Equal texts give an empty edit at their end.
    EXPECT_EQ(Kestroeditor::SmallestEdit(u"same", u"same"), (TTextEdit{4, 0, u""}));
    EXPECT_EQ(Kestroeditor::SmallestEdit(u"\uFEFFx", u"\uFEFFy", 1), (TTextEdit{1, 1, u"y"}));
}

}  // namespace
