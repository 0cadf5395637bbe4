// Edits of a document set aside (TEditorDocuments::ApplyEdits), on the recording engine: the
// text the editor holds for it, the one script its kept model takes, its modified state,
// the page's confirmation (plain, with the page's text, refused), late texts it outdates,
// and edits refused before anything changes.
#include "unit/files/FileCommandsFixture.h"

#include "component/documents/DocumentScripts.h"
#include "component/edits/EditorEdits.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace KestroTest;
using Kestroeditor::FirstDocument;
using Kestroeditor::TDocumentId;
using Kestroeditor::TTextEdit;
namespace D = Kestroeditor::DocumentScripts;

std::u16string Edit(std::u16string_view request) {
    return std::u16string(D::EditBegin) + Kestro::EscapeText(request) + u"');";
}
std::uint64_t Key(TDocumentId id) { return static_cast<std::uint64_t>(id); }

// A (the first document, "int a;\n") is set aside with its model kept in the page; B is on
// show. Records what the events tell.
class HiddenDocumentEditsTest : public EditorTest {
protected:
    fs::path A, B;
    TDocumentId Second{};
    std::vector<std::pair<TDocumentId, bool>> ModifiedChanges;
    std::vector<std::pair<TDocumentId, std::u16string>> KeptChanges;
    std::vector<std::pair<std::uint64_t, std::u16string>> Refused;
    std::vector<std::u16string> ContentChanges;

    HiddenDocumentEditsTest() {
        A = Folder.WriteFile("a.cpp", "int a;\n");
        B = Folder.WriteFile("b.py", "b = 1\n");
        auto& editor = Create();
        auto& documents = editor.OpenDocuments();
        documents.SetOnModifiedChange([this](Kestro::TObject&, TDocumentId id, bool modified) { ModifiedChanges.emplace_back(id, modified); });
        documents.SetOnKeptContentChange([this](Kestro::TObject&, TDocumentId id, const std::u16string& text) { KeptChanges.emplace_back(id, text); });
        editor.Edits().SetOnEditRefused([this](Kestro::TObject&, std::uint64_t edit, const std::u16string& why) { Refused.emplace_back(edit, why); });
        editor.SetOnEditorContentChange([this](Kestro::TObject&, const std::u16string& text) { ContentChanges.push_back(text); });
        EXPECT_TRUE(editor.OpenFile(U16(A)));
        Second = documents.Open(U16(B));
        Page().ClearScripts();
        ModifiedChanges.clear();
    }
    Kestroeditor::TEditorDocuments& Documents() { return Editor().OpenDocuments(); }
    std::u16string TextOf(TDocumentId id) { return std::u16string(Documents().Info(id).Content); }
    // The shown document is untouched: its text, no content event, no state change.
    void ExpectShownUntouched() {
        EXPECT_EQ(Editor().Content(), u"b = 1\n");
        EXPECT_TRUE(ContentChanges.empty());
        EXPECT_FALSE(Editor().Edits().Modified());
        EXPECT_EQ(Documents().Shown(), Second);
    }
};

