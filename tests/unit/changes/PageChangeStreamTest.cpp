// The engine's copy of the page's document: built from whole texts in pieces, kept in
// step by change events, dropped (and asked for again) at any doubt, and the whole-text
// messages it gives, byte for byte those the page would post.
#include "tests/unit/changes/ChangeMessages.h"
#include "support/TestSupport.h"

#include "platform/text/TextEscape.h"
#include "platform/document/GapText.h"
#include "platform/document/PageChangeStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Kestro::TPageChangeStream;
using namespace KestroTest;

std::u16string ContentMessageOf(std::u16string_view text) { return u"content_change;" + Kestro::EscapeText(text); }
std::u16string SelectionMessageOf(std::u16string_view text) { return u"selection_change;" + Kestro::EscapeText(text); }

// A stream with the whole text `text` of stream 1 at version 10, taken in pieces.
struct TStreamFixture {
    TPageChangeStream Stream;
    std::u16string Text;

    explicit TStreamFixture(std::u16string text = u"line one\r\nline \"two\"\n\tthree & 'four'\\", bool bom = false)
        : Text(std::move(text)) {
        Send(BeginMessage(1, 10, Text.size(), bom));
        for (std::size_t at = 0; at < Text.size(); at += 7) Send(PieceMessage(1, std::u16string_view(Text).substr(at, 7)));
        Send(EndMessage(1));
    }
    TPageChangeStream::TAnswer Send(const std::u16string& message) { return Stream.Receive(Frames({message})); }
};

TEST(PageChangeStream, WholeTextInPiecesGivesThePageMessageOnlyAfterAnEdit) {
    TStreamFixture f;
    ASSERT_TRUE(f.Stream.HasCopy());
    EXPECT_EQ(f.Stream.Version(), 10u);
    EXPECT_FALSE(f.Stream.ContentDue());  // a model shown is no edit: nothing to report

    EXPECT_FALSE(f.Send(ChangesMessage(1, 11, f.Text.size() + 1, {{4, 0, u"&"}})).NeedsWholeText);
    f.Text.insert(4, u"&");
    ASSERT_TRUE(f.Stream.ContentDue());
    EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(f.Text));
    EXPECT_FALSE(f.Stream.ContentDue());
}

TEST(PageChangeStream, ChangesOfOneEventApplyInTheirOrderAndABurstGivesTheLatestText) {
    TStreamFixture f(u"abcdef");
    // Monaco's order: later offsets first, each at its offset in the text before the event.
    EXPECT_FALSE(f.Send(ChangesMessage(1, 11, 7, {{5, 1, u"XY"}, {0, 2, u"\U0001F600"}})).NeedsWholeText);
    EXPECT_FALSE(f.Send(ChangesMessage(1, 12, 6, {{1, 1, u""}})).NeedsWholeText);  // cuts the surrogate pair
    // Two events in one transport message.
    f.Stream.Receive(Frames({ChangesMessage(1, 13, 7, {{6, 0, u"\r"}}), ChangesMessage(1, 14, 8, {{7, 0, u"\n"}})}));
    std::u16string expected = u"\xD83D" u"cdeXY\r\n";
    ASSERT_TRUE(f.Stream.ContentDue());
    EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(expected));
    EXPECT_EQ(f.Stream.Drops(), 0u);
}

TEST(PageChangeStream, ByteOrderMarkLeadsTheContentButNotTheOffsets) {
    TStreamFixture f(u"text", true);
    f.Send(ChangesMessage(1, 11, 5, {{0, 0, u">"}}));
    EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(u"\xFEFF>text"));
}

