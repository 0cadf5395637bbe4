// A lost page comes back: the renderer killed by its own process id (in both views,
// during a large transfer, and again and again up to the back-off), a load of the
// page from outside the engine, and what the page refuses (the browser's menu, reloads).
#include "tests/browser/BrowserTestSupport.h"

#include "platform/qt/ScriptRunner.h"
#include "platform/qt/TextScheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/types.h>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::emCompare;
using KestroQt::TPageEvent;

// Tests here break a live editor page, mostly by killing its renderer process, and check that the
// page shown afterwards matches what the component holds on the host side. A test starts with
// CreateWatched, which records the engine's page events from then on; KillRenderer causes the loss
// and WaitRestored waits until enough Restored events have been recorded. After that, scripts
// evaluated in the page are compared with Content, the theme and the other host-side state. The
// event counts add up over a whole test, so a later kill has to wait for a higher number than the
// one before.
class RecoveryTest : public BrowserEditorTest {
protected:
    std::vector<TPageEvent> PageEvents;
    // Filled together with PageEvents, so the same index in both gives one event and its detail
    // text.
    std::vector<QString> PageEventDetails;
    // The process id in the name gives test processes running at the same time separate folders,
    // so one's clean-up does not delete another's files.
    std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("kestro-recovery-" + std::to_string(::getpid()));

    RecoveryTest() { std::filesystem::create_directories(Folder); }
    ~RecoveryTest() override { std::filesystem::remove_all(Folder); }

    // The handler is set only once the editor exists, so events from before that are not in the
    // lists.
    Kestroeditor::TKestroEditor& CreateWatched() {
        auto& editor = Create();
        Engine().SetPageEventHandler([this](TPageEvent event, const QString& detail) {
            PageEvents.push_back(event);
            PageEventDetails.push_back(detail);
        });
        return editor;
    }

    // Binary mode writes the bytes as given. The stream is a temporary that closes at the end of
    // its statement, so the file is complete before its path is returned.
    std::u16string WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(Folder / name, std::ios::binary) << text;
        return KestroQt::ToU16String(QString::fromStdString((Folder / name).string()));
    }

    // Counts since CreateWatched, not since the last kill.
    [[nodiscard]] long Count(TPageEvent event) const { return std::count(PageEvents.begin(), PageEvents.end(), event); }

    /// Kills the page's renderer process by its own id and gives the time of the kill.
    QElapsedTimer KillRenderer() const {
        const qint64 pid = Engine().View()->page()->renderProcessPid();
        EXPECT_GT(pid, 0) << "the page has no renderer process";
        QElapsedTimer since;
        // Started before the signal is sent, so the measured time includes the kill itself.
        since.start();
        // EXPECT_GT does not end the function, so this check is needed as well: kill with an id of
        // 0 or less signals a whole process group or more, the test's own among them.
        if (pid > 0) {
            EXPECT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        }
        return since;
    }

    /// Waits for the `count`th restore and gives the milliseconds since `since`.
    qint64 WaitRestored(long count, const QElapsedTimer& since) {
        // `count` is the total for the test: after a second kill the caller passes 2, as 1 would
        // be met at once by the first restore.
        EXPECT_TRUE(WaitFor([&] { return Count(TPageEvent::Restored) >= count; }, 60)) << "the page did not come back";
        // Read before the further calls, so that their time is not part of the figure.
        const qint64 elapsed = since.elapsed();
        EXPECT_TRUE(Engine().IsPageReady());
        WatchPageMessages();
        return elapsed;
    }
};

// What the view shows and holds: the texts, the models' languages, the theme, read-only, layout.
constexpr char16_t ThemeShown[] = u"document.querySelector('.monaco-editor:not(.gutter)').classList.contains('hc-black')";
// Gives both widths as one string, the original's first, such as "600,580". It needs the diff
// view, since diffeditor is null in the single view.
constexpr char16_t Widths[] =
    u"diffeditor.getOriginalEditor().getLayoutInfo().width + ',' + diffeditor.getModifiedEditor().getLayoutInfo().width";

// Inline is read only where Compare is true.
struct TViewCase {
    const char* Name;
    bool Compare;
    bool Inline;
};

