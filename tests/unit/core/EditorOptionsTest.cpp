// Editor options on the recording engine: the exact scripts with and without them, the
// options sent again after every view the component creates, and texts that are not a
// JSON object refused with nothing stored or sent.
#include "support/TestSupport.h"
#include "unit/core/ModeScripts.h"

#include "component/data/JsonObjectCheck.h"
#include "component/themes/EditorOptions.h"
#include "platform/text/TextEscape.h"
#include "component/PageScripts.h"

namespace {

using namespace KestroTest;
using Kestroeditor::EEditorOptionsError;
using Kestroeditor::emCompare;
using Kestroeditor::emEditor;
namespace Scripts = Kestroeditor::PageScripts;

// The list is taken by value, so the caller's own list stays as it was. Nested calls spell out an
// order: Then(Then(a, x), y) expects a, then x, then y.
std::vector<std::u16string> Then(std::vector<std::u16string> scripts, const std::u16string& last) {
    scripts.push_back(last);
    return scripts;
}

// A sample with a string, a nested object, a boolean and a number. The tests compare it as it
// stands, so the stored text must keep its member order and spacing.
constexpr char16_t Options[] = u"{\"lineNumbers\":\"on\",\"wordWrap\":\"on\",\"minimap\":{\"enabled\":false},\"fontSize\":15}";
// Written out by hand, not built with EscapeText, so a change in the escaping shows up here. Each
// double quote of the options reaches the page as a backslash and a quote, inside a literal in
// single quotes.
constexpr char16_t OptionsScript[] =
    u"kestroSetEditorOptions('{\\\"lineNumbers\\\":\\\"on\\\",\\\"wordWrap\\\":\\\"on\\\","
    u"\\\"minimap\\\":{\\\"enabled\\\":false},\\\"fontSize\\\":15}');";

using EditorOptionsTest = EditorTest;

TEST_F(EditorOptionsTest, WithoutOptionsEverySequenceIsAsBefore) {
    // Startup scripts are kept here because they are what the first comparison looks at; the tests
    // that call Create() plainly start with an empty record.
    auto& editor = Create(/*keepStartupScripts=*/true);
    EXPECT_EQ(editor.Themes().Options(), u"");
    EXPECT_EQ(Scripts(), Then(ModeScripts(emEditor), u"editor.setModel(monaco.editor.createModel('', '')); "));

    // The component starts in the single editor, so going to the diff editor first makes both
    // steps a real change of view.
    for (const auto mode : {emCompare, emEditor}) {
        Page().ClearScripts();
        editor.SetMode(mode);
        EXPECT_EQ(Scripts(), ModeScripts(mode));
    }
    // Writing the empty text stores "none" and sends nothing, now or later.
    Page().ClearScripts();
    // Only the empty text means "none". A blank text such as three spaces is refused, and
    // CheckEditorOptionsText called directly refuses the empty one too.
    editor.Themes().SetOptions(u"");
    EXPECT_TRUE(Scripts().empty());
    editor.SetMode(emCompare);
    EXPECT_EQ(Scripts(), ModeScripts(emCompare));
}

TEST_F(EditorOptionsTest, OptionsGoToTheViewAtOnceAndAfterEveryViewCreatedLater) {
    auto& editor = Create();
    editor.Themes().SetOptions(Options);
    EXPECT_EQ(editor.Themes().Options(), Options);
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{OptionsScript});

    // The diff editor comes twice, so a view created again after a round trip must get the options
    // as well, not only the first of its kind.
    for (const auto mode : {emCompare, emEditor, emCompare}) {
        SCOPED_TRACE(mode == emEditor ? "to the single editor" : "to the diff editor");
        Page().ClearScripts();
        editor.SetMode(mode);
        EXPECT_EQ(Scripts(), Then(ModeScripts(mode), OptionsScript));
    }
    // Commands that re-create the view send them after the view, before the new text.
    Page().ClearScripts();
    // The loop above ended in the diff editor, so closing the file has to create the single editor
    // again.
    editor.CloseFile();
    EXPECT_EQ(Scripts(), Then(Then(ModeScripts(emEditor), OptionsScript), u"editor.setModel(monaco.editor.createModel('', '')); "));
    // Commands that keep the view send nothing again.
    Page().ClearScripts();
    editor.CloseFile();
    editor.SetTheme(u"vs");
    // Only the count is checked: two commands, two scripts. Options sent again by either would
    // make it three.
    EXPECT_EQ(Scripts().size(), 2u);
    EXPECT_EQ(editor.Themes().Options(), Options);

    // Clearing them leaves later views with the create scripts' options alone.
    editor.Themes().SetOptions(u"");
    Page().ClearScripts();
    // The record was emptied after the options were cleared, so the comparison covers the scripts
    // of the new view alone.
    editor.SetMode(emCompare);
    EXPECT_EQ(Scripts(), ModeScripts(emCompare));
}

