// What each document keeps of its own in one editor, on the recording engine: its Modified
// state and the page's save point of its kept model, the basis of the application's edits,
// the change lists across a switch, and its diagnostics, marks and highlights.
#include "unit/programming/ProgrammingTest.h"

#include "component/data/AnnotationScripts.h"
#include "component/documents/DocumentScripts.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace KestroTest;
using Kestroeditor::FirstDocument;
using Kestroeditor::TDocumentId;
namespace Scripts = Kestroeditor::PageScripts;
namespace D = Kestroeditor::DocumentScripts;
namespace A = Kestroeditor::AnnotationScripts;

std::u16string Function(std::u16string_view begin) { return std::u16string(begin.substr(0, begin.size() - 2)); }

class DocumentStateTest : public ProgrammingTest {
protected:
    std::vector<std::pair<TDocumentId, bool>> DocumentReports;  // OnEditorDocumentModifiedChange

    // The editor showing `text` with both modified handlers set; the scripts cleared.
    Kestroeditor::TKestroEditor& Following(const std::u16string& text) {
        auto& editor = Showing(text);
        editor.Edits().SetOnModifiedChange([this](Kestro::TObject&, bool modified) { ModifiedReports.push_back(modified); });
        editor.OpenDocuments().SetOnModifiedChange([this](Kestro::TObject&, TDocumentId document, bool modified) {
            DocumentReports.emplace_back(document, modified);
        });
        Page().ClearScripts();
        return editor;
    }
    // The data of every script that calls `function`.
    std::vector<std::u16string> CallsOf(std::u16string_view function) const {
        std::vector<std::u16string> data;
        for (const std::u16string& script : Scripts())
            if (script.starts_with(std::u16string(function) + u"(")) data.push_back(DataOf(script, function));
        return data;
    }
    std::vector<std::u16string> ShowCalls() const { return CallsOf(Function(D::ShowBegin)); }
    std::vector<std::u16string> AsideSavePoints() const { return CallsOf(Function(D::SavePointBegin)); }
    // The editor showing "abc" after one confirmed application edit (so the page's versions
    // matter from now on), at the page's version 7, with `typed` then typed on top.
    Kestroeditor::TKestroEditor& EditedAtVersion7(const std::u16string& typed) {
        auto& editor = Showing(u"abc");
        editor.Edits().ReplaceRange(0, 0, u"1");  // edit 1
        Confirm(1);
        Version(7);
        Typed(typed);
        return editor;
    }
};

TEST_F(DocumentStateTest, ASwitchShowsTheIncomingDocumentsStateAndItsKeptModelFollowsItsOwnSavePoint) {
    auto& editor = Following(u"one");
    editor.Edits().ReplaceRange(0, 0, u">");  // edit 1, on the basis the document began with
    EXPECT_TRUE(editor.Edits().Modified());
    const TDocumentId second = editor.OpenDocuments().New(u"cpp");
    // The new document starts at its save point; the first keeps its own state.
    EXPECT_FALSE(editor.Edits().Modified());
    EXPECT_TRUE(editor.OpenDocuments().Info(FirstDocument).Modified);
    EXPECT_FALSE(editor.OpenDocuments().Info(second).Modified);
    EXPECT_EQ(ModifiedReports, (std::vector<bool>{true, false}));
    EXPECT_EQ(DocumentReports, (std::vector<std::pair<TDocumentId, bool>>{{FirstDocument, true}})) << "a switch changes no document";
    EXPECT_EQ(CallsOf(Scripts::SavePointCall),
              std::vector<std::u16string>{u"{\"savePoint\":3,\"modified\":false,\"edit\":1,\"document\":true}"});

    // Shown again: its kept model's reports name a new number, with its own basis.
    Page().ClearScripts();
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    EXPECT_EQ(ShowCalls(), std::vector<std::u16string>{u"{\"show\":1,\"aside\":2,\"kept\":true,\"view\":null,\"savePoint\":"
                                                       u"{\"savePoint\":4,\"modified\":true,\"edit\":1,\"base\":\"initial\",\"prior\":1}}"});
    EXPECT_EQ(Scripts().size(), 1u);
    EXPECT_TRUE(editor.Edits().Modified());
    EXPECT_EQ(ModifiedReports, (std::vector<bool>{true, false, true}));
    // Undone back to its saved text in the page: the report of the save point in force counts.
    Page().PostWebMessageAsString(u"kestro_modified;3;0;1");
    EXPECT_TRUE(editor.Edits().Modified()) << "a report of the other document's save point";
    Page().PostWebMessageAsString(u"kestro_modified;4;0;1");
    EXPECT_FALSE(editor.Edits().Modified());
    EXPECT_EQ(DocumentReports.back(), std::make_pair(FirstDocument, false));
    EXPECT_EQ(ModifiedReports.back(), false);

    // The second document was never edited: back to unmodified, with no document's change.
    editor.Edits().ReplaceRange(0, 0, u"!");
    const std::size_t reports = DocumentReports.size();
    ASSERT_TRUE(editor.OpenDocuments().Show(second));
    EXPECT_FALSE(editor.Edits().Modified());
    EXPECT_EQ(DocumentReports.size(), reports);
}

