// The annotations in the component's life, on the recording engine: an application that
// uses none sees the scripts and messages it always saw; a new document forgets them, a
// compare and a restored page show them again in the documented order; each view gets
// what it needs.
#include "unit/annotations/AnnotationTestSupport.h"
#include "unit/core/ModeScripts.h"

#include <algorithm>

namespace {

using namespace KestroTest;
using Kestroeditor::emCompare;
using Kestroeditor::emEditor;
namespace Scripts = Kestroeditor::AnnotationScripts;

using AnnotationLifecycleTest = EditorTest;

bool StartsWith(const std::u16string& script, std::u16string_view begin) { return script.compare(0, begin.size(), begin) == 0; }

// Each script by what it is: "markers", "marks", "highlights", "glyph margin", "theme",
// "mark kind", "highlight kind", "assist", "timeout", "differences", "view", "content", "set theme".
std::vector<std::string> Kinds(const std::vector<std::u16string>& scripts) {
    const std::pair<std::u16string_view, const char*> kinds[] = {
        {Scripts::SetMarkersBegin, "markers"},           {Scripts::AddMarksBegin, "marks"},
        {Scripts::SetHighlightsBegin, "highlights"},     {Scripts::UseGlyphMarginBegin, "glyph margin"},
        {Scripts::DefineThemeBegin, "theme"},            {Scripts::DefineMarkKindBegin, "mark kind"},
        {Scripts::DefineHighlightKindBegin, "highlight kind"}, {Scripts::SetAssistBegin, "assist"},
        {Scripts::SetAssistTimeoutBegin, "timeout"},     {Scripts::WatchDifferences, "differences"},
        {u"if (", "view"},                               {u"editor.setModel(", "content"},
        {u"diffeditor.setModel(", "content"},            {u"monaco.editor.setTheme(", "set theme"},
        {Scripts::SetThemeBegin, "set theme"},
    };
    std::vector<std::string> out;
    for (const auto& script : scripts) {
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return StartsWith(script, k.first); });
        if (kind != std::end(kinds)) out.push_back(kind->second);
    }
    return out;
}

// Uses every annotation on `editor`, which shows FourLines.
void Annotate(Kestroeditor::TKestroEditor& editor) {
    editor.Annotations().DefineMarkKind(u"flag", {u"F", u"#0f0", u""});
    editor.Annotations().DefineHighlightKind(u"found", {u"#00ff0080", u"", false});
    editor.Themes().Define(u"ocean", u"{\"base\":\"vs\"}");
    editor.Assist().SetTimeout(500);
    editor.Assist().SetCompletionHandler(u"cpp", [](Kestroeditor::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::TCompletionReply) {});
    editor.Assist().SetHoverHandler(u"cpp", [](Kestroeditor::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::THoverReply) {});
    editor.Annotations().SetOnDifferencesChange([](Kestroeditor::TObject&, std::int32_t, std::int32_t) {});
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsError, {1, 1, 1, 2}, u"m", u"", u""}});
    editor.Annotations().AddMark(u"flag", 2);
    editor.Annotations().SetHighlights(u"found", {{3, 1, 3, 2}});
}

TEST_F(AnnotationLifecycleTest, WithoutAnnotationsNoScriptOrMessageIsNew) {
    auto& editor = Create(/*keepStartupScripts=*/true);
    const auto startup = Scripts();
    EXPECT_EQ(Kinds(startup), (std::vector<std::string>{"view", "content"}));
    for (const auto mode : {emCompare, emEditor}) {
        Page().ClearScripts();
        editor.SetMode(mode);
        EXPECT_EQ(Scripts(), ModeScripts(mode));
    }
    editor.SetContent(FourLines);
    Page().ClearScripts();
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    EXPECT_EQ(Kinds(Scripts()), (std::vector<std::string>{"view", "content", "set theme"}));
    // The kinds of the additions' messages mean nothing to such an application; the Parts' messages work as before.
    Page().PostWebMessageAsString(u"kestro_marks;1;5");
    Page().PostWebMessageAsString(u"kestro_glyph_click;3;left;0;0;0");
    Page().PostWebMessageAsString(u"kestro_differences;2;1");
    editor.SetTheme(u"vs");
    Page().PostWebMessageAsString(u"kestro_theme_failed;{\"request\":\"0\",\"theme\":\"vs\",\"shown\":\"hc-black\",\"reason\":\"x\"}");
    EXPECT_EQ(editor.Theme(), u"vs");
    Page().PostWebMessageAsString(u"content_change;after");
    EXPECT_EQ(editor.Content(), u"after");
    EXPECT_TRUE(editor.Annotations().Marks().empty());
    EXPECT_EQ(editor.Annotations().DifferenceCount(), 0);
    // Without a handler, a request of the page is answered with nothing.
    Page().ClearScripts();
    Page().PostPageRequest({u"completion", 1, {u"cpp", u"1", u"1", u"", u"1", u"1", u"invoked", u""}});
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroAnswer(1, 'null');"});
}