TEST(PageChangeStream, AnyDoubtDropsTheCopyAndAsksAgainUntilAWholeTextComes) {
    // Each fault, sent right after a good copy "abcdef" (6 units, version 10, stream 1).
    struct TCase {
        const char* Fault;
        std::u16string Message;
    };
    const std::vector<TCase> cases = {
        {"version gap", ChangesMessage(1, 12, 7, {{0, 0, u"x"}})},
        {"same version again", ChangesMessage(1, 10, 7, {{0, 0, u"x"}})},
        {"length after does not match", ChangesMessage(1, 11, 8, {{0, 0, u"x"}})},
        {"offset beyond the end", ChangesMessage(1, 11, 7, {{7, 0, u"x"}})},
        {"length beyond the end", ChangesMessage(1, 11, 1, {{1, 6, u""}})},
        {"text shorter than said", u"C;1;11;7;1;0;0;2;x"},
        {"more after the last change", ChangesMessage(1, 11, 7, {{0, 0, u"x"}}) + u"0"},
        {"fewer changes than counted", u"C;1;11;7;2;0;0;1;x"},
        {"number too long", u"C;1;11;7;1;0000000000000000;0;1;x"},
        {"negative offset", u"C;1;11;7;1;-1;0;1;x"},
        {"unknown kind", u"X;1;2"},
        {"no kind", u""},
        {"a newer stream whose begin is missing", ChangesMessage(2, 11, 7, {{0, 0, u"x"}})},
        {"a piece after the end", PieceMessage(1, u"x")},
        {"an end after the end", EndMessage(1)},
        {"selection of another version", SelectionMessage(1, 11, 0, 1)},
        {"selection beyond the end", SelectionMessage(1, 10, 2, 7)},
        {"selection backwards", SelectionMessage(1, 10, 3, 2)},
        {"a begin that does not parse", u"B;2;1;x;0;;;0"},
    };
    for (const TCase& c : cases) {
        TStreamFixture f(u"abcdef");
        const TPageChangeStream::TAnswer answer = f.Send(c.Message);
        EXPECT_TRUE(answer.NeedsWholeText) << c.Fault;
        EXPECT_FALSE(f.Stream.HasCopy()) << c.Fault;
        EXPECT_FALSE(f.Stream.ContentDue()) << c.Fault;
        // Later changes of the stream asked for cannot help; they only repeat the request.
        EXPECT_TRUE(f.Send(ChangesMessage(answer.Stream, 11, 7, {{0, 0, u"x"}})).NeedsWholeText) << c.Fault;
        EXPECT_FALSE(f.Stream.ContentDue()) << c.Fault;
        // The whole text again (stream 3), and what was owed is delivered from it.
        f.Send(BeginMessage(3, 20, 3, false, false, u"1;2"));
        f.Send(PieceMessage(3, u"xyz"));
        EXPECT_FALSE(f.Stream.ContentDue()) << c.Fault;  // not before it is complete
        f.Send(EndMessage(3));
        ASSERT_TRUE(f.Stream.ContentDue()) << c.Fault;
        EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(u"xyz")) << c.Fault;
        EXPECT_EQ(f.Stream.Drops(), 1u) << c.Fault;
    }
}

TEST(PageChangeStream, BrokenFramesAndWholeTextsDropTheCopy) {
    const std::vector<std::u16string> transports = {
        u"5;C;1;", u"x;E;1", u"", u"99;E;1",
        Frames({BeginMessage(2, 1, 2), PieceMessage(2, u"abc")}),    // a piece beyond the length
        Frames({BeginMessage(2, 1, 4), PieceMessage(2, u"abc"), EndMessage(2)}),  // a piece missing
        Frames({BeginMessage(2, 1, 3), ChangesMessage(2, 2, 3, {})}),  // changes inside a whole text
    };
    for (const std::u16string& transport : transports) {
        TStreamFixture f(u"abcdef");
        f.Stream.Receive(transport);
        EXPECT_FALSE(f.Stream.HasCopy()) << std::string(transport.begin(), transport.end());
        EXPECT_FALSE(f.Stream.ContentDue());
    }
}

