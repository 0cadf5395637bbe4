// Actions and keys on the real page, with two editors in one window: an application
// action's key chord and context-menu entry raise the event of the editor they belong
// to only; the editor's own actions run by id; host keys never reach the editor.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/text/Unicode.h"

#include <QHBoxLayout>
#include <QTest>
#include <QWebEngineView>

#include <memory>
#include <string>
#include <vector>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::TEditorAction;
using Kestroeditor::TKestroEditor;

// The middle of the visible context-menu entry labelled `label`, in the page's pixels
// (Monaco draws its menus in a shadow root); null when there is none.
std::u16string MenuEntryPlace(std::u16string_view label) {
    return u"(function (label) {"
           u"  function find(root) {"
           u"    var items = root.querySelectorAll('.action-label');"
           u"    for (var i = 0; i < items.length; i++) if (items[i].textContent === label) return items[i];"
           u"    var all = root.querySelectorAll('*');"
           u"    for (var j = 0; j < all.length; j++) if (all[j].shadowRoot) { var found = find(all[j].shadowRoot); if (found) return found; }"
           u"    return null; }"
           u"  var item = find(document); if (!item) return null;"
           u"  var r = item.getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];"
           u"})(" + JsLiteral(label) + u")";
}

// True when the context-menu entry labelled `label` is the one the menu marks (under the pointer).
std::u16string MenuEntryFocused(std::u16string_view label) {
    return u"(function (label) {"
           u"  function find(root) {"
           u"    var items = root.querySelectorAll('.action-item.focused .action-label');"
           u"    for (var i = 0; i < items.length; i++) if (items[i].textContent === label) return true;"
           u"    var all = root.querySelectorAll('*');"
           u"    for (var j = 0; j < all.length; j++) if (all[j].shadowRoot && find(all[j].shadowRoot)) return true;"
           u"    return false; }"
           u"  return find(document);"
           u"})(" + JsLiteral(label) + u")";
}

class EditorActionsTest : public BrowserEditorTest {
protected:
    std::unique_ptr<QWidget> Window;
    std::unique_ptr<TKestroEditor> Second;
    KestroQt::TQtWebEngineBrowserEngine* SecondEngine = nullptr;
    std::vector<std::u16string> FirstRan, SecondRan;

    void TearDown() override {
        if (SecondEngine != nullptr) Settle(*SecondEngine);
        BrowserEditorTest::TearDown();
    }
    ~EditorActionsTest() override { Second.reset(); }

    static void Settle(KestroQt::TQtWebEngineBrowserEngine& engine) { EXPECT_EQ(KestroBrowserTest::Evaluate(engine, u"true"), QVariant(true)); }

    void CreateBoth() {
        Window = std::make_unique<QWidget>();
        Window->setLayout(new QHBoxLayout);
        Create(Window.get());
        auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>(Window.get());
        SecondEngine = engine.get();
        Console.Attach(*SecondEngine);
        auto* layout = static_cast<QHBoxLayout*>(Window->layout());
        layout->addWidget(SecondEngine->View());
        layout->setStretch(0, 1);  // side by side, half the window each
        layout->setStretch(1, 1);
        Second = Kestro::CreateComponent<TKestroEditor>(nullptr, std::move(engine));
        ASSERT_TRUE(WaitFor([this] { return SecondEngine->IsPageReady(); }));
        Editor().EditorActions().SetOnTriggered([this](Kestroeditor::TObject&, std::u16string id) { FirstRan.push_back(std::move(id)); });
        Second->EditorActions().SetOnTriggered([this](Kestroeditor::TObject&, std::u16string id) { SecondRan.push_back(std::move(id)); });
        for (TKestroEditor* editor : {&Editor(), Second.get()}) {
            editor->SetContent(u"some text\nand more\n");
            editor->EditorActions().Add(TEditorAction{u"app.count", u"Count Words", u"ctrl+shift+k", true});
        }
        ASSERT_EQ(Editor().EditorActions().List().front().KeyChord, u"Ctrl+Shift+K");
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        ASSERT_TRUE(SecondEngine->SyncAndWait(20000));
    }