TEST_F(DocumentStateTest, ASaveByHandleSetsTheSavePointOfADocumentSetAsideAndLateEditsAfterItMakeItModified) {
    auto& editor = Following(u"int a;\n");
    editor.Edits().ReplaceRange(0, 0, u"// ");
    const TDocumentId second = editor.OpenDocuments().New(u"cpp");
    Page().ClearScripts();
    DocumentReports.clear();
    const fs::path file = Folder / "a.cpp";
    ASSERT_TRUE(editor.OpenDocuments().Save(FirstDocument, U16(file)));
    EXPECT_FALSE(editor.OpenDocuments().Info(FirstDocument).Modified);
    EXPECT_EQ(AsideSavePoints(), std::vector<std::u16string>{u"{\"document\":1,\"modified\":false}"});
    EXPECT_EQ(DocumentReports, (std::vector<std::pair<TDocumentId, bool>>{{FirstDocument, false}}));
    EXPECT_EQ(editor.OpenDocuments().Shown(), second);

    // The text the engine already had changes nothing; a newer one shows the save was older.
    Page().ClearScripts();
    Page().SimulateKeptDocumentChange(1, u"// int a;\n");
    EXPECT_FALSE(editor.OpenDocuments().Info(FirstDocument).Modified);
    EXPECT_TRUE(Scripts().empty());
    Page().SimulateKeptDocumentChange(1, u"// int a; typed\n");
    EXPECT_TRUE(editor.OpenDocuments().Info(FirstDocument).Modified);
    EXPECT_EQ(AsideSavePoints(), std::vector<std::u16string>{u"{\"document\":1,\"modified\":true}"});
    EXPECT_EQ(DocumentReports.back(), std::make_pair(FirstDocument, true));
    EXPECT_FALSE(editor.Edits().Modified()) << "the document on show is another";

    // Late edits with no save in between tell the page nothing: its own version knows.
    ASSERT_TRUE(editor.OpenDocuments().Save(FirstDocument));
    Page().SimulateKeptDocumentChange(1, u"// int a; typed more\n");
    Page().SimulateKeptDocumentChange(1, u"// int a; typed more still\n");
    EXPECT_EQ(AsideSavePoints().size(), 3u);
    // Its late edits made it lose the basis: the page's next report of its version brings one.
    Page().ClearScripts();
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    ASSERT_EQ(ShowCalls().size(), 1u);
    EXPECT_NE(ShowCalls()[0].find(u"\"modified\":true,\"edit\":1,\"base\":null,\"prior\":0}"), std::u16string::npos) << U8(ShowCalls()[0]);
}