TEST(PageChangeStream, OnlyABeginMovesTheStreamOnAndFramesOutOfStepCannotStallLaterOnes) {
    // Each, sent after a good copy "abc" of stream 1: a frame no page in step sends. The
    // copy goes, the answer names the stream the engine holds (the page then sends its
    // whole text as a later one), and the page's next whole text is taken.
    struct TCase {
        const char* Fault;
        std::u16string Message;
        std::uint64_t StreamAfter;  // the stream the answer names
    };
    const std::vector<TCase> cases = {
        {"selection of a stream never begun", u"S;999999999999999;1;0;0", 1},
        {"changes of a stream never begun", ChangesMessage(5, 11, 4, {{0, 0, u"x"}}), 1},
        {"a piece of a stream never begun", PieceMessage(7, u"zz"), 1},
        {"an end of a stream never begun", EndMessage(7), 1},
        {"a begin of the stream already begun", BeginMessage(1, 5, 2), 1},
        {"a begin of an older stream", BeginMessage(0, 5, 2), 1},
        {"a begin beyond any stream a page reaches", BeginMessage(999999999999999, 5, 2), 1},
        {"a begin longer than the page can hold", BeginMessage(2, 5, TPageChangeStream::LongestText + 1), 2},
        {"a begin of a document never begun", BeginMessage(2, 5, 2, false, false, u";", 1), 2},
    };
    for (const TCase& c : cases) {
        TStreamFixture f(u"abc");
        const TPageChangeStream::TAnswer answer = f.Send(c.Message);
        EXPECT_TRUE(answer.NeedsWholeText) << c.Fault;
        EXPECT_EQ(answer.Stream, c.StreamAfter) << c.Fault;
        EXPECT_FALSE(f.Stream.HasCopy()) << c.Fault;
        const std::uint64_t next = answer.Stream + 1;
        f.Stream.Receive(Frames({BeginMessage(next, 20, 2), PieceMessage(next, u"de"), EndMessage(next)}));
        ASSERT_TRUE(f.Stream.HasCopy()) << c.Fault;
        EXPECT_FALSE(f.Send(ChangesMessage(next, 21, 3, {{2, 0, u"f"}})).NeedsWholeText) << c.Fault;
        EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(u"def")) << c.Fault;
    }
    // A forged begin that the engine cannot tell from the page's own takes the stream; the
    // page's frames, now behind it, are answered so that its next whole text goes after it.
    TStreamFixture f(u"abc");
    f.Send(BeginMessage(40, 5, 2));
    const TPageChangeStream::TAnswer behind = f.Send(ChangesMessage(1, 11, 4, {{0, 0, u"x"}}));
    EXPECT_TRUE(behind.NeedsWholeText);
    EXPECT_EQ(behind.Stream, 40u);
    f.Stream.Receive(Frames({BeginMessage(41, 12, 4, false, true), PieceMessage(41, u"xabc"), EndMessage(41)}));
    EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(u"xabc"));
}