    static void Focus(KestroQt::TQtWebEngineBrowserEngine& engine) {
        engine.View()->window()->activateWindow();
        engine.View()->setFocus();
        EXPECT_EQ(KestroBrowserTest::Evaluate(engine, u"editor.focus(); editor.hasTextFocus()"), QVariant(true));
    }
};

TEST_F(EditorActionsTest, AnActionsKeyChordAndMenuEntryRaiseTheEventOfItsOwnEditorOnly) {
    CreateBoth();
    struct TRound {
        const char* Name;
        KestroQt::TQtWebEngineBrowserEngine* Engine;
        std::vector<std::u16string>* Own;
        std::vector<std::u16string>* Other;
    };
    const TRound rounds[] = {{"the first editor", &Engine(), &FirstRan, &SecondRan}, {"the second editor", SecondEngine, &SecondRan, &FirstRan}};
    for (const TRound& round : rounds) {
        KestroQt::TQtWebEngineBrowserEngine& engine = *round.Engine;
        SCOPED_TRACE(round.Name);
        FirstRan.clear();
        SecondRan.clear();
        Focus(engine);
        QTest::keyClick(engine.View()->focusProxy(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        std::vector<std::u16string>& own = *round.Own;
        const std::vector<std::u16string>& other = *round.Other;
        ASSERT_TRUE(WaitFor([&] { return !own.empty(); }, 20)) << "the key chord raised nothing";
        EXPECT_EQ(own, std::vector<std::u16string>{u"app.count"});

        // The editor's context menu, opened by a real right click, offers the action.
        own.clear();
        QTest::mouseClick(engine.View()->focusProxy(), Qt::RightButton, Qt::NoModifier, QPoint(60, 12));
        QVariant place;
        ASSERT_TRUE(WaitFor([&] { return (place = KestroBrowserTest::Evaluate(engine, MenuEntryPlace(u"Count Words"))).isValid() && !place.isNull(); }, 20))
            << "no menu entry";
        const QVariantList xy = place.toList();
        ASSERT_EQ(xy.size(), 2);
        // As a person does: the pointer goes to the entry (which the menu then marks), then clicks.
        const QPoint entry(xy[0].toInt(), xy[1].toInt());
        QTest::mouseMove(engine.View()->focusProxy(), entry);
        ASSERT_TRUE(WaitFor([&] { return KestroBrowserTest::Evaluate(engine, MenuEntryFocused(u"Count Words")) == QVariant(true); }, 20))
            << "the entry under the pointer is not marked";
        // The menu's entries take a click only from 100 ms after it shows (Monaco's guard
        // against the right button's own release).
        QTest::qWait(250);
        QTest::mouseClick(engine.View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, entry);
        ASSERT_TRUE(WaitFor([&] { return !own.empty(); }, 20)) << "the menu entry raised nothing";
        EXPECT_EQ(own, std::vector<std::u16string>{u"app.count"});
        EXPECT_TRUE(other.empty()) << "the other editor's action ran";
    }
    // Taken away, the chord does nothing any more; run by id, the action still needs to exist.
    EXPECT_TRUE(Editor().EditorActions().Remove(u"app.count"));
    EXPECT_THROW(Editor().EditorActions().Run(u"app.count"), Kestroeditor::EEditorActionError);
    Second->EditorActions().Run(u"app.count");
    ASSERT_TRUE(WaitFor([&] { return SecondRan.size() == 2; }, 20));
    FirstRan.clear();
    Focus(Engine());
    QTest::keyClick(Engine().View()->focusProxy(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    EXPECT_TRUE(FirstRan.empty());
}

TEST_F(EditorActionsTest, TheEditorsOwnActionsRunByIdAndTheApplicationsFollowEveryView) {
    auto& editor = Create();
    // Every id the component takes is an action of the page's editor (undo, redo and select
    // all are commands that run through the same call).
    std::u16string ids = u"[";
    for (const std::u16string_view id : Kestroeditor::EditorActionIds()) ids += (ids.size() > 1 ? u"," : u"") + JsLiteral(id);
    ids += u"]";
    EXPECT_EQ(Evaluate(u"JSON.stringify(" + ids + u".filter(function (id) {"
                       u" return ['undo', 'redo', 'editor.action.selectAll'].indexOf(id) < 0 && !editor.getAction(id); }))")
                  .toString()
                  .toStdString(),
              "[]");

    editor.SetContent(u"a\nb\nc\n");
    editor.EditorActions().Run(u"editor.action.selectAll");
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    EXPECT_EQ(editor.SelectedContent(), u"a\nb\nc\n");
    editor.EditorActions().Run(u"actions.find");
    EXPECT_TRUE(WaitFor([&] { return Evaluate(u"editor.getContribution('editor.contrib.findController').getState().isRevealed") == QVariant(true); }, 20));
    editor.EditorActions().Run(u"editor.action.commentLine");  // plain text has no comment: nothing happens, nothing fails
    EXPECT_THROW(editor.EditorActions().Run(u"editor.action.noSuchThing"), Kestroeditor::EEditorActionError);

    std::vector<std::u16string> ran;
    editor.EditorActions().SetOnTriggered([&](Kestroeditor::TObject&, std::u16string id) { ran.push_back(std::move(id)); });
    editor.EditorActions().Add(TEditorAction{u"app.one", u"One", u"Ctrl+K Ctrl+1", false});
    editor.SetMode(Kestroeditor::emCompare);
    editor.SetContent(u"x\n");
    EXPECT_EQ(Evaluate(u"diffeditor.getModifiedEditor().getAction('app.one') !== null"), QVariant(true));
    editor.EditorActions().Run(u"app.one");
    ASSERT_TRUE(WaitFor([&] { return ran.size() == 1; }, 20));
    // A chord of two strokes, typed into the diff editor's modified side.
    EXPECT_EQ(Evaluate(u"diffeditor.getModifiedEditor().focus(); diffeditor.getModifiedEditor().hasTextFocus()"), QVariant(true));
    QWebEngineView* view = Engine().View();
    view->activateWindow();
    view->setFocus();
    QTest::keyClick(view->focusProxy(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(view->focusProxy(), Qt::Key_1, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return ran.size() == 2; }, 20));
    EXPECT_EQ(ran, (std::vector<std::u16string>{u"app.one", u"app.one"}));
    Console.Forget(QStringLiteral("Illegal value for lineNumber"));
}

TEST_F(EditorActionsTest, HostKeysNeverReachTheEditor) {
    auto& editor = Create();
    editor.SetContent(u"word word word\n");
    editor.EditorActions().SetHostKeys({u"Ctrl+D", u"F7"});
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    QWebEngineView* view = Engine().View();
    view->activateWindow();
    view->setFocus();
    EXPECT_EQ(Evaluate(u"editor.focus(); editor.setSelection(new monaco.Selection(1, 1, 1, 5)); editor.getSelections().length"), QVariant(1));
    Events.clear();
    QTest::keyClick(view->focusProxy(), Qt::Key_D, Qt::ControlModifier);  // Monaco's "add selection to next find match"
    QTest::keyClick(view->focusProxy(), Qt::Key_F7);
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    EXPECT_EQ(Evaluate(u"editor.getSelections().length"), QVariant(1)) << "the editor took the host key";
    for (const TEditorEvent& key : EventsOf("key_down"))
        EXPECT_TRUE(key.Key != 68 && key.Key != 118) << "the host key " << key.Key << " reached the editor's key handler";
    // Without them, the editor takes the chord again.
    editor.EditorActions().SetHostKeys({});
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    QTest::keyClick(view->focusProxy(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return Evaluate(u"editor.getSelections().length") == QVariant(2); }, 20));
}

}  // namespace
}  // namespace KestroBrowserTest
