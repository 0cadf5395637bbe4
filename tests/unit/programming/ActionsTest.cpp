// Actions and keys on the recording engine: the scripts of the application's actions and
// of host keys, sent again with every view the component creates and with a restored
// page; the editor's own actions by id; the action messages that raise the event; and
// key chords read into their normal form, or refused with the reason.
#include "unit/programming/ProgrammingTest.h"
#include "unit/core/ModeScripts.h"

#include "component/actions/EditorActions.h"

namespace {

using namespace KestroTest;
using Kestroeditor::EEditorActionError;
using Kestroeditor::EKeyChordError;
using Kestroeditor::TEditorAction;
namespace Scripts = Kestroeditor::PageScripts;

using ActionsTest = ProgrammingTest;

// The data expected for a chord written as "shift+CTRL+k": each modifier has its own flag, so the
// order and case of the input leave no trace. The apostrophes stand unescaped here because this is
// the data before it is put into a script.
constexpr char16_t CountAction[] =
    u"{\"id\":\"app.count\",\"label\":\"Count 'Words'\",\"keys\":[{\"key\":\"KeyK\",\"code\":75,\"ctrl\":true,\"alt\":false,"
    u"\"shift\":true,\"meta\":false}],\"menu\":true,\"order\":1}";
// An action without a chord has null for its keys, not an empty list. The order is the action's
// place among the application's actions, counted from 1.
constexpr char16_t PlainAction[] = u"{\"id\":\"app.plain\",\"label\":\"Plain\",\"keys\":null,\"menu\":false,\"order\":2}";
// Two entries for the three texts the test passes, since "Ctrl+D" and "control+d" are the same
// key.
constexpr char16_t HostKeys[] =
    u"{\"keys\":[{\"key\":\"KeyD\",\"code\":68,\"ctrl\":true,\"alt\":false,\"shift\":false,\"meta\":false},"
    u"{\"key\":\"F7\",\"code\":118,\"ctrl\":false,\"alt\":false,\"shift\":false,\"meta\":false}]}";

TEST_F(ActionsTest, ApplicationActionsAndHostKeysGoToEveryViewAndARestoredPage) {
    auto& editor = Showing(u"text");
    editor.EditorActions().Add(TEditorAction{u"app.count", u"Count 'Words'", u"shift+CTRL+k", true});
    editor.EditorActions().Add(TEditorAction{u"app.plain", u"Plain", u"", false});
    editor.EditorActions().SetHostKeys({u"Ctrl+D", u"f7", u"control+d"});
    EXPECT_EQ(editor.EditorActions().List().front().KeyChord, u"Ctrl+Shift+K");
    EXPECT_EQ(editor.EditorActions().HostKeys(), (std::vector<std::u16string>{u"Ctrl+D", u"F7"}));
    ASSERT_EQ(Scripts().size(), 3u);
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::AddActionCall), CountAction);
    EXPECT_EQ(DataOf(Scripts()[1], Scripts::AddActionCall), PlainAction);
    EXPECT_EQ(DataOf(Scripts()[2], Scripts::HostKeysCall), HostKeys);
    Page().ClearScripts();
    editor.EditorActions().SetHostKeys({u"ctrl+D", u"F7"});
    EXPECT_TRUE(Scripts().empty()) << "the same keys again send nothing";

    // Every view the component creates gets them after its own scripts.
    std::vector<std::u16string> expected = ModeScripts(Kestroeditor::emCompare);
    expected.push_back(u"kestroAddAction('" + Kestro::EscapeText(CountAction) + u"');");
    expected.push_back(u"kestroAddAction('" + Kestro::EscapeText(PlainAction) + u"');");
    expected.push_back(u"kestroSetHostKeys('" + Kestro::EscapeText(HostKeys) + u"');");
    editor.SetMode(Kestroeditor::emCompare);
    EXPECT_EQ(Scripts(), expected);
    // A restored page gets them with the view, before the text.
    Page().SimulatePageLoss();
    Page().ClearScripts();
    Page().SimulatePageRestored();
    ASSERT_GE(Scripts().size(), expected.size());
    EXPECT_EQ(std::vector<std::u16string>(Scripts().begin(), Scripts().begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);

    // Taken away: not sent again; no keys: an empty list once, then nothing.
    Page().ClearScripts();
    EXPECT_TRUE(editor.EditorActions().Remove(u"app.count"));
    EXPECT_FALSE(editor.EditorActions().Remove(u"app.count"));
    editor.EditorActions().SetHostKeys({});
    ASSERT_EQ(Scripts().size(), 2u);
    EXPECT_EQ(DataOf(Scripts()[0], Scripts::RemoveActionCall), u"{\"id\":\"app.count\"}");
    EXPECT_EQ(DataOf(Scripts()[1], Scripts::HostKeysCall), u"{\"keys\":[]}");
    Page().ClearScripts();
    editor.SetMode(Kestroeditor::emEditor);
    expected = ModeScripts(Kestroeditor::emEditor);
    expected.push_back(u"kestroAddAction('" + Kestro::EscapeText(std::u16string(PlainAction).replace(
                           std::u16string_view(PlainAction).find(u"\"order\":2"), 9, u"\"order\":1")) + u"');");
    EXPECT_EQ(Scripts(), expected);
}

