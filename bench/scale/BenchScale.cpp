// bench_scale: the editor on large documents, end to end in the real browser, side by
// side with QScintilla, in one process and one run.
//
//   build-kestro/bench/scale/bench_scale           the full run (a few minutes)
//   build-kestro/bench/scale/bench_scale --quick   a short smoke run on small documents
//   ... --transfers 20                              fewer content transfers in the memory section (1000)
//
// (The program also runs itself as `bench_scale --qscintilla-memory FILE` to read the
// resident memory of a process that shows FILE in QScintilla, and as `bench_scale
// --editor-memory FILE` for that of a process that shows it in the editor, and of its
// renderer; and with --editors-memory, --editors-memory-apart and --documents-memory for the
// memory of many editors and of many documents, ManyRuns.h.)
//
// It runs offscreen unless QT_QPA_PLATFORM says otherwise, on the page that the build
// installs into <build>/appdata/Monaco, and prints a table of medians and the ratios of
// the speed goals. Exit status 1 when a section could not be measured.
#include "bench/scale/AnnotationRuns.h"
#include "bench/scale/EditorRuns.h"
#include "bench/scale/EventLoopWait.h"
#include "bench/scale/EditorSession.h"
#include "bench/scale/ManyRuns.h"
#include "bench/scale/ProcessMemory.h"
#include "bench/scale/QScintillaRuns.h"
#include "bench/scale/ScaleOptions.h"
#include "bench/scale/ScaleReport.h"
#include "bench/scale/SourceText.h"
#include "bench/scale/TransferWays.h"
#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace KestroBench;

QString WriteSource(const QTemporaryDir& folder, const QString& name, const std::u16string& text) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(KestroQt::ToQString(text).toUtf8()) != static_cast<qint64>(text.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

// The key presses as a screen reader has them: Qt's accessibility active (Chromium's
// accessibility tree follows it, PrepareWebEngineProcess lets it on Linux) and Monaco's
// accessibility support on in the page, as the widget turns them on; off again after.
TKeyFigures MeasureAccessibleKeys(TEditorSession& session, int repetitions) {
    QAccessible::setActive(true);
    session.Evaluate(u"kestroSetAccessibility('{\"on\":true,\"pageSize\":20}'); editor.getOption(monaco.editor.EditorOption.accessibilitySupport)");
    Settle(std::chrono::milliseconds(500));  // the renderer's first tree of the page
    TKeyFigures figures;
    try {
        figures = MeasureKeys(session, repetitions);
    } catch (...) {
        session.Evaluate(u"kestroSetAccessibility('{\"on\":false}')");
        QAccessible::setActive(false);
        throw;
    }
    session.Evaluate(u"kestroSetAccessibility('{\"on\":false}')");
    QAccessible::setActive(false);
    return figures;
}

// Runs one section; a failure is noted and the run goes on with the next section.
void Section(TScaleResults& results, const std::string& name, const std::function<void()>& run) {
    std::cerr << "measuring: " << name << std::endl;
    const auto start = TClock::now();
    try {
        run();
        std::cerr << "  done in " << static_cast<int>(Milliseconds(start, TClock::now())) << " ms; this process's RSS "
                  << ResidentBytes(QCoreApplication::applicationPid()).value_or(0) / 1000000 << " MB" << std::endl;
    } catch (const std::exception& error) {
        results.Failures.push_back(name + ": " + error.what());
        std::cerr << "  failed: " << error.what() << std::endl;
    }
}

// The child process: shows `path` in QScintilla, as an application would, and prints its
// own resident memory in bytes.
int QScintillaMemory(const QString& path) {
    QsciScintilla editor;
    QsciLexerCPP lexer;
    editor.setLexer(&lexer);
    editor.resize(1000, 700);
    editor.show();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 2;
    editor.setText(QString::fromUtf8(file.readAll()));
    file.close();
    Settle(std::chrono::milliseconds(500));
    QTest::keyClick(&editor, Qt::Key_A);
    Settle(std::chrono::milliseconds(500));
    std::cout << ResidentBytes(QCoreApplication::applicationPid()).value_or(-1) << std::endl;
    return 0;
}

// The child process of the editor's figure: shows `path` with OpenFile in a fresh editor,
// as an application would, types one key, and prints the resident memory of its renderer
// (after a full collection of the page) and of itself, in bytes.
int EditorMemory(const QString& path) {
    try {
        TEditorSession session(QString::fromUtf8(KESTRO_SCALE_PAGE_FOLDER));
        session.InstallProbes();
        const std::size_t length = static_cast<std::size_t>(QFileInfo(path).size());
        if (!session.Editor().OpenFile(KestroQt::ToU16String(path)) || !session.Sync()) return 2;
        session.FocusEditor();
        QTest::keyClick(session.KeyTarget(), Qt::Key_A);
        if (!WaitUntil([&] { return session.Editor().Content().size() == length + 1; }, std::chrono::seconds(60))) return 3;
        Settle(std::chrono::milliseconds(500));
        session.Evaluate(u"kestroBenchProbe.heap()");  // a full collection
        Settle(std::chrono::milliseconds(500));
        std::cout << ResidentBytes(session.RendererPid()).value_or(-1) << " " << ResidentBytes(QCoreApplication::applicationPid()).value_or(-1)
                  << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 4;
    }
}

// Runs this program as a child with `argument` and `path`; the figures it printed, empty
// when it failed.
std::vector<double> ChildFigures(const QString& argument, const QString& path) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {argument, path});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) return {};
    std::vector<double> figures;
    for (const QString& field : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        figures.push_back(field.trimmed().toDouble(&ok));
        if (!ok) return {};
    }
    return figures;
}

