// Shows the editor widget from the installed package on the editor page installed with
// it, hands it a text and reads the text back from the page.
//
//     kestro_consumer_widget [common application-data folder]
//
// The folder (default: the one the library was built for) holds Monaco/index.html.
#include <platform/object/Dialogs.h>
#include <platform/files/ShellFolders.h>
#include <platform/qt/QtWebEngineBrowserEngine.h>
#include <widget/KestroEditorWidget.h>

#include <QApplication>
#include <QTimer>
#include <QVariant>

#include <cstdio>

int main(int argc, char** argv) {
    KestroQt::PrepareWebEngineProcess();
    QApplication app(argc, argv);
    if (argc > 1)
        Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, QString::fromLocal8Bit(argv[1]).toStdU16String());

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
    QTimer::singleShot(90000, &app, [] {
        std::fputs("the page did not answer within 90 seconds\n", stderr);
        QApplication::quit();
    });
    QApplication::exec();
    return dialogShown ? 1 : result;
}