TEST_F(ActionsTest, BadActionsAndChordsAreRefusedWithTheReasonAndNothingChanges) {
    auto& editor = Showing(u"text");
    editor.EditorActions().Add(TEditorAction{u"app.one", u"One", u"", false});
    Page().ClearScripts();
    const struct {
        TEditorAction Action;
        std::string Says;
    } rows[] = {
        {{u"", u"Label", u"", false}, "an action id must not be empty"},
        {{u"app.one", u"Again", u"", false}, "the application already has an action 'app.one'"},
        {{u"actions.find", u"Find", u"", false}, "'actions.find' is the id of one of the editor's own actions"},
        {{u"app.two", u"", u"", false}, "the action 'app.two' needs a label"},
        {{u"app.two", u"Two", u"Ctrl+Foo", false}, "the key chord 'Ctrl+Foo' names no key 'Foo'"},
    };
    for (const auto& row : rows) {
        try {
            editor.EditorActions().Add(row.Action);
            ADD_FAILURE() << "accepted " << row.Says;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), row.Says);
        }
    }
    EXPECT_THROW(editor.EditorActions().Run(u"editor.action.noSuchThing"), EEditorActionError);
    EXPECT_THROW(editor.EditorActions().Run(u""), EEditorActionError);
    EXPECT_THROW(editor.EditorActions().SetHostKeys({u"Ctrl+D", u"Ctrl+K Ctrl+C"}), EKeyChordError);
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(editor.EditorActions().List().size(), 1u);
    EXPECT_TRUE(editor.EditorActions().HostKeys().empty());

    editor.EditorActions().Run(u"editor.action.formatDocument");
    editor.EditorActions().Run(u"app.one");
    EXPECT_EQ(DataOfAll(Scripts::RunActionCall),
              (std::vector<std::u16string>{u"{\"id\":\"editor.action.formatDocument\"}", u"{\"id\":\"app.one\"}"}));
}

TEST_F(ActionsTest, TheActionMessageRaisesTheEventForTheApplicationsOwnActionsOnly) {
    auto& editor = Showing(u"text");
    std::vector<std::u16string> ran;
    editor.EditorActions().SetOnTriggered([&](Kestro::TObject&, std::u16string id) { ran.push_back(std::move(id)); });
    editor.EditorActions().Add(TEditorAction{u"app.\"quoted\";x", u"Quoted", u"", false});
    Page().PostWebMessageAsString(u"kestro_action;app.\\\"quoted\\\";x");
    Page().PostWebMessageAsString(u"kestro_action;app.other");
    Page().PostWebMessageAsString(u"kestro_action;actions.find");
    Page().PostWebMessageAsJson(u"\"kestro_action;app.other\"");
    EXPECT_EQ(ran, std::vector<std::u16string>{u"app.\"quoted\";x"});
    EXPECT_EQ(editor.Content(), u"text") << "an addition's message is no content message";
}