TEST_F(HiddenDocumentEditsTest, AnEditChangesTheKeptTextAndSendsOneStepForItsModelAlone) {
    struct TCase {
        const char* name;
        std::vector<TTextEdit> edits;
        std::u16string text;      // the document's text after them
        std::u16string request;   // the page call's data
    };
    const std::vector<TCase> cases{
        {"one replacement", {{4, 1, u"alpha"}}, u"int alpha;\n",
         u"{\"document\":1,\"edit\":1,\"base\":\"initial\",\"prior\":0,\"edits\":[{\"from\":[1,5],\"to\":[1,6],\"text\":\"alpha\"}]}"},
        // Given out of order, applied by offset, each in the text before the edits; the
        // prior edit counts on the same basis.
        {"several, unordered", {{11, 0, u"int b;\n"}, {0, 3, u"long"}}, u"long alpha;\nint b;\n",
         u"{\"document\":1,\"edit\":2,\"base\":\"initial\",\"prior\":1,\"edits\":[{\"from\":[1,1],\"to\":[1,4],\"text\":\"long\"},"
         u"{\"from\":[2,1],\"to\":[2,1],\"text\":\"int b;\\n\"}]}"},
    };
    std::uint64_t number = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Page().ClearScripts();
        const std::uint64_t edit = Documents().ApplyEdits(FirstDocument, c.edits);
        EXPECT_EQ(edit, ++number);
        EXPECT_EQ(TextOf(FirstDocument), c.text);
        EXPECT_EQ(Scripts(), std::vector<std::u16string>{Edit(c.request)});
        EXPECT_TRUE(Documents().Info(FirstDocument).Modified);
        ExpectShownUntouched();
    }
    // Modified once, as a state change; the application's own edit is no kept-content change.
    EXPECT_EQ(ModifiedChanges, (std::vector<std::pair<TDocumentId, bool>>{{FirstDocument, true}}));
    EXPECT_TRUE(KeptChanges.empty());
    // An edit that changes nothing sends nothing.
    Page().ClearScripts();
    EXPECT_EQ(Documents().ApplyEdits(FirstDocument, {{0, 4, u"long"}}), 0u);
    EXPECT_TRUE(Scripts().empty());
    // Shown again, the document is its kept model: no text goes, the edited text is Content().
    Page().ClearScripts();
    ASSERT_TRUE(Documents().Show(FirstDocument));
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(Editor().Content(), u"long alpha;\nint b;\n");
    EXPECT_TRUE(Editor().Edits().Modified());
}

TEST_F(HiddenDocumentEditsTest, TheDocumentOnShowGoesTheUsualWay) {
    const std::uint64_t edit = Documents().ApplyEdits(Second, {{4, 1, u"2"}});
    EXPECT_NE(edit, 0u);
    EXPECT_EQ(Editor().Content(), u"b = 2\n");
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(Scripts()[0].rfind(u"kestroHostEdit(", 0), 0u) << U8(Scripts()[0]);
    EXPECT_EQ(TextOf(FirstDocument), u"int a;\n");
}

TEST_F(HiddenDocumentEditsTest, EditsTheEditorCannotTakeAreRefusedBeforeAnythingChanges) {
    struct TCase {
        const char* name;
        TDocumentId document;
        std::vector<TTextEdit> edits;
        bool range;  // ETextRangeError, else std::invalid_argument
    };
    const std::vector<TCase> cases{
        {"beyond the text", FirstDocument, {{8, 0, u"x"}}, true},
        {"a range past the end", FirstDocument, {{5, 3, u"x"}}, true},
        {"overlapping", FirstDocument, {{0, 3, u"x"}, {2, 2, u"y"}}, false},
        {"a good one beside a bad one", FirstDocument, {{0, 3, u"long"}, {9, 0, u"x"}}, true},
        {"no such document", TDocumentId{9}, {{0, 0, u"x"}}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.range) {
            EXPECT_THROW(Documents().ApplyEdits(c.document, c.edits), Kestroeditor::ETextRangeError);
        } else {
            EXPECT_THROW(Documents().ApplyEdits(c.document, c.edits), std::invalid_argument);
        }
        EXPECT_EQ(TextOf(FirstDocument), u"int a;\n");
        EXPECT_FALSE(Documents().Info(FirstDocument).Modified);
        EXPECT_TRUE(Scripts().empty());
        ExpectShownUntouched();
    }
    EXPECT_TRUE(ModifiedChanges.empty());
    // The numbers of later edits are not taken by refused ones.
    EXPECT_EQ(Documents().ApplyEdits(FirstDocument, {{0, 0, u"//\n"}}), 1u);
}

