// The prerequisites installer: it puts the page where the component finds it, runs
// again without harm, uninstalls, and fails clearly where it cannot write; a failed
// replacement keeps the previous page whole and leaves no folder behind; any folder
// name works; linked sources are installed as real files.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/object/Dialogs.h"
#include "platform/files/ShellFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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
    /// Runs the installer with `arguments`, in `workingFolder` when given, with the
    /// programs in `programs` ahead of the usual ones on PATH.
    static TRun Run(const QStringList& arguments, const QString& workingFolder = {}, const QString& programs = {}) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
        if (!programs.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PATH"), programs + u':' + environment.value(QStringLiteral("PATH")));
            process.setProcessEnvironment(environment);
        }
        process.start(QStringLiteral(KESTRO_PAGE_INSTALLER), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }
    static TRun Install(QStringList arguments, const QString& workingFolder, const QString& programs = {}) {
        arguments << QStringLiteral("--page") << QStringLiteral(KESTRO_PAGE_SOURCE_DIR)
                  << QStringLiteral("--monaco") << QStringLiteral(KESTRO_MONACO_DIR);
        return Run(arguments, workingFolder, programs);
    }
    /// A folder of stand-ins for `tool` (mv, cp) that fail whenever one of their
    /// arguments matches the shell pattern `pattern`, and run the real tool otherwise.
    QString FailingTool(const QString& tool, const QString& pattern) const {
        const QString folder = Scratch.filePath(QStringLiteral("failing-") + tool);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString real = QStandardPaths::findExecutable(tool);
        EXPECT_FALSE(real.isEmpty());
        QFile script(folder + u'/' + tool);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "for argument; do case $argument in %1) echo \"%2: refused by the test\" >&2; exit 1;; esac; done\n"
                                    "exec %3 \"$@\"\n")
                         .arg(pattern, tool, real)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return folder;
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
    /// Every entry directly in `folder`, hidden ones included.
    static QStringList Entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
    /// Every symbolic link below `folder`, relative to it.
    static QStringList Links(const QString& folder) {
        QStringList links;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileInfo().isSymLink()) links << QDir(folder).relativeFilePath(it.filePath());
        }
        return links;
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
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

TEST_F(InstallerTest, AFailedReplacementKeepsThePreviousPageWholeAndLeavesNoFolderBehind) {
    struct TCase {
        const char* Step;
        QString Tool;
        QString Pattern;  ///< the argument at which the tool fails
        const char* Message;
        bool Fresh;  ///< whether the step also runs when there is no previous page
    };
    const TCase cases[] = {
        {"copying the page", QStringLiteral("cp"), QStringLiteral("*/min"), "cannot write the page into", true},
        {"moving the old page aside", QStringLiteral("mv"), QStringLiteral("*/.Monaco.old.*"), "cannot replace", false},
        {"moving the new page in", QStringLiteral("mv"), QStringLiteral("*/.Monaco.new.*"), "cannot move the page into", true},
    };
    for (const TCase& step : cases) {
        SCOPED_TRACE(step.Step);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("common"));
        ASSERT_EQ(Install({QStringLiteral("--folder"), folder}).ExitCode, 0);
        WriteFile(folder + QStringLiteral("/Monaco/previous.txt"), "the page before");
        const QStringList previous = Files(folder);
        const QString tools = FailingTool(step.Tool, step.Pattern);

        const TRun failed = Install({QStringLiteral("--folder"), folder}, {}, tools);
        EXPECT_NE(failed.ExitCode, 0);
        EXPECT_TRUE(failed.Output.contains(QLatin1String(step.Message))) << failed.Output.toStdString();
        EXPECT_EQ(Files(folder), previous) << "the previous page did not survive whole";
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("Monaco")}) << "a folder was left beside the page";

        // Into a folder that does not exist yet: a failure removes every folder it made.
        if (step.Fresh) {
            const TRun fresh = Install({QStringLiteral("--folder"), root.filePath(QStringLiteral("new/deeper"))}, {}, tools);
            EXPECT_NE(fresh.ExitCode, 0);
            EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("new")))) << fresh.Output.toStdString();
        }

        // The previous page is still this installer's: a run without the fault replaces it.
        ASSERT_EQ(Install({QStringLiteral("--folder"), folder}).ExitCode, 0);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Monaco/previous.txt")));
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("Monaco")});
    }

    // Uninstalling: a page that cannot be moved away stays whole.
    const QString folder = Scratch.filePath(QStringLiteral("kept"));
    ASSERT_EQ(Install({QStringLiteral("--folder"), folder}).ExitCode, 0);
    const QStringList installed = Files(folder);
    const TRun kept = Run({QStringLiteral("--uninstall"), QStringLiteral("--folder"), folder}, {},
                          FailingTool(QStringLiteral("mv"), QStringLiteral("*/.Monaco.old.*")));
    EXPECT_NE(kept.ExitCode, 0);
    EXPECT_TRUE(kept.Output.contains(QStringLiteral("cannot remove"))) << kept.Output.toStdString();
    EXPECT_EQ(Files(folder), installed);
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("Monaco")});
}