// Runs the child process of QScintillaMemory on `path`; its figure, -1 when it failed.
double NativeProcessMemory(const QString& path) {
    const std::vector<double> figures = ChildFigures(QStringLiteral("--qscintilla-memory"), path);
    return figures.size() == 1 ? figures[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--qscintilla-memory") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return QScintillaMemory(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool editorMemory = argc == 3 && std::string(argv[1]) == "--editor-memory";
    // A forced full collection and exact heap figures for the memory readings.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --js-flags=--expose-gc --enable-precise-memory-info";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    const auto manyChild = ManyChildSharing(argc, argv);
    KestroQt::PrepareWebEngineProcess(manyChild.value_or(KestroQt::TRendererSharing::OneForAllEditors));
    RegisterTransferScheme();
    QApplication app(argc, argv);
    if (editorMemory) return EditorMemory(QString::fromLocal8Bit(argv[2]));
    if (const auto status = RunManyChild(QString::fromUtf8(KESTRO_SCALE_PAGE_FOLDER), argc, argv)) return *status;
    std::string error;
    const auto parsed = ParseScaleOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << error << std::endl;
        return 2;
    }
    const TScaleOptions options = *parsed;

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::cerr << "cannot make a temporary folder" << std::endl;
        return 2;
    }
    const std::u16string small = GeneratedSource(options.SmallSize, 1);
    const std::u16string large = GeneratedSource(options.LargeSize, 2);
    const QString smallPath = WriteSource(folder, QStringLiteral("small.cpp"), small);
    const QString largePath = WriteSource(folder, QStringLiteral("large.cpp"), large);
    const QString originalPath = WriteSource(folder, QStringLiteral("large-original.cpp"), EditedSource(large, 500));
    std::u16string huge = GeneratedSource(options.HugeSize, 3);
    const QString hugePath = WriteSource(folder, QStringLiteral("huge.cpp"), huge);

    TScaleResults results;
    results.Small.Size = small.size();
    results.Large.Size = large.size();
    results.Huge.Size = huge.size();

    Section(results, "QScintilla, small document",
            [&] { results.Small.Native = MeasureQScintilla(small, smallPath, options.NativeSmall); });
    Section(results, "QScintilla, large document",
            [&] { results.Large.Native = MeasureQScintilla(large, largePath, options.NativeLarge); });
    Section(results, "QScintilla, huge document",
            [&] { results.Huge.Native = MeasureQScintilla(huge, hugePath, options.NativeHuge); });
    huge = std::u16string();  // the editor reads it from its file
    THugeMemory hugeMemory;
    Section(results, "QScintilla's process, huge document", [&] { hugeMemory.Native = NativeProcessMemory(hugePath); });
    Section(results, "the editor's process and renderer, huge document", [&] {
        const std::vector<double> figures = ChildFigures(QStringLiteral("--editor-memory"), hugePath);
        if (figures.size() != 2) throw std::runtime_error("the editor's process gave no figures");
        hugeMemory.FreshRenderer = figures[0];
        hugeMemory.FreshHost = figures[1];
    });

    const std::u16string editorFile = GeneratedSource(options.EditorFileSize, 4);
    const QString editorPath = WriteSource(folder, QStringLiteral("editor.cpp"), editorFile);
    const std::string editors = std::to_string(options.Editors) + " editors";
    Section(results, "resident memory from 1 to " + editors + ", one renderer", [&] {
        results.Many.Editors = MeasureEditorsMemory(options.Editors, editorPath, editorFile.size(), true);
    });
    Section(results, "resident memory from 1 to " + editors + ", a renderer each", [&] {
        results.Many.EditorsApart = MeasureEditorsMemory(options.Editors, editorPath, editorFile.size(), false);
    });
    Section(results, "documents in one editor, small documents", [&] {
        results.Many.Documents = MeasureDocuments(smallPath, small.size(), options.Documents, options.Switches);
    });

    const QString pageFolder = QString::fromUtf8(KESTRO_SCALE_PAGE_FOLDER);
    Section(results, "the editor on the real browser", [&] {
        TEditorSession session(pageFolder);
        if (!session.InstallProbes()) std::cerr << "  the page's channel sends cannot be stamped" << std::endl;
        // Memory first, so that the first reading is of a fresh page with one document.
        Section(results, "memory over content transfers",
                [&] { results.Memory = MeasureMemory(session, small, options.Transfers); });
        Section(results, "OpenFile, small document",
                [&] { results.Small.Open = MeasureOpen(session, smallPath, small.size(), options.OpenSmall); });
        Section(results, "key presses, small document", [&] { results.Small.Keys = MeasureKeys(session, options.KeysSmall); });
        Section(results, "key presses with accessibility on, small document",
                [&] { results.Small.AccessibleKeys = MeasureAccessibleKeys(session, options.KeysSmall); });
        Section(results, "completion from the application, small document",
                [&] { results.Completion = MeasureCompletion(session, options.CompletionItems, options.Completions); });
        Section(results, "OpenFile, large document",
                [&] { results.Large.Open = MeasureOpen(session, largePath, large.size(), options.OpenLarge); });
        Section(results, "key presses, large document", [&] { results.Large.Keys = MeasureKeys(session, options.KeysLarge); });
        Section(results, "the application's edits (ReplaceRange), large document",
                [&] { results.HostEdits = MeasureHostEdits(session, options.HostEdits); });
        Section(results, "diagnostics set at once, large document",
                [&] { results.Markers = MeasureMarkers(session, options.Markers, options.MarkerSets); });
        Section(results, "single steps, large document", [&] { results.Costs = MeasureStepCosts(session, session.Editor().Content(), largePath); });
        Section(results, "burst of keys, large document",
                [&] { results.Burst = MeasureBurst(session, options.BurstKeys, options.BurstRate); });
        Section(results, "CompareFile, large documents",
                [&] { results.Compare = MeasureCompare(session, largePath, originalPath, large.size(), options.Compares); });
        Section(results, "OpenFile, huge document", [&] {
            results.Huge.Open = MeasureOpen(session, hugePath, results.Huge.Size, options.OpenHuge, true);
            hugeMemory.HostEmpty = results.Huge.Open->HostEmpty.Median();
            hugeMemory.HostPeak = results.Huge.Open->HostPeak.Median();
            hugeMemory.RendererEmpty = results.Huge.Open->RendererEmpty.Median();
        });
        Section(results, "key presses, huge document", [&] { results.Huge.Keys = MeasureKeys(session, options.KeysHuge); });
        Section(results, "resident memory, huge document", [&] {
            hugeMemory.Host = static_cast<double>(ResidentBytes(QCoreApplication::applicationPid()).value_or(-1));
            hugeMemory.Renderer = static_cast<double>(ResidentBytes(session.RendererPid()).value_or(-1));
            session.Evaluate(u"kestroBenchProbe.heap()");  // a full collection
            Settle(std::chrono::milliseconds(500));
            hugeMemory.RendererCollected = static_cast<double>(ResidentBytes(session.RendererPid()).value_or(-1));
            results.HugeMemory = hugeMemory;
        });
        // The key and burst runs again with the other editors open in the same renderer,
        // each showing its file; the huge document is still open.
        Section(results, "key presses and the burst, " + editors + " open", [&] {
            TExtraEditors beside(pageFolder, options.Editors - 1, editorPath, editorFile.size());
            TBesideFigures& figures = results.Many.Beside;
            figures.Editors = options.Editors;
            Section(results, "key presses, huge document, " + editors + " open",
                    [&] { figures.Keys[2] = MeasureKeys(session, options.KeysHuge); });
            Section(results, "key presses, large document, " + editors + " open", [&] {
                OpenUntilDrawn(session, largePath, large.size());
                figures.Keys[1] = MeasureKeys(session, options.KeysLarge);
            });
            Section(results, "burst of keys, large document, " + editors + " open",
                    [&] { figures.Burst = MeasureBurst(session, options.BurstKeys, options.BurstRate); });
            Section(results, "key presses, small document, " + editors + " open", [&] {
                OpenUntilDrawn(session, smallPath, small.size());
                figures.Keys[0] = MeasureKeys(session, options.KeysSmall);
            });
        });
        Section(results, "ways to hand a long script to a page",
                [&] { results.Transfers = MeasureTransferWays(large, options.OpenLarge); });
        for (const QString& message : session.PageErrors()) results.PageErrors.push_back(message.toStdString());
    });

    PrintScaleReport(std::cout, options, results);
    return results.Failures.empty() ? 0 : 1;
}
