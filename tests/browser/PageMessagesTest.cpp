// The page's messages on the real page: typing, selections, language changes, keys and
// mouse buttons reach the component with exact texts and the documented values.
#include "tests/browser/BrowserTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::emCompare;
using Kestroeditor::emEditor;
using Kestroeditor::TEditorMode;

// Adds waits to the browser fixture, because a change in the page reaches the component later, as
// a message. Tests act in the page or on its input widget, wait for the effect, and only then look
// at the recorded events.
class PageMessagesTest : public BrowserEditorTest {
protected:
    /// Focuses the editor inside the page.
    void FocusEditor() { EXPECT_EQ(Evaluate(u"editor.focus(); editor.hasTextFocus()"), QVariant(true)); }
    /// Waits until the component's Content reads `text`.
    bool ContentBecomes(const std::u16string& text) {
        // Compares the whole text for equality and gives false when the time runs out, so callers
        // wrap it in an ASSERT.
        return WaitFor([&] { return Editor().Content() == text; });
    }
    /// Waits until an event of `kind` has been recorded `count` times.
    bool EventsArrive(const std::string& kind, std::size_t count = 1) {
        // Counts from the last time Events was cleared, and is content with more than `count`.
        return WaitFor([&] { return EventsOf(kind).size() >= count; });
    }
};

TEST_F(PageMessagesTest, TypeCommandUpdatesContentWithThePagesExactText) {
    auto& editor = Create();
    editor.SetContent(u"int x;\r\n");
    Evaluate(u"editor.setPosition({ lineNumber: 2, column: 1 }); editor.trigger('keyboard', 'type', { text: 'y = \\'\\u00e9\\';' })");
    const std::u16string pageText = PageString(u"editor.getValue()");
    EXPECT_EQ(pageText, u"int x;\r\ny = '\u00e9';");
    ASSERT_TRUE(ContentBecomes(pageText));
    // The last event is read only after settling, so a later message with another text would be
    // noticed.
    Settle();
    ASSERT_FALSE(EventsOf("content").empty());
    EXPECT_EQ(EventsOf("content").back().Text, pageText);
}

TEST_F(PageMessagesTest, RealKeysTypeIntoThePageAndArriveAsKeyEvents) {
    Create();
    FocusEditor();
    // These are Qt key events on the input widget, so they take the way of a real keyboard through
    // the browser to the page.
    QTest::keyClicks(&Input(), QStringLiteral("ab;c"));
    ASSERT_TRUE(ContentBecomes(u"ab;c"));
    // One release for each of the four characters; the last one arriving means that the presses
    // are in as well.
    ASSERT_TRUE(EventsArrive("key_up", 4));
    const auto downs = EventsOf("key_down");
    // Guards the indexing below, which would otherwise read past the end.
    ASSERT_GE(downs.size(), 4u);
    EXPECT_EQ(downs[0].Key, 65);   // legacy keyCode of "a"
    EXPECT_EQ(downs[1].Key, 66);
    EXPECT_EQ(downs[2].Key, 186);  // ";" on a US layout
    EXPECT_TRUE(downs[0].Shift.Empty());
    EXPECT_EQ(EventsOf("content").back().Text, u"ab;c");
}

TEST_F(PageMessagesTest, ModifierKeysSetTheirFlags) {
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int KeyCode;
        Kestro::TShiftState Shift;
    };
    // One key and its expected code per row. The last row has two modifiers at once, so flags must
    // be combined and not replace each other.
    const TCase cases[] = {
        {Qt::Key_A, Qt::ShiftModifier, 65, {Kestro::ssShift}},
        {Qt::Key_Home, Qt::ControlModifier, 36, {Kestro::ssCtrl}},
        {Qt::Key_Left, Qt::AltModifier, 37, {Kestro::ssAlt}},
        {Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, 35, {Kestro::ssShift, Kestro::ssCtrl}},
    };
    Create();
    FocusEditor();
    for (const TCase& c : cases) {
        // Drops what earlier rows left, or an old event with the same code could answer for this
        // one.
        Events.clear();
        QTest::keyClick(&Input(), c.Key, c.Modifiers);
        // Judges the first event that has the wanted key code. Events with other codes, such as
        // those of the modifier keys themselves, are passed over.
        const auto matches = [&](const std::string& kind) {
            for (const auto& event : EventsOf(kind))
                if (event.Key == c.KeyCode) return event.Shift == c.Shift;
            return false;
        };
        // Press and release must both carry the flags, so a flag lost between the two fails the
        // row.
        EXPECT_TRUE(WaitFor([&] { return matches("key_down") && matches("key_up"); }))
            << "key code " << c.KeyCode << " with flags " << c.Shift.Bits();
    }
}

