// The lines of a text as the editor's models count them, and the checks of ranges and
// lines against them.
#include "component/annotations/DocumentLines.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kestroeditor::TDocumentLines;
using Kestroeditor::TTextRange;

// A line's length is in UTF-16 units and leaves out its line end. A text has one more line than it
// has line ends, so the empty text has one line of length 0.
TEST(DocumentLinesTest, LinesEndAtCrLfCrOrLfOnly) {
    struct TCase {
        std::u16string Text;
        std::vector<std::int32_t> Lengths;
    };
    // CR LF is one end, but CR CR LF is two, which gives three empty lines. U+2028, U+2029 and
    // U+0085 end nothing: they count as units, and the fifth text is one line of 7. The emoji
    // counts as 2.
    const TCase cases[] = {
        {u"", {0}},
        {u"abc", {3}},
        {u"a\n", {1, 0}},
        {u"a\r\nbc\rd\n\ne", {1, 2, 1, 0, 1}},
        {u"\r\r\n", {0, 0, 0}},
        {u"x\u2028y\u2029z\u0085w", {7}},
        {u"\U0001F600\n", {2, 0}},
    };
    for (const TCase& c : cases) {
        const TDocumentLines lines(c.Text);
        // Must stop the test on a mismatch, since the loop below asks for lines by the expected
        // count and could go past the last one.
        ASSERT_EQ(lines.Count(), static_cast<std::int32_t>(c.Lengths.size())) << c.Lengths.size();
        for (std::size_t i = 0; i < c.Lengths.size(); ++i) EXPECT_EQ(lines.Length(static_cast<std::int32_t>(i + 1)), c.Lengths[i]) << i;
    }
}

// A column may stand one past the last unit, so a line of 2 units has columns 1 to 3, and an empty
// line has column 1.
TEST(DocumentLinesTest, RangesInsideTheTextPassAndOthersSayWhy) {
    const std::u16string text = u"ab\r\ncde\n";  // lines of 2, 3 and 0 units
    const TDocumentLines lines(text);
    // INT32_MAX passes as an end column on a line of 3 units, although 5 is refused there. As a
    // start column it gets no such exception, as the last of the refused ranges shows.
    for (const TTextRange& inside : {TTextRange{1, 1, 1, 1}, TTextRange{1, 1, 3, 1}, TTextRange{2, 4, 2, 4}, TTextRange{1, 3, 2, 1},
                                     TTextRange{2, 1, 2, INT32_MAX}})
        EXPECT_EQ(lines.RangeFault(inside), std::nullopt) << inside.StartLine << ":" << inside.StartColumn << "-" << inside.EndLine << ":" << inside.EndColumn;
    const std::pair<TTextRange, const char*> outside[] = {
        {{0, 1, 1, 1}, "the range starts at line 0, before the first line"},
        {{1, 1, 4, 1}, "the range ends at line 4, and the document has 3 lines"},
        {{1, 4, 1, 4}, "the range starts at column 4 of line 1, which has columns 1 to 3"},
        {{2, 1, 2, 5}, "the range ends at column 5 of line 2, which has columns 1 to 4"},
        {{1, 0, 1, 1}, "the range starts at column 0 of line 1, which has columns 1 to 3"},
        {{2, 2, 2, 1}, "the range ends before it starts"},
        {{2, 1, 1, 3}, "the range ends before it starts"},
        {{1, INT32_MAX, 1, INT32_MAX}, "the range starts at column 2147483647 of line 1, which has columns 1 to 3"},
    };
    for (const auto& [range, why] : outside) EXPECT_EQ(lines.RangeFault(range), std::optional<std::string>(why));
    EXPECT_EQ(lines.LineFault(3), std::nullopt);
    EXPECT_EQ(lines.LineFault(4), std::optional<std::string>("line 4 is beyond the document, which has 3 lines"));
    EXPECT_EQ(TDocumentLines(u"").LineFault(2), std::optional<std::string>("line 2 is beyond the document, which has 1 line"));
    EXPECT_EQ(lines.LineFault(0), std::optional<std::string>("line 0 is before the first line"));
}

}  // namespace