TEST_F(HiddenDocumentEditsTest, TheConfirmationDecidesOverLateTextsThatLackTheEdit) {
    ASSERT_EQ(Documents().ApplyEdits(FirstDocument, {{4, 1, u"alpha"}}), 1u);
    // The user's typing from before the switch, reported after the edit: older than it.
    Page().SimulateKeptDocumentChange(Key(FirstDocument), u"int a; // typed\n");
    EXPECT_EQ(TextOf(FirstDocument), u"int alpha;\n");
    EXPECT_TRUE(KeptChanges.empty());
    // The page placed the edit over that typing: its text, at its version, is the document's.
    Page().PostWebMessageAsString(u"kestro_document_edited;1;1;;12;int alpha; // typed\\n");
    EXPECT_EQ(TextOf(FirstDocument), u"int alpha; // typed\n");
    EXPECT_EQ(KeptChanges, (std::vector<std::pair<TDocumentId, std::u16string>>{{FirstDocument, u"int alpha; // typed\n"}}));
    EXPECT_TRUE(Refused.empty());
    // The next edit builds on that version.
    Page().ClearScripts();
    ASSERT_EQ(Documents().ApplyEdits(FirstDocument, {{0, 3, u"long"}}), 2u);
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{Edit(
                             u"{\"document\":1,\"edit\":2,\"base\":12,\"prior\":0,\"edits\":[{\"from\":[1,1],\"to\":[1,4],\"text\":\"long\"}]}")});
    // A plain confirmation: the page's model holds the editor's text; late texts count again.
    Page().PostWebMessageAsString(u"kestro_document_edited;1;2");
    EXPECT_EQ(TextOf(FirstDocument), u"long alpha; // typed\n");
    Page().SimulateKeptDocumentChange(Key(FirstDocument), u"long alpha; // typed more\n");
    EXPECT_EQ(TextOf(FirstDocument), u"long alpha; // typed more\n");
    ExpectShownUntouched();
}

TEST_F(HiddenDocumentEditsTest, AnEditThePageRefusedGivesWayToThePageText) {
    ASSERT_EQ(Documents().ApplyEdits(FirstDocument, {{4, 1, u"alpha"}}), 1u);
    Page().PostWebMessageAsString(u"kestro_document_edited;1;1;overlap;9;int b;\\n");
    EXPECT_EQ(TextOf(FirstDocument), u"int b;\n");
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].first, 1u);
    EXPECT_NE(Refused[0].second.find(u"changed in the editor"), std::u16string::npos);
    // Confirmations of unknown documents or edits, or of none awaited, change nothing.
    for (const std::u16string_view message : {u"kestro_document_edited;9;1;;3;x", u"kestro_document_edited;1;1;;3;x",
                                              u"kestro_document_edited;x;y", u"kestro_document_edited;"}) {
        Page().PostWebMessageAsString(std::u16string(message));
        EXPECT_EQ(TextOf(FirstDocument), u"int b;\n") << U8(message);
    }
    ExpectShownUntouched();
}

TEST_F(HiddenDocumentEditsTest, ADocumentThePageKeepsNoModelOfGetsTheEditedTextWhenShown) {
    // Set aside from the compare view: the page keeps no model of it.
    const fs::path orig = Folder.WriteFile("orig.cpp", "int b;\n");
    ASSERT_TRUE(Documents().Show(FirstDocument));
    ASSERT_TRUE(Editor().CompareFile(U16(orig)));
    ASSERT_TRUE(Documents().Show(Second));
    Page().ClearScripts();
    ASSERT_NE(Documents().ApplyEdits(FirstDocument, {{4, 1, u"alpha"}}), 0u);
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(TextOf(FirstDocument), u"int alpha;\n");
    EXPECT_TRUE(Documents().Info(FirstDocument).Modified);
    ASSERT_TRUE(Documents().Show(FirstDocument));
    ASSERT_FALSE(Scripts().empty());
    EXPECT_TRUE(IsFileTransfer(Scripts().back(), u"int alpha;\n", u".cpp")) << U8(Scripts().back());
    EXPECT_TRUE(Editor().Edits().Modified()) << "its save point says so";
}

}  // namespace
