// The delivery of the page's changes on its own, fed with the page's change stream as
// platform/document/PageChangeStream.h writes it: the first edit of a turn goes at once,
// later ones in a later turn as one message of the latest text, the text due goes before
// a message the page posted after it, marked streams read as plain ones, older documents
// count for nothing, and a sync counts only on the document begun last.
#include "platform/qt/ChangeDelivery.h"
#include "platform/qt/MarkedText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using KestroQt::TChangeDelivery;

// One transport message: each message framed as "length;message".
QString Frames(std::initializer_list<std::u16string> messages) {
    std::u16string frames;
    for (const std::u16string& message : messages) frames += QString::number(message.size()).toStdU16String() + u";" + message;
    return QString::fromStdU16String(frames);
}

// The whole text `text` of document `document` as stream `stream`, at version 1, edited.
QString WholeText(int stream, int document, const std::u16string& text) {
    const std::u16string s = QString::number(stream).toStdU16String();
    return Frames({u"B;" + s + u";" + QString::number(document).toStdU16String() + u";1;" + QString::number(text.size()).toStdU16String() +
                       u";0;;;1",
                   u"P;" + s + u";" + text, u"E;" + s});
}

// An edit that inserts `text` at `offset` into the stream's model, now `length` long at `version`.
QString Insert(int stream, int version, std::size_t length, std::size_t offset, const std::u16string& text) {
    const auto n = [](std::size_t v) { return QString::number(v).toStdU16String(); };
    return Frames({u"C;" + n(stream) + u";" + n(version) + u";" + n(length) + u";1;" + n(offset) + u";0;" + n(text.size()) + u";" + text});
}

class ChangeDeliveryTest : public ::testing::Test {
protected:
    std::shared_ptr<KestroQt::TEngineLifetime> Life = std::make_shared<KestroQt::TEngineLifetime>();
    std::vector<std::u16string> Delivered;
    bool Holds = true;
    std::function<void()> OnDeliver;
    std::vector<QString> AnsweredLater;  // answers the page got by script
    std::vector<Kestro::TDocumentChanges> Applied;
    std::function<void()> OnApplied;
    TChangeDelivery Delivery{Life,
                             [this](Kestro::TWebMessageReceivedEventArgs& message) {
                                 if (OnDeliver) OnDeliver();  // before the text is read, as a handler may
                                 std::u16string text;
                                 message.TryGetWebMessageAsString(text);
                                 Delivered.push_back(text);
                             },
                             [this](bool, std::u16string_view, std::u16string_view) { return Holds; },
                             [this](const QString& answer) { AnsweredLater.push_back(answer); },
                             [this](Kestro::TDocumentChanges& changes) {
                                 Applied.push_back(changes);
                                 Delivered.push_back(u"changes " + QString::number(changes.Version).toStdU16String());
                                 if (OnApplied) OnApplied();
                             },
                             [this](std::uint64_t key, const Kestro::TPlainText& text, std::uint64_t version) {
                                 std::u16string whole;
                                 text.AssignTo(whole);
                                 Delivered.push_back(u"kept " + QString::number(key).toStdU16String() + u";" + whole);
                                 KeptVersions.push_back(version);
                             }};
    std::vector<std::uint64_t> KeptVersions;  // the page's version of each kept text

    static void NextTurn() { QCoreApplication::processEvents(); }
};

TEST_F(ChangeDeliveryTest, TheFirstEditOfATurnGoesAtOnceAndTheRestOfTheTurnAsOneMessageOfTheLatestText) {
    const std::uint64_t document = Delivery.BeginDocument();
    EXPECT_EQ(Delivery.AnswerChanges(WholeText(1, static_cast<int>(document), u"ab")), QString());
    ASSERT_EQ(Delivered.size(), 1u);
    EXPECT_EQ(Delivered[0], u"content_change;ab");
    Delivery.AnswerChanges(Insert(1, 2, 3, 2, u"c"));
    Delivery.AnswerChanges(Insert(1, 3, 4, 3, u"d"));
    EXPECT_EQ(Delivered.size(), 1u);
    NextTurn();
    ASSERT_EQ(Delivered.size(), 2u);
    EXPECT_EQ(Delivered[1], u"content_change;abcd");
    // A turn later the first edit goes at once again.
    NextTurn();
    Delivery.AnswerChanges(Insert(1, 4, 5, 4, u"e"));
    ASSERT_EQ(Delivered.size(), 3u);
    EXPECT_EQ(Delivered[2], u"content_change;abcde");
}

