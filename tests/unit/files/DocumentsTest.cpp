// Documents in one editor, on the recording engine: the scripts of every document command,
// the begins the engine is told of, the texts each document keeps, late edits of a document
// set aside, view states through a lost page, and saves that write one document's file.
#include "unit/files/FileCommandsFixture.h"

#include "component/documents/DocumentScripts.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace KestroTest;
using Kestro::TDocumentStart;
using Kestroeditor::FirstDocument;
using Kestroeditor::NoDocument;
using Kestroeditor::TDocumentId;
using TKeptBegin = Kestro::TRecordingBrowserEngine::TKeptBegin;
namespace D = Kestroeditor::DocumentScripts;

// Drives several documents in one editor and compares the exact scripts, begins, events and files
// that result. A switch sends a show request naming the document to show, the one to set aside,
// whether the page still keeps a model of it, and its view state; the text follows only when no
// model is kept. The editor holds the properties of the document on show, and Info reads those of
// any open one. The tests clear the recorded scripts before the step they check, since indexes
// count from the last clearing.
std::u16string Show(std::u16string_view request) {
    return std::u16string(D::ShowBegin) + Kestro::EscapeText(request) + u"');";
}
std::u16string Close(std::u16string_view request) {
    return std::u16string(D::CloseBegin) + Kestro::EscapeText(request) + u"');";
}
// The engine's side knows documents by plain 64-bit numbers, so ids are converted before they are
// given to it.
std::uint64_t Key(TDocumentId id) { return static_cast<std::uint64_t>(id); }

// Starts each test with two files on disk, one editor, and a handler on each of three events.
class DocumentsTest : public EditorTest {
protected:
    fs::path A, B;
    std::vector<TDocumentId> Changes;  // OnEditorDocumentChange
    // Edits reported for documents that are not on show, with the id each belongs to.
    std::vector<std::pair<TDocumentId, std::u16string>> KeptChanges;
    // Edits of the document on show. Keeping them apart from KeptChanges lets a test prove which
    // of the two events was raised.
    std::vector<std::u16string> ContentChanges;

    DocumentsTest() {
        A = Folder.WriteFile("a.cpp", "int a;\n");
        B = Folder.WriteFile("b.py", "b = 1\n");
        auto& editor = Create();
        editor.OpenDocuments().SetOnChange([this](Kestro::TObject&, TDocumentId shown) { Changes.push_back(shown); });
        editor.OpenDocuments().SetOnKeptContentChange([this](Kestro::TObject&, TDocumentId id, const std::u16string& text) {
            KeptChanges.emplace_back(id, text);
        });
        editor.SetOnEditorContentChange([this](Kestro::TObject&, const std::u16string& text) { ContentChanges.push_back(text); });
    }
    // A is open in the first document, B in a second one, on show; the scripts are cleared.
    TDocumentId OpenBoth() {
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile
        // in a function that returns an id.
        EXPECT_TRUE(Editor().OpenFile(U16(A)));
        const TDocumentId b = Editor().OpenDocuments().Open(U16(B));
        // Clears the recorded begins as well as the scripts, so tests can count both from zero.
        Page().ClearScripts();
        Changes.clear();
        return b;
    }
};

TEST_F(DocumentsTest, OpeningADocumentSetsTheOneOnShowAsideAndHandsOverOnlyTheNewText) {
    ASSERT_TRUE(Editor().OpenFile(U16(A)));
    // Gives the first document a language of its own, to be found again in its Info after the
    // switch.
    Editor().SetLanguage(u"cpp");
    Page().ClearScripts();
    const TDocumentId b = Editor().OpenDocuments().Open(U16(B));
    ASSERT_EQ(b, TDocumentId{2});
    ASSERT_EQ(Scripts().size(), 2u);
    // Document 1 is set aside with its model. The page has none for document 2 yet, so kept is
    // false and a text must follow.
    EXPECT_EQ(Scripts()[0], Show(u"{\"show\":2,\"aside\":1,\"kept\":false,\"view\":null}"));
    EXPECT_TRUE(IsFileTransfer(Scripts()[1], u"b = 1\n", u".py")) << U8(Scripts()[1]);
    // Script index 1, document 2, new text: the begin comes after the show request and right
    // before the transfer.
    EXPECT_EQ(Page().KeptBegins(), (std::vector<TKeptBegin>{{1, 2, TDocumentStart::NewText}}));
    EXPECT_EQ(Page().DocumentBegins(), (std::vector<std::size_t>{1}));
    // The properties are the new document's; the first one keeps its own.
    EXPECT_EQ(Editor().OpenDocuments().Shown(), b);
    EXPECT_EQ(Editor().OpenDocuments().List(), (std::vector<TDocumentId>{FirstDocument, b}));
    EXPECT_EQ(Editor().Content(), u"b = 1\n");
    EXPECT_EQ(Editor().FileName(), U16(B));
    const auto first = Editor().OpenDocuments().Info(FirstDocument);
    EXPECT_EQ(first.Content, u"int a;\n");
    EXPECT_EQ(first.FileName, U16(A));
    EXPECT_EQ(first.Language, u"cpp");
    EXPECT_FALSE(first.Shown);
    EXPECT_TRUE(Editor().OpenDocuments().Info(b).Shown);
    // An unknown id gives an Info whose Id is NoDocument.
    EXPECT_EQ(Editor().OpenDocuments().Info(TDocumentId{9}).Id, NoDocument);
    EXPECT_EQ(Changes, std::vector<TDocumentId>{b});
}