TEST_F(EditorOptionsTest, TheTextTravelsAsAnEscapedStringNeverAsCode) {
    auto& editor = Create();
    // Valid JSON objects whose strings would end a quoted literal or a script if the
    // text were spliced in as it stands.
    const std::u16string texts[] = {
        u"{\"fontFamily\":\"x'); document.title = 'owned'; ('\"}",
        u"{\"a\":\"\\\\'\\\"\\n</script>&\"}",
        u" {\"wordSeparators\":\"\\t\\u0027\u2028\"}\t\r\n",
        u"{\"glyph\":\"\U0001F600 caf\u00e9\"}",
        // JSON.parse takes unpaired surrogates, raw or escaped, and so does the check.
        u"{\"half\":\"\xD800\", \"other\":\"\\udc00\"}",
        u"{\"big\":1e400,\"deep\":[[[[[[[[{}]]]]]]]]}",
        u"{}",
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(U8(text));
        Page().ClearScripts();
        editor.Themes().SetOptions(text);
        // The text is kept unit for unit, not trimmed or rewritten: the third one keeps its
        // leading space and its trailing tab and line break.
        EXPECT_EQ(editor.Themes().Options(), text);
        // An ASSERT, because the next line indexes the first script and must not run on an empty
        // list.
        ASSERT_EQ(Scripts().size(), 1u);
        const std::u16string& script = Scripts()[0];
        EXPECT_EQ(script, std::u16string(Scripts::EditorOptionsBegin) + Kestro::EscapeText(text) +
                              std::u16string(Scripts::EditorOptionsEnd));
        // The only apostrophes are the two that enclose the literal.
        const std::u16string inside = script.substr(Scripts::EditorOptionsBegin.size(),
                                                    script.size() - Scripts::EditorOptionsBegin.size() - Scripts::EditorOptionsEnd.size());
        EXPECT_EQ(inside.find(u'\''), std::u16string::npos);
        // Having no bare apostrophe is not enough, as escaping could also lose something. Undoing
        // it must give back the whole input, unpaired surrogates included.
        EXPECT_EQ(Kestro::UnescapeText(inside), text);
    }
}

TEST_F(EditorOptionsTest, TextsThatAreNotAJsonObjectAreRefusedAndNothingIsSentOrStored) {
    auto& editor = Create();
    // Valid options go in first, so that a refused text which replaced or cleared them would be
    // noticed below.
    editor.Themes().SetOptions(Options);
    // Some are JSON but no object (an array, 42, null); others are JavaScript but no JSON (single
    // quotes, a trailing comma, \x41). A byte order mark and a no-break space are not JSON white
    // space. The text with a NUL gives its length, 7 units and the NUL, since a plain literal
    // would end before it.
    const std::u16string refused[] = {
        u"lineNumbers: 'on'",
        u"[{\"lineNumbers\":\"on\"}]",
        u"\"on\"",
        u"42",
        u"null",
        u"   ",
        u"{\"a\":1}; document.title = 'owned';",
        u"{\"a\": alert(1)}",
        u"({\"a\":1})",
        u"{'a':1}",
        u"{\"a\":1,}",
        u"{\"a\":1} {\"b\":2}",
        u"{\"a\":1 /* comment */}",
        u"\uFEFF{\"a\":1}",
        std::u16string(u"{\"a\":1}\0", 8),
        u"{\"a\":\"line\nbreak\"}",
        u"{\"a\":\"\\x41\"}",
        u"{\"a\":1.}",
        u"{\"a\":.5}",
        u"{\"a\":+1}",
        u"{\"a\":\u00A01}",
        u"{\"a\":01}",
        u"{\"a\":1",
    };
    for (const std::u16string& text : refused) {
        SCOPED_TRACE(U8(text));
        Page().ClearScripts();
        try {
            editor.Themes().SetOptions(text);
            ADD_FAILURE() << "accepted";
        } catch (const EEditorOptionsError& error) {
            // rfind with position 0 matches only at the start, so this is a prefix test. The
            // reason after the prefix is left to RefusalsSayWhatIsWrongAndWhere.
            EXPECT_EQ(std::string(error.what()).rfind("editor options must be a JSON object: ", 0), 0u) << error.what();
        }
        EXPECT_TRUE(Scripts().empty());
        EXPECT_EQ(editor.Themes().Options(), Options);
    }
    // The options set before are still the ones sent with the next view.
    Page().ClearScripts();
    editor.SetMode(emCompare);
    EXPECT_EQ(Scripts(), Then(ModeScripts(emCompare), OptionsScript));
}

TEST(EditorOptionsText, AnyDepthOfNestingIsCheckedWithoutRecursion) {
    // One stack frame per level would be likely to overflow the stack at this depth. The two
    // functions called here set no limit of their own; the limit of 64 levels belongs to
    // CheckEditorOptionsText.
    const std::size_t depth = 1000000;
    std::u16string deep = u"{\"a\":" + std::u16string(depth, u'[') + std::u16string(depth, u']') + u"}";
    EXPECT_FALSE(Kestroeditor::JsonObjectFault(deep));
    // The outer object is a level too, hence one more than the arrays.
    EXPECT_EQ(Kestroeditor::JsonNestingDepth(deep), depth + 1);
    // Without the last brace the fault lies at the very end, behind a million arrays that all
    // close properly.
    deep.pop_back();
    EXPECT_TRUE(Kestroeditor::JsonObjectFault(deep));
}

