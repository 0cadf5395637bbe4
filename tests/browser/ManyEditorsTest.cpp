// Many editors in one window: they share one renderer process, each types into and saves
// its own file, and when the shared renderer dies every editor comes back with its own
// document; a page that hangs the shared renderer stops no host, and each crash counts
// once against each editor's back-off.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/files/ShellFolders.h"
#include "platform/text/Unicode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <csignal>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace KestroBrowserTest {
namespace {

class ManyEditorsTest : public ::testing::Test {
protected:
    static constexpr int Count = 8;
    QTemporaryDir Folder;
    QWidget Window;
    struct TEditor {
        std::unique_ptr<Kestroeditor::TKestroEditor> Editor;
        KestroQt::TQtWebEngineBrowserEngine* Engine = nullptr;
        QString File;
        int Restored = 0;
    };
    std::vector<TEditor> Editors;
    TConsoleRecorder Console;

    ManyEditorsTest() { Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, Kestro::Utf8ToUtf16(KESTRO_PAGE_TEST_FOLDER)); }
    ~ManyEditorsTest() override {
        Editors.clear();
        Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
    }

    void SetUp() override {
        auto* grid = new QGridLayout(&Window);
        Editors.resize(Count);
        for (int i = 0; i < Count; ++i) {
            TEditor& e = Editors[static_cast<std::size_t>(i)];
            auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>(&Window);
            e.Engine = engine.get();
            Console.Attach(*e.Engine);
            e.Engine->SetPageEventHandler([&e](KestroQt::TPageEvent event, const QString&) {
                if (event == KestroQt::TPageEvent::Restored) ++e.Restored;
            });
            grid->addWidget(e.Engine->View(), i / 4, i % 4);
            e.Editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
            e.File = Folder.filePath(QStringLiteral("file%1.cpp").arg(i));
            QFile file(e.File);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("int file%1;\n").arg(i).toUtf8());
        }
        Window.resize(1600, 800);
        Window.show();
        for (TEditor& e : Editors) {
            ASSERT_TRUE(WaitFor([&] { return e.Engine->IsPageReady(); })) << "an editor page did not become ready";
            ASSERT_TRUE(e.Editor->OpenFile(KestroQt::ToU16String(e.File)));
        }
    }
    void TearDown() override { EXPECT_EQ(Console.Problems(), "") << "the browser console showed warnings or errors"; }

    // Types `text` into editor `i` with real keys, at the start of its first line.
    void TypeInto(TEditor& e, const QString& text) {
        EXPECT_EQ(Evaluate(*e.Engine, u"editor.focus(); editor.setPosition({ lineNumber: 1, column: 1 }); editor.hasTextFocus()"),
                  QVariant(true));
        Window.activateWindow();
        e.Engine->View()->setFocus();
        QTest::keyClicks(e.Engine->View()->focusProxy(), text);
    }
    // Types, saves, and checks that the file holds what its page shows, for every editor.
    void TypeAndSaveEach(const QString& prefix) {
        for (int i = 0; i < Count; ++i) TypeInto(Editors[static_cast<std::size_t>(i)], prefix + QString::number(i));
        for (int i = 0; i < Count; ++i) {
            TEditor& e = Editors[static_cast<std::size_t>(i)];
            ASSERT_TRUE(e.Engine->SyncAndWait(20000)) << "editor " << i;
            ASSERT_TRUE(e.Editor->SaveFile());
            const QString shown = Evaluate(*e.Engine, u"editor.getValue()").toString();
            EXPECT_EQ(QString::fromUtf8(ReadAll(e.File)), shown) << "editor " << i;
            EXPECT_TRUE(shown.startsWith(prefix + QString::number(i))) << "editor " << i << ": " << shown.toStdString();
        }
    }
};

TEST_F(ManyEditorsTest, EditorsShareOneRendererAndEachSavesItsOwnFile) {
    std::set<qint64> renderers;
    for (const TEditor& e : Editors) renderers.insert(e.Engine->View()->page()->renderProcessPid());
    EXPECT_EQ(renderers.size(), 1u) << "the editors' pages have renderers of their own";
    TypeAndSaveEach(QStringLiteral("typed"));
}

TEST_F(ManyEditorsTest, AKillOfTheSharedRendererBringsEveryEditorBackWithItsDocument) {
    TypeAndSaveEach(QStringLiteral("before"));
    const qint64 pid = Editors.front().Engine->View()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    for (int i = 0; i < Count; ++i) {
        TEditor& e = Editors[static_cast<std::size_t>(i)];
        ASSERT_TRUE(WaitFor([&] { return e.Restored == 1 && e.Engine->IsPageReady(); })) << "editor " << i << " did not come back";
        EXPECT_FALSE(e.Engine->IsPageAbandoned());
        EXPECT_EQ(Evaluate(*e.Engine, u"editor.getValue()").toString(), QString::fromUtf8(ReadAll(e.File))) << "editor " << i;
    }
    TypeAndSaveEach(QStringLiteral("after"));
}

TEST_F(ManyEditorsTest, AHungSharedRendererStopsNoHostAndEachOfItsCrashesCountsOnceForEachEditor) {
    // One page hangs its renderer's main thread, and with it every editor's page.
    std::optional<QVariant> hungResult;
    Editors.front().Engine->EvaluateScript(u"for (;;) {}", [&](const QVariant& result) { hungResult = result; });
    QTest::qWait(200);
    // Every sync fails after its time-out, and the host's event loop runs meanwhile.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    for (int i = 0; i < Count; ++i) {
        TEditor& e = Editors[static_cast<std::size_t>(i)];
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(e.Engine->SyncAndWait(400)) << "editor " << i;
        EXPECT_LT(waited.elapsed(), 3000) << "editor " << i;
        // Scripts are handed over at once whatever the page does.
        e.Editor->SetTheme(u"vs");
    }
    EXPECT_GT(ticks, Count * 4);
    EXPECT_FALSE(hungResult.has_value());
    // The hung renderer is killed: every editor comes back, and the hung script fails.
    for (int crash = 1; crash <= 2; ++crash) {
        const qint64 pid = Editors.front().Engine->View()->page()->renderProcessPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        for (int i = 0; i < Count; ++i) {
            TEditor& e = Editors[static_cast<std::size_t>(i)];
            ASSERT_TRUE(WaitFor([&] { return e.Restored == crash && e.Engine->IsPageReady(); })) << "editor " << i << ", crash " << crash;
            // One crash is one loss for each editor: two of them leave every editor going.
            EXPECT_FALSE(e.Engine->IsPageAbandoned()) << "editor " << i << ", crash " << crash;
        }
        ASSERT_TRUE(hungResult.has_value());
        EXPECT_FALSE(hungResult->isValid()) << "the hung script reports a failure";
        EXPECT_EQ(Evaluate(*Editors.back().Engine, u"monaco.editor.getModels().length"), QVariant(1));
    }
    TypeAndSaveEach(QStringLiteral("after"));
}

}  // namespace
}  // namespace KestroBrowserTest
