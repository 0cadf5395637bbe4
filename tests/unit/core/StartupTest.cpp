// Creation, defaults, the editor page's location and the start-up scripts.
#include "support/TestSupport.h"

#include "component/PageScripts.h"
#include "platform/files/FileServices.h"

namespace {

using namespace KestroTest;
using Kestroeditor::TKestroEditor;
namespace Scripts = Kestroeditor::PageScripts;

// The scripts that put the page into single-editor mode: the diff editor is disposed of first,
// then the editor is created, and only then can its events be hooked up, in the order of
// EditorEvents.
std::vector<std::u16string> EditorModeScripts() {
    std::vector<std::u16string> scripts{std::u16string(Scripts::DisposeDiffEditor), std::u16string(Scripts::CreateEditor)};
    for (auto script : Scripts::EditorEvents) scripts.emplace_back(script);
    return scripts;
}

using StartupTest = EditorTest;

TEST_F(StartupTest, DefaultsAfterCreation) {
    auto& editor = Create();
    // Empty only once creation has finished; the constructor by itself sets "text", as the next
    // test shows.
    EXPECT_EQ(editor.Language(), u"");
    EXPECT_EQ(editor.Theme(), u"vs-dark");
    EXPECT_EQ(editor.Mode(), Kestroeditor::emEditor);
    EXPECT_FALSE(editor.InlineCompare());
    EXPECT_DOUBLE_EQ(editor.Version(), 1.01);
    // Taking addresses works because these accessors return references to stored strings, and it
    // avoids copying them.
    for (const std::u16string* text : {&editor.Content(), &editor.SelectedContent(), &editor.OriginalContent(),
                                       &editor.FileName(), &editor.OriginalFileName(), &editor.ModifiedContent()})
        EXPECT_EQ(*text, u"");
    // An event without a handler converts to false.
    EXPECT_FALSE(editor.OnEditorContentChange());
    EXPECT_FALSE(editor.OnEditorKeyDown());
    EXPECT_TRUE(Dialogs.Requests().empty());
}

TEST_F(StartupTest, TheConstructorAloneSetsDefaultsAndSendsNothing) {
    auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
    // Taken before the engine is moved into the editor. The object stays the same, so the
    // reference is good for as long as the editor lives.
    auto& page = *engine;
    // Constructed directly instead of through CreateComponent, which is the path that also
    // navigates and sends the start-up scripts.
    TKestroEditor editor(nullptr, std::move(engine));
    EXPECT_EQ(editor.Language(), u"text");
    EXPECT_TRUE(page.Navigations().empty());
    EXPECT_TRUE(page.Scripts().empty());
}

TEST_F(StartupTest, NavigatesToThePageThenSendsTheTwelveStartupScriptsInOrder) {
    // Without this flag the fixture hands over the editor with an already cleared script record.
    Create(/*keepStartupScripts=*/true);
    ASSERT_EQ(Page().Navigations().size(), 1u);
    EXPECT_EQ(Page().Navigations()[0], U16(Folder / "appdata/Monaco/index.html"));

    auto expected = EditorModeScripts();
    // The start-up model has an empty text and an empty language, matching the defaults checked
    // above.
    expected.emplace_back(u"editor.setModel(monaco.editor.createModel('', '')); ");
    EXPECT_EQ(Scripts(), expected);
    // The expected list is built from the same constants as the component's scripts, so it would
    // follow a change to them. The fixed number makes an added or dropped event script show up
    // here.
    ASSERT_EQ(Scripts().size(), 12u);
}

TEST(EditorPagePath, JoinsTheFolderAndMonacoIndexHtmlAsTheyStand) {
    struct Case {
        std::u16string folder;
        Kestro::TPathStyle style;
        std::u16string path;
    };
    // The parts are joined as plain text and nothing is normalised: a folder that ends in a
    // delimiter gives a doubled one, and an empty folder gives a path that begins with one. The
    // style is a parameter, so both forms are tested on every platform.
    const Case cases[] = {
        {u"C:\\ProgramData", Kestro::TPathStyle::Windows, u"C:\\ProgramData\\Monaco\\index.html"},
        {u"/usr/local/share", Kestro::TPathStyle::Posix, u"/usr/local/share/Monaco/index.html"},
        {u"", Kestro::TPathStyle::Windows, u"\\Monaco\\index.html"},
        {u"", Kestro::TPathStyle::Posix, u"/Monaco/index.html"},
        {u"C:\\Data\\", Kestro::TPathStyle::Windows, u"C:\\Data\\\\Monaco\\index.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(Kestroeditor::EditorPagePath(c.folder, c.style), c.path) << U8(c.folder);
}

TEST(EditorPage, AMissingPageShowsTheErrorDialogOncePerComponentAndStartsAnyway) {
    TTemporaryFolder folder;
    // This folder does not exist yet. Creating the component has to make it, but finds no page in
    // it.
    TRedirectedAppData appData(folder / "empty");
    // Has to be in place before the components are created, because the dialog appears during
    // creation.
    TCapturedDialogs dialogs;

    auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
    auto& page = *engine;
    auto first = Kestro::CreateComponent<TKestroEditor>(nullptr, std::move(engine));
    // A second component in the same process reports the missing page again: the limit of one
    // dialog holds per component, which makes two requests in all.
    auto second = Kestro::CreateComponent<TKestroEditor>(nullptr, std::make_unique<Kestro::TRecordingBrowserEngine>());

    ASSERT_EQ(dialogs.Requests().size(), 2u);
    for (const auto& request : dialogs.Requests()) {
        EXPECT_EQ(request.Msg, u"You have to install Prerequisites_KestroEditor first!");
        EXPECT_EQ(request.DlgType, Kestro::mtError);
        EXPECT_EQ(request.Buttons, Kestro::TMsgDlgButtons{Kestro::mbOK});
        // The raw value of the button set: mbOK is bit 2, so the set is 4.
        EXPECT_EQ(request.Buttons.Bits(), 1u << 2);
        EXPECT_EQ(request.HelpCtx, 0);
        EXPECT_EQ(request.X, -1);
        EXPECT_EQ(request.Y, -1);
        EXPECT_EQ(request.HelpFileName, u"");
        // Beside the message: where the page was looked for.
        EXPECT_EQ(request.Detail, u"No editor page at " + U16(folder / "empty/Monaco/index.html") + u".");
    }
    // The missing folder was created, the missing page navigated to, the editor started.
    EXPECT_TRUE(fs::is_directory(folder / "empty"));
    // The missing page does not stop the start: the engine is still sent to the path, and the
    // usual twelve scripts follow.
    EXPECT_EQ(page.Navigations(), std::vector<std::u16string>{U16(folder / "empty/Monaco/index.html")});
    EXPECT_EQ(page.Scripts().size(), 12u);
}

TEST(EditorPage, AFolderNamedIndexHtmlIsNotThePage) {
    TTemporaryFolder folder;
    // The path exists, but as a directory. The check for the page accepts files only, so the
    // dialog must still appear.
    fs::create_directories(folder / "appdata/Monaco/index.html");
    TRedirectedAppData appData(folder / "appdata");
    TCapturedDialogs dialogs;
    auto editor = Kestro::CreateComponent<TKestroEditor>(nullptr, std::make_unique<Kestro::TRecordingBrowserEngine>());
    EXPECT_EQ(dialogs.Requests().size(), 1u);
}

// An engine whose record outlives it, to see what happens during destruction.
class TOutlivedEngine : public Kestro::TBrowserEngine {
public:
    explicit TOutlivedEngine(std::shared_ptr<std::vector<std::u16string>> log) : fLog(std::move(log)) {}
    // The last entry an engine can write. The log is shared with the test, so it can still be read
    // after the engine is gone.
    ~TOutlivedEngine() override { fLog->push_back(u"engine destroyed"); }
    void Navigate(const std::u16string& target) override { fLog->push_back(u"navigate " + target); }
    // Scripts are logged without a prefix, so a script sent during destruction would appear as an
    // extra entry.
    void ExecuteScript(std::u16string script) override { fLog->push_back(std::move(script)); }

private:
    std::shared_ptr<std::vector<std::u16string>> fLog;
};

TEST_F(StartupTest, DestructionSendsNothingAndTearsDownTheEngine) {
    auto log = std::make_shared<std::vector<std::u16string>>();
    auto editor = Kestro::CreateComponent<TKestroEditor>(nullptr, std::make_unique<TOutlivedEngine>(log));
    // Drops the navigation and scripts of the start, leaving only what destruction adds.
    log->clear();
    editor.reset();
    // The exact comparison proves two things: nothing was sent on the way out, and the engine
    // really was destroyed.
    EXPECT_EQ(*log, std::vector<std::u16string>{u"engine destroyed"});
}

TEST_F(StartupTest, AnOwnerDestroysTheEditor) {
    auto owner = Kestro::CreateComponent<Kestro::TComponent>(nullptr);
    // Given an owner by reference, CreateComponent returns a plain reference, and the owner holds
    // the editor. With nullptr, as in the other tests, the caller receives the owning pointer.
    auto& editor = Kestro::CreateComponent<TKestroEditor>(*owner, std::make_unique<Kestro::TRecordingBrowserEngine>());
    EXPECT_EQ(editor.Owner(), owner.get());
    EXPECT_EQ(owner->ComponentCount(), 1u);
    owner.reset();  // destroys the editor too (ASan would report a leak otherwise)
}

// The component takes the script-completion event and reads no result: completions,
// failed ones too, change nothing and send nothing. An application may take the event
// over, and its handler then receives every completion.
TEST_F(StartupTest, ScriptResultsChangeNothingAndAnApplicationMayTakeTheirEventOver) {
    auto& editor = Create();
    // Creation has already put the component's own handler here.
    ASSERT_TRUE(editor.OnExecuteScript());
    // A message is a kind and a value separated by a semicolon. These three give the text,
    // selection and language that the completions below must not disturb.
    Page().PostWebMessageAsString(u"content_change;typed");
    Page().PostWebMessageAsString(u"selection_change;yp");
    Page().PostWebMessageAsString(u"language_change;cpp");
    // The results carry a text, an error and a null, so a component that did read them would have
    // something to pick up by mistake.
    const auto results = {std::pair<Kestro::HRESULT, std::u16string>{Kestro::S_OK, u"\"other\""},
                          {static_cast<Kestro::HRESULT>(0x80004005u), u"\"Error: failed\""}, {Kestro::S_OK, u"null"}};
    for (const auto& [result, json] : results) Page().CompleteScript(result, json);
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(editor.Content(), u"typed");
    EXPECT_EQ(editor.SelectedContent(), u"yp");
    EXPECT_EQ(editor.Language(), u"cpp");
    EXPECT_EQ(editor.Mode(), Kestroeditor::emEditor);
    EXPECT_EQ(editor.Theme(), u"vs-dark");

    std::vector<std::pair<Kestro::HRESULT, std::u16string>> received;
    // Replaces the component's own handler. The sender has to be the editor itself, since an
    // application may share one handler among several.
    editor.SetOnExecuteScript([&](Kestro::TCustomEdgeBrowser& sender, Kestro::HRESULT result, const std::u16string& json) {
        EXPECT_EQ(&sender, &editor);
        received.emplace_back(result, json);
    });
    // The same three completions again. The first round went to the component's handler, so
    // received holds this round only, in order and with the failed one included.
    for (const auto& [result, json] : results) Page().CompleteScript(result, json);
    EXPECT_EQ(received, std::vector(results));
    // Scripts still go as before.
    editor.SetTheme(u"vs");
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{u"monaco.editor.setTheme('vs');"});
}

}  // namespace