class RecoveryViewTest : public RecoveryTest, public ::testing::WithParamInterface<TViewCase> {};

// Runs once for each view case: sets up the view, notes the component's texts, kills the renderer,
// compares the restored page with the notes and then types into it.
TEST_P(RecoveryViewTest, KilledRendererComesBackShowingWhatTheComponentHoldsAndTakesEditsAgain) {
    const TViewCase view = GetParam();
    auto& editor = CreateWatched();
    // Quotes, a backslash and an ampersand are characters that a mistake in escaping would change
    // on the way to the page.
    ASSERT_TRUE(editor.OpenFile(WriteFile("shown.cpp", "int shown = 1;\n// \"quoted\" \\ & '\n")));
    if (view.Compare) {
        // A Python file against a C++ one gives the two sides different languages, so a restore
        // that mixed them up would show.
        ASSERT_TRUE(editor.CompareFile(WriteFile("original.py", "x = 'original'\n")));
        if (view.Inline) editor.SetInlineCompare(true);
    } else {
        editor.SetReadOnly(true);
    }
    editor.SetTheme(u"hc-black");
    Settle();
    const std::u16string content = editor.Content();
    const std::u16string original = editor.OriginalContent();
    // The content events checked at the end must come from after this point, not from opening the
    // files.
    Events.clear();

    const QElapsedTimer killed = KillRenderer();
    ASSERT_TRUE(WaitFor([&] { return Count(TPageEvent::Lost) == 1; }, 30));
    EXPECT_FALSE(Engine().IsPageReady());
    const qint64 back = WaitRestored(1, killed);
    std::fprintf(stderr, "[figure] %s: killed renderer to restored page: %lld ms\n", view.Name, static_cast<long long>(back));
    // Index 0 is the first event recorded, which is the loss.
    EXPECT_EQ(PageEventDetails[0], QStringLiteral("The editor page's renderer process was killed."));

    const std::u16string shown = view.Compare ? u"diffeditor.getModifiedEditor()" : u"editor";
    EXPECT_EQ(PageString(shown + u".getValue()"), content);
    EXPECT_EQ(Evaluate(shown + u".getModel().getLanguageId()"), QVariant(QStringLiteral("cpp")));
    EXPECT_EQ(Evaluate(ThemeShown), QVariant(true));
    if (view.Compare) {
        EXPECT_EQ(PageString(u"diffeditor.getOriginalEditor().getValue()"), original);
        EXPECT_EQ(Evaluate(u"diffeditor.getOriginalEditor().getModel().getLanguageId()"), QVariant(QStringLiteral("python")));
        EXPECT_EQ(Evaluate(u"editor === null"), QVariant(true)) << "one view only";
        // Inline, the original is nearly hidden: "30,1200" passes. Side by side, both have room:
        // "600,580" passes. A result without exactly two parts, such as an empty one, counts as
        // not laid out yet, and the wait below asks again.
        const auto layout = [&](bool inlineView) {
            const QStringList w = Evaluate(Widths).toString().split(QLatin1Char(','));
            if (w.size() != 2) return false;
            return inlineView ? w[0].toInt() < 50 && w[1].toInt() > 1000 : w[0].toInt() > 300 && w[1].toInt() < 1000;
        };
        EXPECT_TRUE(WaitFor([&] { return layout(view.Inline); }, 30)) << Evaluate(Widths).toString().toStdString();
    } else {
        EXPECT_EQ(Evaluate(u"editor.getOption(monaco.editor.EditorOption.readOnly)"), QVariant(true));
        EXPECT_EQ(Evaluate(u"diffeditor === null"), QVariant(true));
        // Lifted again because the typing below must change the text.
        editor.SetReadOnly(false);
    }
    EXPECT_EQ(editor.Content(), content);
    EXPECT_EQ(editor.Theme(), u"hc-black");

    // Typing after the restore reaches Content as before.
    EXPECT_EQ(Evaluate(shown + u".focus(); " + shown + u".setPosition({ lineNumber: 1, column: 1 }); true"), QVariant(true));
    // Keys need focus on both sides: the script above focuses the editor within the page, and
    // these calls focus the view in its window.
    QWebEngineView* webView = Engine().View();
    webView->activateWindow();
    webView->setFocus();
    QTest::keyClicks(webView->focusProxy(), QStringLiteral("ab"));
    ASSERT_TRUE(WaitFor([&] { return editor.Content() == u"ab" + content; }, 30)) << KestroQt::ToQString(editor.Content()).toStdString();
    ASSERT_FALSE(EventsOf("content").empty());
}

