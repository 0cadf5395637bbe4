// bench_startup: how long the example editor takes from starting its process to the
// first drawn line of a 1 MiB file, against two floors measured in the same run: a bare
// QWebEngineView showing a static page with the same text, and a QScintilla window;
// beside them the editor widget alone, to tell what the example adds.
//
//   build-kestro/bench/startup/bench_startup            7 runs of each program (under a minute)
//   build-kestro/bench/startup/bench_startup --runs N   N runs of each
//   build-kestro/bench/startup/bench_startup --quick    one run of each, no warm-up: a smoke run
//
// Each run starts a child program of its own (bench_startup_example,
// bench_startup_webview, bench_startup_qscintilla, next to this one), which reports
// its moments on the monotonic clock the processes share; the runs of the three
// alternate, after one unmeasured run of each (file and font caches). Offscreen
// unless QT_QPA_PLATFORM says otherwise; the example's page is the one the build
// installs. A benchmark, not a test: it checks no timing. Exit status 1 when a run
// failed.
#include "bench/scale/SourceText.h"
#include "bench/startup/DrawnLineProbe.h"
#include "bench/startup/StartupReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>
#include <string>

namespace {

using namespace KestroStartup;

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bare view's page: the text in a <pre>, in the example's colours and font size.
QByteArray StaticPage(const QString& text) {
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>text</title>"
                             "<style>body { margin: 0; background: #1e1e1e; color: #d4d4d4; }"
                             " pre { margin: 0; font: 14px monospace; }</style></head>"
                             "<body><pre id=\"text\">") +
           text.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</pre></body></html>\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);

    TStartupResults results;
    results.Runs = 7;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--quick")) {
            results.Quick = true;
            results.Runs = 1;
        } else if (arguments[i] == QStringLiteral("--runs") && i + 1 < arguments.size() && arguments[i + 1].toInt() > 0) {
            results.Runs = arguments[++i].toInt();
        } else {
            std::cerr << "usage: bench_startup [--quick] [--runs N]" << std::endl;
            return 2;
        }
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::cerr << "cannot make a temporary folder" << std::endl;
        return 2;
    }
    const std::u16string source = KestroBench::GeneratedSource(1u << 20, 1);
    const QString text = QString::fromStdU16String(source);
    const QString file = folder.filePath(QStringLiteral("startup.cpp"));
    const QString page = folder.filePath(QStringLiteral("startup.html"));
    if (!WriteBytes(file, text.toUtf8()) || !WriteBytes(page, StaticPage(text)) || !QDir(folder.path()).mkdir(QStringLiteral("settings"))) {
        std::cerr << "cannot write the files into " << folder.path().toStdString() << std::endl;
        return 2;
    }
    results.FileBytes = static_cast<std::size_t>(text.toUtf8().size());
    const QString line = FirstDrawnLine(text);
    results.Line = line.toStdString();

    const QString here = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    struct TProgram {
        const char* Name;
        QString Path;
        QStringList Arguments;
        TProgramFigures* Figures;
    };
    const TProgram programs[] = {
        {"example", here + QStringLiteral("bench_startup_example"),
         {file, QString::fromUtf8(KESTRO_STARTUP_PAGE_FOLDER), folder.filePath(QStringLiteral("settings")), line}, &results.Example},
        {"widget", here + QStringLiteral("bench_startup_example"),
         {QStringLiteral("--widget"), file, QString::fromUtf8(KESTRO_STARTUP_PAGE_FOLDER), folder.filePath(QStringLiteral("settings")), line},
         &results.Widget},
        {"bare view", here + QStringLiteral("bench_startup_webview"), {page, line}, &results.WebView},
        {"QScintilla", here + QStringLiteral("bench_startup_qscintilla"), {file}, &results.QScintilla},
    };
    const int programCount = static_cast<int>(std::size(programs));
    if (!results.Quick) {
        std::cerr << "warming up" << std::endl;
        for (const TProgram& program : programs) (void)RunChild(program.Path, program.Arguments);
    }
    for (int run = 0; run < results.Runs; ++run) {
        std::cerr << "run " << run + 1 << " of " << results.Runs << std::endl;
        // A different program first in each run, so that none always follows the same one.
        for (int i = 0; i < programCount; ++i) {
            const TProgram& program = programs[(run + i) % programCount];
            program.Figures->Add(RunChild(program.Path, program.Arguments));
        }
    }

    PrintStartupReport(std::cout, results);
    for (const TProgram& program : programs)
        if (!program.Figures->Failures.empty()) return 1;
    return 0;
}
