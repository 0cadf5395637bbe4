// bench_startup_webview PAGE LINE: the floor of a browser application, a bare
// QWebEngineView showing the static page PAGE (the same text in a <pre>); reports its
// moments up to LINE drawn, and exits. Process set-up as Qt WebEngine applications do
// it (the sandbox only off for root, shared OpenGL contexts), nothing else.
#include "bench/startup/DrawnLineProbe.h"
#include "bench/startup/StartupMarks.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

int main(int argc, char** argv) {
    KestroStartup::Mark("main");
    if (argc != 3) {
        KestroStartup::Fail(QStringLiteral("usage: bench_startup_webview PAGE LINE"));
        return 2;
    }
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    KestroStartup::Mark("application");
    const QStringList arguments = QApplication::arguments();

    QWebEngineView view;
    view.resize(1100, 700);
    view.load(QUrl::fromLocalFile(arguments[1]));
    view.show();
    KestroStartup::Mark("window");

    int status = 1;
    KestroStartup::WatchForDrawnLine(
        *view.page(),
        {QStringLiteral("(function () { var e = document.getElementById('text');"
                        " return e && e.firstChild ? e.firstChild.data.slice(0, 4096) : ''; })()"),
         arguments[2], {}},
        [&status](bool drawn) {
            if (!drawn) KestroStartup::Fail(QStringLiteral("the page drew no line of the text"));
            status = drawn ? 0 : 1;
            QApplication::exit(status);
        });
    QApplication::exec();
    return status;
}