TEST_F(DocumentsTest, ShowingAKeptDocumentSendsNoTextAndBringsItsPropertiesBack) {
    const TDocumentId b = OpenBoth();
    // The message applies to the document on show, here b, and must stay with b after the switch.
    Page().PostWebMessageAsString(u"language_change;python");
    ASSERT_TRUE(Editor().OpenDocuments().Show(FirstDocument));
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{Show(u"{\"show\":1,\"aside\":2,\"kept\":true,\"view\":null}")});
    // With no text to send, the begin stands before the show request itself, at index 0.
    EXPECT_EQ(Page().KeptBegins(), (std::vector<TKeptBegin>{{0, 1, TDocumentStart::ShowsKept}}));
    EXPECT_EQ(Editor().Content(), u"int a;\n");
    EXPECT_EQ(Editor().FileName(), U16(A));
    EXPECT_EQ(Editor().OpenDocuments().Info(b).Language, u"python");
    // Its own document again: nothing at all.
    Page().ClearScripts();
    EXPECT_TRUE(Editor().OpenDocuments().Show(FirstDocument));
    EXPECT_TRUE(Scripts().empty());
    EXPECT_TRUE(Page().KeptBegins().empty());
    // Unknown ids give false, while showing the document already on show gives true; neither sends
    // a script or raises an event.
    EXPECT_FALSE(Editor().OpenDocuments().Show(TDocumentId{7}));
    EXPECT_FALSE(Editor().OpenDocuments().Show(NoDocument));
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(Changes, (std::vector<TDocumentId>{FirstDocument}));
}

TEST_F(DocumentsTest, LateEditsOfADocumentSetAsideBecomeItsOwnTextAndNeverTheOneOnShow) {
    const TDocumentId b = OpenBoth();
    // Reported under the first document's number while b is on show: its Info and the kept event
    // get the text, and Content does not change.
    Page().SimulateKeptDocumentChange(Key(FirstDocument), u"int a; // typed\n");
    EXPECT_EQ(Editor().Content(), u"b = 1\n");
    EXPECT_EQ(Editor().OpenDocuments().Info(FirstDocument).Content, u"int a; // typed\n");
    ASSERT_EQ(KeptChanges.size(), 1u);
    EXPECT_EQ(KeptChanges[0].first, FirstDocument);
    EXPECT_TRUE(ContentChanges.empty());
    // The one on show under an older number (shown again before its late edits came).
    Page().SimulateKeptDocumentChange(Key(b), u"b = 2\n");
    EXPECT_EQ(Editor().Content(), u"b = 2\n");
    EXPECT_EQ(ContentChanges, std::vector<std::u16string>{u"b = 2\n"});
    // A closed document's are dropped.
    ASSERT_TRUE(Editor().OpenDocuments().Close(FirstDocument));
    // The number no longer belongs to an open document, so KeptChanges stays at one entry.
    Page().SimulateKeptDocumentChange(Key(FirstDocument), u"gone");
    EXPECT_EQ(KeptChanges.size(), 1u);
    EXPECT_EQ(Editor().Content(), u"b = 2\n");
}

TEST_F(DocumentsTest, SavingADocumentWritesOnlyItsOwnFile) {
    const TDocumentId b = OpenBoth();
    // Changes b only in memory, so its file must still hold "b = 1" after the first document is
    // saved.
    Editor().SetModifiedContent(u"b = 3\n");
    Page().SimulateKeptDocumentChange(Key(FirstDocument), u"int a = 4;\n");
    ASSERT_TRUE(Editor().OpenDocuments().Save(FirstDocument));
    EXPECT_EQ(ReadBytes(A), "int a = 4;\n");
    EXPECT_EQ(ReadBytes(B), "b = 1\n");
    ASSERT_TRUE(Editor().SaveFile());  // the document on show, to its own file
    EXPECT_EQ(ReadBytes(B), "b = 3\n");
    EXPECT_EQ(ReadBytes(A), "int a = 4;\n");
    const fs::path copy = Folder / "copy.cpp";
    // Saving under a new name also makes that name the document's own; the name of the document on
    // show is not touched.
    ASSERT_TRUE(Editor().OpenDocuments().Save(FirstDocument, U16(copy)));
    EXPECT_EQ(ReadBytes(copy), "int a = 4;\n");
    EXPECT_EQ(Editor().OpenDocuments().Info(FirstDocument).FileName, U16(copy));
    EXPECT_EQ(Editor().FileName(), U16(B));
    EXPECT_FALSE(Editor().OpenDocuments().Save(TDocumentId{9}));
    EXPECT_FALSE(Editor().OpenDocuments().Save(Editor().OpenDocuments().New(u"cpp")));  // no file of its own
    (void)b;
}

