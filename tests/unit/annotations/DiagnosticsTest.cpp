// Diagnostics on the recording engine: the exact script, texts that travel as data, an
// owner's list replaced and removed, and bad lists refused with nothing stored or sent.
#include "unit/annotations/AnnotationTestSupport.h"

#include <climits>

namespace {

using namespace KestroTest;
using Kestroeditor::EAnnotationError;
using Kestroeditor::TDiagnostic;
using Kestroeditor::TDiagnosticSeverity;
namespace Scripts = Kestroeditor::AnnotationScripts;

using DiagnosticsTest = EditorTest;

TEST_F(DiagnosticsTest, AnOwnersListGoesToThePageAsOneEscapedLiteral) {
    auto& editor = Create();
    editor.SetContent(FourLines);
    // Setting the content may send scripts of its own. Without this the size check below would
    // count them.
    Page().ClearScripts();
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsWarning, {2, 5, 2, 7}, u"unused 'bb'", u"lint", u"W1"},
                                    {Kestroeditor::dsError, {3, 3, 3, 5}, u"emoji", u"", u""}});
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(U8(Scripts()[0]),
              "kestroSetMarkers('{\\\"owner\\\":\\\"lint\\\",\\\"markers\\\":[[4,2,5,2,7,\\\"unused \\u0027bb\\u0027\\\",\\\"lint\\\",\\\"W1\\\"],"
              "[8,3,3,3,5,\\\"emoji\\\",\\\"\\\",\\\"\\\"]]}');");

    // Texts that would end the literal or the script if spliced in travel as data.
    Page().ClearScripts();
    const std::u16string hostile = std::u16string(u"x'); alert(1); ('\\\"\n\r\t\u2028&") + char16_t{0xDC00} + u"\U0001F600";
    editor.Annotations().SetDiagnostics(hostile, {{Kestroeditor::dsHint, {4, 1, 4, INT32_MAX}, hostile, hostile, hostile}});
    // Holds the opening quote of the JSON string but no closing one, which comes with the emoji
    // two lines below. The line separator U+2028 stays as it is in the JSON.
    const std::u16string json = u"\"x'); alert(1); ('\\\\\\\"\\n\\r\\t\u2028&";
    const std::string text = LiteralOf(Scripts()[0], Scripts::SetMarkersBegin);
    const std::string quoted = U8(json) + "\\udc00" + U8(u"\U0001F600\"");
    EXPECT_EQ(text, "{\"owner\":" + quoted + ",\"markers\":[[1,4,1,4,2147483647," + quoted + "," + quoted + "," + quoted + "]]}");
    // Escaping belongs to the script alone: the stored message, and the owner used as the key,
    // keep the text exactly as it was given.
    EXPECT_EQ(editor.Annotations().Diagnostics().at(hostile)[0].Message, hostile);
}

// Lists are kept by owner, so a call touches the list of the owner it names and no other.
TEST_F(DiagnosticsTest, ANewListReplacesTheOwnersAndAnEmptyOneRemovesIt) {
    auto& editor = Create();
    editor.SetContent(FourLines);
    const TDiagnostic first{Kestroeditor::dsError, {1, 1, 1, 4}, u"first", u"", u""};
    const TDiagnostic second{Kestroeditor::dsInformation, {4, 1, 4, 4}, u"second", u"", u""};
    editor.Annotations().SetDiagnostics(u"a", {first});
    editor.Annotations().SetDiagnostics(u"b", {first});
    // Replaces and does not append: "a" ends with the second diagnostic alone, and "b" still has
    // its own copy of the first.
    editor.Annotations().SetDiagnostics(u"a", {second});
    EXPECT_EQ(editor.Annotations().Diagnostics().at(u"a"), std::vector<TDiagnostic>{second});
    EXPECT_EQ(editor.Annotations().Diagnostics().at(u"b"), std::vector<TDiagnostic>{first});
    Page().ClearScripts();
    editor.Annotations().SetDiagnostics(u"a", {});
    EXPECT_EQ(editor.Annotations().Diagnostics().count(u"a"), 0u);
    // The owner's entry is gone from the map, but the page must still be sent an empty list, or it
    // would go on showing the old markers.
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::SetMarkersBegin), std::vector<std::string>{"{\"owner\":\"a\",\"markers\":[]}"});
    // An owner that has none: nothing to tell the page.
    Page().ClearScripts();
    editor.Annotations().SetDiagnostics(u"never", {});
    EXPECT_TRUE(Scripts().empty());
    editor.Annotations().ClearDiagnostics();
    EXPECT_TRUE(editor.Annotations().Diagnostics().empty());
    // Clearing sends one empty list for each owner that still has diagnostics. "a" was removed
    // above and "never" was not stored, so "b" is the one left.
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::SetMarkersBegin), std::vector<std::string>{"{\"owner\":\"b\",\"markers\":[]}"});
}

// The list is checked as a whole before it takes effect: a good diagnostic ahead of the bad one is
// not kept either.
TEST_F(DiagnosticsTest, ABadListIsRefusedWithTheReasonAndNothingStoredOrSent) {
    auto& editor = Create();
    editor.SetContent(FourLines);
    const TDiagnostic good{Kestroeditor::dsError, {1, 1, 1, 2}, u"good", u"", u""};
    // Gives the owner a stored list, so the last check can tell an untouched list from one that a
    // refused call has emptied or replaced.
    editor.Annotations().SetDiagnostics(u"lint", {good});
    Page().ClearScripts();
    struct TCase {
        std::u16string Owner;
        TDiagnostic Bad;
        const char* Reason;
    };
    const TCase cases[] = {
        {u"lint", {Kestroeditor::dsError, {5, 1, 5, 1}, u"m", u"", u""},
         "diagnostic 2 of owner \"lint\": the range starts at line 5, and the document has 4 lines"},
        {u"lint", {Kestroeditor::dsError, {2, 1, 2, 9}, u"m", u"", u""},
         "diagnostic 2 of owner \"lint\": the range ends at column 9 of line 2, which has columns 1 to 8"},
        {u"lint", {Kestroeditor::dsError, {3, 3, 2, 1}, u"m", u"", u""}, "diagnostic 2 of owner \"lint\": the range ends before it starts"},
        {u"lint", {Kestroeditor::dsError, {1, 1, 1, 1}, u"", u"", u""}, "diagnostic 2 of owner \"lint\": it has no message"},
        {u"lint", {static_cast<TDiagnosticSeverity>(9), {1, 1, 1, 1}, u"m", u"", u""},
         "diagnostic 2 of owner \"lint\": its severity 9 is none of hint, information, warning, error"},
        {u"", {Kestroeditor::dsError, {1, 1, 1, 1}, u"m", u"", u""}, "diagnostics need an owner's name"},
    };
    for (const TCase& c : cases) {
        try {
            editor.Annotations().SetDiagnostics(c.Owner, {good, c.Bad});
            // Reached when the call did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.Reason;
        } catch (const EAnnotationError& error) {
            EXPECT_STREQ(error.what(), c.Reason);
        }
    }
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(editor.Annotations().Diagnostics().at(u"lint"), std::vector<TDiagnostic>{good});
}

}  // namespace