TEST_F(PageMessagesTest, MouseButtonsArriveWithWordAndPositionFromTheEditorsCorner) {
    struct TCase {
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Modifiers;
        // A point in the input widget. The event must report the same numbers, which holds only
        // while the editor's corner lies on the widget's corner.
        QPoint At;
        Kestro::TMouseButton Expected;
        Kestro::TShiftState Shift;
    };
    const TCase cases[] = {
        {Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 100), Kestro::mbLeft, {Kestro::ssShift}},
        {Qt::MiddleButton, Qt::NoModifier, QPoint(250, 120), Kestro::mbMiddle, {}},
        {Qt::RightButton, Qt::ControlModifier, QPoint(300, 150), Kestro::mbRight, {Kestro::ssCtrl}},
    };
    Create();
    for (const TCase& c : cases) {
        // With the list emptied, the first event of each kind below belongs to this click.
        Events.clear();
        QTest::mouseClick(&Input(), c.Button, c.Modifiers, c.At);
        // The release is awaited because it comes last; the press must then be there already and
        // is checked without a wait.
        ASSERT_TRUE(EventsArrive("mouse_up")) << "button " << int(c.Button);
        ASSERT_FALSE(EventsOf("mouse_down").empty());
        for (const char* kind : {"mouse_down", "mouse_up"}) {
            const TEditorEvent event = EventsOf(kind).front();
            EXPECT_EQ(event.Button, c.Expected) << kind;
            EXPECT_EQ(event.Shift, c.Shift) << kind;
            EXPECT_EQ(event.X, c.At.x()) << kind;
            EXPECT_EQ(event.Y, c.At.y()) << kind;
        }
        QTest::keyClick(&Input(), Qt::Key_Escape);  // closes a context menu
    }
    // Removes moves that came with the clicks, so that only the one below can match.
    Events.clear();
    QTest::mouseMove(&Input(), QPoint(420, 240));
    // Looks through all the moves, since the browser may report others besides the one to this
    // point.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& event : EventsOf("mouse_move"))
            if (event.X == 420 && event.Y == 240) return true;
        return false;
    }));
}

// Takes the parameter interface alone, because the fixture already brings `::testing::Test`;
// `TestWithParam` would add that base a second time.
class ContentFromPageTest : public PageMessagesTest, public ::testing::WithParamInterface<TEditorMode> {};

TEST_P(ContentFromPageTest, UnpairedSurrogatesComeBackUnchanged) {
    auto& editor = Create();
    editor.SetMode(GetParam());
    // In compare mode the text that Content stands for is the modified side, so that model is the
    // one to change.
    const std::u16string model = GetParam() == emEditor ? u"editor.getModel()" : u"diffeditor.getModel().modified";
    if (GetParam() == emCompare) editor.SetContent(u"before");
    const std::u16string text = HardText();
    Evaluate(model + u".setValue(" + JsLiteral(text) + u")");
    // Makes sure that the page really holds the text before the host is judged; a script that
    // spoiled it would otherwise look like a faulty message.
    ASSERT_EQ(PageString(model + u".getValue()"), text);
    ASSERT_TRUE(ContentBecomes(text));
    Settle();
    EXPECT_EQ(EventsOf("content").back().Text, text);
    // In both modes the modified content is the same text as the content.
    EXPECT_EQ(editor.ModifiedContent(), text);
}

INSTANTIATE_TEST_SUITE_P(BothModes, ContentFromPageTest, ::testing::Values(emEditor, emCompare),
                         [](const auto& info) { return info.param == emEditor ? "Editor" : "Compare"; });

TEST_F(PageMessagesTest, SelectionCarriesTheSelectedText) {
    auto& editor = Create();
    const std::u16string text = HardText();
    editor.SetContent(text);
    Evaluate(u"editor.setSelection(editor.getModel().getFullModelRange())");
    ASSERT_TRUE(WaitFor([&] { return editor.SelectedContent() == text; }));
    // The end column is not included: columns 1 to 3 cover two characters, the "a" and the
    // backslash after it.
    Evaluate(u"editor.setSelection(new monaco.Range(1, 1, 1, 3))");
    ASSERT_TRUE(WaitFor([&] { return editor.SelectedContent() == u"a\\"; }));
    // Moving the caret leaves an empty selection, which must be reported too, or the old text
    // would stay selected in the component.
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 2 })");
    ASSERT_TRUE(WaitFor([&] { return editor.SelectedContent().empty(); }));
    EXPECT_EQ(editor.Content(), text);
}

TEST_F(PageMessagesTest, LanguageChangeInThePageUpdatesLanguage) {
    auto& editor = Create();
    Evaluate(u"monaco.editor.setModelLanguage(editor.getModel(), 'python')");
    ASSERT_TRUE(WaitFor([&] { return editor.Language() == u"python"; }));
    Settle();
    // Nothing was cleared since the editor was made, so exactly one event also means that the
    // start reported no language.
    ASSERT_EQ(EventsOf("language").size(), 1u);
    EXPECT_EQ(EventsOf("language").front().Text, u"python");
}

