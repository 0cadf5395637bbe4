// Custom themes on the recording engine: the script that defines one, the text as data,
// a theme defined again, names, texts and colours the page cannot take refused with the
// reason, and a theme the page itself refuses.
#include "unit/annotations/AnnotationTestSupport.h"

namespace {

using namespace KestroTest;
using Kestroeditor::EThemeError;

using ThemesTest = EditorTest;

// The recording engine keeps each script the editor runs, so the test can compare whole scripts:
// first those of the normal calls, then those a lost and restored page is given.
TEST_F(ThemesTest, AThemeIsDefinedAsDataAndChosenWithTheThemeWriter) {
    auto& editor = Create();
    // The literal has one level of escaping, for C++. The expected script below has one more,
    // because each double quote of the theme arrives there with a backslash inside a single-quoted
    // JavaScript string.
    const std::u16string theme = u"{\"base\":\"vs-dark\",\"inherit\":true,\"rules\":[{\"token\":\"comment\",\"foreground\":\"6a9955\"}],"
                                 u"\"colors\":{\"editor.background\":\"#1b2430\"}}";
    editor.Themes().Define(u"ocean-2", theme);
    editor.SetTheme(u"ocean-2");
    // The whole list is compared, so exactly two scripts may run, the definition before the
    // choice. The 1 in the second is the number of this choice; each later choice gets the next
    // one.
    EXPECT_EQ(Plain(Scripts()),
              (std::vector<std::string>{"kestroDefineTheme('ocean-2', '{\\\"base\\\":\\\"vs-dark\\\",\\\"inherit\\\":true,\\\"rules\\\":[{"
                                        "\\\"token\\\":\\\"comment\\\",\\\"foreground\\\":\\\"6a9955\\\"}],\\\"colors\\\":{\\\"editor.background\\\":"
                                        "\\\"#1b2430\\\"}}');",
                                        "kestroSetTheme(1, 'ocean-2');"}));
    // Defined again: the page gets the new text; a restored page defines each theme once, before choosing it.
    editor.Themes().Define(u"ocean-2", u"{\"base\":\"vs\"}");
    // The quote and bracket inside this text would end the script's string literal early if they
    // were copied unescaped, and the spaces at both ends show whether the text is trimmed. The
    // comparison after the restore expects every character back.
    editor.Themes().Define(u"night", u" {\"base\":\"hc-black\",\"x\":\"');alert(1)//\"} ");
    // Drops the scripts of the calls above, so that index 0 below is the first script of the
    // restore.
    Page().ClearScripts();
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    // The name was defined twice, but only its later text is sent, and it keeps its place ahead of
    // "night", which was defined after it.
    EXPECT_EQ(U8(Scripts()[0]), "kestroDefineTheme('ocean-2', '{\\\"base\\\":\\\"vs\\\"}');");
    EXPECT_EQ(LiteralOf(Scripts()[1], u"kestroDefineTheme('night', '"), " {\"base\":\"hc-black\",\"x\":\"');alert(1)//\"} ");
    // The restore chooses the theme under a new number: 2 follows the 1 of the only SetTheme call,
    // so defining a theme again takes no number.
    EXPECT_EQ(U8(Scripts().back()), "kestroSetTheme(2, 'ocean-2');");
}

// Each refusal must throw EThemeError with the exact message, and nothing may reach the page.
TEST_F(ThemesTest, NamesAndTextsThePageCannotTakeAreRefusedWithTheReason) {
    auto& editor = Create();
    struct TCase {
        std::u16string Name;
        std::u16string Text;
        const char* Reason;
    };
    // An offset counts from 0 in the theme's text: in {"base":"vs",} the comma is at 12 and the
    // brace found instead of a member name at 13. In the last case the name "base" comes twice and
    // the later value, "none", is the one judged.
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
    for (const TCase& c : cases) {
        try {
            editor.Themes().Define(c.Name, c.Text);
            // Reached only when Define did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.Reason;
        } catch (const EThemeError& error) {
            // Both sides are C strings, so they are compared by their characters; EXPECT_EQ would
            // compare the pointers.
            EXPECT_STREQ(error.what(), c.Reason);
        }
    }
    // Here only the type of the exception is checked, not its reason.
    EXPECT_THROW(editor.Themes().Define(u"deep", std::u16string(65, u'[') + u"]"), EThemeError);
    // Covers all refusals above at once: the text is judged before any script runs. It has to come
    // before the accepted definition below.
    EXPECT_TRUE(Scripts().empty());
    // An escaped key is the key JSON.parse reads.
    EXPECT_NO_THROW(editor.Themes().Define(u"t", u"{\"\\u0062ase\":\"hc-light\"}"));
}

TEST_F(ThemesTest, EveryColourIsOneTheLibraryReadsAndARefusalNamesItsPlaceAndValue) {
    auto& editor = Create();
    // Both helpers wrap their argument in a theme with a valid base, so a refusal can only come
    // from the colours or rules under test.
    const auto colors = [](std::u16string_view members) { return u"{\"base\":\"vs\",\"colors\":{" + std::u16string(members) + u"}}"; };
    const auto rules = [](std::u16string_view list) { return u"{\"base\":\"vs\",\"rules\":[" + std::u16string(list) + u"]}"; };
    // Three rules have three message endings. General colours need "#" and 3, 4, 6 or 8 digits;
    // editor.background and editor.foreground need "#" and 6 or 8; token colours take 6 or 8 with
    // or without "#".
    const std::string colour = ", not a colour \"#RGB\", \"#RGBA\", \"#RRGGBB\" or \"#RRGGBBAA\"";
    const std::string tokenDefault = ", not a colour \"#RRGGBB\" or \"#RRGGBBAA\" (the default token colours take no other form)";
    const std::string token = ", not a token colour of 6 or 8 hexadecimal digits (\"rrggbb\" or \"rrggbbaa\", with or without \"#\")";
    struct TCase {
        std::u16string Text;
        std::string Reason;
    };
    // The index in a message counts every element of the array, even one that is not an object:
    // with 7 in the middle, the bad rule is rules[2]. A long value is cut in the message, so 70
    // characters appear as the first 64 and "...".
    const TCase refused[] = {
        {colors(u"\"editor.background\":\"notacolour\""), "colors[\"editor.background\"] is \"notacolour\"" + tokenDefault},
        {colors(u"\"editor.background\":\"#12345\""), "colors[\"editor.background\"] is \"#12345\"" + tokenDefault},
        // The short forms are colours, but not token colours, which these two also give.
        {colors(u"\"editor.foreground\":\"#abc\""), "colors[\"editor.foreground\"] is \"#abc\"" + tokenDefault},
        {colors(u"\"editor.lineHighlightBackground\":\"blue\""), "colors[\"editor.lineHighlightBackground\"] is \"blue\"" + colour},
        {colors(u"\"a\":\"#fff\",\"b\":\"123456\""), "colors[\"b\"] is \"123456\"" + colour},
        {colors(u"\"a\":\"#12g456\""), "colors[\"a\"] is \"#12g456\"" + colour},
        {colors(u"\"a\":\"#1234567\""), "colors[\"a\"] is \"#1234567\"" + colour},
        {colors(u"\"a\":\"\""), "colors[\"a\"] is \"\"" + colour},
        {colors(u"\"a\":\"#fff\",\"a\":\"red\""), "colors[\"a\"] is \"red\"" + colour},  // the value JSON.parse keeps
        {rules(u"{\"token\":\"comment\",\"foreground\":\"green\"}"), "rules[0].foreground is \"green\"" + token},
        {rules(u"{\"token\":\"a\"},7,{\"token\":\"b\",\"background\":\"#fff\"}"), "rules[2].background is \"#fff\"" + token},
        {rules(u"{\"token\":\"a\",\"foreground\":\"12345\"}"), "rules[0].foreground is \"12345\"" + token},
        {rules(u"{\"token\":\"a\",\"foreground\":\"##123456\"}"), "rules[0].foreground is \"##123456\"" + token},
        {rules(u"{\"token\":\"a\",\"foreground\":\"1234567\"}"), "rules[0].foreground is \"1234567\"" + token},
        {rules(u"{\"token\":\"a\",\"foreground\":\"\"}"), "rules[0].foreground is \"\"" + token},
        {rules(u"{\"token\":\"a\",\"foreground\":\"" + std::u16string(70, u'x') + u"\"}"),
         "rules[0].foreground is \"" + std::string(64, 'x') + "...\"" + token},
    };
    for (const TCase& c : refused) {
        // Adds the theme's text to any failure in this round, since the cases share one name, "t".
        SCOPED_TRACE(U8(c.Text));
        try {
            editor.Themes().Define(u"t", c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const EThemeError& error) {
            EXPECT_EQ(error.what(), "theme \"t\": " + c.Reason);
        }
    }
    EXPECT_TRUE(Scripts().empty());
    // The counterparts of the refusals: a repeated key passes when its last value is a colour,
    // digits may be of either case, and neither a rule's unknown member nor a list element that is
    // no rule is judged.
    const std::u16string accepted[] = {
        colors(u"\"editor.background\":\"#1b2430\",\"editor.foreground\":\"#D8DEE9cc\""),
        colors(u"\"a\":\"#fff\",\"b\":\"#FfFf\",\"c\":\"#a0b1c2\",\"d\":\"#a0b1c2d3\""),
        colors(u"\"a\":\"red\",\"a\":\"#fff\""),
        colors(u"\"a\":12,\"b\":null,\"editor.background\":{\"x\":\"red\"}"),  // not texts: the page leaves them out
        colors(u"\"\\u0061\":\"\\u0023fff\""),  // escapes read as JSON.parse reads them
        rules(u"{\"token\":\"a\",\"foreground\":\"6a9955\",\"background\":\"#6A9955\"},{\"token\":\"b\",\"foreground\":\"6a995580\"}"),
        rules(u"{\"token\":\"c\",\"background\":\"#6a995580\",\"fontStyle\":\"italic\"},7,\"x\",null,{\"no\":\"token\"}"),
        rules(u"{\"token\":\"d\",\"foreground\":[\"red\"],\"background\":3,\"x\":\"red\"}"),
    };
    for (const std::u16string& text : accepted) EXPECT_NO_THROW(editor.Themes().Define(u"t", text)) << U8(text);
}

// Choices are numbered from 1, and the page's report names the one it refused. That number decides
// whether the theme on show changes back or a later choice stands.
TEST_F(ThemesTest, AThemeThePageRefusesIsForgottenAndTheThemeOnShowIsKept) {
    auto& editor = Create();
    std::vector<std::pair<std::string, std::string>> errors;
    editor.Themes().SetOnError([&](Kestroeditor::TObject&, std::u16string theme, std::u16string reason) {
        errors.emplace_back(U8(theme), U8(reason));
    });
    // Plays the page's report: the number of the refused choice, the theme, and the theme still
    // shown. The reason holds a semicolon, the character that also ends the message's name, so it
    // must come through uncut.
    const auto refused = [&](std::string_view request, std::string_view theme, std::string_view shown) {
        const std::string report = "kestro_theme_failed;{\"request\":\"" + std::string(request) + "\",\"theme\":\"" + std::string(theme) +
                                   "\",\"shown\":\"" + std::string(shown) + "\",\"reason\":\"Illegal value for token color: ;x\"}";
        Page().PostWebMessageAsString(U16(std::string_view(report)));
    };
    editor.Themes().Define(u"ocean", u"{\"base\":\"vs\"}");
    editor.SetTheme(u"ocean");  // choice 1
    editor.Themes().Define(u"storm", u"{\"base\":\"hc-black\"}");
    editor.SetTheme(u"storm");  // choice 2
    EXPECT_EQ(editor.Theme(), u"storm");
    // Choice 2 is the latest, so Theme() returns to the theme the page still shows.
    refused("2", "storm", "ocean");
    EXPECT_EQ(editor.Theme(), u"ocean");
    EXPECT_EQ(errors, (std::vector<std::pair<std::string, std::string>>{{"storm", "Illegal value for token color: ;x"}}));
    // A refusal of an earlier choice leaves a later one alone.
    editor.Themes().Define(u"storm", u"{\"base\":\"hc-black\"}");
    editor.SetTheme(u"storm");  // choice 3
    editor.SetTheme(u"vs");     // choice 4
    // Choice 4 came after 3, so "vs" stays chosen, although the refusal is still reported to the
    // handler.
    refused("3", "storm", "ocean");
    EXPECT_EQ(editor.Theme(), u"vs");
    editor.SetTheme(u"ocean");  // choice 5
    // A definition refused again goes back to the one before it.
    editor.Themes().Define(u"ocean", u"{\"base\":\"vs-dark\"}");
    // Choice 5 was made with the "vs" text, and the "vs-dark" text came after it. The refusal
    // drops only the newer text, so the theme stays defined and chosen.
    refused("5", "ocean", "ocean");
    EXPECT_EQ(editor.Theme(), u"ocean");
    // One error for each report: "storm" for choices 2 and 3, "ocean" for choice 5.
    EXPECT_EQ(errors.size(), 3U);
    // A restored page is given neither the refused definitions nor the refused choice.
    Page().ClearScripts();
    Page().SimulatePageLoss();
    Page().SimulatePageRestored();
    std::vector<std::string> themes;
    // Keeps only the theme scripts of the restore; rfind with position 0 tests for a prefix.
    for (const auto& script : Plain(Scripts()))
        if (script.rfind("kestroDefineTheme(", 0) == 0 || script.rfind("kestroSetTheme(", 0) == 0) themes.push_back(script);
    // "storm" is missing because its last definition was refused, "ocean" has its first text
    // again, and the new choice takes number 6 after 5.
    EXPECT_EQ(themes, (std::vector<std::string>{"kestroDefineTheme('ocean', '{\\\"base\\\":\\\"vs\\\"}');", "kestroSetTheme(6, 'ocean');"}));
    // Reported after the page was lost, a refusal still keeps the restore from choosing the theme.
    editor.Themes().Define(u"storm", u"{\"base\":\"hc-black\"}");
    editor.SetTheme(u"storm");  // choice 7
    Page().SimulatePageLoss();
    // The report arrives between the loss and the restore, so the restore must already choose
    // "ocean", under number 8, and not the "storm" of choice 7.
    refused("7", "storm", "ocean");
    Page().ClearScripts();
    Page().SimulatePageRestored();
    EXPECT_EQ(U8(Scripts().back()), "kestroSetTheme(8, 'ocean');");
    EXPECT_EQ(editor.Theme(), u"ocean");
}

}  // namespace
