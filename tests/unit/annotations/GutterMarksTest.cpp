// Gutter marks and highlights on the recording engine: the scripts, the lines the page
// reports, the glyph margin's presses, and bad kinds, styles, lines and ranges refused.
#include "unit/annotations/AnnotationTestSupport.h"

namespace {

using namespace KestroTest;
using Kestroeditor::EAnnotationError;
using Kestroeditor::TGutterMark;
namespace Scripts = Kestroeditor::AnnotationScripts;

using GutterMarksTest = EditorTest;

// Turns a refusal into its text, so that one comparison checks both that the call threw and why. A
// call that does not throw gives "accepted", which matches none of the expected reasons.
// Exceptions of other types are not caught here and fail the test.
template <class TCall>
std::string Refusal(TCall call) {
    try {
        call();
    } catch (const EAnnotationError& error) {
        return error.what();
    }
    return "accepted";
}

// The margin script goes ahead of the first mark and is not repeated for the second. Its argument
// is false here because no handler for presses is set; with one it is true. Marks are numbered
// from 1 in the order they are added, and the scripts name them by that number.
TEST_F(GutterMarksTest, MarksGoToThePageAndTheGlyphMarginIsShownOnce) {
    auto& editor = Create();
    editor.SetContent(FourLines);
    Page().ClearScripts();
    const auto first = editor.Annotations().AddMark(u"bookmark", 2);
    const auto second = editor.Annotations().AddMark(u"breakpoint", 4);
    EXPECT_EQ(Plain(Scripts()), (std::vector<std::string>{"kestroUseGlyphMargin(false);",
                                                          "kestroAddMarks('[[1,\\\"bookmark\\\",2]]');",
                                                          "kestroAddMarks('[[2,\\\"breakpoint\\\",4]]');"}));
    EXPECT_EQ(editor.Annotations().Marks(), (std::vector<TGutterMark>{{first, u"bookmark", 2}, {second, u"breakpoint", 4}}));
    Page().ClearScripts();
    EXPECT_TRUE(editor.Annotations().RemoveMark(first));
    // The mark is already gone, so the result is false and no second script goes out, as the
    // single script below confirms.
    EXPECT_FALSE(editor.Annotations().RemoveMark(first));
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroRemoveMarks('[1]');"});
    // A new view shows the margin again.
    Page().ClearScripts();
    // One mark is left at this point, and the margin was shown in the old view only, so the script
    // has to be sent again for the new one.
    editor.SetMode(Kestroeditor::emCompare);
    EXPECT_EQ(Scripts().back(), u"kestroUseGlyphMargin(false);");
}

// A report is a list of pairs, a mark's number and its new line. The component takes the lines
// from the page, so its own list follows edits made there.
TEST_F(GutterMarksTest, ThePagesReportsMoveMarksAndMalformedOnesChangeNothing) {
    auto& editor = Create();
    editor.SetContent(FourLines);
    const auto a = editor.Annotations().AddMark(u"bookmark", 1);
    const auto b = editor.Annotations().AddMark(u"bookmark", 2);
    const auto c = editor.Annotations().AddMark(u"breakpoint", 3);
    int changes = 0;
    // Set after the marks are added, so the counter starts with the reports.
    editor.Annotations().SetOnMarksChange([&](Kestroeditor::TObject&) { ++changes; });
    Page().PostWebMessageAsString(u"kestro_marks;2;7;1;9");
    EXPECT_EQ(changes, 1);
    // Marks come back ordered by line, not by number: 3, 7, 9 belong to the marks added third,
    // second and first.
    EXPECT_EQ(editor.Annotations().Marks(), (std::vector<TGutterMark>{{c, u"breakpoint", 3}, {b, u"bookmark", 7}, {a, u"bookmark", 9}}));
    // Besides broken fields, the list has an unknown mark (99), lines below 1, a wrong prefix, and
    // one valid report, "3;3", which moves mark 3 to the line it is already on and so is no
    // change.
    for (const std::u16string message : {u"kestro_marks;", u"kestro_marks;3", u"kestro_marks;3;x", u"kestro_marks;99;5",
                                         u"kestro_marks;3;0", u"kestro_marks;3;-4", u"kestro_marks;3;3", u"kestro_marks;;;;",
                                         u"xkestro_marks;3;8", u"kestro_marks"}) {
        Page().PostWebMessageAsString(message);
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editor.Annotations().Marks(u"breakpoint"), (std::vector<TGutterMark>{{c, u"breakpoint", 3}}));
}

// The search is for one kind, starts beyond the given line, and wraps at either end of the
// document. The given line itself comes last, so it is the answer only when no other line has a
// mark of that kind.
TEST_F(GutterMarksTest, ToggleAndTheNextMarkGoRoundTheDocument) {
    auto& editor = Create();
    editor.SetContent(u"1\n2\n3\n4\n5\n6\n");
    // 0 stands for "no such mark", which cannot be mistaken for a line because lines start at 1.
    EXPECT_EQ(editor.Annotations().NextMarkLine(u"bookmark", 3), 0);
    EXPECT_TRUE(editor.Annotations().ToggleMark(u"bookmark", 2));
    EXPECT_EQ(editor.Annotations().NextMarkLine(u"bookmark", 2), 2) << "the only mark";
    EXPECT_TRUE(editor.Annotations().ToggleMark(u"bookmark", 5));
    EXPECT_TRUE(editor.Annotations().ToggleMark(u"breakpoint", 4));
    const std::tuple<int, bool, int> cases[] = {{1, true, 2}, {2, true, 5}, {4, true, 5}, {5, true, 2}, {7, true, 2},
                                                {6, false, 5}, {5, false, 2}, {2, false, 5}, {1, false, 5}};
    for (const auto& [from, forward, expected] : cases) EXPECT_EQ(editor.Annotations().NextMarkLine(u"bookmark", from, forward), expected) << from << forward;
    Page().ClearScripts();
    EXPECT_FALSE(editor.Annotations().ToggleMark(u"bookmark", 5));
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroRemoveMarks('[2]');"});
    editor.Annotations().ClearMarks(u"breakpoint");
    EXPECT_EQ(editor.Annotations().Marks().size(), 1u);
    editor.Annotations().ClearMarks();
    EXPECT_TRUE(editor.Annotations().Marks().empty());
}

// Setting a handler makes the page show the margin and report presses. A press arrives as a
// message with the line, the button and three flags in the order Shift, Alt, Ctrl.
TEST_F(GutterMarksTest, APressInTheGlyphMarginReachesTheHandlerWithLineButtonAndKeys) {
    auto& editor = Create();
    std::vector<std::tuple<int, Kestro::TMouseButton, Kestro::TShiftState>> presses;
    Page().ClearScripts();
    editor.Annotations().SetOnGlyphMarginClick([&](Kestroeditor::TObject&, std::int32_t line, Kestro::TMouseButton button, Kestro::TShiftState shift) {
        presses.emplace_back(line, button, shift);
    });
    EXPECT_EQ(Plain(Scripts()), std::vector<std::string>{"kestroUseGlyphMargin(true);"});
    // Takes the place of the first handler. Both add to the same list, so if the first were still
    // called, the two good presses would give four entries and not two.
    editor.Annotations().SetOnGlyphMarginClick([&](auto&, std::int32_t line, Kestro::TMouseButton button, Kestro::TShiftState shift) {
        presses.emplace_back(line, button, shift);
    });
    EXPECT_EQ(Scripts().size(), 1u) << "the page reports presses already";
    Page().PostWebMessageAsString(u"kestro_glyph_click;12;right;1;0;1");
    Page().PostWebMessageAsString(u"kestro_glyph_click;3;left;0;1;0");
    Page().PostWebMessageAsString(u"kestro_glyph_click;0;left;0;0;0");
    Page().PostWebMessageAsString(u"kestro_glyph_click;x;left;0;0;0");
    ASSERT_EQ(presses.size(), 2u);
    // The flags 1;0;1 are read as Shift and Ctrl, and 0;1;0 in the next press as Alt.
    EXPECT_EQ(presses[0], std::make_tuple(12, Kestro::mbRight, Kestro::TShiftState{Kestro::ssShift, Kestro::ssCtrl}));
    EXPECT_EQ(presses[1], std::make_tuple(3, Kestro::mbLeft, Kestro::TShiftState{Kestro::ssAlt}));
}

// A refused call leaves the marks, the highlights and the page as they were. The texts are
// compared in full because they reach the caller as the exception's message.
TEST_F(GutterMarksTest, KindsStylesLinesAndRangesThatCannotBeShownAreRefused) {
    auto& editor = Create();
    editor.SetContent(FourLines);
    // Added before the scripts are cleared, so that there is a mark a refused call could damage,
    // and its own scripts are not counted at the end.
    editor.Annotations().AddMark(u"bookmark", 1);
    Page().ClearScripts();
    EXPECT_EQ(Refusal([&] { editor.Annotations().AddMark(u"flag", 1); }), "mark kind \"flag\" is neither built in nor defined");
    EXPECT_EQ(Refusal([&] { editor.Annotations().AddMark(u"bookmark", 5); }), "a mark on line 5 is beyond the document, which has 4 lines");
    EXPECT_EQ(Refusal([&] { editor.Annotations().ToggleMark(u"bookmark", 0); }), "a mark on line 0 is before the first line");
    EXPECT_EQ(Refusal([&] { editor.Annotations().DefineMarkKind(u"a b", {u"x", u"#fff", u""}); }),
              "mark kind \"a b\": a name is 1 to 64 letters, digits, \"-\" and \"_\"");
    EXPECT_EQ(Refusal([&] { editor.Annotations().DefineMarkKind(u"", {u"x", u"#fff", u""}); }),
              "mark kind \"\": a name is 1 to 64 letters, digits, \"-\" and \"_\"");
    // The name is valid here, so the check goes on to the glyph, and in the loop further down to
    // the colour. A definition with several faults would need care about which one is reported.
    EXPECT_EQ(Refusal([&] { editor.Annotations().DefineMarkKind(u"flag", {u"", u"#fff", u""}); }),
              "mark kind \"flag\": its glyph must be 1 to 8 UTF-16 units without control characters");
    EXPECT_EQ(Refusal([&] { editor.Annotations().DefineMarkKind(u"flag", {u"a\nb", u"#fff", u""}); }),
              "mark kind \"flag\": its glyph must be 1 to 8 UTF-16 units without control characters");
    // Two and five digits, letters that are not hexadecimal, a missing "#", text after a good
    // colour, and no colour at all. A mark kind must have a glyph colour.
    for (const std::u16string color : {u"red", u"#ff", u"#fffff", u"#ggg", u"fff", u"#fff; x", u""})
        EXPECT_EQ(Refusal([&] { editor.Annotations().DefineMarkKind(u"flag", {u"F", color, u""}); }),
                  "mark kind \"flag\": its glyph colour \"" + U8(color) + "\" is not \"#\" and 3, 4, 6 or 8 hexadecimal digits");
    // The background is good, so the border is the one named. Unlike a mark's colour, a
    // highlight's border may be empty, as the next test shows.
    EXPECT_EQ(Refusal([&] { editor.Annotations().DefineHighlightKind(u"hit", {u"#ff0000", u"blue", false}); }),
              "highlight kind \"hit\": its border colour \"blue\" is not \"#\" and 3, 4, 6 or 8 hexadecimal digits");
    EXPECT_EQ(Refusal([&] { editor.Annotations().SetHighlights(u"hit", {{1, 1, 1, 2}}); }), "highlight kind \"hit\" is neither built in nor defined");
    // "search-hit" is accepted without being defined, so its ranges are what is checked. The first
    // one is good, yet it is not stored, as the empty highlights below show.
    EXPECT_EQ(Refusal([&] { editor.Annotations().SetHighlights(u"search-hit", {{1, 1, 1, 2}, {1, 1, 1, 9}}); }),
              "highlight 2 of kind \"search-hit\": the range ends at column 9 of line 1, which has columns 1 to 7");
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(editor.Annotations().Marks().size(), 1u);
    EXPECT_TRUE(editor.Annotations().Highlights().empty());
}

// Descriptions, glyphs and colours arrive as they were given, once the literal is read back: the
// apostrophe, the closing tag and the mixed case of "#FFcc00" are unchanged.
TEST_F(GutterMarksTest, KindsAndHighlightsGoToThePageAsData) {
    auto& editor = Create();
    editor.SetContent(FourLines);
    Page().ClearScripts();
    editor.Annotations().DefineMarkKind(u"warn_1", {u"\u26A0'", u"#FFcc00", u"a \"warning\" </style>"});
    editor.Annotations().DefineHighlightKind(u"hit", {u"#ff000080", u"", true});
    editor.Annotations().SetHighlights(u"hit", {{1, 1, 2, 3}, {4, 1, 4, 4}});
    // An empty list is still sent, so that the page takes the two ranges away, and the kind's
    // entry is removed from the stored highlights.
    editor.Annotations().SetHighlights(u"hit", {});
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::DefineMarkKindBegin),
              std::vector<std::string>{U8(u"{\"kind\":\"warn_1\",\"glyph\":\"\u26A0'\",\"color\":\"#FFcc00\",\"description\":\"a \\\"warning\\\" </style>\"}")});
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::DefineHighlightKindBegin),
              std::vector<std::string>{"{\"kind\":\"hit\",\"background\":\"#ff000080\",\"border\":\"\",\"wholeLine\":true}"});
    EXPECT_EQ(LiteralsOf(Scripts(), Scripts::SetHighlightsBegin),
              (std::vector<std::string>{"{\"kind\":\"hit\",\"ranges\":[[1,1,2,3],[4,1,4,4]]}", "{\"kind\":\"hit\",\"ranges\":[]}"}));
    EXPECT_TRUE(editor.Annotations().Highlights().empty());
}

}  // namespace