// Long texts go in the host's marked form unless they hold a marker; both come back
// exactly, unpaired surrogates and all.
TEST_P(ContentFromPageTest, LongTextsComeBackUnchangedWithOrWithoutMarkers) {
    auto& editor = Create();
    editor.SetMode(GetParam());
    const std::u16string model = GetParam() == emEditor ? u"editor.getModel()" : u"diffeditor.getModel().modified";
    if (GetParam() == emCompare) editor.SetContent(u"before");
    std::u16string plain;
    while (plain.size() < 20000) plain += HardText() + u" \\\\ \"\" \\n\r\n";
    // `plain` was built by adding whole blocks until it reached at least 20000 units, so its exact
    // length depends on the hard text.
    std::u16string markers = plain;
    markers.insert(markers.size() / 2, u"\u0091\\\u0092\" \uE05C\uE022\uE000\uE01F");  // C1 controls, and the marks themselves
    // Both texts go through the same model in turn. They differ, so the second wait cannot be met
    // by what the first left behind.
    for (const std::u16string& text : {plain, markers}) {
        Evaluate(model + u".setValue(" + JsLiteral(text) + u")");
        ASSERT_EQ(PageString(model + u".getValue()"), text);
        ASSERT_TRUE(ContentBecomes(text));
        Settle();
        EXPECT_EQ(EventsOf("content").back().Text, text);
    }
}

// A byte order mark at the start is part of the text; the model keeps it apart from
// its lines, and the page posts it with them.
TEST_P(ContentFromPageTest, LeadingByteOrderMarkStaysInTheText) {
    auto& editor = Create();
    editor.SetMode(GetParam());
    // An editor, not a model as in the tests above, because the caret and typing belong to an
    // editor.
    const std::u16string shown = GetParam() == emEditor ? u"editor" : u"diffeditor.getModifiedEditor()";
    editor.SetContent(u"\uFEFFabc");
    // Column 4 is the end of "abc", as the mark takes no column. Were it counted, the caret would
    // stand before the "c" and the result would read "abxc".
    Evaluate(shown + u".setPosition({ lineNumber: 1, column: 4 }); " + shown + u".trigger('keyboard', 'type', { text: 'x' })");
    ASSERT_TRUE(ContentBecomes(u"\uFEFFabcx"));
    Settle();
    EXPECT_EQ(EventsOf("content").back().Text, u"\uFEFFabcx");
}

// A transfer of a model whose language follows its file's extension reports that
// language; one of the language already reported reports nothing.
TEST_P(ContentFromPageTest, LanguageOfAFileShownReachesLanguage) {
    QTemporaryDir folder;
    // The file is closed when the lambda returns, so its text is on disk before the component
    // opens the path.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return KestroQt::ToU16String(file.fileName());
    };
    auto& editor = Create();
    editor.SetMode(GetParam());
    const std::u16string source = write(QStringLiteral("main.cpp"), "int main() { return 0; }\n");
    const std::u16string other = write(QStringLiteral("other.cpp"), "int x;\n");
    const std::u16string notes = write(QStringLiteral("notes.txt"), "plain words\n");
    if (GetParam() == emEditor) {
        ASSERT_TRUE(editor.OpenFile(source));
    } else {
        editor.SetFileName(source);  // the modified side; the original is plain text
        ASSERT_TRUE(editor.CompareFile(notes));
    }
    ASSERT_TRUE(WaitFor([&] { return editor.Language() == u"cpp"; }));
    Settle();
    // Compare mode also expects a single event: the plain text of the original side must not be
    // reported as the language.
    ASSERT_EQ(EventsOf("language").size(), 1u);
    EXPECT_EQ(EventsOf("language").front().Text, u"cpp");
    if (GetParam() == emEditor) {
        // The second C++ file adds no event and the text file adds one: "cpp" from before and now
        // "plaintext" make the two expected below.
        ASSERT_TRUE(editor.OpenFile(other));
        ASSERT_TRUE(editor.OpenFile(notes));
        ASSERT_TRUE(WaitFor([&] { return editor.Language() == u"plaintext"; }));
        Settle();
        ASSERT_EQ(EventsOf("language").size(), 2u);
    }
}

// Checks that edits made faster than the host takes them are merged without losing the final text.
TEST_F(PageMessagesTest, BurstOfEditsPostsFewWholeTextsAndAlwaysTheLast) {
    auto& editor = Create();
    // All 300 edits happen in one script run, so an answer from the host cannot get in between
    // them.
    Evaluate(u"for (var i = 0; i < 300; i++) editor.trigger('keyboard', 'type', { text: 'x' }); true");
    const std::u16string expected(300, u'x');
    ASSERT_TRUE(ContentBecomes(expected));
    Settle();
    const auto contents = EventsOf("content");
    // The first edit goes out at once; the 299 after it while that one is with the
    // host become one message with the latest text.
    EXPECT_LE(contents.size(), 2u);
    EXPECT_EQ(contents.back().Text, expected);
    EXPECT_EQ(editor.Content(), expected);
}

}  // namespace
}  // namespace KestroBrowserTest
