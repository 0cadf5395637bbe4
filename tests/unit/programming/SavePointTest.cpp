// The save point on the recording engine: Modified without a handler (no script, no
// message), and with one: the page's reports taken only for the save point in force and
// from after the last edit sent, the scripts of saves and new documents, and a restored
// page that still counts the document as modified.
#include "unit/programming/ProgrammingTest.h"

namespace {

using namespace KestroTest;
namespace Scripts = Kestroeditor::PageScripts;

using SavePointTest = ProgrammingTest;

TEST_F(SavePointTest, WithoutAHandlerModifiedFollowsChangesAndNothingIsSent) {
    auto& editor = Showing(u"text");
    EXPECT_FALSE(editor.Edits().Modified());
    Typed(u"text!");
    EXPECT_TRUE(editor.Edits().Modified());
    const fs::path file = Folder / "saved.txt";
    ASSERT_TRUE(editor.SaveFile(U16(file)));
    EXPECT_FALSE(editor.Edits().Modified());
    EXPECT_TRUE(Scripts().empty()) << "a save sends nothing while nobody listens";
    Page().PostWebMessageAsString(u"kestro_modified;1;1;0");  // nobody asked: not taken
    EXPECT_FALSE(editor.Edits().Modified());
    editor.Edits().ReplaceRange(0, 0, u">");
    EXPECT_TRUE(editor.Edits().Modified());
    editor.SetContent(u"other");
    EXPECT_FALSE(editor.Edits().Modified());
}

TEST_F(SavePointTest, TheHandlerStartsThePagesReportsAndOnlyCurrentOnesAreTaken) {
    auto& editor = Showing(u"text");
    editor.Edits().SetOnModifiedChange([this](Kestro::TObject&, bool modified) { ModifiedReports.push_back(modified); });
    EXPECT_EQ(DataOfAll(Scripts::SavePointCall),
              std::vector<std::u16string>{u"{\"savePoint\":2,\"modified\":false,\"edit\":0,\"base\":\"initial\",\"prior\":0}"});
    EXPECT_EQ(Page().DocumentChangesWanted(), Kestro::TDocumentChangesWanted::Versions);
    editor.Edits().SetOnModifiedChange([this](Kestro::TObject&, bool modified) { ModifiedReports.push_back(modified); });
    EXPECT_EQ(Scripts().size(), 1u) << "the reports start once";

    Page().PostWebMessageAsString(u"kestro_modified;2;1;0");
    EXPECT_TRUE(editor.Edits().Modified());
    Page().PostWebMessageAsString(u"kestro_modified;1;0;0");  // a save point gone by
    Page().PostWebMessageAsString(u"kestro_modified;2;x;0");
    Page().PostWebMessageAsString(u"kestro_modified;2;0");
    EXPECT_TRUE(editor.Edits().Modified());
    Page().PostWebMessageAsString(u"kestro_modified;2;0;0");  // undone back to the saved text
    EXPECT_FALSE(editor.Edits().Modified());

    // After an application's edit, a report from before the page took it is out of date.
    editor.Edits().ReplaceRange(0, 0, u">");
    EXPECT_TRUE(editor.Edits().Modified());
    Page().PostWebMessageAsString(u"kestro_modified;2;0;0");
    EXPECT_TRUE(editor.Edits().Modified());
    Page().PostWebMessageAsString(u"kestro_modified;2;0;1");
    EXPECT_FALSE(editor.Edits().Modified());
    EXPECT_EQ(ModifiedReports, (std::vector<bool>{true, false, true, false}));

    // A save sets the save point at Content on its basis; SetModified(true) takes it away.
    Page().ClearScripts();
    Confirm(1);
    ASSERT_TRUE(editor.SaveFile(U16(Folder / "saved.txt")));
    editor.Edits().SetModified(true);
    EXPECT_EQ(DataOfAll(Scripts::SavePointCall), (std::vector<std::u16string>{
        u"{\"savePoint\":3,\"modified\":false,\"edit\":1,\"base\":\"initial\",\"prior\":1}",
        u"{\"savePoint\":4,\"modified\":true,\"edit\":1,\"base\":\"initial\",\"prior\":1}"}));
    EXPECT_TRUE(editor.Edits().Modified());
    Page().PostWebMessageAsString(u"kestro_modified;3;0;1");
    EXPECT_TRUE(editor.Edits().Modified());

    // A new document: its model begins at a save point announced just before the begin.
    Page().ClearScripts();
    editor.NewFile(u"cpp");
    ASSERT_EQ(Page().DocumentBegins().size(), 1u);
    const std::size_t begin = Page().DocumentBegins()[0];
    ASSERT_GE(begin, 1u);
    EXPECT_EQ(DataOf(Scripts()[begin - 1], Scripts::SavePointCall), u"{\"savePoint\":5,\"modified\":false,\"edit\":1,\"document\":true}");
    EXPECT_EQ(Scripts()[begin], u"editor.setModel(monaco.editor.createModel('', 'cpp')); ");
    EXPECT_FALSE(editor.Edits().Modified());
}

TEST_F(SavePointTest, ARestoredPageKeepsTheDocumentModifiedAndItsSavePoint) {
    auto& editor = Showing(u"text");
    editor.Edits().SetOnModifiedChange([this](Kestro::TObject&, bool modified) { ModifiedReports.push_back(modified); });
    Page().PostWebMessageAsString(u"kestro_modified;2;1;0");
    Page().SimulatePageLoss();
    Page().ClearScripts();
    Page().SimulatePageRestored();
    ASSERT_EQ(Page().DocumentBegins().size(), 1u);
    const std::size_t begin = Page().DocumentBegins()[0];
    EXPECT_EQ(DataOf(Scripts()[begin - 1], Scripts::SavePointCall), u"{\"savePoint\":2,\"modified\":true,\"edit\":0,\"document\":true}");
    EXPECT_TRUE(editor.Edits().Modified());
    Page().PostWebMessageAsString(u"kestro_modified;2;1;0");
    EXPECT_EQ(ModifiedReports, std::vector<bool>{true});
}

TEST_F(SavePointTest, ComparingShowsTheSameTextAndKeepsItAsModifiedAsItWas) {
    auto& editor = Showing(u"");
    editor.Edits().SetOnModifiedChange([this](Kestro::TObject&, bool modified) { ModifiedReports.push_back(modified); });
    ASSERT_TRUE(editor.OpenFile(U16(Folder.WriteFile("doc.txt", "text"))));
    EXPECT_FALSE(editor.Edits().Modified());
    Typed(u"text, edited");
    Page().PostWebMessageAsString(u"kestro_modified;3;1;0");
    EXPECT_TRUE(editor.Edits().Modified());
    Page().ClearScripts();
    ASSERT_TRUE(editor.CompareFile(U16(Folder.WriteFile("original.txt", "old"))));
    EXPECT_TRUE(editor.Edits().Modified()) << "the edits are still unsaved";
    ASSERT_EQ(Page().DocumentBegins().size(), 1u);
    const std::size_t begin = Page().DocumentBegins()[0];
    EXPECT_EQ(DataOf(Scripts()[begin - 1], Scripts::SavePointCall), u"{\"savePoint\":4,\"modified\":true,\"edit\":0,\"document\":true}");
    ASSERT_TRUE(editor.OpenFile(U16(Folder / "doc.txt")));
    EXPECT_FALSE(editor.Edits().Modified()) << "a file opened is its own save point";
    EXPECT_EQ(ModifiedReports, (std::vector<bool>{true, false}));
}

TEST_F(SavePointTest, AHandlerThatThrowsEndsItsEventOnly) {
    auto& editor = Showing(u"text");
    editor.Edits().SetOnModifiedChange([](Kestro::TObject&, bool) { throw std::runtime_error("handler"); });
    editor.Edits().ReplaceRange(0, 0, u">");
    EXPECT_TRUE(editor.Edits().Modified());
    EXPECT_TRUE(editor.SaveFile(U16(Folder / "saved.txt")));
    EXPECT_FALSE(editor.Edits().Modified());
    EXPECT_EQ(ReadBytes(Folder / "saved.txt"), ">text");
}

}  // namespace