TEST_F(DocumentsTest, ClosingShowsTheNeighbourAndTheLastOneMakesWayForANewDocument) {
    const TDocumentId b = OpenBoth();
    // Gets id 3 and goes on show, so b is now a document set aside.
    const TDocumentId c = Editor().OpenDocuments().New(u"markdown");
    Page().ClearScripts();
    EXPECT_EQ(Editor().OpenDocuments().List(), (std::vector<TDocumentId>{FirstDocument, b, c}));
    // A document set aside: its kept model goes.
    ASSERT_TRUE(Editor().OpenDocuments().Close(b));
    // Closing a document that is not on show needs one close request and no show request.
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{Close(u"{\"close\":2}")});
    EXPECT_EQ(Page().ForgottenDocuments(), std::vector<std::uint64_t>{2});
    // The one on show: the one before it (it is last) comes, and nothing of it is kept.
    Page().ClearScripts();
    ASSERT_TRUE(Editor().OpenDocuments().Close(c));
    // aside is null because the closed document's model must not be kept. The first document's
    // model is still in the page, so no text is sent.
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{Show(u"{\"show\":1,\"aside\":null,\"kept\":true,\"view\":null}")});
    EXPECT_EQ(Page().ForgottenDocuments(), std::vector<std::uint64_t>{3});
    EXPECT_EQ(Editor().OpenDocuments().Shown(), FirstDocument);
    EXPECT_EQ(Editor().Content(), u"int a;\n");
    // The only one: a new empty document, same language, takes its place.
    Editor().SetLanguage(u"cpp");
    Page().ClearScripts();
    ASSERT_TRUE(Editor().OpenDocuments().Close(FirstDocument));
    // The replacement gets the new number 4; the closed document's 1 is not used again.
    EXPECT_EQ(Editor().OpenDocuments().List(), std::vector<TDocumentId>{TDocumentId{4}});
    EXPECT_EQ(Editor().Content(), u"");
    EXPECT_EQ(Editor().FileName(), u"");
    ASSERT_EQ(Scripts().size(), 2u);
    EXPECT_EQ(Scripts()[0], Show(u"{\"show\":4,\"aside\":null,\"kept\":false,\"view\":null}"));
    EXPECT_EQ(Scripts()[1], u"editor.setModel(monaco.editor.createModel('', 'cpp')); ");
    EXPECT_EQ(Page().ForgottenDocuments(), std::vector<std::uint64_t>{1});
    EXPECT_FALSE(Editor().OpenDocuments().Close(b));
    // One entry each for New, for closing b, for closing c and for closing the first document.
    // Closing a document set aside also raises the event, with the unchanged document on show,
    // which is why c comes twice. The refused close adds nothing.
    EXPECT_EQ(Changes, (std::vector<TDocumentId>{c, c, FirstDocument, TDocumentId{4}}));
}

TEST_F(DocumentsTest, TheCompareViewIsLeftFirstAndItsDocumentComesBackAsItsText) {
    const TDocumentId b = OpenBoth();
    const fs::path orig = Folder.WriteFile("orig.py", "b = 0\n");
    // Puts b, the document on show, into the compare view before the switch.
    ASSERT_TRUE(Editor().CompareFile(U16(orig)));
    Page().ClearScripts();
    ASSERT_TRUE(Editor().OpenDocuments().Show(FirstDocument));
    std::vector<std::u16string> expected = ChangeToEditor();
    // Comes after the scripts that change the view. aside is null because the page has no
    // single-editor model of b to keep.
    expected.push_back(Show(u"{\"show\":1,\"aside\":null,\"kept\":true,\"view\":null}"));
    EXPECT_EQ(Scripts(), expected);
    EXPECT_EQ(Editor().Mode(), emEditor);
    // The compared document kept its texts, but the page no model of it: it comes as its text.
    EXPECT_EQ(Editor().OpenDocuments().Info(b).Content, u"b = 1\n");
    // The last of the expected scripts is the show request, and the begin stands right before it.
    EXPECT_EQ(Page().KeptBegins(), (std::vector<TKeptBegin>{{expected.size() - 1, 1, TDocumentStart::ShowsKept}}));
    Page().ClearScripts();
    ASSERT_TRUE(Editor().OpenDocuments().Show(b));
    ASSERT_EQ(Scripts().size(), 2u);
    // kept is false for b although it was open before, so its stored text is sent again.
    EXPECT_EQ(Scripts()[0], Show(u"{\"show\":2,\"aside\":1,\"kept\":false,\"view\":null}"));
    EXPECT_TRUE(IsFileTransfer(Scripts()[1], u"b = 1\n", u".py"));
    EXPECT_EQ(Editor().OriginalFileName(), U16(orig)) << "its original stays its own";
    EXPECT_EQ(Page().KeptBegins(), (std::vector<TKeptBegin>{{1, 2, TDocumentStart::NewText}}));
}