TEST(PageChangeStream, EditsOfAReplacedDocumentNeverBecomeTheContent) {
    // Stream 1 is the page's model of document 0; the host then hands over document 1.
    TStreamFixture f(u"int a;\n");
    f.Send(ChangesMessage(1, 11, 8, {{0, 0, u"X"}}));  // an edit the host has heard of...
    ASSERT_TRUE(f.Stream.ContentDue());
    f.Stream.BeginDocument(1);  // ...but not delivered before the transfer
    EXPECT_FALSE(f.Stream.ContentDue());
    EXPECT_FALSE(f.Stream.HasCopy());
    // Edits of the old model still on their way, and even a whole text of it, are ignored.
    EXPECT_FALSE(f.Send(ChangesMessage(1, 12, 10, {{0, 0, u"Y"}})).NeedsWholeText);
    EXPECT_FALSE(f.Send(SelectionMessage(1, 12, 0, 1)).NeedsWholeText);
    f.Stream.Receive(Frames({BeginMessage(2, 13, 3, false, true, u";", 0), PieceMessage(2, u"old"), EndMessage(2)}));
    EXPECT_FALSE(f.Send(ChangesMessage(2, 14, 4, {{0, 0, u"Z"}})).NeedsWholeText);
    EXPECT_FALSE(f.Stream.ContentDue());
    EXPECT_FALSE(f.Stream.SelectionDue());
    EXPECT_FALSE(f.Stream.HasCurrentCopy());
    // The transferred model's whole text is no edit: nothing is owed until the user types.
    f.Stream.Receive(Frames({BeginMessage(3, 1, 6, false, false, u"0;0", 1), PieceMessage(3, u"int b;"), EndMessage(3)}));
    ASSERT_TRUE(f.Stream.HasCurrentCopy());
    EXPECT_FALSE(f.Stream.ContentDue());
    EXPECT_EQ(f.Stream.Drops(), 0u);
    f.Send(ChangesMessage(3, 2, 7, {{6, 0, u"\n"}}));
    EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(u"int b;\n"));
    // A begun document older than the last one changes nothing.
    f.Stream.BeginDocument(1);
    EXPECT_TRUE(f.Stream.HasCurrentCopy());
}

TEST(PageChangeStream, AHandedTextFillsTheCopyOnlyForItsDocumentAtItsLength) {
    // The texts handed over: name, document, text (a leading U+FEFF is a byte order mark
    // when the begin message says so).
    struct THanded {
        std::u16string Name;
        std::uint64_t Document;
        std::u16string Text;
    };
    const std::vector<THanded> handed = {{u"a", 1, u"int a;\n"}, {u"m", 1, u"\uFEFFint m;"}, {u"b", 2, u"int b;\n"}};
    std::vector<std::uint64_t> released;
    TPageChangeStream stream;
    stream.SetHandedTexts({[&](std::u16string_view name, std::uint64_t document, bool bom, std::u16string& into) {
                               for (const THanded& h : handed) {
                                   if (h.Name != name || h.Document != document) continue;
                                   if (bom != (!h.Text.empty() && h.Text.front() == 0xFEFF)) return false;
                                   into.append(h.Text.substr(bom ? 1 : 0));
                                   return true;
                               }
                               return false;
                           },
                           [&](std::uint64_t document) { released.push_back(document); }});
    stream.BeginDocument(1);
    EXPECT_FALSE(stream.Receive(Frames({BeginMessage(1, 1, 7, false, false, u"0;0", 1), HandedMessage(1, u"a"), EndMessage(1)})).NeedsWholeText);
    ASSERT_TRUE(stream.HasCurrentCopy());
    EXPECT_FALSE(stream.ContentDue());
    EXPECT_EQ(released, std::vector<std::uint64_t>{1});
    stream.Receive(Frames({ChangesMessage(1, 2, 8, {{0, 0, u"X"}})}));
    EXPECT_EQ(stream.TakeContentMessage(), ContentMessageOf(u"Xint a;\n"));
    // With its byte order mark.
    stream.Receive(Frames({BeginMessage(2, 1, 6, true, false, u"0;0", 1), HandedMessage(2, u"m"), EndMessage(2)}));
    ASSERT_TRUE(stream.HasCurrentCopy());
    EXPECT_TRUE(stream.HasByteOrderMark());
    EXPECT_EQ(stream.Copy().Text(), u"int m;");

    // A name refused for an unedited model owes no content: its text in pieces is no edit.
    stream.Receive(Frames({BeginMessage(3, 1, 7, false, false, u"0;0", 1), HandedMessage(3, u"zz"), EndMessage(3)}));
    stream.Receive(Frames({BeginMessage(4, 1, 7, false, false, u"0;0", 1), PieceMessage(4, u"int a;\n"), EndMessage(4)}));
    ASSERT_TRUE(stream.HasCurrentCopy());
    EXPECT_FALSE(stream.ContentDue());

    // What drops the copy: a name not handed over, a text of another document (the one
    // begun last is 1), another length, a mark that does not match, a T after pieces.
    const std::vector<std::u16string> refused[] = {
        {BeginMessage(5, 1, 7, false, false, u"0;0", 1), HandedMessage(5, u"zz"), EndMessage(5)},
        {BeginMessage(6, 1, 7, false, false, u"0;0", 1), HandedMessage(6, u"b"), EndMessage(6)},
        {BeginMessage(7, 1, 8, false, false, u"0;0", 1), HandedMessage(7, u"a"), EndMessage(7)},
        {BeginMessage(8, 1, 7, true, false, u"0;0", 1), HandedMessage(8, u"a"), EndMessage(8)},
        {BeginMessage(9, 1, 7, false, false, u"0;0", 1), PieceMessage(9, u"i"), HandedMessage(9, u"a"), EndMessage(9)},
    };
    for (const auto& messages : refused) {
        const std::uint64_t drops = stream.Drops();
        EXPECT_TRUE(stream.Receive(Frames(messages)).NeedsWholeText) << KestroTest::U8(messages[1]);
        EXPECT_FALSE(stream.HasCopy());
        EXPECT_GT(stream.Drops(), drops);
    }
    // A model of a document a transfer replaced is ignored, handed text or not.
    stream.BeginDocument(2);
    EXPECT_FALSE(stream.Receive(Frames({BeginMessage(10, 1, 7, false, false, u"0;0", 1), HandedMessage(10, u"a"), EndMessage(10)})).NeedsWholeText);
    EXPECT_FALSE(stream.HasCopy());
    // Without a source of handed texts, a T drops the copy.
    TPageChangeStream plain;
    EXPECT_TRUE(plain.Receive(Frames({BeginMessage(1, 1, 7), HandedMessage(1, u"a"), EndMessage(1)})).NeedsWholeText);
}

