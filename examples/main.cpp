// The example editor: kestro-example [--screenshot PNG] [--compare ORIGINAL] [--page-folder DIR] [FILE]
//
// Opens the files of the last session again, then FILE in a tab of its own (and
// compares it with ORIGINAL). The window keeps its size, view choices, theme, recent
// files and session in the user's settings. With --screenshot it renders the window
// offscreen as on a first run (no kept settings read or written), saves it to PNG once
// the page shows the document, and exits: 0 with the picture written, 1 when a file
// cannot be opened, the editor page is missing or cannot show its editor, or the page
// does not show the document in time. The editor page is looked for in the common
// application-data folder, or in DIR/Monaco (a page installed into the build tree, for
// example).
#include "EditorWindow.h"
#include "Screenshot.h"

#include "platform/files/ShellFolders.h"
#include "platform/object/Dialogs.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "widget/KestroEditorWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

bool AskedForScreenshot(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool screenshot = AskedForScreenshot(argc, argv);
    if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    KestroQt::PrepareWebEngineProcess();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KestroEditor"));
    QApplication::setApplicationName(QStringLiteral("KestroEditor example"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A code editor on the KestroEditor widget."));
    parser.addHelpOption();
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Render the window offscreen to <png> and exit."), QStringLiteral("png"));
    const QCommandLineOption compareOption(QStringLiteral("compare"), QStringLiteral("Compare the file with <original>."),
                                           QStringLiteral("original"));
    const QCommandLineOption pageFolderOption(QStringLiteral("page-folder"),
                                              QStringLiteral("Find the editor page in <dir>/Monaco instead of the common "
                                                             "application-data folder."),
                                              QStringLiteral("dir"));
    parser.addOption(screenshotOption);
    parser.addOption(compareOption);
    parser.addOption(pageFolderOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to open."), QStringLiteral("[file]"));
    parser.process(app);

    if (parser.isSet(pageFolderOption))
        Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, QFileInfo(parser.value(pageFolderOption)).absoluteFilePath().toStdU16String());
    QTemporaryDir freshSettings;
    // Unattended, the editor's one dialog (the page is missing, or cannot show its
    // editor) goes to standard error, and there is no picture to wait for.
    bool pageProblem = false;
    if (screenshot) {
        // A picture of the example as it starts for the first time, which leaves the
        // person's own settings alone.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, freshSettings.path());
        Kestro::SetMessageDialogHandler([&pageProblem](const Kestro::TMessageDialogRequest& request) {
            std::fprintf(stderr, "%s\n", QString::fromStdU16String(request.Msg).toUtf8().constData());
            pageProblem = true;
            QTimer::singleShot(0, [] { QApplication::exit(1); });  // when it comes once the page has loaded
            return Kestro::mrOk;
        });
    }

    KestroExample::TEditorWindow window;
    if (pageProblem) {
        std::fprintf(stderr, "No screenshot: the editor page is not installed. Install it with Prerequisites_KestroEditor, "
                             "or name a folder that holds Monaco/index.html with --page-folder.\n");
        return 1;
    }
    window.SetQuiet(screenshot);
    if (screenshot) window.resize(1100, 700);
    window.show();

    // The language servers on the machine, and the files of the last session (not for a
    // picture, which shows a first run).
    if (!screenshot) window.UseLanguageServers();
    if (!screenshot) window.RestoreSession();
    const QStringList files = parser.positionalArguments();
    bool ok = true;
    if (!files.isEmpty()) ok = window.OpenPath(files.first());
    if (ok && parser.isSet(compareOption)) ok = window.ComparePath(parser.value(compareOption));
    if (!screenshot) return QApplication::exec();
    if (!ok) return 1;

    KestroExample::SaveScreenshotWhenShown(window, window.Editor(), parser.value(screenshotOption), [](const QString& problem) {
        if (!problem.isEmpty()) std::fprintf(stderr, "No screenshot: %s\n", qUtf8Printable(problem));
        QApplication::exit(problem.isEmpty() ? 0 : 1);
    });
    const int status = QApplication::exec();
    if (pageProblem) std::fprintf(stderr, "No screenshot: the editor page cannot show its editor.\n");
    return status;
}
