// Diagnostics and highlights follow the text on the recording engine: the change events are
// handed to the editor as the Qt engine hands them (SimulateDocumentChanges), and the
// ranges the component then gives out, shows in a restored page and brings back with a
// document are where the text has them.
#include "unit/annotations/AnnotationTestSupport.h"

#include "platform/text/TextEscape.h"

#include <climits>

namespace {

using namespace KestroTest;
using Kestro::TDocumentChanges;
using Kestro::TDocumentChangesWanted;
using Kestroeditor::TDiagnostic;
using Kestroeditor::TTextRange;
namespace Scripts = Kestroeditor::AnnotationScripts;

// Line 1 "alpha beta gamma" (units 0 to 16, its LF at 16), line 2 "line two" (17 to 25),
// line 3 "end". "beta" is units 6 to 10: columns 7 to 11 of line 1.
constexpr char16_t Text[] = u"alpha beta gamma\nline two\nend";
constexpr TTextRange Beta{1, 7, 1, 11};
constexpr TTextRange Two{2, 6, 2, 9};

class AnnotationFollowingTest : public EditorTest {
protected:
    std::uint64_t fVersion = 1;

    Kestroeditor::TKestroEditor& Showing(std::u16string_view text = Text) {
        auto& editor = Create();
        editor.SetContent(std::u16string(text));
        Page().ClearScripts();
        return editor;
    }
    static TDiagnostic Diagnostic(TTextRange range, std::u16string message = u"unused") {
        return TDiagnostic{Kestroeditor::dsWarning, range, std::move(message), u"lint", u""};
    }
    /// One change event of the page: the changes in order, as the engine applied them.
    void Changed(std::vector<Kestro::TTextChange> changes) { Page().SimulateDocumentChanges({++fVersion, false, std::move(changes)}); }
    void Typed(std::size_t offset, std::u16string text) { Changed({{offset, 0, std::move(text)}}); }
    TTextRange RangeOf(const std::u16string& owner) const { return Editor().Annotations().Diagnostics().at(owner).at(0).Range; }
    /// The ranges of the markers scripts sent since the scripts were last cleared, as JSON.
    std::vector<std::string> MarkerLiterals() const { return LiteralsOf(Scripts(), Scripts::SetMarkersBegin); }
};

std::string Show(const TTextRange& r) {
    return std::to_string(r.StartLine) + ":" + std::to_string(r.StartColumn) + "-" + std::to_string(r.EndLine) + ":" +
           (r.EndColumn == INT32_MAX ? std::string("max") : std::to_string(r.EndColumn));
}

TEST_F(AnnotationFollowingTest, ARangeMovesOverEachKindOfEditAsTheEditorMovesItsMarkers) {
    struct TCase {
        const char* Name;
        std::vector<Kestro::TTextChange> Changes;  // one event
        TTextRange Range;                          // where the diagnostic on "beta" is then
    };
    const TCase cases[] = {
        {"typed before it on its line", {{0, 0, u"xx"}}, {1, 9, 1, 13}},
        {"a line typed above it", {{0, 0, u"new line\n"}}, {2, 7, 2, 11}},
        {"a line typed above, the break first", {{5, 0, u"\r\n"}}, {2, 2, 2, 6}},
        {"typed at its start: goes before it", {{6, 0, u"X"}}, {1, 8, 1, 12}},
        {"typed inside it: widens it", {{8, 0, u"X"}}, {1, 7, 1, 12}},
        {"typed at its end: goes after it", {{10, 0, u"X"}}, {1, 7, 1, 11}},
        {"typed after it", {{12, 0, u"X"}}, {1, 7, 1, 11}},
        {"typed on a later line", {{20, 0, u"\n\n"}}, {1, 7, 1, 11}},
        {"a line break inside it: spans lines", {{8, 0, u"\n\n"}}, {1, 7, 3, 3}},
        {"deleted exactly: empty at the deletion", {{6, 4, u""}}, {1, 7, 1, 7}},
        {"deleted with more: empty at the deletion", {{4, 8, u""}}, {1, 5, 1, 5}},
        {"deleted with the lines above", {{0, 19, u""}}, {1, 1, 1, 1}},
        {"its start deleted: the rest stays", {{4, 4, u""}}, {1, 5, 1, 7}},
        {"its end deleted: the rest stays", {{8, 4, u""}}, {1, 7, 1, 9}},
        {"its line joined to the one above", {{0, 0, u"top\n"}, {3, 1, u""}}, {1, 10, 1, 14}},
        {"replaced by a longer text", {{6, 4, u"BETAS"}}, {1, 7, 1, 11}},
        {"replaced by lines: its end stays where the new text reaches", {{6, 4, u"b\ne\nta"}}, {1, 7, 3, 1}},
        {"the text before it replaced across lines", {{0, 6, u"one\ntwo\n"}}, {3, 1, 3, 5}},
        {"two changes in one event", {{12, 0, u"Z"}, {0, 0, u"\n"}}, {2, 7, 2, 11}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& editor = Showing();
        editor.Annotations().SetDiagnostics(u"lint", {Diagnostic(Beta)});
        Changed(c.Changes);
        EXPECT_EQ(Show(RangeOf(u"lint")), Show(c.Range));
    }
}

TEST_F(AnnotationFollowingTest, ALineAboveMovesEveryRangeAndEditsAtALinesEndKeepAWholeLineRange) {
    auto& editor = Showing();
    editor.Annotations().SetDiagnostics(u"lint", {Diagnostic(Beta), Diagnostic(Two, u"two"), Diagnostic({3, 1, 3, 1}, u"at the end")});
    editor.Annotations().SetHighlights(u"current-statement", {Kestroeditor::LineRange(2), TTextRange{1, 1, 2, 5}});
    Typed(0, u"// a comment\n");
    Typed(13 + 25, u";;");  // at the end of "line two", now line 3
    const auto& diagnostics = editor.Annotations().Diagnostics().at(u"lint");
    EXPECT_EQ(Show(diagnostics[0].Range), "2:7-2:11");
    EXPECT_EQ(Show(diagnostics[1].Range), "3:6-3:9");
    EXPECT_EQ(Show(diagnostics[2].Range), "4:1-4:1");
    const auto& highlights = editor.Annotations().Highlights().at(u"current-statement");
    EXPECT_EQ(Show(highlights[0]), "3:1-3:max") << "a whole line stays its whole line";
    EXPECT_EQ(Show(highlights[1]), "2:1-3:5");
    // Its line deleted with the line break before it: its text is gone, the range is empty
    // where it was, and it stays so.
    Changed({{13 + 16, 11, u""}});
    EXPECT_EQ(Show(editor.Annotations().Highlights().at(u"current-statement")[0]), "2:17-2:17");
}

TEST_F(AnnotationFollowingTest, NothingIsWantedOrFollowedWithoutRangesAndAWholeTextMovesThemOverWhatItChanged) {
    auto& editor = Showing();
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Versions);
    editor.Annotations().SetDiagnostics(u"lint", {Diagnostic(Beta)});
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Changes);
    editor.Annotations().SetHighlights(u"search-hit", {Two});
    editor.Annotations().SetDiagnostics(u"lint", {});
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Changes) << "the highlight still follows";
    editor.Annotations().SetHighlights(u"search-hit", {});
    EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Versions);

    // A copy made afresh says nothing of how the text came about: the ranges move over
    // what differs between Content() and it (nothing, for the same text again).
    editor.Annotations().SetDiagnostics(u"lint", {Diagnostic(Beta), Diagnostic(Two, u"two")});
    Page().SimulateDocumentChanges({++fVersion, true, {{0, 0, editor.Content()}}});
    EXPECT_EQ(Show(editor.Annotations().Diagnostics().at(u"lint")[0].Range), Show(Beta));
    Page().SimulateDocumentChanges({++fVersion, true, {{0, 0, u"new\n" + editor.Content()}}});
    EXPECT_EQ(Show(editor.Annotations().Diagnostics().at(u"lint")[0].Range), "2:7-2:11");
    // Lines that are not Content()'s (the text came on after it): ranges keep their places,
    // inside the new text; later changes move them in it.
    Page().SimulateDocumentChanges({++fVersion, true, {{0, 0, u"alpha\nli"}}});
    EXPECT_EQ(Show(editor.Annotations().Diagnostics().at(u"lint")[0].Range), "2:3-2:3");
    EXPECT_EQ(Show(editor.Annotations().Diagnostics().at(u"lint")[1].Range), "2:3-2:3");
    Typed(0, u"\n");
    EXPECT_EQ(Show(editor.Annotations().Diagnostics().at(u"lint")[1].Range), "3:3-3:3");
    // A change that does not fit the lines (they are not the page's text) moves nothing,
    // and the next content taken brings the lines again.
    Changed({{500, 1, u""}});
    EXPECT_EQ(Show(editor.Annotations().Diagnostics().at(u"lint")[1].Range), "3:3-3:3");
    Page().PostWebMessageAsString(u"content_change;" + Kestro::EscapeText(u"\nalpha\nli"));
    Typed(0, u"\n");
    EXPECT_EQ(Show(editor.Annotations().Diagnostics().at(u"lint")[1].Range), "4:3-4:3");
}