TEST_F(DocumentStateTest, TypingHeldForAnEditUnconfirmedAtASwitchReachesTheDocumentSetAsideWithTheConfirmation) {
    auto& editor = Following(u"abc");
    std::vector<std::pair<TDocumentId, std::u16string>> kept;
    editor.OpenDocuments().SetOnKeptContentChange([&](Kestro::TObject&, TDocumentId document, const std::u16string& content) {
        kept.emplace_back(document, content);
    });
    editor.Edits().ReplaceRange(0, 0, u">");  // edit 1, unconfirmed at the switch
    Version(5);
    Typed(u">abcd");  // everything reached the engine: the user's typing is held for the edit
    const TDocumentId second = editor.OpenDocuments().New(u"");
    EXPECT_EQ(editor.OpenDocuments().Info(FirstDocument).Content, u">abc") << "nothing says yet whether the text held has the edit";
    Page().ClearScripts();
    Confirm(1);
    EXPECT_EQ(editor.OpenDocuments().Info(FirstDocument).Content, u">abcd");
    EXPECT_EQ(kept, (std::vector<std::pair<TDocumentId, std::u16string>>{{FirstDocument, u">abcd"}}));
    EXPECT_EQ(editor.Content(), u"") << "the document on show is another";
    EXPECT_TRUE(Scripts().empty());
    const fs::path file = Folder / "a.txt";
    ASSERT_TRUE(editor.OpenDocuments().Save(FirstDocument, U16(file)));
    EXPECT_EQ(ReadBytes(file), ">abcd");
    // Its basis is the version the typing was reported with.
    Page().ClearScripts();
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    ASSERT_EQ(ShowCalls().size(), 1u);
    EXPECT_NE(ShowCalls()[0].find(u"\"base\":5,\"prior\":0}"), std::u16string::npos) << U8(ShowCalls()[0]);
    (void)second;
}

TEST_F(DocumentStateTest, AnEditUnconfirmedAtASwitchKeepsItsDocumentsNewestText) {
    struct TCase {
        const char* Name;
        bool LateTextAfterTheSwitch;  // the engine hands a newer text of the document set aside
        bool ShownAgainFirst;         // the document is on show again when the confirmation comes
        std::u16string Expected;
    };
    const TCase cases[] = {
        {"late text supersedes the held one", true, false, u">abcde"},
        {"shown again before the confirmation", false, true, u">abcd"},
        {"late text, then shown again", true, true, u">abcde"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& editor = Showing(u"abc");
        editor.Edits().ReplaceRange(0, 0, u">");  // edit 1
        Version(5);
        Typed(u">abcd");
        const TDocumentId second = editor.OpenDocuments().New(u"");
        if (c.LateTextAfterTheSwitch) Page().SimulateKeptDocumentChange(1, u">abcde", 6);
        if (c.ShownAgainFirst) {
            ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
        }
        Confirm(1);
        EXPECT_EQ(editor.OpenDocuments().Info(FirstDocument).Content, c.Expected);
        if (c.ShownAgainFirst) {
            EXPECT_EQ(editor.Content(), c.Expected);
        } else {
            EXPECT_EQ(editor.OpenDocuments().Info(second).Content, u"");
        }
    }
}

TEST_F(DocumentStateTest, ALateTextOfADocumentShownAgainIsNewerThanTheTextHeldForItsEdit) {
    // Set aside and shown again before the page's late reports of it arrive: the user's
    // keys typed before the switch come as late texts of the document now on show.
    auto& editor = Showing(u"abc");
    editor.Edits().ReplaceRange(0, 0, u">");  // edit 1, unconfirmed at the switches
    Version(5);
    Typed(u">abcd");  // held for the edit
    const TDocumentId second = editor.OpenDocuments().New(u"");
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Page().SimulateKeptDocumentChange(1, u">abcde", 6);
    EXPECT_EQ(editor.Content(), u">abcde");
    Confirm(1);
    EXPECT_EQ(editor.Content(), u">abcde") << "the text held for the edit is older";
    // An edit goes on from the late text's version.
    Page().ClearScripts();
    editor.Edits().ReplaceRange(6, 0, u"!");  // edit 2
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::HostEditCall),
              u"{\"edit\":2,\"base\":6,\"prior\":0,\"edits\":[{\"from\":[1,7],\"to\":[1,7],\"text\":\"!\"}]}");
    // A late text older than an edit sent since waits for the edit, as a content message does.
    ASSERT_TRUE(editor.OpenDocuments().Show(second));
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    editor.Edits().ReplaceRange(0, 0, u"<");  // edit 3
    Page().SimulateKeptDocumentChange(1, u">abcdef!", 8);
    EXPECT_EQ(editor.Content(), u"<>abcde!") << "the application's edit stays in Content()";
    Confirm(2);
    Version(10);
    Typed(u"<>abcdef!");
    Confirm(3);
    EXPECT_EQ(editor.Content(), u"<>abcdef!");
}