TEST_F(ChangeDeliveryTest, TheTextLentToAHandlerStaysAsItIsWhateverArrivesOrBeginsMeanwhile) {
    const std::uint64_t document = Delivery.BeginDocument();
    Delivery.AnswerChanges(WholeText(1, static_cast<int>(document), u"ab"));
    NextTurn();
    // A handler that runs the event loop: the page's next edits arrive during the
    // delivery, and one of them is out of step (a version gap).
    bool nested = false;
    OnDeliver = [&] {
        if (nested) return;
        nested = true;
        EXPECT_EQ(Delivery.AnswerChanges(Insert(1, 3, 4, 3, u"c")), QString()) << "held, answered later";
        EXPECT_EQ(Delivery.AnswerChanges(Insert(1, 5, 5, 4, u"d")), QString());
    };
    Delivery.AnswerChanges(Insert(1, 2, 3, 2, u"x"));
    ASSERT_EQ(Delivered.size(), 2u);
    EXPECT_EQ(Delivered[1], u"content_change;abx") << "the lent text did not change under the handler";
    OnDeliver = nullptr;
    NextTurn();
    // The held edits, in order: the first applies after "abx", the second skips a version
    // and asks for the whole text, by a script as the page waits for no answer now.
    ASSERT_EQ(AnsweredLater.size(), 1u);
    EXPECT_EQ(AnsweredLater[0], QStringLiteral("resync;1"));

    // A handler that hands over a new document while it holds the message: the message
    // keeps its own text, the old copy goes.
    Delivery.AnswerChanges(WholeText(2, static_cast<int>(document), u"0123"));
    NextTurn();
    Delivered.clear();
    OnDeliver = [&] { Delivery.BeginDocument(); };
    Delivery.AnswerChanges(Insert(2, 2, 5, 4, u"4"));
    ASSERT_EQ(Delivered.size(), 1u);
    EXPECT_EQ(Delivered[0], u"content_change;01234");
}

TEST_F(ChangeDeliveryTest, AppliedChangesGoAheadOfTheirContentOnlyWhileWantedAndNotPastANewDocument) {
    const std::uint64_t document = Delivery.BeginDocument();
    Delivery.AnswerChanges(WholeText(1, static_cast<int>(document), u"ab"));
    EXPECT_TRUE(Applied.empty()) << "nothing is gathered until the control wants it";
    NextTurn();
    Delivery.SetChangesWanted(Kestro::TDocumentChangesWanted::Changes);
    const QString two = Insert(1, 2, 3, 2, u"c");
    const QString three = Insert(1, 3, 4, 3, u"d");
    Delivery.AnswerChanges(two);
    Delivery.AnswerChanges(three);
    NextTurn();
    EXPECT_EQ(Delivered, (std::vector<std::u16string>{u"content_change;ab", u"changes 2", u"content_change;abc", u"changes 3",
                                                      u"content_change;abcd"}));
    ASSERT_EQ(Applied.size(), 2u);
    EXPECT_EQ(Applied[1], (Kestro::TDocumentChanges{3, false, {{3, 0, u"d"}}}));

    // A handler that hands over another document stops the events of the old one.
    Delivered.clear();
    Applied.clear();
    OnApplied = [&] { Delivery.BeginDocument(); };
    Delivery.AnswerChanges(QString(Insert(1, 4, 5, 4, u"e")).append(Insert(1, 5, 6, 5, u"f")));
    EXPECT_EQ(Delivered, std::vector<std::u16string>{u"changes 4"});
}

TEST_F(ChangeDeliveryTest, WhatIsDueGoesBeforeAMessageThePagePostedAfterIt) {
    Delivery.AnswerChanges(WholeText(1, static_cast<int>(Delivery.BeginDocument()), u"a"));
    Delivery.AnswerChanges(Insert(1, 2, 2, 1, u"b"));  // waits for the next turn
    auto posted = Kestro::TWebMessageReceivedEventArgs::FromString(u"key_up;66;0;0;0");
    Delivery.DeliverPosted(posted);
    const std::vector<std::u16string> expected = {u"content_change;a", u"content_change;ab", u"key_up;66;0;0;0"};
    EXPECT_EQ(Delivered, expected);
    NextTurn();
    EXPECT_EQ(Delivered.size(), 3u);  // delivered once
}

TEST_F(ChangeDeliveryTest, AMarkedStreamReadsAsThePlainOne) {
    const std::u16string text = u"a\"b\\c\n\td\x01";
    const QString plain = WholeText(1, static_cast<int>(Delivery.BeginDocument()), text);
    std::u16string marked = u"M";
    for (const char16_t unit : plain.toStdU16String())
        marked += unit < 0x20 || unit == u'"' || unit == u'\\' ? KestroQt::MarkOf(unit) : unit;
    EXPECT_EQ(Delivery.AnswerChanges(QString::fromStdU16String(marked)), QString());
    ASSERT_EQ(Delivered.size(), 1u);
    EXPECT_EQ(Delivered[0], u"content_change;a\\\"b\\\\c\\n\\td\x01");
}