TEST_F(AnnotationFollowingTest, ARestoredPageGetsTheRangesWhereTheTextNowHasThem) {
    auto& editor = Showing();
    editor.Annotations().SetDiagnostics(u"lint", {Diagnostic(Beta, u"v5 is unused")});
    editor.Annotations().SetHighlights(u"search-hit", {Two});
    for (int i = 0; i < 3; ++i) Typed(0, u"int v" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u";\n");
    Page().PostWebMessageAsString(u"content_change;" +
                                  Kestro::EscapeText(u"int v2;\nint v1;\nint v0;\n" + std::u16string(Text)));
    Page().ClearScripts();
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    EXPECT_EQ(MarkerLiterals(), std::vector<std::string>{"{\"owner\":\"lint\",\"markers\":[[4,4,7,4,11,\"v5 is unused\",\"lint\",\"\"]]}"});
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::SetHighlightsBegin), std::vector<std::string>{"{\"kind\":\"search-hit\",\"ranges\":[[5,6,5,9]]}"});
    // The restored model's whole text starts the lines again; typing goes on moving them.
    Page().SimulateDocumentChanges({1, true, {{0, 0, editor.Content()}}});
    Typed(0, u"\n");
    EXPECT_EQ(Show(RangeOf(u"lint")), "5:7-5:11");
}