// The case's name ends the test's name, as in Views/RecoveryViewTest.….../DiffInline, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Views, RecoveryViewTest,
                         ::testing::Values(TViewCase{"SingleEditor", false, false}, TViewCase{"DiffSideBySide", true, false},
                                           TViewCase{"DiffInline", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A sum of the text's units that the page computes the same way.
std::uint32_t TextSum(const std::u16string& text) {
    std::uint32_t sum = 0;
    // Keeping the low 30 bits makes unsigned arithmetic here and Math.imul in the page agree,
    // although one wraps unsigned and the other signed. For "ab" the sum is 97, then 97 * 31 + 98
    // = 3105.
    for (const char16_t unit : text) sum = (sum * 31u + unit) & 0x3fffffffu;
    return sum;
}
// Returns length and sum, "2:3105" for "ab", so that a text of millions of units can be compared
// without bringing it back from the page.
constexpr char16_t PageSum[] =
    u"(function (s) { var sum = 0; for (var i = 0; i < s.length; i++) sum = (Math.imul(sum, 31) + s.charCodeAt(i)) & 0x3fffffff;"
    u" return s.length + ':' + sum; })(editor.getValue())";

TEST_F(RecoveryTest, RendererKilledWhileALargeTextIsOnItsWayShowsThatText) {
    auto& editor = CreateWatched();
    std::u16string large;
    large.reserve(10u << 20);
    // Ends on a whole line, at or just past 10,485,760 UTF-16 units.
    for (int line = 0; large.size() < (10u << 20); ++line)
        large += u"line " + KestroQt::ToU16String(QString::number(line)) + u": \"text\" with \\ & 'quotes'\t\u00e9\n";
    editor.SetContent(large);
    QTest::qWait(50);  // on its way: handed to the page, not yet shown
    const QElapsedTimer killed = KillRenderer();
    const qint64 back = WaitRestored(1, killed);
    std::fprintf(stderr, "[figure] 10 MiB transfer: killed renderer to restored page: %lld ms\n", static_cast<long long>(back));
    const QString expected = QStringLiteral("%1:%2").arg(large.size()).arg(TextSum(large));
    // Asked repeatedly, so the text may also arrive after the Restored event.
    EXPECT_TRUE(WaitFor([&] { return Evaluate(PageSum).toString() == expected; }, 60)) << Evaluate(PageSum).toString().toStdString();
    EXPECT_EQ(editor.Content(), large);
}

TEST_F(RecoveryTest, RendererKilledAroundAnOutOfBandHandOverShowsTheTextAndLeavesNoTextBehind) {
    auto& editor = CreateWatched();
    KestroQt::TTextScheme& scheme = KestroQt::TTextScheme::Of(*Engine().View()->page()->profile());
    std::u16string large = u"\uFEFF";  // a byte order mark in front, kept
    // Each line adds a line separator (U+2028), a surrogate pair and CRLF. The pair counts as two
    // units both here and in the page's charCodeAt, so the lengths agree.
    for (int line = 0; large.size() < (10u << 20); ++line)
        large += u"line " + KestroQt::ToU16String(QString::number(line)) + u": \"text\" \\ & 'quotes'\t\u00e9\u2028\U0001F600\r\n";
    // Monaco's getValue leaves out the byte order mark unless asked to keep it, so the expected
    // length and sum skip the first unit.
    const QString expected = QStringLiteral("%1:%2").arg(large.size() - 1).arg(TextSum(large.substr(1)));
    // Killed before the page has read the text (its scripts not even handed over), and
    // once the page has begun to read it (the scheme served it).
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "killed once the text was served" : "killed before the text was read");
        // Puts a short text in the page first; otherwise the second round would start with the
        // large text of the first already shown.
        editor.SetContent(u"before");
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        // Both counters carry on from round to round, so each round compares against its own
        // starting values.
        const std::size_t served = scheme.Served();
        const long restored = Count(TPageEvent::Restored);
        editor.SetContent(large);
        // Without this wait, the kill follows SetContent directly.
        if (read) {
            ASSERT_TRUE(WaitFor([&] { return scheme.Served() > served; }, 30));
        }
        const QElapsedTimer killed = KillRenderer();
        WaitRestored(restored + 1, killed);
        // The restored page shows the text, read out of band again, and the host holds it.
        EXPECT_TRUE(WaitFor([&] { return Evaluate(PageSum).toString() == expected; }, 60)) << Evaluate(PageSum).toString().toStdString();
        // The second argument, true, keeps the byte order mark. Only the first unit is returned,
        // not the whole text.
        EXPECT_EQ(PageString(u"editor.getModel().getValue(monaco.editor.EndOfLinePreference.TextDefined, true).slice(0, 1)"), u"\uFEFF");
        // Holds in both rounds: when the first page was killed before reading, it is the restored
        // page that had the text served.
        EXPECT_GT(scheme.Served(), served);
        ASSERT_TRUE(Engine().SyncAndWait(60000));
        EXPECT_EQ(editor.Content(), large);
        // Nothing of the hand-overs stays: neither a text the lost page never read nor
        // one it read.
        EXPECT_EQ(scheme.Waiting(), 0u);
        EXPECT_EQ(scheme.Kept(), 0u);
    }
}

