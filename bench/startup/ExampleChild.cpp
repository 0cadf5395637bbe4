// bench_startup_example [--widget] FILE PAGE_FOLDER SETTINGS_FOLDER LINE: the example
// editor started as kestro-example starts it (its window, as on a first run, with the
// page in PAGE_FOLDER/Monaco), opening FILE; reports its moments up to LINE drawn, and
// exits. With --widget, the editor widget alone in its own window (what the example
// adds to it then shows beside it).
#include "bench/startup/DrawnLineProbe.h"
#include "bench/startup/StartupMarks.h"

#include "EditorWindow.h"

#include "platform/files/ShellFolders.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "widget/KestroEditorWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QWebEngineView>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    KestroStartup::Mark("main");
    const bool widgetAlone = argc == 6 && std::strcmp(argv[1], "--widget") == 0;
    if (argc != (widgetAlone ? 6 : 5)) {
        KestroStartup::Fail(QStringLiteral("usage: bench_startup_example [--widget] FILE PAGE_FOLDER SETTINGS_FOLDER LINE"));
        return 2;
    }
    KestroQt::PrepareWebEngineProcess();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KestroEditor"));
    QApplication::setApplicationName(QStringLiteral("KestroEditor example"));
    KestroStartup::Mark("application");
    QStringList arguments = QApplication::arguments();
    if (widgetAlone) arguments.removeAt(1);
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, QFileInfo(arguments[2]).absoluteFilePath().toStdU16String());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, arguments[3]);

    std::unique_ptr<KestroExample::TEditorWindow> window;
    std::unique_ptr<KestroQt::TKestroEditorWidget> widget;
    if (widgetAlone) {
        widget = std::make_unique<KestroQt::TKestroEditorWidget>();
        widget->resize(1100, 700);
        widget->show();
    } else {
        window = std::make_unique<KestroExample::TEditorWindow>();
        window->SetQuiet(true);
        window->show();
    }
    KestroQt::TKestroEditorWidget& editor = widget ? *widget : window->Editor();
    KestroStartup::Mark("window");
    if (!(widget ? widget->openFile(QFileInfo(arguments[1]).absoluteFilePath()) : window->OpenPath(arguments[1]))) {
        KestroStartup::Fail(QStringLiteral("the editor did not open the file"));
        return 1;
    }
    KestroStartup::Mark("opened");

    // The engine is ready once Monaco has loaded and the scripts that waited went in.
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!editor.engine().IsPageReady()) return;
        KestroStartup::Mark("ready");
        ready.stop();
    });
    ready.start(1);

    // Monaco loaded; the file's text in the editor's model.
    const QString length = QString::number(editor.content().size());
    const QList<QPair<QString, QString>> moments{
        {QStringLiteral("monaco"), QStringLiteral("typeof monaco === 'object'")},
        {QStringLiteral("model"), QStringLiteral("typeof editor === 'object' && editor != null && editor.getModel() != null"
                                                 " && editor.getModel().getValueLength() === %1").arg(length)}};
    int status = 1;
    KestroStartup::WatchForDrawnLine(*editor.view()->page(),
                                     {QStringLiteral("(document.querySelector('#container .view-lines') || {}).textContent"),
                                      arguments[4], moments},
                                     [&status](bool drawn) {
                                         if (!drawn) KestroStartup::Fail(QStringLiteral("the editor drew no line of the file"));
                                         status = drawn ? 0 : 1;
                                         QApplication::exit(status);
                                     });
    QApplication::exec();
    return status;
}