TEST_F(InstallerTest, TakesAnyFolderName) {
    // Relative names, as a user types them, that commands could take for options or patterns.
    const QString names[] = {QStringLiteral("-x"), QStringLiteral("--folder"), QStringLiteral("-"),
                             QStringLiteral("with space"), QStringLiteral("new\nline"), QStringLiteral("star*?[a]")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = Scratch.filePath(name);
        const TRun first = Install({QStringLiteral("--folder"), name}, Scratch.path());
        ASSERT_EQ(first.ExitCode, 0) << first.Output.toStdString();
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Monaco/index.html")));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Monaco/monaco-editor/min/vs/loader.js")));
        const QStringList installed = Files(folder);
        ASSERT_EQ(Install({QStringLiteral("--folder"), name}, Scratch.path()).ExitCode, 0);
        EXPECT_EQ(Files(folder), installed);
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("Monaco")});
        const TRun removed = Run({QStringLiteral("--uninstall"), QStringLiteral("--folder"), name}, Scratch.path());
        ASSERT_EQ(removed.ExitCode, 0) << removed.Output.toStdString();
        EXPECT_TRUE(Entries(folder).isEmpty());
    }
    // A failure with such a name leaves no folder of that name behind.
    const TRun failed = Install({QStringLiteral("--folder"), QStringLiteral("-y")}, Scratch.path(),
                                FailingTool(QStringLiteral("cp"), QStringLiteral("*/min")));
    EXPECT_NE(failed.ExitCode, 0);
    EXPECT_FALSE(QFile::exists(Scratch.filePath(QStringLiteral("-y")))) << failed.Output.toStdString();
}

TEST_F(InstallerTest, CopiesLinkedSourcesAsRealFiles) {
    // The page's files and Monaco's package reached through links: a linked folder, folders
    // of linked files, a linked min/ folder.
    const QString links = Scratch.filePath(QStringLiteral("links"));
    const QString page = links + QStringLiteral("/page");
    const QString monaco = links + QStringLiteral("/monaco");
    ASSERT_TRUE(QDir().mkpath(page));
    ASSERT_TRUE(QDir().mkpath(monaco));
    const QDir pageSource(QStringLiteral(KESTRO_PAGE_SOURCE_DIR));
    for (const QString& name : pageSource.entryList(QDir::Files))
        ASSERT_TRUE(QFile::link(pageSource.filePath(name), page + u'/' + name));
    const QDir monacoSource(QStringLiteral(KESTRO_MONACO_DIR));
    for (const char* name : {"min", "package.json", "LICENSE", "ThirdPartyNotices.txt"})
        ASSERT_TRUE(QFile::link(monacoSource.filePath(QLatin1String(name)), monaco + u'/' + QLatin1String(name)));
    ASSERT_TRUE(QFile::link(monaco, links + QStringLiteral("/monaco-link")));

    const TRun run = Run({QStringLiteral("--folder"), Folder, QStringLiteral("--page"), page, QStringLiteral("--monaco"),
                          links + QStringLiteral("/monaco-link")});
    ASSERT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    const QString installed = Folder + QStringLiteral("/Monaco");
    EXPECT_TRUE(Links(installed).isEmpty()) << Links(installed).join(u' ').toStdString();
    QFile index(installed + QStringLiteral("/index.html"));
    QFile original(pageSource.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(index.readAll(), original.readAll());

    // The installed page stands on its own once the links are gone.
    const QStringList files = Files(Folder);
    ASSERT_TRUE(QDir(links).removeRecursively());
    EXPECT_EQ(Files(Folder), files);
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("/monaco-editor/min/vs/loader.js")).isFile());
    EXPECT_GT(QFileInfo(installed + QStringLiteral("/monaco-editor/min/vs/loader.js")).size(), 0);
}

TEST_F(InstallerTest, LeavesThePageOfAnInstalledPackageAlone) {
    // cmake --install and the Debian package mark the page they own.
    ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/Monaco")));
    WriteFile(Folder + QStringLiteral("/Monaco/.kestro-editor-package"), "KestroEditor\n");
    WriteFile(Folder + QStringLiteral("/Monaco/index.html"), "<html></html>");
    const QStringList packaged = Files(Folder);
    for (const TRun& run : {Install({QStringLiteral("--folder"), Folder}),
                            Run({QStringLiteral("--uninstall"), QStringLiteral("--folder"), Folder})}) {
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_TRUE(run.Output.contains(QStringLiteral("belongs to the installed KestroEditor package"))) << run.Output.toStdString();
    }
    EXPECT_EQ(Files(Folder), packaged);
}

}  // namespace
}  // namespace KestroBrowserTest
