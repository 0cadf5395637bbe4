// The Qt WebEngine engine on its own, under a plain browser control: script order and
// results, exact texts both ways, structured messages, and a page kept local.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/browser/EdgeBrowser.h"
#include "platform/qt/MarkedText.h"
#include "platform/qt/MissingPage.h"
#include "platform/qt/ScriptRunner.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <optional>

namespace KestroBrowserTest {
namespace {

struct TReceived {
    bool IsString = false;
    std::u16string Text;
};

class EngineTest : public ::testing::Test {
protected:
    QTemporaryDir Folder;
    TConsoleRecorder Console;
    std::vector<TReceived> Messages;
    std::vector<std::pair<Kestro::HRESULT, std::u16string>> Completions;

    /// A browser control on the engine showing a page with `body` in a local file.
    void Open(const QByteArray& body) {
        QFile page(Folder.filePath(QStringLiteral("page.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>");
        page.close();
        Start();
        fBrowser->Navigate(KestroQt::ToU16String(page.fileName()));
    }
    /// A browser control on the engine that has navigated nowhere yet.
    void Start() {
        auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>();
        fEngine = engine.get();
        Console.Attach(*fEngine);
        fBrowser = Kestro::CreateComponent<Kestro::TEdgeBrowser>(nullptr, std::move(engine));
        fBrowser->SetOnWebMessageReceived([this](Kestro::TCustomEdgeBrowser&, Kestro::TWebMessageReceivedEventArgs& args) {
            TReceived received;
            received.IsString = args.TryGetWebMessageAsString(received.Text);
            if (!received.IsString) received.Text = std::u16string(args.WebMessageAsJson());
            Messages.push_back(std::move(received));
        });
        fBrowser->SetOnExecuteScript([this](Kestro::TCustomEdgeBrowser&, Kestro::HRESULT result, const std::u16string& json) {
            Completions.emplace_back(result, json);
        });
    }
    void TearDown() override { EXPECT_EQ(Console.Problems(), ""); }

    [[nodiscard]] Kestro::TEdgeBrowser& Browser() const { return *fBrowser; }
    [[nodiscard]] KestroQt::TQtWebEngineBrowserEngine& Engine() const { return *fEngine; }
    QVariant Evaluate(const std::u16string& script) const { return KestroBrowserTest::Evaluate(*fEngine, script); }

private:
    std::unique_ptr<Kestro::TEdgeBrowser> fBrowser;
    KestroQt::TQtWebEngineBrowserEngine* fEngine = nullptr;  // owned by fBrowser
};

TEST_F(EngineTest, ScriptsBeforeLoadRunInOrderEachByItselfAndReportResults) {
    Open("<p>plain page</p>");
    EXPECT_FALSE(Engine().IsPageReady());
    Browser().ExecuteScript(u"var order = ['a']; 1 + 2");
    Browser().ExecuteScript(u"order.push('b'); notDefinedAnywhere.x");
    Browser().ExecuteScript(u"order.push('c'); 'text \\u00e9'");
    Browser().ExecuteScript(u"document.body");  // a value JSON cannot hold whole
    ASSERT_TRUE(WaitFor([&] { return Completions.size() == 4; }));
    EXPECT_TRUE(Engine().IsPageReady());
    EXPECT_EQ(Evaluate(u"order.join()"), QVariant(QStringLiteral("a,b,c")));
    // The script that threw reports failure and its error as a JSON string.
    ASSERT_EQ(Completions[1].first, KestroQt::ScriptFailedResult);
    EXPECT_EQ(KestroQt::JsonToVariant(Completions[1].second).toString().left(34),
              QStringLiteral("ReferenceError: notDefinedAnywhere"));
    Completions[1].second.clear();
    const std::vector<std::pair<Kestro::HRESULT, std::u16string>> expected = {
        {Kestro::S_OK, u"3"}, {KestroQt::ScriptFailedResult, u""}, {Kestro::S_OK, u"\"text \u00e9\""}, {Kestro::S_OK, u"{}"}};
    EXPECT_EQ(Completions, expected);
    Console.Forget(QStringLiteral("notDefinedAnywhere"));
}

// A page file that goes between the navigation and its load: whether or not the
// browser shows its error page in place of it, the scripts run there in order.
TEST_F(EngineTest, ScriptsHandedOverBeforeAFailedLoadStillRunInOrder) {
    for (const bool errorPage : {true, false}) {
        SCOPED_TRACE(errorPage ? "with the error page" : "without an error page");
        Completions.clear();
        Start();
        Engine().View()->page()->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, errorPage);
        QFile page(Folder.filePath(QStringLiteral("going.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.close();
        Browser().Navigate(KestroQt::ToU16String(page.fileName()));
        ASSERT_TRUE(page.remove());  // before the event loop: the browser has not read it yet
        Browser().ExecuteScript(u"var order = ['a']; 1 + 2");
        Browser().ExecuteScript(u"order.push('b'); order.join()");
        ASSERT_TRUE(WaitFor([&] { return Completions.size() == 2; }, 30));
        EXPECT_TRUE(Engine().IsPageReady());
        const std::vector<std::pair<Kestro::HRESULT, std::u16string>> expected = {{Kestro::S_OK, u"3"},
                                                                                  {Kestro::S_OK, u"\"a,b\""}};
        EXPECT_EQ(Completions, expected);
    }
    Console.Forget(QStringLiteral("non-JS module files deprecated"));  // the browser's own error page
}

// A page that is not there when the engine is told to show it: nothing loads (no error
// page, no renderer), the engine says so once in Qt's log, reports the page as failed,
// and every script and sync fails at once, in order, without reaching any page.
TEST_F(EngineTest, AMissingPageLoadsNothingAndFailsScriptsAtOnce) {
    Start();
    std::vector<std::pair<KestroQt::TPageEvent, QString>> events;
    Engine().SetPageEventHandler([&](KestroQt::TPageEvent event, const QString& detail) { events.emplace_back(event, detail); });
    const QString missing = Folder.filePath(QStringLiteral("Monaco/index.html"));
    TQtLogRecorder log;
    Browser().ExecuteScript(u"1");  // before the navigation: it fails too
    Browser().Navigate(KestroQt::ToU16String(missing));
    Browser().ExecuteScript(u"2");
    QVariant evaluated = QStringLiteral("not called");
    Engine().EvaluateScript(u"3", [&](const QVariant& value) { evaluated = value; });
    std::optional<bool> synced;
    Engine().Sync([&](bool result) { synced = result; });
    ASSERT_TRUE(WaitFor([&] { return Completions.size() == 2 && !evaluated.isValid() && synced && !events.empty(); }, 10));

    const std::u16string why(KestroQt::MissingPageResult);
    const std::vector<std::pair<Kestro::HRESULT, std::u16string>> expected = {{KestroQt::ScriptFailedResult, why},
                                                                              {KestroQt::ScriptFailedResult, why}};
    EXPECT_EQ(Completions, expected);
    EXPECT_FALSE(Engine().IsPageReady());
    EXPECT_EQ(Engine().PageProblem(), QStringLiteral("The editor page %1 does not exist.").arg(missing));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, KestroQt::TPageEvent::Failed);
    EXPECT_EQ(events[0].second, Engine().PageProblem());
    EXPECT_TRUE(Engine().View()->url().isEmpty()) << "the view loaded " << Engine().View()->url().toString().toStdString();
    // Said once, with the path; and later scripts add nothing to the log.
    Browser().ExecuteScript(u"4");
    ASSERT_TRUE(WaitFor([&] { return Completions.size() == 3; }, 10));
    EXPECT_EQ(log.Count(missing), 1) << log.Text().toStdString();
}

// A missing page after a page that showed itself: the view leaves the old page, and
// its messages no longer count.
TEST_F(EngineTest, AMissingPageAfterAShownOneLeavesTheOldPage) {
    Open("<p>plain page</p>");
    ASSERT_TRUE(WaitFor([&] { return Engine().IsPageReady(); }, 30));
    Browser().Navigate(KestroQt::ToU16String(Folder.filePath(QStringLiteral("gone.html"))));
    ASSERT_TRUE(WaitFor([&] { return Engine().View()->url() == QUrl(QStringLiteral("about:blank")); }, 30));
    Browser().ExecuteScript(u"1");
    ASSERT_TRUE(WaitFor([&] { return Completions.size() == 1; }, 10));
    EXPECT_EQ(Completions[0].first, KestroQt::ScriptFailedResult);
    EXPECT_FALSE(Engine().IsPageReady());
}

// A new document of the page (a load that gets past the view's refusal of reloads)
// makes the page not ready; scripts handed over meanwhile wait for the new document and
// then run there, in order.
TEST_F(EngineTest, ANewDocumentMakesThePageNotReadyAndScriptsWaitForItInOrder) {
    Open("<p>plain page</p>");
    EXPECT_EQ(Evaluate(u"window.marker = 'old document'"), QVariant(QStringLiteral("old document")));
    // The scripts are handed over as the engine hears of the new document (a window too
    // short to catch by polling on a plain page).
    bool wasReady = true;
    Engine().SetPageEventHandler([&](KestroQt::TPageEvent event, const QString&) {
        if (event != KestroQt::TPageEvent::Lost) return;
        wasReady = Engine().IsPageReady();
        Browser().ExecuteScript(u"var order = [typeof window.marker]; order.length");
        Browser().ExecuteScript(u"order.push('second'); order.join()");
    });
    Engine().View()->page()->load(Engine().PageUrl());
    ASSERT_TRUE(WaitFor([&] { return Completions.size() == 2; }, 30));
    EXPECT_FALSE(wasReady);
    ASSERT_TRUE(WaitFor([&] { return Completions.size() == 2; }, 30));
    EXPECT_TRUE(Engine().IsPageReady());
    const std::vector<std::pair<Kestro::HRESULT, std::u16string>> expected = {{Kestro::S_OK, u"1"},
                                                                              {Kestro::S_OK, u"\"undefined,second\""}};
    EXPECT_EQ(Completions, expected);
}

// Messages count only while the page shows the document it was navigated to (a part of
// it included); under any other address they are dropped.
TEST_F(EngineTest, MessagesFromAnyOtherAddressThanTheNavigatedPageAreDropped) {
    Open("<p>plain page</p>");
    const auto postAndWaitUntilTaken = [&](std::u16string_view text) {
        Evaluate(u"window.taken = false; window.chrome.webview.postMessage('" + std::u16string(text) +
                 u"').then(function () { window.taken = true; }); true");
        return WaitFor([&] { return Evaluate(u"window.taken") == QVariant(true); }, 30);
    };
    Evaluate(u"history.pushState(null, '', '?elsewhere'); true");
    ASSERT_TRUE(WaitFor([&] { return Engine().View()->url().query() == QStringLiteral("elsewhere"); }, 30));
    ASSERT_TRUE(postAndWaitUntilTaken(u"from elsewhere"));
    Evaluate(u"history.replaceState(null, '', location.pathname + '#part'); true");
    ASSERT_TRUE(WaitFor([&] { return Engine().View()->url().fragment() == QStringLiteral("part"); }, 30));
    ASSERT_TRUE(postAndWaitUntilTaken(u"from a part of the page"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, u"from a part of the page");
}

// A text as the inside of a single-quoted script literal: the raw units, with only
// backslash, quote and line breaks escaped.
std::u16string RawLiteral(std::u16string_view text) {
    std::u16string literal;
    for (const char16_t unit : text) {
        if (unit == u'\\' || unit == u'\'') literal += u'\\';
        if (unit == u'\r') literal += u"\\r";
        else if (unit == u'\n') literal += u"\\n";
        else literal += unit;
    }
    return literal;
}

// Long scripts run as they are; they keep their texts exactly, their results read
// null, and one that throws or does not parse stops no other.
TEST_F(EngineTest, LongScriptsRunExactlyEachByItselfAndReportFailures) {
    Open("<p>plain page</p>");
    std::u16string text;
    while (text.size() < std::size_t{KestroQt::LongScriptLength}) text += HardText();
    const std::u16string padding(KestroQt::LongScriptLength, u' ');
    Browser().ExecuteScript(u"var order = ['short'];");
    Browser().ExecuteScript(u"var longText = '" + RawLiteral(text) + u"'; order.push('long')");
    Browser().ExecuteScript(padding + u"order.push('throws'); throw new Error('long failure')");
    Browser().ExecuteScript(padding + u"order.push('never parsed'); (");
    Browser().ExecuteScript(u"order.push('after'); order.length");
    // At the length limit: one unit below it the result is kept, at it the result is null.
    const auto ofLength = [](std::size_t length, std::u16string_view script) {
        return std::u16string(length - script.size(), u' ') + std::u16string(script);
    };
    Browser().ExecuteScript(ofLength(KestroQt::LongScriptLength - 1, u"order.push('below'); 'kept'"));
    Browser().ExecuteScript(ofLength(KestroQt::LongScriptLength, u"order.push('at'); 'not kept'"));
    // A line comment at the end of a long script comments out nothing of what follows it.
    Browser().ExecuteScript(padding + u"order.push('comment') // the last line's comment");
    ASSERT_TRUE(WaitFor([&] { return Completions.size() == 8; }));
    // A long script evaluated for its value keeps its result, a last line comment too.
    EXPECT_EQ(Evaluate(padding + u"order.push('evaluated'); order.join() // the last line's comment"),
              QVariant(QStringLiteral("short,long,throws,after,below,at,comment,evaluated")));
    EXPECT_EQ(FromHex(Evaluate(HexOf(u"longText")).toString()), text);
    EXPECT_EQ(Completions[0], std::make_pair(Kestro::S_OK, std::u16string(u"null")));
    EXPECT_EQ(Completions[1], std::make_pair(Kestro::S_OK, std::u16string(u"null")));
    EXPECT_EQ(Completions[2].first, KestroQt::ScriptFailedResult);
    EXPECT_TRUE(KestroQt::JsonToVariant(Completions[2].second).toString().contains(QStringLiteral("Error: long failure")));
    EXPECT_EQ(Completions[3].first, KestroQt::ScriptFailedResult);
    EXPECT_EQ(Completions[4], std::make_pair(Kestro::S_OK, std::u16string(u"4")));
    EXPECT_EQ(Completions[5], std::make_pair(Kestro::S_OK, std::u16string(u"\"kept\"")));
    EXPECT_EQ(Completions[6], std::make_pair(Kestro::S_OK, std::u16string(u"null")));
    EXPECT_EQ(Completions[7], std::make_pair(Kestro::S_OK, std::u16string(u"null")));
    Console.Forget(QStringLiteral("long failure"));
    Console.Forget(QStringLiteral("SyntaxError"));
}

// A marked string arrives with its markers swapped back; a plain one, markers and all,
// arrives as it was posted.
TEST_F(EngineTest, MarkedAndPlainStringsArriveExactly) {
    Open("<p>plain page</p>");
    std::u16string text;
    while (text.size() < 3 * std::size_t{KestroQt::MarkedTextLength}) text += HardText() + u"\\\"\\\\n\"";
    std::u16string marked = text;
    for (char16_t& unit : marked) unit = unit == u'\\' ? KestroQt::MarkedBackslash : unit == u'"' ? KestroQt::MarkedQuote : unit;
    std::u16string withMarkers = text;
    withMarkers.insert(withMarkers.size() / 2, std::u16string{KestroQt::MarkedBackslash, u'\\', KestroQt::MarkedQuote, u'"'});
    // Marked by the page with the marks it is given, and by the host's own constants.
    Browser().ExecuteScript(u"var marks = window.chrome.webview.kestroMarks; var text = " + JsLiteral(text) + u";"
                            u"marks.post(text.split('\\\\').join(marks.backslash).split('\"').join(marks.quote))");
    Browser().ExecuteScript(u"window.chrome.webview.kestroMarks.post(" + JsLiteral(marked) + u")");
    Browser().ExecuteScript(u"window.chrome.webview.postMessage(" + JsLiteral(withMarkers) + u")");
    ASSERT_TRUE(WaitFor([&] { return Messages.size() == 3; }));
    EXPECT_TRUE(Messages[0].IsString);
    EXPECT_EQ(Messages[0].Text, text);
    EXPECT_TRUE(Messages[1].IsString);
    EXPECT_EQ(Messages[1].Text, text);
    EXPECT_TRUE(Messages[2].IsString);
    EXPECT_EQ(Messages[2].Text, withMarkers);
}

TEST_F(EngineTest, TextsMoveExactlyBothWaysWithUnpairedSurrogates) {
    Open("<p>plain page</p>");
    const std::u16string text = HardText();
    // Host to page: the raw units inside the script's string literal.
    std::u16string script = u"window.received = '";
    for (const char16_t unit : text) {
        if (unit == u'\\' || unit == u'\'') script += u'\\';
        if (unit == u'\r') script += u"\\r";
        else if (unit == u'\n') script += u"\\n";
        else script += unit;
    }
    script += u"'; window.chrome.webview.postMessage(window.received); received.length";
    Browser().ExecuteScript(script);
    EXPECT_EQ(FromHex(Evaluate(HexOf(u"window.received")).toString()), text);
    // Page to host: the string posted arrives unit for unit.
    ASSERT_TRUE(WaitFor([&] { return !Messages.empty(); }));
    EXPECT_TRUE(Messages.front().IsString);
    EXPECT_EQ(Messages.front().Text, text);
}

TEST_F(EngineTest, MessagesPostedDuringParsingArriveInOrderAndValuesAsJson) {
    Open("<script>"
         "window.chrome.webview.postMessage('early \\uD800');"
         "window.chrome.webview.postMessage({ list: [1, 'x'], flag: true });"
         "window.chrome.webview.postMessage(null);"
         "</script>");
    ASSERT_TRUE(WaitFor([&] { return Messages.size() == 3; }));
    EXPECT_TRUE(Messages[0].IsString);
    EXPECT_EQ(Messages[0].Text, u"early \xD800");
    EXPECT_FALSE(Messages[1].IsString);
    EXPECT_EQ(Messages[1].Text, u"{\"list\":[1,\"x\"],\"flag\":true}");
    EXPECT_FALSE(Messages[2].IsString);
    EXPECT_EQ(Messages[2].Text, u"null");
}

TEST_F(EngineTest, PageStaysOnItsFileOpensNoWindowAndReachesNoRemoteAddress) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::u16string remote = KestroQt::ToU16String(QStringLiteral("http://127.0.0.1:%1/x").arg(server.serverPort()));
    Open("<p>plain page</p>");
    Evaluate(u"window.marker = 'still here'; location.href = 'file:///etc/hostname'; true");
    EXPECT_EQ(Evaluate(u"window.open('file:///etc/hostname') === null"), QVariant(true));
    Evaluate(u"window.done = 0; var image = new Image(); image.onerror = function () { done++; }; image.src = '" + remote + u"';"
             u"fetch('" + remote + u"').catch(function () { done++; }); true");
    ASSERT_TRUE(WaitFor([&] { return Evaluate(u"window.done") == QVariant(2); }));
    EXPECT_FALSE(server.waitForNewConnection(200)) << "the page reached a remote address";
    EXPECT_EQ(Evaluate(u"window.marker"), QVariant(QStringLiteral("still here")));
    EXPECT_TRUE(Engine().View()->url().isLocalFile());
    EXPECT_EQ(Engine().View()->url(), Engine().PageUrl());
    Console.Forget(QStringLiteral("Failed to fetch"));
    Console.Forget(QStringLiteral("ERR_BLOCKED_BY_CLIENT"));
}

TEST(EngineOwnershipTest, HandlersMayDestroyTheControlFromInsideThePagesCalls) {
    QTemporaryDir folder;
    QFile page(folder.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<script>for (var i = 0; i < 3; i++) window.chrome.webview.postMessage('m' + i);</script>");
    page.close();
    for (const bool fromCompletion : {false, true}) {
        auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>();
        QPointer<QWebEngineView> view = engine->View();
        std::unique_ptr<Kestro::TEdgeBrowser> browser = Kestro::CreateComponent<Kestro::TEdgeBrowser>(nullptr, std::move(engine));
        int calls = 0;
        if (fromCompletion)
            browser->SetOnExecuteScript([&](Kestro::TCustomEdgeBrowser&, Kestro::HRESULT, const std::u16string&) {
                ++calls;
                browser.reset();
            });
        else
            browser->SetOnWebMessageReceived([&](Kestro::TCustomEdgeBrowser&, Kestro::TWebMessageReceivedEventArgs&) {
                ++calls;
                browser.reset();
            });
        browser->Navigate(KestroQt::ToU16String(page.fileName()));
        browser->ExecuteScript(u"1");
        browser->ExecuteScript(u"2");
        ASSERT_TRUE(WaitFor([&] { return browser == nullptr; }));
        // The view goes once the page's call has returned; nothing reaches the handler again.
        EXPECT_TRUE(WaitFor([&] { return view.isNull(); }));
        EXPECT_EQ(calls, 1);
    }
}

// Every sync ends once, from the event loop: one answered later (the page has shown
// nothing yet) and one under way on a page both end with false when their engine goes first.
TEST(EngineOwnershipTest, ASyncWhoseEngineGoesFirstStillEndsOnceWithFalse) {
    QTemporaryDir folder;
    QFile page(folder.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>plain page</p>");
    page.close();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "on a page" : "before any page");
        auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>();
        if (shown) {
            engine->Navigate(KestroQt::ToU16String(page.fileName()));
            ASSERT_TRUE(WaitFor([&] { return engine->IsPageReady(); }, 30));
        }
        std::vector<bool> ended;
        engine->Sync([&](bool synced) { ended.push_back(synced); });
        EXPECT_TRUE(ended.empty()) << "called from inside Sync";
        engine.reset();
        EXPECT_EQ(ended, std::vector<bool>{false});
        QTest::qWait(200);
        EXPECT_EQ(ended, std::vector<bool>{false});
    }
    // Not destroyed, the one before any page says there was nothing to wait for.
    KestroQt::TQtWebEngineBrowserEngine engine;
    std::vector<bool> ended;
    engine.Sync([&](bool synced) { ended.push_back(synced); });
    ASSERT_TRUE(WaitFor([&] { return !ended.empty(); }, 10));
    EXPECT_EQ(ended, std::vector<bool>{true});
}

TEST(EngineOwnershipTest, ViewDeletedWithItsParentLeavesAnEngineThatIgnoresCalls) {
    auto parent = std::make_unique<QWidget>();
    KestroQt::TQtWebEngineBrowserEngine engine(parent.get());
    ASSERT_NE(engine.View(), nullptr);
    EXPECT_EQ(engine.View()->parentWidget(), parent.get());
    parent.reset();
    EXPECT_EQ(engine.View(), nullptr);
    engine.Navigate(u"/nowhere/index.html");
    engine.ExecuteScript(u"1");
    EXPECT_FALSE(engine.IsPageReady());
}

}  // namespace
}  // namespace KestroBrowserTest
