// Shows the editor widget from the installed package, as an application built against
// it would, and checks what it shows:
//
//     kestro_consumer_widget PREFIX [APPDATA]
//         The page is the one installed with the library, found by the library itself in
//         PREFIX (below PREFIX/share; or in APPDATA, for a package whose build fixed the
//         folder): the widget shows a text, and the page gives it back.
//     kestro_consumer_widget --missing-page EMPTY
//         The common application-data folder is EMPTY, so the page is missing; no dialog
//         handler of the program's own, so the widget's Qt dialogs decide (offscreen: on
//         standard error). The editor must report the page as missing and let the
//         program go on at once.
//
// Prints what it found on standard output; the exit status says whether it was right.
#include <widget/KestroEditorWidget.h>

#include <platform/files/ShellFolders.h>
#include <platform/object/Dialogs.h>
#include <platform/qt/QtWebEngineBrowserEngine.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QVariant>

#include <cstdio>
#include <cstring>

namespace {

int ShowsItsText(const QString& prefix) {
    // The missing-page dialog would mean the installed page is not where the library looks.
    bool dialogShown = false;
    Kestro::SetMessageDialogHandler([&](const Kestro::TMessageDialogRequest& request) {
        std::fprintf(stderr, "dialog: %s\n", QString::fromStdU16String(request.Msg).toUtf8().constData());
        dialogShown = true;
        return Kestro::mrOk;
    });

    KestroQt::TKestroEditorWidget editor;
    editor.resize(640, 480);
    editor.show();
    const QString page = QFileInfo(editor.engine().PageUrl().toLocalFile()).canonicalFilePath();
    const QString expected = QDir(prefix).canonicalPath() + QStringLiteral("/");
    std::printf("consumer: the page is %s\n", qUtf8Printable(page));
    if (!page.startsWith(expected)) {
        std::fprintf(stderr, "the page is not below %s\n", qUtf8Printable(expected));
        return 1;
    }
    const QString text = QStringLiteral("int main() { return 0; }");
    editor.setContent(text);

    int result = 1;
    editor.engine().EvaluateScript(u"editor.getValue()", [&](const QVariant& value) {
        if (value.toString() == text) {
            std::puts("consumer: the installed widget shows its text");
            result = 0;
        } else {
            std::fprintf(stderr, "the page holds \"%s\"\n", value.toString().toUtf8().constData());
        }
        QApplication::quit();
    });
    QTimer::singleShot(90000, qApp, [] {
        std::fputs("the page did not answer within 90 seconds\n", stderr);
        QApplication::quit();
    });
    QApplication::exec();
    return dialogShown ? 1 : result;
}

int ReportsTheMissingPage(const QString& emptyFolder) {
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, emptyFolder.toStdU16String());
    KestroQt::TKestroEditorWidget editor;
    editor.show();
    int result = 1;
    editor.engine().EvaluateScript(u"editor.getValue()", [&](const QVariant& value) {
        const QString problem = editor.engine().PageProblem();
        if (!value.isValid() && !problem.isEmpty() && !editor.engine().IsPageReady()) {
            std::printf("consumer: the missing page was reported: %s\n", qUtf8Printable(problem));
            result = 0;
        } else {
            std::fprintf(stderr, "a missing page answered \"%s\" (problem: \"%s\")\n", qUtf8Printable(value.toString()),
                         qUtf8Printable(problem));
        }
        QApplication::quit();
    });
    QApplication::exec();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    KestroQt::PrepareWebEngineProcess();
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--missing-page") == 0) return ReportsTheMissingPage(QString::fromLocal8Bit(argv[2]));
    if (argc == 3)  // a package built with a fixed folder, staged elsewhere
        Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, QString::fromLocal8Bit(argv[2]).toStdU16String());
    if (argc == 2 || argc == 3) return ShowsItsText(QString::fromLocal8Bit(argv[1]));
    std::fputs("usage: kestro_consumer_widget PREFIX [APPDATA] | --missing-page EMPTY-FOLDER\n", stderr);
    return 2;
}