TEST_F(RecoveryTest, ThirdLossWithinAMinuteStopsReloadingAndScriptsAndSyncsFailAtOnce) {
    auto& editor = CreateWatched();
    editor.SetContent(u"kept");
    Settle();
    // Two losses are still followed by a restore; the third, below, is not.
    for (long round = 1; round <= 2; ++round) {
        const QElapsedTimer killed = KillRenderer();
        WaitRestored(round, killed);
        EXPECT_EQ(PageString(u"editor.getValue()"), u"kept") << "after loss " << round;
    }
    KillRenderer();
    ASSERT_TRUE(WaitFor([&] { return Count(TPageEvent::Abandoned) == 1; }, 30));
    // The last loss is reported as Lost too, in addition to Abandoned.
    EXPECT_EQ(Count(TPageEvent::Lost), 3);
    EXPECT_TRUE(Engine().IsPageAbandoned());
    EXPECT_FALSE(Engine().IsPageReady());
    EXPECT_TRUE(Engine().PageProblem().startsWith(QStringLiteral("The editor page was lost 3 times within a minute")))
        << Engine().PageProblem().toStdString();
    // No reload loop: the page stays lost.
    QTest::qWait(1500);
    EXPECT_EQ(Count(TPageEvent::Restored), 2);

    // Nothing waits for ever: scripts and syncs fail at once, and Content stays.
    std::vector<Kestro::HRESULT> results;
    // Records the result of each script, so that SetTheme, which runs one, shows how scripts end
    // on an abandoned page.
    editor.SetOnExecuteScript([&](Kestro::TCustomEdgeBrowser&, Kestro::HRESULT result, const std::u16string&) { results.push_back(result); });
    editor.SetTheme(u"vs");
    EXPECT_TRUE(WaitFor([&] { return results.size() == 1; }, 5));
    EXPECT_EQ(results, std::vector<Kestro::HRESULT>{KestroQt::ScriptFailedResult});
    QElapsedTimer syncing;
    syncing.start();
    EXPECT_FALSE(Engine().SyncAndWait(20000));
    // Far below the 20000 allowed, so the sync failed because the page is gone and not by running
    // out of time.
    EXPECT_LT(syncing.elapsed(), 5000);
    EXPECT_EQ(editor.Content(), u"kept");
    PageGone = true;
}