TEST(PageChangeStream, AReloadedPageCountsDocumentsOnFromTheHost) {
    TStreamFixture f(u"abc");
    f.Stream.BeginDocument(4);
    f.Stream.Reset();
    EXPECT_EQ(f.Stream.Document(), 4u);
    // The reloaded page's first model came before the host handed its document over again.
    f.Stream.Receive(Frames({BeginMessage(1, 1, 4, false, true, u";", 0), PieceMessage(1, u"    "), EndMessage(1)}));
    EXPECT_FALSE(f.Stream.ContentDue());
    f.Stream.BeginDocument(5);
    f.Stream.Receive(Frames({BeginMessage(2, 1, 3, false, false, u";", 5), PieceMessage(2, u"abc"), EndMessage(2)}));
    EXPECT_TRUE(f.Stream.HasCurrentCopy());
}

TEST(PageChangeStream, SelectionIsCutFromTheCopyAndWaitsForAWholeTextWhenItCannotBe) {
    TStreamFixture f(u"0123456789");
    f.Send(ChangesMessage(1, 11, 11, {{5, 0, u"\""}}));  // the gap now sits in the middle
    f.Send(SelectionMessage(1, 11, 3, 8));
    ASSERT_TRUE(f.Stream.SelectionDue());
    EXPECT_EQ(f.Stream.TakeSelectionMessage(), SelectionMessageOf(u"34\"56"));
    EXPECT_FALSE(f.Stream.SelectionDue());

    f.Send(SelectionMessage(1, 12, 0, 1));  // a change is missing: in doubt
    EXPECT_FALSE(f.Stream.SelectionDue());
    f.Send(BeginMessage(2, 30, 4, false, false, u"1;3"));
    f.Send(PieceMessage(2, u"a\nbc"));
    f.Send(EndMessage(2));
    ASSERT_TRUE(f.Stream.SelectionDue());
    EXPECT_EQ(f.Stream.TakeSelectionMessage(), SelectionMessageOf(u"\nb"));
}

