// The prerequisites installer: it puts the page where the component finds it, runs
// again without harm, uninstalls, and fails clearly where it cannot write.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/Dialogs.h"
#include "platform/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace KestroBrowserTest {
namespace {

struct TRun {
    int ExitCode = -1;
    QString Output;  ///< standard output and standard error together
};

class InstallerTest : public ::testing::Test {
protected:
    QTemporaryDir Scratch;
    QString Folder = Scratch.filePath(QStringLiteral("common"));

    /// Runs the installer with `arguments` after the Monaco and page sources.
    static TRun Install(QStringList arguments) {
        arguments << QStringLiteral("--page") << QStringLiteral(KESTRO_PAGE_SOURCE_DIR)
                  << QStringLiteral("--monaco") << QStringLiteral(KESTRO_MONACO_DIR);
        return Run(arguments);
    }
    static TRun Run(const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(KESTRO_PAGE_INSTALLER), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }
    /// Every file below `folder`, relative to it, sorted.
    static QStringList Files(const QString& folder) {
        QStringList files;
        QDir root(folder);
        std::function<void(const QString&)> walk = [&](const QString& path) {
            const QDir dir(path);
            for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (entry.isDir()) walk(entry.filePath());
                else files << root.relativeFilePath(entry.filePath());
            }
        };
        walk(folder);
        files.sort();
        return files;
    }
};

TEST_F(InstallerTest, InstallsWhereTheComponentFindsThePageAndRunsAgainHarmlessly) {
    const TRun first = Install({QStringLiteral("--folder"), Folder});
    ASSERT_EQ(first.ExitCode, 0) << first.Output.toStdString();
    const QString monaco = Folder + QStringLiteral("/Monaco");
    EXPECT_TRUE(QFile::exists(monaco + QStringLiteral("/index.html")));
    EXPECT_TRUE(QFile::exists(monaco + QStringLiteral("/monaco-editor/min/vs/loader.js")));
    const QStringList installed = Files(Folder);

    const TRun second = Install({QStringLiteral("--folder"), Folder});
    ASSERT_EQ(second.ExitCode, 0) << second.Output.toStdString();
    EXPECT_EQ(Files(Folder), installed) << "a second run left other files behind";

    // The component on the real engine finds the page there and shows no dialog.
    std::vector<std::u16string> dialogs;
    auto previous = Kestro::SetMessageDialogHandler([&](const Kestro::TMessageDialogRequest& request) {
        dialogs.push_back(request.Msg);
        return Kestro::mrOk;
    });
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, KestroQt::ToU16String(Folder));
    auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>();
    auto& page = *engine;
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(WaitFor([&] { return page.IsPageReady(); }));
    EXPECT_EQ(Evaluate(page, u"editor !== null && typeof monaco.editor.create"), QVariant(QStringLiteral("function")));
    editor.reset();
    Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
    Kestro::SetMessageDialogHandler(std::move(previous));

    const TRun removed = Run({QStringLiteral("--uninstall"), QStringLiteral("--folder"), Folder});
    ASSERT_EQ(removed.ExitCode, 0) << removed.Output.toStdString();
    EXPECT_FALSE(QFile::exists(monaco));
    EXPECT_EQ(Run({QStringLiteral("--uninstall"), QStringLiteral("--folder"), Folder}).ExitCode, 0);
}

TEST_F(InstallerTest, FailsClearlyAndLeavesForeignFilesAlone) {
    // A folder below a plain file cannot be made, whoever runs the installer.
    QFile plain(Scratch.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const TRun unwritable = Install({QStringLiteral("--folder"), plain.fileName() + QStringLiteral("/below")});
    EXPECT_NE(unwritable.ExitCode, 0);
    EXPECT_TRUE(unwritable.Output.contains(QStringLiteral("Prerequisites_KestroEditor: cannot create the folder")))
        << unwritable.Output.toStdString();

    // A Monaco folder the installer did not make is neither replaced nor removed.
    ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/Monaco")));
    QFile own(Folder + QStringLiteral("/Monaco/notes.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    for (const TRun& run : {Install({QStringLiteral("--folder"), Folder}),
                            Run({QStringLiteral("--uninstall"), QStringLiteral("--folder"), Folder})}) {
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_TRUE(run.Output.contains(QStringLiteral("was not installed by Prerequisites_KestroEditor"))) << run.Output.toStdString();
    }
    EXPECT_EQ(Files(Folder), QStringList{QStringLiteral("Monaco/notes.txt")});

    // A folder that holds no Monaco library is refused before anything is written.
    const TRun noLibrary = Run({QStringLiteral("--folder"), Scratch.filePath(QStringLiteral("other")),
                                   QStringLiteral("--page"), QStringLiteral(KESTRO_PAGE_SOURCE_DIR),
                                   QStringLiteral("--monaco"), Scratch.path()});
    EXPECT_NE(noLibrary.ExitCode, 0);
    EXPECT_TRUE(noLibrary.Output.contains(QStringLiteral("Monaco library was not found"))) << noLibrary.Output.toStdString();
}

}  // namespace
}  // namespace KestroBrowserTest