TEST_F(RecoveryTest, ReloadsAndHistoryAreRefusedAndALoadFromOutsideIsRestoredLikeACrash) {
    auto& editor = CreateWatched();
    editor.SetContent(u"still here");
    // A property of window lives as long as its document: if it is still there later, no reload or
    // navigation took place.
    EXPECT_EQ(Evaluate(u"window.kestroTestMark = 'same document'; true"), QVariant(true));
    Settle();
    QWebEnginePage* page = Engine().View()->page();
    page->triggerAction(QWebEnginePage::Reload);
    page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    Evaluate(u"location.reload(); history.back(); true");
    Evaluate(u"location.href = location.href; true");
    // Gives a navigation that was not refused time to happen before the checks that nothing did.
    QTest::qWait(1500);
    EXPECT_EQ(Evaluate(u"window.kestroTestMark"), QVariant(QStringLiteral("same document")));
    EXPECT_TRUE(PageEvents.empty());

    // A load that gets through anyway loses the page, and the page comes back.
    QElapsedTimer loaded;
    loaded.start();
    // Goes straight to the Qt page and past the engine, which then sees its page replaced.
    page->load(Engine().PageUrl());
    WaitRestored(1, loaded);
    EXPECT_EQ(Count(TPageEvent::Lost), 1);
    // The mark is gone, so this is a new document and not the old one carried on.
    EXPECT_EQ(Evaluate(u"typeof window.kestroTestMark"), QVariant(QStringLiteral("undefined")));
    EXPECT_EQ(PageString(u"editor.getValue()"), u"still here");
}

// Looks for Qt menus among the top-level widgets. Monaco's own menu is made of page elements and
// is not found here.
bool BrowserMenuShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible()) return true;
    return false;
}

// Monaco shows its own menu in an element of the page (a shadow-root host in 0.58).
constexpr char16_t EditorMenuShown[] =
    u"document.querySelectorAll('.context-view .monaco-menu, .monaco-menu-container, .shadow-root-host').length > 0";

