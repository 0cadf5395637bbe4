// Custom themes on the recording engine: the script that defines one, the text as data,
// a theme defined again, and names and texts the page cannot take refused with the reason.
#include "unit/annotations/AnnotationTestSupport.h"

namespace {

using namespace KestroTest;
using Kestroeditor::EThemeError;

using ThemesTest = EditorTest;

// The text given is the text sent: the scripts hold it character for character, with just the
// quoting the literal needs, and it is not written anew from the parsed members.
TEST_F(ThemesTest, AThemeIsDefinedAsDataAndChosenWithTheThemeWriter) {
    auto& editor = Create();
    const std::u16string theme = u"{\"base\":\"vs-dark\",\"inherit\":true,\"rules\":[{\"token\":\"comment\",\"foreground\":\"6a9955\"}],"
                                 u"\"colors\":{\"editor.background\":\"#1b2430\"}}";
    editor.DefineTheme(u"ocean-2", theme);
    editor.SetTheme(u"ocean-2");
    EXPECT_EQ(Plain(Scripts()),
              (std::vector<std::string>{"kestroDefineTheme('ocean-2', '{\\\"base\\\":\\\"vs-dark\\\",\\\"inherit\\\":true,\\\"rules\\\":[{"
                                        "\\\"token\\\":\\\"comment\\\",\\\"foreground\\\":\\\"6a9955\\\"}],\\\"colors\\\":{\\\"editor.background\\\":"
                                        "\\\"#1b2430\\\"}}');",
                                        "monaco.editor.setTheme('ocean-2');"}));
    // Defined again: the page gets the new text; a restored page defines each theme once, before choosing it.
    editor.DefineTheme(u"ocean-2", u"{\"base\":\"vs\"}");
    // The spaces around the object and the text that would close the call are there to show, after
    // the restore, that the theme came back unchanged.
    editor.DefineTheme(u"night", u" {\"base\":\"hc-black\",\"x\":\"');alert(1)//\"} ");
    Page().ClearScripts();
    // Losing and restoring the page makes the editor send its state again. The list was cleared
    // first, so Scripts()[0] is the first script of the restore.
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    // The first text of "ocean-2" is not replayed, and the theme keeps its place ahead of "night",
    // which was defined later.
    EXPECT_EQ(U8(Scripts()[0]), "kestroDefineTheme('ocean-2', '{\\\"base\\\":\\\"vs\\\"}');");
    EXPECT_EQ(LiteralOf(Scripts()[1], u"kestroDefineTheme('night', '"), " {\"base\":\"hc-black\",\"x\":\"');alert(1)//\"} ");
    // "night" was defined last but never chosen, so the restore ends with the theme set before the
    // loss.
    EXPECT_EQ(U8(Scripts().back()), "monaco.editor.setTheme('ocean-2');");
}

TEST_F(ThemesTest, NamesAndTextsThePageCannotTakeAreRefusedWithTheReason) {
    auto& editor = Create();
    struct TCase {
        std::u16string Name;
        std::u16string Text;
        const char* Reason;
    };
    // The name is checked, then the JSON, then the members. Offsets count from 0: in the text with
    // the trailing comma, the brace stands at 13, where a member name should begin. In the last
    // case the later "base" counts, so the valid "vs" before it does not help.
    const TCase cases[] = {
        {u"my theme", u"{\"base\":\"vs\"}", "theme \"my theme\": a theme's name is 1 to 128 letters, digits and \"-\""},
        {u"", u"{\"base\":\"vs\"}", "theme \"\": a theme's name is 1 to 128 letters, digits and \"-\""},
        {u"vs-dark", u"{\"base\":\"vs\"}", "theme \"vs-dark\": the built-in themes cannot be defined again"},
        {u"t", u"[1]", "theme \"t\" must be a JSON object: the text does not begin with '{' at offset 0"},
        {u"t", u"{\"base\":\"vs\",}", "theme \"t\" must be a JSON object: expected a member name in double quotes at offset 13"},
        {u"t", u"{}", "theme \"t\": its base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\""},
        {u"t", u"{\"base\":\"dark\"}", "theme \"t\": its base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\""},
        {u"t", u"{\"base\":[\"vs\"]}", "theme \"t\": its base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\""},
        {u"t", u"{\"base\":\"vs\",\"inherit\":\"yes\"}", "theme \"t\": its inherit must be true or false"},
        {u"t", u"{\"base\":\"vs\",\"rules\":{}}", "theme \"t\": its rules must be an array"},
        {u"t", u"{\"base\":\"vs\",\"colors\":[]}", "theme \"t\": its colors must be an object"},
        {u"t", u"{\"base\":\"vs\",\"base\":\"none\"}", "theme \"t\": its base must be one of \"vs\", \"vs-dark\", \"hc-black\", \"hc-light\""},
    };
    // The whole message is compared, so a change of wording has to be made in the table as well.
    for (const TCase& c : cases) {
        try {
            editor.DefineTheme(c.Name, c.Text);
            ADD_FAILURE() << "accepted: " << c.Reason;
        } catch (const EThemeError& error) {
            EXPECT_STREQ(error.what(), c.Reason);
        }
    }
    // 65 opening brackets with one closing bracket must end in the same exception type; the reason
    // is not compared here.
    EXPECT_THROW(editor.DefineTheme(u"deep", std::u16string(65, u'[') + u"]"), EThemeError);
    // No refused definition has reached the page, neither from the table nor from the nested text.
    EXPECT_TRUE(Scripts().empty());
    // An escaped key is the key JSON.parse reads.
    EXPECT_NO_THROW(editor.DefineTheme(u"t", u"{\"\\u0062ase\":\"hc-light\"}"));
}

}  // namespace