TEST(EditorOptionsText, OptionsThePageCannotApplyAreRefusedWithTheReason) {
    // The loops add levels - 1 objects around the innermost one, so nested(64) is 63 + 1. The
    // string inside holds unbalanced brackets and an escaped quote; a count that did not skip
    // strings, or ended this one at the escaped quote, would go wrong.
    const auto nested = [](std::size_t levels) {  // an object nested `levels` deep in all
        std::u16string text;
        for (std::size_t i = 1; i < levels; ++i) text += u"{\"a\":";
        text += u"{\"b\":\"[{\\\"}\"}";  // brackets inside a string do not count
        for (std::size_t i = 1; i < levels; ++i) text += u"}";
        return text;
    };
    EXPECT_NO_THROW(Kestroeditor::CheckEditorOptionsText(nested(64)));
    EXPECT_NO_THROW(Kestroeditor::CheckEditorOptionsText(u"{\"a\":[[[[1]]]],\"b\":{}}"));
    // The 8 units taken off are the six before the x's and the two after them, so the text is
    // exactly as long as allowed.
    const std::u16string longest = u"{\"a\":\"" + std::u16string(Kestroeditor::LongestEditorOptionsText - 8, u'x') + u"\"}";
    ASSERT_EQ(longest.size(), Kestroeditor::LongestEditorOptionsText);
    EXPECT_NO_THROW(Kestroeditor::CheckEditorOptionsText(longest));
    // Each row lies just or far beyond a limit. 64 arrays in an object make 65 levels, and one
    // space after the longest text is one unit too many though still valid JSON. The hundred
    // million spaces are blank, yet the length is what gets reported, so it is judged before the
    // content.
    const struct {
        std::u16string Text;
        std::string Says;
    } cases[] = {
        {nested(65), "editor options are nested too deeply: 65 levels of objects and arrays, at most 64"},
        {nested(10000), "editor options are nested too deeply: 10000 levels"},
        {u"{\"a\":" + std::u16string(64, u'[') + std::u16string(64, u']') + u"}", "editor options are nested too deeply: 65"},
        {longest + u" ", "editor options are too long: 1048577 UTF-16 units, at most 1048576"},
        {std::u16string(100000000, u' '), "editor options are too long: 100000000"},
    };
    for (const auto& row : cases) {
        try {
            Kestroeditor::CheckEditorOptionsText(row.Text);
            ADD_FAILURE() << "accepted " << row.Says;
        } catch (const EEditorOptionsError& error) {
            // Says may stop early, as in the rows that end after the number; only the beginning of
            // the message is compared.
            EXPECT_EQ(std::string(error.what()).rfind(row.Says, 0), 0u) << error.what();
        }
    }
}

TEST(EditorOptionsText, RefusalsSayWhatIsWrongAndWhere) {
    const struct {
        std::u16string Text;
        std::string Says;
    } cases[] = {
        {u"[1]", "the text does not begin with '{' at line 1, column 1 (offset 0)"},
        {u"", "the text is empty or blank"},
        {u"{\"a\":tru}", "expected true, false or null at line 1, column 9 (offset 8)"},
        {u"{\n\"a\":1,\n}", "expected a member name in double quotes at line 3, column 1 (offset 9)"},
        {u"{\"a\" 1}", "expected ':' at line 1, column 6"},
        {u"{\"a\":1]", "expected ',' or '}' at line 1, column 7"},
        {u"{\"a\":[1}", "expected ',' or ']' at line 1, column 8"},
        {u"{\"a\":\"x", "the text ends inside a string at line 1, column 8 (offset 7)"},
        {u"{\"a\":{\"b\":1}", "the text ends inside an object"},
        {u"{\"a\":1} x", "text after the object at line 1, column 9 (offset 8)"},
        {u"{\"a\":\"\t\"}", "a control character in a string"},
        {u"{\"a\":\"\\q\"}", "an unknown escape in a string at line 1, column 8"},
        {u"{\"a\":\"\\u12G4\"}", "expected four hexadecimal digits after \\u at line 1, column 11"},
        {u"{\"a\":-}", "expected a digit at line 1, column 7"},
        {u"{\"a\":1e}", "expected a digit at line 1, column 8"},
        {u"{\"a\":x}", "expected a value at line 1, column 6"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(U8(row.Text));
        try {
            Kestroeditor::CheckEditorOptionsText(row.Text);
            ADD_FAILURE() << "accepted";
        } catch (const EEditorOptionsError& error) {
            // The rows leave out the offset, or the whole place, where the reason alone is of
            // interest; the prefix test allows that.
            EXPECT_EQ(std::string(error.what()).rfind("editor options must be a JSON object: " + row.Says, 0), 0u) << error.what();
        }
    }
}

}  // namespace