TEST_F(DocumentsTest, ALostPageGetsTheDocumentOnShowWithItsViewStateAndTheOthersWhenShown) {
    const TDocumentId b = OpenBoth();
    // The state arrives with its quotes already escaped and goes back into the show request in
    // that same form, as the value of "view".
    Page().PostWebMessageAsString(u"kestro_document_view;1;{\\\"cursor\\\":7}");
    Page().PostWebMessageAsString(u"kestro_document_view;2;{\\\"cursor\\\":3}");
    Page().PostWebMessageAsString(u"kestro_document_view;9;{}");   // no such document
    Page().PostWebMessageAsString(u"kestro_document_view;x;{}");   // no number
    // Gives the recovery a theme to send again, which must be its last script.
    Editor().SetTheme(u"vs");
    Page().ClearScripts();
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    std::vector<std::u16string> expected = ChangeToEditor();
    expected.push_back(Show(u"{\"show\":2,\"aside\":null,\"kept\":false,\"view\":\"{\\\"cursor\\\":3}\"}"));
    // The view change and show request, then b's text, then the theme.
    ASSERT_EQ(Scripts().size(), expected.size() + 2);
    EXPECT_EQ(First(Scripts(), expected.size()), expected);
    EXPECT_TRUE(IsFileTransfer(Scripts()[expected.size()], u"b = 1\n", u".py"));
    EXPECT_EQ(Scripts().back(), u"monaco.editor.setTheme('vs');");
    EXPECT_EQ(Page().KeptBegins(), (std::vector<TKeptBegin>{{expected.size(), 2, TDocumentStart::NewText}}));
    // The first document is no longer in the page: its text comes with its view state.
    Page().ClearScripts();
    ASSERT_TRUE(Editor().OpenDocuments().Show(FirstDocument));
    ASSERT_EQ(Scripts().size(), 2u);
    // The loss took document 1's model, so kept is false and the text follows, while b has been
    // sent again since and can be set aside with its model.
    EXPECT_EQ(Scripts()[0], Show(u"{\"show\":1,\"aside\":2,\"kept\":false,\"view\":\"{\\\"cursor\\\":7}\"}"));
    EXPECT_TRUE(IsFileTransfer(Scripts()[1], u"int a;\n", u".cpp"));
    (void)b;
}

TEST_F(DocumentsTest, ADocumentThatCannotOpenOrComeBackChangesNothing) {
    const TDocumentId b = OpenBoth();
    EXPECT_EQ(Editor().OpenDocuments().Open(U16(Folder / "missing.cpp")), NoDocument);
    EXPECT_TRUE(Scripts().empty());
    Page().SetLongestScript(100);
    // 200 characters cannot fit in a script of 100 units, so the document is refused before
    // anything is sent.
    EXPECT_EQ(Editor().OpenDocuments().Open(U16(Folder.WriteFile("long.txt", std::string(200, 'x')))), NoDocument);
    EXPECT_TRUE(Scripts().empty());
    // Neither failed Open leaves an entry in the list.
    EXPECT_EQ(Editor().OpenDocuments().List(), (std::vector<TDocumentId>{FirstDocument, b}));
    // A document the page no longer keeps whose text has grown too long to hand over.
    Page().SetLongestScript(std::numeric_limits<std::size_t>::max());
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    // Grows the text while the first document is set aside and has no model in the page, so
    // showing it would mean sending all 300 characters.
    Page().SimulateKeptDocumentChange(Key(FirstDocument), std::u16string(300, u'y'));
    Page().SetLongestScript(100);
    Page().ClearScripts();
    // The length is checked before the switch begins: b stays on show and the page gets no
    // request.
    EXPECT_FALSE(Editor().OpenDocuments().Show(FirstDocument));
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(Editor().OpenDocuments().Shown(), b);
    // Neither the refused commands nor the page's recovery raise the change event.
    EXPECT_TRUE(Changes.empty());
}

}  // namespace
