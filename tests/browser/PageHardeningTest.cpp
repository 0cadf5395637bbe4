// What the page may not do or reach: a page whose editor library cannot load is
// reported and waits for nothing, and WebRTC sends nothing (a STUN server on the
// loopback hears no packet).
#include "tests/browser/BrowserTestSupport.h"

#include "platform/files/ShellFolders.h"
#include "platform/text/Unicode.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QWebEngineView>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace KestroBrowserTest {
namespace {

namespace fs = std::filesystem;

// The page as installed, with the Monaco library cut down as each case says.
struct TDamagedPage {
    // Ends up in the test's name through the lambda at the instantiation, so each value must be
    // unique and hold only letters, digits and underscores.
    const char* Name;
    bool LoaderPresent;  // monaco-editor/min/vs/loader.js, without the rest of the library
    // Only part of the dialog's text: the test searches for it in the message, so the words around
    // it may change.
    const char* Reported;
};

class DamagedPageTest : public ::testing::TestWithParam<TDamagedPage> {
protected:
    KestroTest::TTemporaryFolder Folder;
    KestroTest::TCapturedDialogs Dialogs;
};

// Builds a page folder lacking part of the library, starts a real editor on it and expects one
// error dialog. After that, scripts, a sync and the component's own text must still work without
// the editor in the page.
TEST_P(DamagedPageTest, IsReportedAndNoScriptWaits) {
    const TDamagedPage damage = GetParam();
    const fs::path page = Folder / "appdata" / "Monaco";
    fs::create_directories(page);
    // Copies plain files only and does not go into folders, so a library folder beside the page
    // would stay behind.
    for (const auto& entry : fs::directory_iterator(KESTRO_PAGE_SOURCE_DIR))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), page / entry.path().filename());
    if (damage.LoaderPresent) {
        fs::create_directories(page / "monaco-editor" / "min" / "vs");
        fs::copy_file(fs::path(KESTRO_MONACO_DIR) / "min" / "vs" / "loader.js", page / "monaco-editor" / "min" / "vs" / "loader.js");
    }
    // Stands before the engine and the editor are made. Being declared first it is also undone
    // last, once both are gone.
    KestroTest::TRedirectedAppData appData(Folder / "appdata");

    auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>();
    // Taken before the move below hands the engine to the component; it is good only while
    // `editor` lives.
    KestroQt::TQtWebEngineBrowserEngine& browser = *engine;
    QElapsedTimer since;
    since.start();
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    EXPECT_TRUE(Dialogs.Requests().empty()) << "the page itself is there";

    // An ASSERT, because the lines below read the first request and must not run on an empty list.
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Requests().empty(); }, 60)) << "nothing was reported";
    std::fprintf(stderr, "[figure] %s: reported %lld ms after the start\n", damage.Name, static_cast<long long>(since.elapsed()));
    ASSERT_EQ(Dialogs.Requests().size(), 1u);
    const std::string text = KestroTest::U8(Dialogs.Requests()[0].Msg);
    // `rfind` with position 0 can match only at the start, so this is a test for the beginning of
    // the text.
    EXPECT_EQ(text.rfind("You have to install Prerequisites_KestroEditor first!\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(damage.Reported), std::string::npos) << text;
    EXPECT_EQ(Dialogs.Requests()[0].DlgType, Kestro::mtError);
    EXPECT_FALSE(browser.IsPageReady()) << "a page without its editor is not ready";
    // The problem is the part after the blank line; the 2 skips the two line feeds.
    EXPECT_EQ(browser.PageProblem().toStdString(), text.substr(text.find("\n\n") + 2));

    // The start-up scripts failed there, and later scripts and syncs answer at once.
    EXPECT_EQ(Evaluate(browser, u"typeof editor === 'object' && editor === null"), QVariant(true));
    // A script that needs no editor still gets its real result, so a missing editor does not fail
    // every script.
    EXPECT_EQ(Evaluate(browser, u"40 + 2"), QVariant(42));
    // The page's own sync answers, and says no: the page shows no text to hold.
    std::optional<bool> synced;
    // The optional tells no answer yet from the answer false, which is the one expected here.
    browser.Sync([&](bool result) { synced = result; });
    ASSERT_TRUE(WaitFor([&] { return synced.has_value(); }, 20)) << "the sync did not answer";
    EXPECT_FALSE(*synced);
    // The component holds its text itself, so setting and reading it does not depend on a working
    // page.
    editor->SetContent(u"still kept");
    EXPECT_EQ(editor->Content(), u"still kept");
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPageTest,
                         ::testing::Values(TDamagedPage{"NoLoader", false, "monaco-editor/min/vs/loader.js"},
                                           TDamagedPage{"NoLibraryBehindTheLoader", true,
                                                        "The Monaco editor library could not be loaded"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PageNetworkTest, WebRtcSendsNothingToAStunServerOnTheLoopback) {
    QUdpSocket stun;
    // Port 0 lets the system pick a free one; the real number can be read only after the bind, and
    // goes into the script.
    ASSERT_TRUE(stun.bind(QHostAddress::LocalHost, 0));
    const quint16 port = stun.localPort();
    int packets = 0;
    // Runs only while the event loop turns. It drains the socket each time, as one signal may
    // stand for several datagrams and an unread one holds back the next signal.
    QObject::connect(&stun, &QUdpSocket::readyRead, [&] {
        while (stun.hasPendingDatagrams()) {
            stun.receiveDatagram();
            ++packets;
        }
    });

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>page</p></body></html>");
    // Closed before the engine loads it, so that the whole page is on disk.
    file.close();
    KestroQt::TQtWebEngineBrowserEngine engine;
    engine.Navigate(KestroQt::ToU16String(file.fileName()));
    // From the page and from a frame it makes; by the plain and the prefixed name.
    const QString script = QStringLiteral(
        "(function () { var tried = [];"
        " function attempt(w, where) { ['RTCPeerConnection', 'webkitRTCPeerConnection'].forEach(function (name) {"
        "  try { var pc = new w[name]({ iceServers: [{ urls: 'stun:127.0.0.1:%1' }] }); pc.createDataChannel('d');"
        "   pc.createOffer().then(function (offer) { return pc.setLocalDescription(offer); });"
        "   tried.push(where + ' ' + name + ' made');"
        "  } catch (e) { tried.push(where + ' ' + name + ' refused'); } }); }"
        " attempt(window, 'page');"
        " var frame = document.createElement('iframe'); document.body.appendChild(frame); attempt(frame.contentWindow, 'frame');"
        " return tried.join(', '); })()").arg(port);
    // The answer lists what the constructors did, for instance "page RTCPeerConnection refused".
    // Offers run on as promises after the script has returned, so it says nothing yet about
    // traffic.
    const QString tried = Evaluate(engine, KestroQt::ToU16String(script)).toString();
    std::fprintf(stderr, "WebRTC attempts: %s\n", qPrintable(tried));
    // Looks at the plain name in the page itself; the prefixed name and the frame are judged by
    // the packet count below.
    EXPECT_FALSE(tried.contains(QStringLiteral("page RTCPeerConnection made"))) << tried.toStdString();
    // Keeps the event loop turning while late packets could arrive; a plain sleep would leave the
    // count at 0 whatever was sent.
    QTest::qWait(3000);
    EXPECT_EQ(packets, 0) << "the STUN server heard the page (" << tried.toStdString() << ")";
}

}  // namespace
}  // namespace KestroBrowserTest