TEST_F(RecoveryTest, RightClickAnywhereInBothViewsOpensNoBrowserMenu) {
    auto& editor = CreateWatched();
    // With this variable set, the view gets Qt's default policy back, under which a right click
    // may open the browser's menu and fail the checks below.
    if (qEnvironmentVariableIsSet("KESTRO_TEST_BROWSER_MENU")) Engine().View()->setContextMenuPolicy(Qt::DefaultContextMenu);
    ASSERT_TRUE(editor.OpenFile(WriteFile("right.cpp", "int a = 1;\nint b = 2;\n")));
    // A function as text, called with a selector. It picks a point at most 20 right of and 30
    // below the element's corner, or its middle if that is nearer: an element at 100,50 sized 14
    // by 600 gives "107,80". No match gives an empty string.
    const std::u16string rectOf =
        u"(function (selector) { var e = document.querySelector(selector); if (!e) return ''; var r = e.getBoundingClientRect();"
        u" return Math.round(r.left + Math.min(r.width / 2, 20)) + ',' + Math.round(r.top + Math.min(r.height / 2, 30)); })";
    // The selector is placed between single quotes in the script, so it must not contain one.
    const auto rightClickAt = [&](const std::u16string& selector, bool editorMenu = false) {
        const QStringList xy = Evaluate(rectOf + u"('" + selector + u"')").toString().split(QLatin1Char(','));
        EXPECT_EQ(xy.size(), 2) << "nothing at " << KestroQt::ToQString(selector).toStdString();
        if (xy.size() != 2) return;
        QWidget* input = Engine().View()->focusProxy();
        QTest::mouseClick(input, Qt::RightButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
        QTest::qWait(400);
        EXPECT_FALSE(BrowserMenuShown()) << "the browser's menu opened at " << KestroQt::ToQString(selector).toStdString();
        // The editor's own menu is part of the page, and stays.
        if (editorMenu) {
            EXPECT_TRUE(WaitFor([&] { return Evaluate(EditorMenuShown) == QVariant(true); }, 5))
                << "the editor's own menu did not open";
        }
        // Closes what this click opened, in Qt and then in the page, so that the next click does
        // not meet an old menu.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(widget) != nullptr) widget->close();
        QTest::keyClick(input, Qt::Key_Escape);
    };
    // Checked before the first click, so that finding the menu afterwards is the click's doing.
    EXPECT_EQ(Evaluate(EditorMenuShown), QVariant(false));
    rightClickAt(u".monaco-editor .view-lines", true);
    rightClickAt(u".monaco-editor .margin");
    rightClickAt(u".monaco-editor .decorationsOverviewRuler");

    ASSERT_TRUE(editor.CompareFile(WriteFile("left.cpp", "int a = 0;\n")));
    Settle();
    for (const std::u16string selector : {u".original-in-monaco-diff-editor .margin", u".modified-in-monaco-diff-editor .margin",
                                          u".diffOverview", u".modified-in-monaco-diff-editor .view-lines",
                                          u".original-in-monaco-diff-editor .view-lines", u".monaco-diff-editor .gutter"})
        rightClickAt(selector);
    // Nothing navigated: the page is the one it was.
    EXPECT_TRUE(PageEvents.empty());
    EXPECT_EQ(Evaluate(u"diffeditor !== null"), QVariant(true));
}

TEST_F(RecoveryTest, ActionsHostKeysAndTheSavePointComeBackWithTheViewAndEditsGoOn) {
    auto& editor = CreateWatched();
    std::vector<bool> modified;
    editor.Edits().SetOnModifiedChange([&](Kestroeditor::TObject&, bool m) { modified.push_back(m); });
    std::vector<std::u16string> ran;
    editor.EditorActions().SetOnTriggered([&](Kestroeditor::TObject&, std::u16string id) { ran.push_back(std::move(id)); });
    std::u16string copy;
    ASSERT_TRUE(editor.OpenFile(WriteFile("kept.cpp", "int kept;\n")));
    copy = editor.Content();
    // Replays each change on `copy`, in list order: offset 0, length 3 and "long" turn "int
    // kept;\n" into "long kept;\n". The copy was taken after the file was opened and before this
    // handler was set, so both start from the same text.
    editor.Edits().SetOnTextChanges([&](Kestroeditor::TObject&, const Kestro::TDocumentChanges& changes) {
        for (const Kestro::TTextChange& change : changes.Changes) copy.replace(change.Offset, change.RemovedLength, change.Text);
    });
    editor.EditorActions().Add({u"app.check", u"Check", u"Ctrl+Shift+J", true});
    editor.EditorActions().SetHostKeys({u"Ctrl+D"});
    editor.Edits().ReplaceRange(0, 3, u"long");  // modified, and the page's history has the step
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    Settle();
    ASSERT_TRUE(editor.Edits().Modified());

    const QElapsedTimer killed = KillRenderer();
    WaitRestored(1, killed);
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    Settle();
    EXPECT_EQ(PageString(u"editor.getValue()"), u"long kept;\n");
    EXPECT_EQ(Evaluate(u"editor.getAction('app.check') !== null && kestroHostKeys.length === 1"), QVariant(true));
    EXPECT_TRUE(editor.Edits().Modified()) << "the restored text still differs from the file";
    EXPECT_EQ(Evaluate(u"editor.getModel().kestroSaved === null"), QVariant(true)) << "the page counts the restored text as modified";

    // The view takes the application's edits, the key chord and the saves again.
    editor.Edits().ReplaceRange(editor.Content().size(), 0, u"// more\n");
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    Settle();
    EXPECT_EQ(PageString(u"editor.getValue()"), u"long kept;\n// more\n");
    EXPECT_EQ(copy, editor.Content()) << "the change lists, a whole text after the restore included, give the text";
    QWebEngineView* view = Engine().View();
    view->activateWindow();
    view->setFocus();
    EXPECT_EQ(Evaluate(u"editor.focus(); editor.hasTextFocus()"), QVariant(true));
    // The chord given to app.check above, now pressed in the restored page.
    QTest::keyClick(view->focusProxy(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([&] { return ran.size() == 1; }, 20));
    ASSERT_TRUE(editor.SaveFile());
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    Settle();
    EXPECT_FALSE(editor.Edits().Modified());
    editor.Edits().Undo();  // the last step, the application's edit after the restore
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    Settle();
    EXPECT_TRUE(editor.Edits().Modified());
    // True from the first edit, false from the save, true from the undo. The restore and the
    // second edit add nothing, since the text was already modified.
    EXPECT_EQ(modified, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace KestroBrowserTest