TEST_F(ChangeDeliveryTest, EditsOfAnOlderDocumentNeverArriveAndADoubtfulCopyAsksForTheWholeText) {
    const auto first = static_cast<int>(Delivery.BeginDocument());
    Delivery.AnswerChanges(WholeText(1, first, u"old"));
    NextTurn();
    Delivery.BeginDocument();
    Delivery.AnswerChanges(Insert(1, 2, 4, 3, u"!"));  // an edit of the model the transfer replaced
    NextTurn();
    EXPECT_EQ(Delivered.size(), 1u);
    // A change that does not fit the copy: the page is asked again, nothing arrives.
    Delivery.AnswerChanges(WholeText(2, first + 1, u"new"));
    NextTurn();
    EXPECT_EQ(Delivery.AnswerChanges(Insert(2, 3, 9, 0, u"x")), QStringLiteral("resync;2"));
    NextTurn();
    ASSERT_EQ(Delivered.size(), 2u);
    EXPECT_EQ(Delivered[1], u"content_change;new");
}

TEST_F(ChangeDeliveryTest, TheHeldDocumentIsShownOnlyWhenThePageShowsTheOneBegunLastWholeAndHeld) {
    const auto document = static_cast<int>(Delivery.BeginDocument());
    EXPECT_FALSE(Delivery.ShowsHeldDocument());  // no copy, no marker
    Delivery.AnswerChanges(WholeText(1, document, u"text"));
    EXPECT_FALSE(Delivery.ShowsHeldDocument());  // no marker yet
    Delivery.PageShows(document);
    EXPECT_TRUE(Delivery.ShowsHeldDocument());
    Holds = false;  // the control holds another text (a transfer that failed in the page)
    EXPECT_FALSE(Delivery.ShowsHeldDocument());
    Holds = true;
    Delivery.PageShows(document - 1);
    EXPECT_FALSE(Delivery.ShowsHeldDocument());
    Delivery.PageShows(document);
    Delivery.BeginDocument();  // handed over, not shown yet
    EXPECT_FALSE(Delivery.ShowsHeldDocument());
}

TEST_F(ChangeDeliveryTest, AKeptDocumentsLateEditsGoAsItsOwnFirstAndASyncWaitsForThem) {
    using Kestro::TDocumentStart;
    const auto first = static_cast<int>(Delivery.BeginDocument(1, TDocumentStart::NewText));
    Delivery.AnswerChanges(WholeText(1, first, u"a"));
    NextTurn();
    Delivered.clear();
    // Document 2 opened beside it; the page shows 1 a little longer and takes a key.
    const auto second = static_cast<int>(Delivery.BeginDocument(2, TDocumentStart::NewText));
    Delivery.AnswerChanges(Insert(1, 2, 2, 1, u"b"));
    ASSERT_EQ(Delivered, std::vector<std::u16string>{u"kept 1;ab"});
    NextTurn();
    // In one transport message: another late key of 1, and 2's whole text with an edit in it.
    const std::u16string s2 = QString::number(second).toStdU16String();
    Delivery.AnswerChanges(Frames({u"C;1;3;3;1;2;0;1;c", u"B;2;" + s2 + u";1;1;0;;;1", u"P;2;x", u"E;2"}));
    EXPECT_EQ(Delivered, (std::vector<std::u16string>{u"kept 1;ab", u"kept 1;abc", u"content_change;x"}));
    EXPECT_EQ(KeptVersions, (std::vector<std::uint64_t>{2, 3})) << "each kept text comes with the version its changes made";
    Delivery.PageShows(second);
    EXPECT_TRUE(Delivery.ShowsHeldDocument());
}

TEST_F(ChangeDeliveryTest, AKeptDocumentWhoseCopyBrokeKeepsEverySyncFalseUntilClosed) {
    using Kestro::TDocumentStart;
    const auto first = static_cast<int>(Delivery.BeginDocument(1, TDocumentStart::NewText));
    Delivery.AnswerChanges(WholeText(1, first, u"a"));
    const auto second = static_cast<int>(Delivery.BeginDocument(2, TDocumentStart::NewText));
    // A late key of 1 that skips a version: its edits may be lost, 1 is in doubt.
    EXPECT_EQ(Delivery.AnswerChanges(Insert(1, 9, 2, 1, u"b")), QStringLiteral("resync;1"));
    Delivery.AnswerChanges(WholeText(2, second, u"x"));
    NextTurn();
    Delivery.PageShows(second);
    EXPECT_FALSE(Delivery.ShowsHeldDocument());
    Delivery.ForgetDocuments(1);  // closed: nothing of it is owed
    EXPECT_TRUE(Delivery.ShowsHeldDocument());
}

TEST_F(ChangeDeliveryTest, AHandlerThatDestroysTheEngineStopsTheDeliveriesAfterIt) {
    OnDeliver = [this] { Life->End(); };
    Delivery.AnswerChanges(WholeText(1, static_cast<int>(Delivery.BeginDocument()), u"a"));
    auto posted = Kestro::TWebMessageReceivedEventArgs::FromString(u"after");
    Delivery.DeliverPosted(posted);
    EXPECT_EQ(Delivered.size(), 1u);
}

}  // namespace