TEST_F(DocumentStateTest, LateEditsWithThePagesVersionKeepTheBasisOfTheDocumentSetAside) {
    auto& editor = EditedAtVersion7(u"1abc");
    const TDocumentId second = editor.OpenDocuments().New(u"");
    Page().SimulateKeptDocumentChange(1, u"1abcd", 8);
    EXPECT_EQ(editor.OpenDocuments().Info(FirstDocument).Content, u"1abcd");
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Page().ClearScripts();
    editor.Edits().ReplaceRange(5, 0, u"!");
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::HostEditCall),
              u"{\"edit\":2,\"base\":8,\"prior\":0,\"edits\":[{\"from\":[1,6],\"to\":[1,6],\"text\":\"!\"}]}");
    EXPECT_EQ(editor.Content(), u"1abcd!");
    (void)second;
}

TEST_F(DocumentStateTest, WithoutAHandlerEachDocumentStillKeepsItsOwnStateAndNothingIsSent) {
    auto& editor = Showing(u"a");
    Typed(u"ab");
    const TDocumentId second = editor.OpenDocuments().New(u"");
    EXPECT_FALSE(editor.Edits().Modified());
    Page().SimulateKeptDocumentChange(1, u"abc");
    EXPECT_TRUE(editor.OpenDocuments().Info(FirstDocument).Modified);
    const fs::path file = Folder / "a.txt";
    Page().ClearScripts();
    ASSERT_TRUE(editor.OpenDocuments().Save(FirstDocument, U16(file)));
    EXPECT_FALSE(editor.OpenDocuments().Info(FirstDocument).Modified);
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    EXPECT_FALSE(editor.Edits().Modified());
    EXPECT_EQ(ShowCalls(), std::vector<std::u16string>{u"{\"show\":1,\"aside\":2,\"kept\":true,\"view\":null}"});
    EXPECT_EQ(Scripts().size(), 1u);
    (void)second;
}

TEST_F(DocumentStateTest, AnEditRightAfterASwitchBackGoesOnFromTheShownDocumentsOwnBasis) {
    auto& editor = EditedAtVersion7(u"1abcd");
    const TDocumentId second = editor.OpenDocuments().New(u"");
    editor.Edits().ReplaceRange(0, 0, u"x");  // edit 2, on the new model's first text
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Page().ClearScripts();
    editor.Edits().ReplaceRange(0, 0, u">");
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::HostEditCall),
              u"{\"edit\":3,\"base\":7,\"prior\":0,\"edits\":[{\"from\":[1,1],\"to\":[1,1],\"text\":\">\"}]}");
    // The second document, shown again, goes on from its own, its edit before counted.
    ASSERT_TRUE(editor.OpenDocuments().Show(second));
    Page().ClearScripts();
    editor.Edits().ReplaceRange(1, 0, u"y");  // edit 4, awaited when the switch comes
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::HostEditCall),
              u"{\"edit\":4,\"base\":\"initial\",\"prior\":1,\"edits\":[{\"from\":[1,2],\"to\":[1,2],\"text\":\"y\"}]}");
    // The first document's content is not held back for the other's edit.
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Version(9);
    Typed(u">1abcde");
    EXPECT_EQ(editor.Content(), u">1abcde");
    EXPECT_EQ(editor.OpenDocuments().Info(second).Content, u"xy");
}