TEST(PageChangeStream, ResetForgetsTheCopyAndWhatWasOwed) {
    TStreamFixture f(u"abc");
    f.Send(ChangesMessage(1, 11, 4, {{0, 0, u"x"}}));
    f.Stream.Reset();
    EXPECT_FALSE(f.Stream.HasCopy());
    f.Send(BeginMessage(1, 1, 1));
    f.Send(PieceMessage(1, u"n"));
    f.Send(EndMessage(1));
    EXPECT_FALSE(f.Stream.ContentDue());
}

TEST(PageChangeStream, GatheredChangesAreThoseAppliedToTheCurrentCopyInOrder) {
    using Kestro::TDocumentChanges;
    TStreamFixture f(u"abc", /*bom=*/true);
    f.Send(ChangesMessage(1, 11, 4, {{0, 0, u"x"}}));
    EXPECT_TRUE(f.Stream.TakeAppliedChanges().empty()) << "nothing is gathered until asked";

    f.Stream.SetGatherChanges(Kestro::TDocumentChangesWanted::Changes);
    // Two events in one transport message; offsets then count the byte order mark.
    f.Stream.Receive(Frames({ChangesMessage(1, 12, 6, {{4, 0, std::u16string(u"\0\xD800", 2)}}), ChangesMessage(1, 13, 5, {{2, 1, u""}, {0, 1, u"y"}})}));
    EXPECT_EQ(f.Stream.TakeAppliedChanges(),
              (std::vector<TDocumentChanges>{{12, false, {{5, 0, std::u16string(u"\0\xD800", 2)}}},
                                             {13, false, {{3, 1, u""}, {1, 1, u"y"}}}}));
    EXPECT_TRUE(f.Stream.TakeAppliedChanges().empty());

    // A change that does not fit gives nothing; the whole text that follows is one event.
    EXPECT_TRUE(f.Send(ChangesMessage(1, 14, 99, {{99, 0, u"z"}})).NeedsWholeText);
    EXPECT_TRUE(f.Stream.TakeAppliedChanges().empty());
    f.Stream.Receive(Frames({BeginMessage(2, 20, 4, false, true), PieceMessage(2, u"wh"), PieceMessage(2, u"ol"), EndMessage(2),
                             ChangesMessage(2, 21, 5, {{4, 0, u"e"}})}));
    EXPECT_EQ(f.Stream.TakeAppliedChanges(),
              (std::vector<TDocumentChanges>{{20, true, {{0, 0, u"whol"}}}, {21, false, {{4, 0, u"e"}}}}));

    // Nothing of an older document, and nothing once gathering is off.
    f.Stream.BeginDocument(1);
    f.Send(ChangesMessage(2, 22, 6, {{0, 0, u"o"}}));
    EXPECT_TRUE(f.Stream.TakeAppliedChanges().empty());
    f.Stream.Receive(Frames({BeginMessage(3, 1, 1, true, false, u";", 1), PieceMessage(3, u"n"), EndMessage(3)}));
    EXPECT_EQ(f.Stream.TakeAppliedChanges(), (std::vector<TDocumentChanges>{{1, true, {{0, 0, u"\xFEFFn"}}}}));
    // Versions only: each event without its texts.
    f.Stream.SetGatherChanges(Kestro::TDocumentChangesWanted::Versions);
    f.Stream.Receive(Frames({ChangesMessage(3, 2, 2, {{1, 0, u"!"}}), BeginMessage(4, 9, 2, false, false, u";", 1), PieceMessage(4, u"n!"), EndMessage(4)}));
    EXPECT_EQ(f.Stream.TakeAppliedChanges(), (std::vector<TDocumentChanges>{{2, false, {}}, {9, true, {}}}));
    f.Stream.SetGatherChanges(Kestro::TDocumentChangesWanted::None);
    f.Send(ChangesMessage(4, 10, 3, {{2, 0, u"?"}}));
    EXPECT_TRUE(f.Stream.TakeAppliedChanges().empty());
    EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(u"n!?"));
}

