// Every text the application hands over starts a new document, right before its transfer,
// and a text whose transfer the page cannot run is refused with nothing changed.
#include "FileCommandsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace KestroTest;

// Each way of handing the page a text, started from an open document in either mode.
struct TTransfer {
    // Names the transfer in the trace of a failed check.
    const char* Name;
    // Gets the editor and the path of a second file, which only the OpenFile and CompareFile
    // entries use.
    std::function<void(Kestroeditor::TKestroEditor&, const fs::path& other)> Run;
};

TEST_F(FileCommandsTest, EachTransferBeginsOneDocumentRightBeforeItsScript) {
    const fs::path other = Folder.WriteFile("other.cpp", "other text");
    const std::vector<TTransfer> transfers = {
        {"SetContent", [](auto& editor, auto&) { editor.SetContent(u"typed"); }},
        {"OpenFile", [](auto& editor, auto& path) { ASSERT_TRUE(editor.OpenFile(U16(path))); }},
        {"CompareFile", [](auto& editor, auto& path) { ASSERT_TRUE(editor.CompareFile(U16(path))); }},
        {"NewFile", [](auto& editor, auto&) { editor.NewFile(u"cpp"); }},
        {"CloseFile", [](auto& editor, auto&) { editor.CloseFile(); }},
        {"RestorePage", [](auto& editor, auto&) { editor.RestorePage(); }},
    };
    for (const TTransfer& transfer : transfers) {
        for (const auto mode : {emEditor, emCompare}) {
            SCOPED_TRACE(std::string(transfer.Name) + (mode == emEditor ? " in emEditor" : " in emCompare"));
            // Each of the twelve combinations starts afresh. The check for exactly one begin
            // relies on Start leaving no earlier begins in the record.
            Start(mode);
            transfer.Run(Editor(), other);
            // The transfer is the last script but for the restore's theme (and read-only).
            std::size_t transferAt = Scripts().size() - 1;
            // Walks back from the end to the last script that sets a model, in the single or the
            // compare view. Without a match it stops at 0, so the index stays valid.
            while (transferAt > 0 && !Scripts()[transferAt].starts_with(u"editor.setModel(") &&
                   !Scripts()[transferAt].starts_with(u"diffeditor.setModel("))
                --transferAt;
            // A begin is recorded as the index of the script that runs next. Equality with
            // transferAt therefore means that no other script came between the begin and the
            // transfer.
            EXPECT_EQ(Page().DocumentBegins(), std::vector<std::size_t>{transferAt});
        }
    }
}

TEST_F(FileCommandsTest, WhatHandsOverNoTextBeginsNoDocument) {
    Start(emEditor);
    Editor().SetTheme(u"vs");
    Editor().SetReadOnly(true);
    // A mode change sends scripts but no text, so it must not count as a new document.
    Editor().SetMode(emCompare);
    Editor().SetInlineCompare(true);
    Editor().Themes().SetOptions(u"{\"wordWrap\":\"on\"}");
    Editor().SetModifiedContent(u"stored only");
    EXPECT_TRUE(Editor().SaveFile());
    EXPECT_FALSE(Editor().OpenFile(U16(Folder / "missing.txt")));
    // Shows that the commands above did reach the page, so the empty list of begins below means
    // something.
    EXPECT_FALSE(Scripts().empty());
    EXPECT_TRUE(Page().DocumentBegins().empty());
}

using DocumentTransferTest = EditorTest;

TEST_F(DocumentTransferTest, TheStartUpBeginsTheFirstDocumentBeforeItsEmptyText) {
    Create(true);
    // Stops the test here when there is no begin, because the next line reads element 0.
    ASSERT_EQ(Page().DocumentBegins().size(), 1u);
    EXPECT_EQ(Page().DocumentBegins()[0], Scripts().size() - 1);
    EXPECT_TRUE(Scripts().back().starts_with(u"editor.setModel("));
}

// The page runs scripts of at most `Limit` units; a text of NUL characters costs six each.
class TooLongTest : public FileCommandsTest {
protected:
    static constexpr std::size_t Limit = 4000;
    const std::u16string Fits = std::u16string(500, u'\0');       // about 3,000 units as a script
    // Neither text reaches the limit by its own length; the escaped length decides. 500 characters
    // become 3,000 units, which leaves room for the code around them, while 700 become 4,200, over
    // 4,000 before any code is added.
    const std::u16string TooLong = std::u16string(700, u'\0');    // about 4,200

    void SetUp() override {
        Start(emEditor, u"edited text");
        // Set only after Start, so the limit does not apply to the scripts that open the first
        // document.
        Page().SetLongestScript(Limit);
    }
    // Checks both sides: the properties the editor stores and what the page was sent. It holds
    // only while nothing has been sent since the records were last empty.
    void ExpectNothingChanged(Kestroeditor::TEditorMode mode) {
        EXPECT_EQ(Editor().Content(), u"edited text");
        EXPECT_EQ(Editor().FileName(), U16(Doc));
        EXPECT_EQ(Editor().Mode(), mode);
        EXPECT_TRUE(Scripts().empty());
        EXPECT_TRUE(Page().DocumentBegins().empty());
    }
};