TEST(KeyChords, TextsReadIntoTheNormalFormWithTheEditorsKeyAndTheBrowsersCode) {
    // Modifiers come out as Ctrl, Alt, Shift, Meta whatever their order in the text. Function keys
    // count up from 112 for F1, so F24 is 112 + 23 = 135. In "Ctrl+, Ctrl+." the comma follows a
    // plus and is therefore the key itself; the normal form "Ctrl+,, Ctrl+." has that comma and
    // then the separating one.
    const struct {
        std::u16string Text;
        std::u16string Normal;
        std::u16string EditorKey;  // of the last stroke
        std::uint16_t Code;
    } rows[] = {
        {u"Ctrl+D", u"Ctrl+D", u"KeyD", 68},
        {u"shift+ctrl+alt+meta+z", u"Ctrl+Alt+Shift+Meta+Z", u"KeyZ", 90},
        {u"Control+Win+5", u"Ctrl+Meta+5", u"Digit5", 53},
        {u"F1", u"F1", u"F1", 112},
        {u"alt+f24", u"Alt+F24", u"F24", 135},
        {u"Return", u"Enter", u"Enter", 13},
        {u"Escape", u"Esc", u"Escape", 27},
        {u"Ctrl+PageDown", u"Ctrl+PgDown", u"PageDown", 34},
        {u"Delete", u"Del", u"Delete", 46},
        {u"Shift+Left", u"Shift+Left", u"LeftArrow", 37},
        {u"Ctrl+/", u"Ctrl+/", u"Slash", 191},
        {u"Ctrl+,", u"Ctrl+,", u"Comma", 188},
        {u"Ctrl+;", u"Ctrl+;", u"Semicolon", 186},
        {u"Ctrl+\\", u"Ctrl+\\", u"Backslash", 220},
        {u"Ctrl+K Ctrl+C", u"Ctrl+K, Ctrl+C", u"KeyC", 67},
        {u"  Ctrl+K,   Ctrl+C ", u"Ctrl+K, Ctrl+C", u"KeyC", 67},
        {u"Ctrl+, Ctrl+.", u"Ctrl+,, Ctrl+.", u"Period", 190},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(U8(row.Text));
        const Kestroeditor::TKeyChord chord = Kestroeditor::ParseKeyChord(row.Text);
        EXPECT_EQ(chord.Text(), row.Normal);
        // Checking the last stroke covers both lengths: in a chord of one stroke it is that
        // stroke, and in "Ctrl+K Ctrl+C" it shows that the second one was read.
        EXPECT_EQ(chord.Strokes.back().EditorKey, row.EditorKey);
        EXPECT_EQ(chord.Strokes.back().VirtualKey, row.Code);
        // Reading the normal form again guards rows such as "Ctrl+,, Ctrl+.", where the text
        // written out must not be split at the wrong comma.
        EXPECT_EQ(Kestroeditor::ParseKeyChord(chord.Text()), chord) << "the normal form reads as the same chord";
    }
}

TEST(KeyChords, TextsThatAreNoChordAreRefusedWithTheReason) {
    // Near misses get different reasons: "Ctrl+" ends without a key, while "Ctrl++" has an empty
    // name. F0 and F25 lie just outside the range F1 to F24. The reason for the accented letter is
    // written in UTF-8 bytes, as the exception's text is.
    const struct {
        std::u16string Text;
        std::string Why;
    } rows[] = {
        {u"", "is empty"},
        {u"   ", "is empty"},
        {u"Ctrl+", "has no key, only modifiers"},
        {u"Ctrl+Shift", "has no key, only modifiers"},
        {u"Ctrl++", "has an empty name between two '+'"},
        {u"Ctrl+Ctrl+K", "names Ctrl twice"},
        {u"K+Ctrl", "names a modifier after its key"},
        {u"Ctrl+A+B", "names two keys in one stroke"},
        {u"Ctrl+F25", "names no key 'F25'"},
        {u"Ctrl+F0", "names no key 'F0'"},
        {u"Ctrl+\u00e9", "names no key '\xc3\xa9'"},
        {u"A B C", "has more than 2 strokes"},
    };
    for (const auto& row : rows) {
        try {
            (void)Kestroeditor::ParseKeyChord(row.Text);
            ADD_FAILURE() << "accepted " << U8(row.Text);
        } catch (const EKeyChordError& error) {
            // The whole message is compared, with the text quoted exactly as it was given: for
            // three blanks the blanks appear between the quotes, untrimmed.
            EXPECT_EQ(error.what(), "the key chord '" + U8(row.Text) + "' " + row.Why);
        }
    }
    // The same text is a valid chord in the table above, where the limit is two strokes; a limit
    // of 1 turns it into an error.
    EXPECT_THROW((void)Kestroeditor::ParseKeyChord(u"Ctrl+K Ctrl+C", 1), EKeyChordError);
}

}  // namespace