TEST_F(AnnotationFollowingTest, ADocumentSetAsideAndShownAgainBringsItsMovedRanges) {
    for (const bool pageLost : {false, true}) {
        SCOPED_TRACE(pageLost ? "its model lost with the page" : "its model kept");
        auto& editor = Showing();
        const auto first = editor.OpenDocuments().Shown();
        editor.Annotations().SetDiagnostics(u"lint", {Diagnostic(Beta)});
        editor.Annotations().SetHighlights(u"search-hit", {Two});
        Typed(0, u"a line\n");
        Page().PostWebMessageAsString(u"content_change;" + Kestro::EscapeText(u"a line\n" + std::u16string(Text)));
        const auto second = editor.OpenDocuments().New(u"cpp");
        EXPECT_TRUE(editor.Annotations().Diagnostics().empty());
        EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Versions) << "the new document has no ranges";
        Typed(0, u"typed in the second document\n");  // moves nothing of the first
        if (pageLost) {
            Page().SimulatePageLoss();
            Page().SimulatePageRestored();
        }
        Page().ClearScripts();
        ASSERT_TRUE(editor.OpenDocuments().Show(first));
        EXPECT_EQ(Show(RangeOf(u"lint")), "2:7-2:11");
        EXPECT_EQ(Show(editor.Annotations().Highlights().at(u"search-hit")[0]), "3:6-3:9");
        // A model shown again keeps its markers; a text handed over again gets them anew.
        EXPECT_EQ(MarkerLiterals().size(), pageLost ? 1u : 0u);
        if (pageLost) {
            EXPECT_EQ(MarkerLiterals()[0], "{\"owner\":\"lint\",\"markers\":[[4,2,7,2,11,\"unused\",\"lint\",\"\"]]}");
        }
        EXPECT_EQ(Page().DocumentChangesWanted(), TDocumentChangesWanted::Changes);
        Typed(0, u"\n");  // the first document's lines again
        EXPECT_EQ(Show(RangeOf(u"lint")), "3:7-3:11");
        (void)second;
    }
}

TEST_F(AnnotationFollowingTest, AListSetAfterAnEditOfTheApplicationsFollowsFromItsConfirmationOn) {
    auto& editor = Showing();
    editor.Annotations().SetDiagnostics(u"old", {Diagnostic(Beta)});
    // The application puts a line on top and checks the result at once: the new list is
    // on the edited text, and the page gets it after the edit.
    editor.Edits().ReplaceRange(0, 0, u"#include <x>\n");
    editor.Annotations().SetDiagnostics(u"new", {Diagnostic({2, 7, 2, 11})});
    Typed(0, u"#include <x>\n");  // the edit's own report
    EXPECT_EQ(Show(RangeOf(u"old")), "2:7-2:11") << "a list set before the edit moves with it";
    EXPECT_EQ(Show(RangeOf(u"new")), "2:7-2:11") << "one set after it was on its text already";
    Page().PostWebMessageAsString(u"kestro_edited;1");
    Typed(0, u"\n");
    EXPECT_EQ(Show(RangeOf(u"old")), "3:7-3:11");
    EXPECT_EQ(Show(RangeOf(u"new")), "3:7-3:11");
}

TEST_F(AnnotationFollowingTest, WithoutChangesTheRangesStayAsSet) {
    // The recording engine reports no change by itself: content messages alone move nothing.
    auto& editor = Showing();
    editor.Annotations().SetDiagnostics(u"lint", {Diagnostic(Beta)});
    Page().PostWebMessageAsString(u"content_change;" + Kestro::EscapeText(u"new line\n" + std::u16string(Text)));
    EXPECT_EQ(Show(RangeOf(u"lint")), Show(Beta));
}

}  // namespace