TEST_F(TooLongTest, SetContentThrowsBeforeAnythingIsStoredOrSent) {
    EXPECT_THROW(Editor().SetContent(TooLong), Kestroeditor::ETextTooLongError);
    ExpectNothingChanged(emEditor);
    // The refusal leaves the editor usable: the next text that fits goes through as a single
    // script.
    Editor().SetContent(Fits);
    EXPECT_EQ(Editor().Content(), Fits);
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_LE(Scripts()[0].size(), Limit);
}

TEST_F(TooLongTest, OpenFileGivesFalseAndKeepsTheDocument) {
    // NUL is valid UTF-8, so the file can be read and it is the length of its script that makes
    // OpenFile fail.
    const fs::path huge = Folder.WriteFile("huge.txt", std::string(700, '\0'));
    EXPECT_FALSE(Editor().OpenFile(U16(huge)));
    ExpectNothingChanged(emEditor);
    const fs::path fits = Folder.WriteFile("fits.txt", std::string(500, '\0'));
    EXPECT_TRUE(Editor().OpenFile(U16(fits)));
    EXPECT_EQ(Editor().Content(), Fits);
}

TEST_F(TooLongTest, CompareFileGivesFalseWithNothingChangedWhenThePairIsTooLong) {
    // Too long only as part of a pair: 300 characters cost 1,800 units, and the 3,000 of the
    // modified text bring the script to about 4,800.
    const fs::path huge = Folder.WriteFile("huge.cpp", std::string(300, '\0'));
    Editor().SetModifiedContent(Fits);  // with the original, past the limit
    Page().ClearScripts();
    EXPECT_FALSE(Editor().CompareFile(U16(huge)));
    EXPECT_EQ(Editor().Mode(), emEditor);
    EXPECT_TRUE(Editor().OriginalFileName().empty());
    EXPECT_TRUE(Editor().OriginalContent().empty());
    EXPECT_TRUE(Scripts().empty());
    // In compare mode too: the shown pair stays.
    ASSERT_TRUE(Editor().CompareFile(U16(Orig)));
    Page().ClearScripts();
    EXPECT_FALSE(Editor().CompareFile(U16(huge)));
    EXPECT_EQ(Editor().Mode(), emCompare);
    EXPECT_EQ(Editor().OriginalFileName(), U16(Orig));
    EXPECT_EQ(Editor().OriginalContent(), u"original text");
    EXPECT_TRUE(Scripts().empty());
}

TEST_F(TooLongTest, AnOriginalThatCannotBeReadStillFailsAfterTheModeChange) {
    // The byte C3 must be followed by a continuation byte and 28 is not one, so the content is not
    // valid UTF-8.
    Folder.WriteFile("bad.cpp", "valid, then \xC3\x28");
    EXPECT_ANY_THROW(Editor().CompareFile(U16(Folder / "bad.cpp")));
    EXPECT_EQ(Editor().Mode(), emCompare);
    // Unlike a pair that is too long, an unreadable original leaves its name and the compare mode
    // in place when the exception arrives.
    EXPECT_EQ(Editor().OriginalFileName(), U16(Folder / "bad.cpp"));
    EXPECT_TRUE(Editor().OriginalContent().empty());
    // The scripts of the mode change went out, but no transfer followed them.
    EXPECT_EQ(Scripts(), ChangeToCompare());
}

// An engine that asks its control, as the Qt engine does before a sync reports.
class TAskingEngine : public Kestro::TRecordingBrowserEngine {
public:
    // Gives the test a public way to ask. The shown text comes in two parts, with its byte order
    // mark as a separate flag.
    bool Ask(bool byteOrderMark, std::u16string_view front, std::u16string_view back) {
        return HostHoldsShownText(byteOrderMark, front, back);
    }
};

TEST_F(DocumentTransferTest, TheEditorHoldsTheShownTextOnlyWhenContentIsItUnitForUnit) {
    // Content must equal the mark, if set, then Front, then Back. With the mark set, "abc" does
    // not match "abc", because the text asked about starts with U+FEFF. The literals are split
    // after \xFEFF because a hex escape would otherwise take in the letters a, b and c as further
    // digits.
    struct TCase {
        std::u16string Content;
        bool Mark;
        std::u16string Front, Back;
        bool Holds;
    } const cases[] = {
        {u"abc", false, u"ab", u"c", true},
        {u"abc", false, u"", u"abc", true},
        {u"abc", false, u"abc", u"", true},
        {u"", false, u"", u"", true},
        {u"abc", false, u"ab", u"", false},
        {u"abc", false, u"ab", u"cd", false},
        {u"abc", true, u"abc", u"", false},
        {u"\xFEFF" u"abc", true, u"a", u"bc", true},
        {u"\xFEFF" u"abc", false, u"a", u"bc", false},
        {u"x" u"abc", true, u"a", u"bc", false},
        {std::u16string(u"a\0b", 3), false, std::u16string(u"a\0", 2), u"b", true},
    };
    auto engine = std::make_unique<TAskingEngine>();
    // Taken before the engine is moved into the editor, which owns it from then on; the reference
    // is good only while the editor lives.
    TAskingEngine& page = *engine;
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    for (const TCase& c : cases) {
        // Changes Content without sending the page a text, so each row needs no transfer.
        editor->SetModifiedContent(c.Content);
        EXPECT_EQ(page.Ask(c.Mark, c.Front, c.Back), c.Holds) << U8(c.Content) << " | " << U8(c.Front) << " | " << U8(c.Back);
    }
}

}  // namespace