TEST_F(AnnotationLifecycleTest, ANewDocumentForgetsTheDocumentsAnnotationsAndKeepsThePagesOwn) {
    using TTransfer = std::function<void(Kestroeditor::TKestroEditor&)>;
    const fs::path file = Folder.WriteFile("f.cpp", "int a;\nint bb;\r\nx y\nend");
    const std::pair<const char*, TTransfer> transfers[] = {
        {"SetContent", [](auto& e) { e.SetContent(FourLines); }},
        {"SetContent in compare mode", [](auto& e) { e.SetMode(emCompare); e.SetContent(FourLines); }},
        {"OpenFile", [&](auto& e) { ASSERT_TRUE(e.OpenFile(U16(file))); }},
        {"NewFile", [](auto& e) { e.NewFile(u"cpp"); }},
        {"CloseFile", [](auto& e) { e.CloseFile(); }},
    };
    for (const auto& [name, transfer] : transfers) {
        SCOPED_TRACE(name);
        auto& editor = Create();
        editor.SetContent(FourLines);
        Annotate(editor);
        transfer(editor);
        EXPECT_TRUE(editor.Annotations().Diagnostics().empty());
        EXPECT_TRUE(editor.Annotations().Marks().empty());
        EXPECT_TRUE(editor.Annotations().Highlights().empty());
        // The page's own stay: a restored page gets them, and nothing of the old document.
        Page().ClearScripts();
        Page().SimulatePageLoss();
        Page().SimulatePageRestored();
        const auto kinds = Kinds(Scripts());
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "markers"), 0);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "theme"), 1);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "assist"), 2);
    }
}

TEST_F(AnnotationLifecycleTest, ACompareAndARestoredPageShowThemAgainInOrder) {
    auto& editor = Create();
    ASSERT_TRUE(editor.OpenFile(U16(Folder.WriteFile("f.cpp", "int a;\nint bb;\r\nx y\nend"))));
    Annotate(editor);
    Page().ClearScripts();
    ASSERT_TRUE(editor.CompareFile(U16(Folder.WriteFile("o.cpp", "int a;\n"))));
    // The compare view gets its glyph margin and the watch of its differences, then the
    // document, then the document's annotations.
    EXPECT_EQ(Kinds(Scripts()), (std::vector<std::string>{"view", "glyph margin", "differences", "content", "markers", "marks", "highlights"}));
    Page().ClearScripts();
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    EXPECT_EQ(Kinds(Scripts()), (std::vector<std::string>{"mark kind", "highlight kind", "theme", "timeout", "assist", "assist", "view",
                                                         "glyph margin", "differences", "content", "markers", "marks", "highlights",
                                                         "set theme"}));
    // A mode change alone shows no document: the annotations wait in the component.
    Page().ClearScripts();
    editor.SetMode(emEditor);
    EXPECT_EQ(Kinds(Scripts()), (std::vector<std::string>{"view", "glyph margin"}));
    EXPECT_EQ(editor.Annotations().Diagnostics().size(), 1u);
}

TEST_F(AnnotationLifecycleTest, ARequestWaitingWhenThePageIsLostIsCancelled) {
    auto& editor = Create();
    std::vector<Kestroeditor::TCompletionReply> kept;
    int cancels = 0;
    editor.Assist().SetCompletionHandler(u"cpp", [&](Kestroeditor::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::TCompletionReply reply) {
        reply.SetOnCancel([&] { ++cancels; });
        kept.push_back(reply);
    });
    Page().PostPageRequest({u"completion", 4, {u"cpp", u"1", u"1"}});
    ASSERT_EQ(kept.size(), 1u);
    Page().SimulatePageLoss();
    EXPECT_TRUE(kept[0].Cancelled());
    EXPECT_EQ(cancels, 1);
    Page().SimulatePageRestored();
    Page().ClearScripts();
    // The restored page numbers its requests afresh; the old reply cannot answer a new one.
    Page().PostPageRequest({u"completion", 4, {u"cpp", u"1", u"1"}});
    EXPECT_FALSE(kept[0].Answer({{u"old"}}));
    EXPECT_TRUE(kept[1].Answer({{u"new"}}));
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroAnswer(4, '[{\\\"label\\\":\\\"new\\\",\\\"kind\\\":\\\"Text\\\"}]');"});
}

}  // namespace