TEST(PageChangeStream, RangedChangesCarryTheirLinesAndColumnsAndABrokenRangeDropsTheCopy) {
    using Kestro::TDocumentChanges;
    TStreamFixture f(u"ab\r\ncd", /*bom=*/true);
    f.Stream.SetGatherChanges(Kestro::TDocumentChangesWanted::Changes);
    // "b\r\nc" (line 1, column 2 to line 2, column 2) becomes "X\nY"; the offsets count
    // the byte order mark, the columns do not.
    f.Send(u"R;1;11;5;1;1;4;1;2;2;2;3;X\nY");
    EXPECT_EQ(f.Stream.TakeAppliedChanges(), (std::vector<TDocumentChanges>{{11, false, {{2, 4, u"X\nY", 1, 2, 2, 2}}}}));
    EXPECT_EQ(f.Stream.TakeContentMessage(), ContentMessageOf(u"\uFEFFaX\nYd"));
    EXPECT_FALSE(TStreamFixture(u"ab").Send(u"R;1;11;3;1;0;0;1;1;1;1;1;!").NeedsWholeText);
    // A line of 0, a missing field, a column that is no number.
    for (const char16_t* broken : {u"R;1;11;3;1;0;0;0;1;1;1;1;!", u"R;1;11;3;1;0;0;1;1;1;1;!", u"R;1;11;3;1;0;0;1;x;1;1;1;!"}) {
        TStreamFixture g(u"ab");
        EXPECT_TRUE(g.Send(broken).NeedsWholeText) << U8(broken);
    }
}

TEST(GapText, RandomReplacementsMatchAPlainString) {
    std::mt19937 random(7);
    Kestro::TGapText text;
    std::u16string plain;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t size = plain.size();
        const std::size_t at = size == 0 ? 0 : random() % (size + 1);
        const std::size_t count = at == size ? 0 : random() % std::min<std::size_t>(size - at + 1, 40);
        std::u16string units(random() % (i % 100 == 0 ? 3000 : 8), u'a');
        for (char16_t& unit : units) unit = static_cast<char16_t>(u'a' + random() % 26);
        ASSERT_TRUE(text.Replace(at, count, units));
        plain.replace(at, count, units);
        if (i % 997 == 0) {
            ASSERT_EQ(text.Text(), plain);
            const std::size_t start = plain.empty() ? 0 : random() % plain.size();
            ASSERT_EQ(text.Cut(start, plain.size() - start), plain.substr(start));
        }
    }
    EXPECT_EQ(text.Text(), plain);
    EXPECT_FALSE(text.Replace(plain.size() + 1, 0, u"x"));
    EXPECT_FALSE(text.Replace(plain.size(), 1, u"x"));
    EXPECT_EQ(text.Text(), plain);
}

TEST(GapText, ReservedRoomIsFilledInPlaceAndClearEmpties) {
    Kestro::TGapText text;
    text.Append(u"head tail");
    ASSERT_TRUE(text.Replace(4, 1, u" middle "));  // the gap now lies inside the text
    text.Reserve(100000);
    EXPECT_EQ(text.Text(), u"head middle tail");
    const char16_t* const buffer = text.Front().data();
    const std::u16string piece(1000, u'x');
    for (int i = 0; i < 90; ++i) text.Append(piece);
    ASSERT_TRUE(text.Replace(0, 4, u"HEAD"));
    EXPECT_EQ(text.Front().data(), buffer) << "a text within the reserved room never moves";
    EXPECT_EQ(text.Size(), 16u + 90000u);
    EXPECT_EQ(text.Cut(0, 16), u"HEAD middle tail");

    text.Clear();
    EXPECT_EQ(text.Size(), 0u);
    EXPECT_EQ(text.Text(), u"");
    text.Append(u"again");
    EXPECT_EQ(text.Text(), u"again");
}

}  // namespace