TEST_F(DocumentStateTest, ChangeListsReportASwitchAsTheIncomingDocumentsWholeTextOverTheCopysText) {
    auto& editor = Showing(u"abc");
    std::vector<Kestro::TDocumentChanges> reported;
    editor.Edits().SetOnTextChanges([&](Kestro::TObject&, const Kestro::TDocumentChanges& changes) { reported.push_back(changes); });
    const auto whole = [](std::uint64_t version, std::u16string text) {
        return Kestro::TDocumentChanges{version, true, {{0, 0, std::move(text)}}};
    };
    // A new document's model: its whole text replaces the three units the copy holds.
    const TDocumentId second = editor.OpenDocuments().New(u"");
    Page().SimulateDocumentChanges(whole(1, u""));
    Page().SimulateDocumentChanges({2, false, {{0, 0, u"xy"}}});
    // The kept model shown again: its whole text replaces the other's two.
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Page().SimulateDocumentChanges(whole(9, u"abc"));
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0].Changes[0].RemovedLength, 3u);
    EXPECT_EQ(reported[2].Changes[0].RemovedLength, 2u);
    EXPECT_EQ(reported[2].Changes[0].Text, u"abc");
    (void)second;
}

TEST_F(DocumentStateTest, AnnotationsStayWithTheirDocumentAndANewDocumentStartsWithNone) {
    auto& editor = Showing(u"a\nb\nc\n");
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsWarning, {1, 1, 1, 2}, u"odd", {}, {}}});
    const Kestroeditor::TMarkId mark = editor.Annotations().AddMark(u"bookmark", 2);
    editor.Annotations().SetHighlights(u"search-hit", {{3, 1, 3, 2}});
    const TDocumentId second = editor.OpenDocuments().New(u"");
    EXPECT_TRUE(editor.Annotations().Diagnostics().empty());
    EXPECT_TRUE(editor.Annotations().Marks().empty());
    EXPECT_TRUE(editor.Annotations().Highlights().empty());
    const Kestroeditor::TMarkId other = editor.Annotations().AddMark(u"bookmark", 1);
    EXPECT_NE(other, mark) << "mark numbers are the editor's, for all its documents";
    // The page moves the first document's mark (a late edit of its kept model).
    Page().PostWebMessageAsString(u"kestro_marks;" + U16(std::string_view(std::to_string(mark))) + u";3");
    EXPECT_EQ(editor.Annotations().Marks().size(), 1u);
    EXPECT_EQ(editor.Annotations().Marks()[0].Line, 1);

    // The kept model keeps its annotations: nothing is sent again.
    Page().ClearScripts();
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    EXPECT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(editor.Annotations().Diagnostics().at(u"lint").size(), 1u);
    ASSERT_EQ(editor.Annotations().Marks().size(), 1u);
    EXPECT_EQ(editor.Annotations().Marks()[0].Id, mark);
    EXPECT_EQ(editor.Annotations().Marks()[0].Line, 3);
    EXPECT_EQ(editor.Annotations().Highlights().at(u"search-hit").size(), 1u);

    // After a lost page the other document comes back as its text: its annotations follow it.
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    Page().ClearScripts();
    ASSERT_TRUE(editor.OpenDocuments().Show(second));
    ASSERT_GE(Scripts().size(), 3u);
    EXPECT_TRUE(Scripts()[1].starts_with(Scripts::LanguageModelBegin))
        << U8(Scripts()[1]);
    EXPECT_TRUE(Scripts().back().starts_with(A::AddMarksBegin)) << U8(Scripts().back());
    EXPECT_EQ(editor.Annotations().Marks()[0].Id, other);
}

}  // namespace
