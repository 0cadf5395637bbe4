// Many editors in one process and many documents in one editor.
#include "bench/scale/ManyRuns.h"

#include "bench/scale/EditorSession.h"
#include "bench/scale/EventLoopWait.h"
#include "bench/scale/ProcessMemory.h"
#include "component/KestroEditor.h"
#include "platform/files/ShellFolders.h"
#include "platform/object/Component.h"
#include "platform/object/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <iostream>
#include <malloc.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace KestroBench {
namespace {

using namespace std::chrono_literals;

// The child runs: this program started again with one of these and its arguments.
constexpr std::string_view EditorsShared = "--editors-memory";       // N FILE
constexpr std::string_view EditorsApart = "--editors-memory-apart";  // N FILE
constexpr std::string_view DocumentsMemory = "--documents-memory";   // FILE DOCUMENTS SWITCHES
constexpr std::string_view DocumentsFloor = "--documents-floor";     // FILE DOCUMENTS

// The same for a model other than the one named `previous` (another document of the same length).
std::u16string ShownOtherScript(std::size_t length, const QString& previous) {
    return u"(function () { var m = editor.getModel(); if (!m || m.id === '" + KestroQt::ToU16String(previous) +
           u"' || m.getValueLength() !== " + DecimalText(length) +
           u") return false; var v = document.querySelector('#container .view-lines'); return !!v && v.textContent.length > 0; })()";
}

constexpr std::u16string_view PageNowScript = u"performance.timeOrigin + performance.now()";

constexpr std::u16string_view ModelIdScript = u"editor.getModel().id";

// Full collections in the page (the program gives the pages `gc`).
constexpr std::u16string_view CollectScript = u"(function () { if (typeof window.gc === 'function') { gc(); gc(); } return 1; })()";

// Where the page's single editor stands: cursor and scroll position, as a text to compare.
constexpr std::u16string_view ViewScript =
    u"(function () { var p = editor.getPosition(); return p.lineNumber + ':' + p.column + ' top ' + editor.getScrollTop(); })()";

// Puts the cursor `fifths` fifths down the document on show and scrolls it there.
std::u16string PlaceScript(int fifths) {
    return u"(function () { var n = Math.max(1, Math.floor(editor.getModel().getLineCount() * " + DecimalText(static_cast<std::size_t>(fifths)) +
           u" / 5)); editor.setPosition({ lineNumber: n, column: 3 }); editor.revealLineInCenter(n); return n; })()";
}

// Handed over right before a switch to the model `id`: gives the page's clock now, and
// from then on looks at every animation frame; in the first one that begins with the
// model on show (Monaco draws it in that frame), it stamps the first moment after the
// frame, with the view as then shown, in window.kestroBenchSwitched. The look is asked
// for from inside each frame, so that it runs ahead of what the page asks for in the
// next (the whole text the page sends the host once a model shown again is drawn).
std::u16string SwitchWatchScript(const QString& id) {
    return u"(function () { window.kestroBenchSwitched = null; var look = function () { requestAnimationFrame(function () {"
           u" var m = editor.getModel(); if (!m || m.id !== '" + KestroQt::ToU16String(id) + u"') { look(); return; }"
           u" setTimeout(function () { window.kestroBenchSwitched = [performance.timeOrigin + performance.now(), " +
           std::u16string(ViewScript) + u"]; }, 0); }); }; look(); return performance.timeOrigin + performance.now(); })()";
}

// The floor of a switch: bare Monaco, two models of the shown model's text in an editor
// of their own with the same options and size over the page's, set with Monaco's own
// setModel (not the page's, which disposes the model let go of), no part of the page's
// own way involved. Each call of window.kestroBenchFloorSwitch() sets the other model
// with its view state and gives [start, set, after the next frame] once drawn, in
// window.kestroBenchFloorSwitched.
constexpr std::u16string_view FloorSetUpScript =
    u"(function () { try { var box = document.getElementById('container').getBoundingClientRect();"
    u" var div = document.createElement('div'); div.id = 'kestroBenchFloor';"
    u" div.style.cssText = 'position:fixed;left:' + box.left + 'px;top:' + box.top + 'px;width:' + box.width + 'px;height:' + box.height + 'px;z-index:10;background:#fff';"
    u" document.body.appendChild(div); var text = editor.getModel().getValue();"
    u" var f = { div: div, models: [monaco.editor.createModel(text, 'cpp'), monaco.editor.createModel(text, 'cpp')], views: [null, null], at: 0 };"
    u" var options = Object.assign({}, editor.getRawOptions()); delete options.model;"
    u" f.editor = monaco.editor.create(div, options); var set = Object.getPrototypeOf(f.editor).setModel; f.set = function (m) { set.call(f.editor, m); };"
    u" f.set(f.models[0]); [1, 0].forEach(function (i, k) { f.set(f.models[i]); var n = Math.floor(f.models[i].getLineCount() * (k + 1) / 5);"
    u" f.editor.setPosition({ lineNumber: n, column: 3 }); f.editor.revealLineInCenter(n); f.views[i] = f.editor.saveViewState(); });"
    u" f.at = 0; window.kestroBenchFloor = f;"
    u" window.kestroBenchFloorSwitch = function () { window.kestroBenchFloorSwitched = null; var now = function () { return performance.timeOrigin + performance.now(); };"
    u" var start = now(); f.views[f.at] = f.editor.saveViewState(); f.at = 1 - f.at; f.set(f.models[f.at]); f.editor.restoreViewState(f.views[f.at]);"
    u" var set = now(); requestAnimationFrame(function () { setTimeout(function () { window.kestroBenchFloorSwitched = [start, set, now()]; }, 0); }); return 1; };"
    u" return 1; } catch (e) { return String(e && e.stack || e); } })()";

// The same wait for the next frame with nothing changed: what a frame of the page costs here.
constexpr std::u16string_view IdleFrameScript =
    u"(function () { window.kestroBenchFloorSwitched = null; var now = function () { return performance.timeOrigin + performance.now(); };"
    u" var start = now(); requestAnimationFrame(function () { setTimeout(function () { window.kestroBenchFloorSwitched = [start, start, now()]; }, 0); });"
    u" return 1; })()";

constexpr std::u16string_view FloorTearDownScript =
    u"(function () { var f = window.kestroBenchFloor; if (!f) return 0; f.set(null); f.editor.dispose(); f.models.forEach(function (m) { m.dispose(); });"
    u" f.div.remove(); window.kestroBenchFloor = null; return 1; })()";

double Resident(qint64 pid) { return static_cast<double>(ResidentBytes(pid).value_or(-1)); }

// Runs this program as a child with `arguments`; the numbers it printed. Throws when it failed.
std::vector<double> ChildNumbers(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child chooses its own process model: this process's choice, which
    // PrepareWebEngineProcess left in the flags, does not pass on to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    flags.removeAll(QStringLiteral("--process-per-site"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags.join(QLatin1Char(' ')));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the child process " + arguments.join(QLatin1Char(' ')).toStdString() + " failed");
    std::vector<double> numbers;
    for (const QString& field : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers.push_back(field.trimmed().toDouble(&ok));
        if (!ok) throw std::runtime_error("the child process printed no figures");
    }
    return numbers;
}

// The child: editors in one window, read with one and with every one.
int EditorsMemoryChild(const QString& commonAppData, int editors, const QString& path) {
    const auto units = static_cast<std::size_t>(QFileInfo(path).size());
    TExtraEditors window(commonAppData, 1, path, units);
    window.Collect();
    int renderers = 0;
    const double hostOne = Resident(QCoreApplication::applicationPid());
    const double one = window.ResidentBytesWithRenderers(renderers);
    while (window.Count() < editors) window.Add();
    window.Collect();
    const double hostAll = Resident(QCoreApplication::applicationPid());
    const double all = window.ResidentBytesWithRenderers(renderers);
    std::cout << one << ' ' << all << ' ' << hostOne << ' ' << hostAll << ' ' << renderers << std::endl;
    return 0;
}

// The page's used JavaScript heap in bytes after full collections (-1 when it cannot tell).
constexpr std::u16string_view CollectedHeapScript =
    u"(function () { if (typeof window.gc !== 'function' || !performance.memory) return -1; gc(); gc();"
    u" return performance.memory.usedJSHeapSize; })()";

// The floor of a document's heap: [the used JavaScript heap that each of `count` bare
// models of the shown model's text adds, the same once each is tokenized to its end (as
// Monaco does in the background for a model it shows; -1 when this Monaco has no
// tokenization part to ask)], after full collections; [-1, -1] when the page cannot tell.
// Each model gets a copy of the text of its own, as each document read from its file has.
std::u16string ModelHeapScript(int count) {
    return u"(function () { if (typeof window.gc !== 'function' || !performance.memory) return [-1, -1]; var text = editor.getModel().getValue();"
           u" var heap = function () { gc(); gc(); return performance.memory.usedJSHeapSize; }; var before = heap(); var models = [];"
           u" for (var i = 0; i < " + DecimalText(static_cast<std::size_t>(count)) + u"; i++) { var mark = String(i); models.push(monaco.editor.createModel((mark + text).slice(mark.length), 'cpp')); }"
           u" text = null; var created = heap(); var tokenized = -1;"
           u" if (models.every(function (m) { return m.tokenization && typeof m.tokenization.forceTokenization === 'function'; })) {"
           u" models.forEach(function (m) { m.tokenization.forceTokenization(m.getLineCount()); }); tokenized = (heap() - before) / models.length; }"
           u" models.forEach(function (m) { m.dispose(); }); return [(created - before) / models.length, tokenized]; })()";
}

// The floor of the documents' memory, held: `count` bare Monaco models of the shown
// model's text, each with a copy of its own and tokenized to its end, kept in the page
// (window.kestroBenchFloorModels); 1 once made.
std::u16string HeldModelsScript(int count) {
    return u"(function () { var text = editor.getModel().getValue(); var models = [];"
           u" for (var i = 0; i < " + DecimalText(static_cast<std::size_t>(count)) + u"; i++) { var mark = String(i);"
           u" var m = monaco.editor.createModel((mark + text).slice(mark.length), 'cpp');"
           u" if (m.tokenization && typeof m.tokenization.forceTokenization === 'function') m.tokenization.forceTokenization(m.getLineCount());"
           u" models.push(m); } window.kestroBenchFloorModels = models; return 1; })()";
}

struct TReading {
    double Host = -1, Renderer = -1, Heap = -1;
    double HostAllocated = -1;  // bytes the host's allocator has handed out and not had back (-1: cannot tell)
};

// What this process's allocator holds allocated: its resident memory without the memory
// freed and kept for reuse, and without what other parts (Chromium's buffers) map.
double AllocatedBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

// Reads the host's and the renderer's resident memory and the page's heap after a full collection.
TReading CollectedReading(TEditorSession& session) {
    Settle(500ms);
    TReading reading;
    reading.Heap = session.Evaluate(std::u16string(CollectedHeapScript)).toDouble();
    Settle(1000ms);
    reading.Host = Resident(QCoreApplication::applicationPid());
    reading.HostAllocated = AllocatedBytes();
    reading.Renderer = Resident(session.RendererPid());
    return reading;
}

TDocumentFigures DocumentsInOneEditor(TEditorSession& session, const QString& path, std::size_t units, int documents, int switches) {
    TDocumentFigures figures;
    figures.Documents = documents;
    figures.Size = units;
    Kestroeditor::TKestroEditor& editor = session.Editor();
    const std::u16string file = KestroQt::ToU16String(path);
    if (!editor.OpenFile(file)) throw std::runtime_error("OpenFile failed");
    session.PollUntil(ShownScript(units), [](const QVariant& value) { return value.toBool(); });
    if (!session.Sync()) throw std::runtime_error("the engine did not come to hold the first document");
    const Kestroeditor::TDocumentId first = editor.OpenDocuments().Shown();
    const TReading before = CollectedReading(session);
    figures.HostBefore = before.Host;
    figures.RendererBefore = before.Renderer;
    figures.HeapBefore = before.Heap;
    figures.HostAllocatedBefore = before.HostAllocated;

    std::vector<Kestroeditor::TDocumentId> opened;
    for (int i = 0; i < documents; ++i) {
        const QString previous = session.Evaluate(std::u16string(ModelIdScript)).toString();
        const Kestroeditor::TDocumentId id = editor.OpenDocuments().Open(file);
        if (id == Kestroeditor::NoDocument) throw std::runtime_error("OpenDocument failed");
        opened.push_back(id);
        session.PollUntil(ShownOtherScript(units, previous), [](const QVariant& value) { return value.toBool(); });
    }
    if (!session.Sync()) throw std::runtime_error("the engine did not come to hold the documents");
    const TReading after = CollectedReading(session);
    figures.HostAfter = after.Host;
    figures.RendererAfter = after.Renderer;
    figures.HeapAfter = after.Heap;
    figures.HostAllocatedAfter = after.HostAllocated;
    const QVariantList floor = session.Evaluate(ModelHeapScript(documents)).toList();
    if (floor.size() == 2) {
        figures.FloorModelHeap = floor.at(0).toDouble();
        figures.FloorTokenizedHeap = floor.at(1).toDouble();
    }

    // Two documents, each with a cursor and a scroll position of its own.
    const Kestroeditor::TDocumentId a = first;
    const Kestroeditor::TDocumentId b = opened.back();
    const auto placeAt = [&](Kestroeditor::TDocumentId id, int fifths) {
        if (!editor.OpenDocuments().Show(id)) throw std::runtime_error("ShowDocument failed");
        session.Evaluate(PlaceScript(fifths));
        Settle(300ms);
        return session.Evaluate(std::u16string(ViewScript)).toString();
    };
    const QString viewA = placeAt(a, 1);
    const QString modelA = session.Evaluate(std::u16string(ModelIdScript)).toString();
    const QString viewB = placeAt(b, 3);
    const QString modelB = session.Evaluate(std::u16string(ModelIdScript)).toString();
    if (viewA == viewB) throw std::runtime_error("the two documents' views could not be told apart");
    figures.Switches = switches;
    for (int k = 0; k < switches; ++k) {
        const bool toA = k % 2 == 0;
        Settle(300ms);  // the last switch has settled: the page's report of the view, the engine's copy
        auto page = std::make_shared<std::pair<double, double>>(-1, -1);  // when the page began and ended the show
        const double called = EpochMilliseconds();
        // Handed over in the same turn as the show, these run right before and after it.
        session.EvaluateLater(SwitchWatchScript(toA ? modelA : modelB),
                              [page](const QVariant& value, TClock::time_point) { page->first = value.toDouble(); });
        if (!editor.OpenDocuments().Show(toA ? a : b)) throw std::runtime_error("ShowDocument failed");
        session.EvaluateLater(std::u16string(PageNowScript), [page](const QVariant& value, TClock::time_point) { page->second = value.toDouble(); });
        QVariantList drawn;
        session.PollUntil(u"window.kestroBenchSwitched", [&drawn](const QVariant& value) {
            drawn = value.toList();
            return drawn.size() == 2;
        });
        const double frame = drawn.at(0).toDouble();
        figures.SwitchUntilDrawn.Add(frame - called);
        if (page->first > 0 && page->second > 0) {
            figures.SwitchToPage.Add(page->first - called);
            figures.SwitchInPage.Add(page->second - page->first);
            figures.SwitchToFrame.Add(frame - page->second);
        }
        if (drawn.at(1).toString() == (toA ? viewA : viewB)) ++figures.ViewsRestored;
    }

    // The floor, on the page's shown text, after the switches.
    const QVariant set = session.Evaluate(std::u16string(FloorSetUpScript));
    if (set.toInt() != 1) throw std::runtime_error("the floor's editor could not be made: " + set.toString().toStdString());
    // Each gives [set, drawn] in the page and drawn from the host's call, as a switch is measured.
    const auto floorStamps = [&session](const std::u16string& script) {
        const double called = EpochMilliseconds();
        const QVariant started = session.Evaluate(u"(function () { try { return " + script + u"; } catch (e) { return String(e && e.stack || e); } })()");
        if (started.toInt() != 1) throw std::runtime_error("the floor's switch failed: " + started.toString().toStdString());
        QVariantList stamps;
        session.PollUntil(u"window.kestroBenchFloorSwitched", [&stamps](const QVariant& value) {
            stamps = value.toList();
            return stamps.size() == 3;
        });
        return std::make_tuple(stamps.at(1).toDouble() - stamps.at(0).toDouble(), stamps.at(2).toDouble() - stamps.at(0).toDouble(),
                               stamps.at(2).toDouble() - called);
    };
    constexpr int warmUp = 2;  // each model drawn once (tokenized as far as its view), as the documents were
    for (int k = 0; k < warmUp + switches; ++k) {
        Settle(300ms);
        const auto [set, drawn, fromCall] = floorStamps(u"window.kestroBenchFloorSwitch()");
        if (k < warmUp) continue;
        figures.FloorInPage.Add(set);
        figures.FloorUntilDrawn.Add(drawn);
        figures.FloorFromCall.Add(fromCall);
        Settle(300ms);
        figures.IdleFrame.Add(std::get<1>(floorStamps(std::u16string(IdleFrameScript))));
    }
    session.Evaluate(std::u16string(FloorTearDownScript));
    editor.OpenDocuments().Show(first);
    for (const Kestroeditor::TDocumentId id : opened) editor.OpenDocuments().Close(id);
    return figures;
}

// The child: the floor of documents in one editor, bare models beside the first document.
int DocumentsFloorChild(const QString& commonAppData, const QString& path, int documents) {
    TEditorSession session(commonAppData);
    const auto units = static_cast<std::size_t>(QFileInfo(path).size());
    OpenUntilDrawn(session, path, units);
    const TReading before = CollectedReading(session);
    if (session.Evaluate(HeldModelsScript(documents)).toInt() != 1) throw std::runtime_error("the floor's models could not be made");
    const TReading after = CollectedReading(session);
    std::cout << before.Host << ' ' << before.Renderer << ' ' << after.Host << ' ' << after.Renderer << ' ' << before.Heap << ' '
              << after.Heap << std::endl;
    return 0;
}

// The child: documents in one editor.
int DocumentsChild(const QString& commonAppData, const QString& path, int documents, int switches) {
    TEditorSession session(commonAppData);
    const auto units = static_cast<std::size_t>(QFileInfo(path).size());
    const TDocumentFigures f = DocumentsInOneEditor(session, path, units, documents, switches);
    std::cout << f.HostBefore << ' ' << f.RendererBefore << ' ' << f.HostAfter << ' ' << f.RendererAfter << ' ' << f.HeapBefore << ' '
              << f.HeapAfter << ' ' << f.FloorModelHeap << ' ' << f.FloorTokenizedHeap << ' ' << f.ViewsRestored << ' '
              << f.HostAllocatedBefore << ' ' << f.HostAllocatedAfter;
    if (f.SwitchToPage.Count() != f.SwitchUntilDrawn.Count()) return 5;  // the page's stamps did not come
    for (std::size_t i = 0; i < f.SwitchUntilDrawn.Count(); ++i)
        std::cout << ' ' << f.SwitchUntilDrawn.Values()[i] << ' ' << f.SwitchToPage.Values()[i] << ' ' << f.SwitchInPage.Values()[i]
                  << ' ' << f.SwitchToFrame.Values()[i] << ' ' << f.FloorInPage.Values()[i] << ' ' << f.FloorUntilDrawn.Values()[i] << ' '
                  << f.IdleFrame.Values()[i] << ' ' << f.FloorFromCall.Values()[i];
    std::cout << std::endl;
    return 0;
}

int Count(const char* text) {
    const std::string digits(text);
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

}  // namespace

TExtraEditors::TExtraEditors(const QString& commonAppData, int count, const QString& path, std::size_t units)
    : fPath(path), fUnits(units), fWindow(std::make_unique<QWidget>()) {
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, KestroQt::ToU16String(commonAppData));
    fWindow->resize(1600, 900);
    new QGridLayout(fWindow.get());  // owned by the window
    fWindow->show();
    for (int i = 0; i < count; ++i) Add();
}

TExtraEditors::~TExtraEditors() {
    fEngines.clear();
    fEditors.clear();  // each with its engine and view, before the window
}

void TExtraEditors::Add() {
    auto* grid = static_cast<QGridLayout*>(fWindow->layout());
    auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>(fWindow.get());
    KestroQt::TQtWebEngineBrowserEngine* observer = engine.get();
    const int index = Count();
    grid->addWidget(observer->View(), index / 4, index % 4);
    auto missing = std::make_shared<bool>(false);
    Kestro::SetMessageDialogHandler([missing](const Kestro::TMessageDialogRequest&) {
        *missing = true;
        return Kestro::mrOk;
    });
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    Kestro::SetMessageDialogHandler({});
    if (*missing) throw std::runtime_error("the editor page is not installed");
    Kestroeditor::TKestroEditor& added = *editor;
    fEditors.push_back(std::move(editor));
    fEngines.push_back(observer);
    if (!added.OpenFile(KestroQt::ToU16String(fPath))) throw std::runtime_error("an extra editor could not open its file");
    if (!WaitUntil([&] { return observer->IsPageReady(); }, 60s)) throw std::runtime_error("an extra editor's page did not load");
    const auto deadline = TClock::now() + 60s;
    while (!EvaluateOn(*observer, ShownScript(fUnits)).toBool()) {
        if (TClock::now() > deadline) throw std::runtime_error("an extra editor did not show its file");
        Settle(20ms);
    }
}

void TExtraEditors::Collect() {
    Settle(500ms);
    for (KestroQt::TQtWebEngineBrowserEngine* engine : fEngines) (void)EvaluateOn(*engine, std::u16string(CollectScript));
    Settle(1000ms);
}

double TExtraEditors::ResidentBytesWithRenderers(int& renderers) const {
    std::set<qint64> pids;
    for (KestroQt::TQtWebEngineBrowserEngine* engine : fEngines) pids.insert(engine->View()->page()->renderProcessPid());
    renderers = static_cast<int>(pids.size());
    const auto host = ResidentBytes(QCoreApplication::applicationPid());
    if (!host) return -1;
    double total = static_cast<double>(*host);
    for (const qint64 pid : pids) {
        const auto bytes = ResidentBytes(pid);
        if (!bytes) return -1;
        total += static_cast<double>(*bytes);
    }
    return total;
}

TEditorsMemory MeasureEditorsMemory(int editors, const QString& path, std::size_t units, bool shared) {
    const std::vector<double> numbers = ChildNumbers(
        {QString::fromUtf8(shared ? EditorsShared.data() : EditorsApart.data()), QString::number(editors), path});
    if (numbers.size() != 5) throw std::runtime_error("the editors' process printed no figures");
    TEditorsMemory figures;
    figures.Editors = editors;
    figures.FileUnits = units;
    figures.One = numbers[0];
    figures.All = numbers[1];
    figures.HostOne = numbers[2];
    figures.HostAll = numbers[3];
    figures.Renderers = static_cast<int>(numbers[4]);
    return figures;
}

TDocumentFigures MeasureDocuments(const QString& path, std::size_t units, int documents, int switches) {
    const std::vector<double> numbers = ChildNumbers(
        {QString::fromUtf8(DocumentsMemory.data()), path, QString::number(documents), QString::number(switches)});
    constexpr std::size_t fixed = 11;
    if (numbers.size() != fixed + 8 * static_cast<std::size_t>(switches)) throw std::runtime_error("the documents' process printed no figures");
    TDocumentFigures figures;
    figures.Documents = documents;
    figures.Size = units;
    figures.HostBefore = numbers[0];
    figures.RendererBefore = numbers[1];
    figures.HostAfter = numbers[2];
    figures.RendererAfter = numbers[3];
    figures.HeapBefore = numbers[4];
    figures.HeapAfter = numbers[5];
    figures.FloorModelHeap = numbers[6];
    figures.FloorTokenizedHeap = numbers[7];
    figures.ViewsRestored = static_cast<int>(numbers[8]);
    figures.HostAllocatedBefore = numbers[9];
    figures.HostAllocatedAfter = numbers[10];
    figures.Switches = switches;
    for (std::size_t i = fixed; i + 7 < numbers.size(); i += 8) {
        figures.SwitchUntilDrawn.Add(numbers[i]);
        figures.SwitchToPage.Add(numbers[i + 1]);
        figures.SwitchInPage.Add(numbers[i + 2]);
        figures.SwitchToFrame.Add(numbers[i + 3]);
        figures.FloorInPage.Add(numbers[i + 4]);
        figures.FloorUntilDrawn.Add(numbers[i + 5]);
        figures.IdleFrame.Add(numbers[i + 6]);
        figures.FloorFromCall.Add(numbers[i + 7]);
    }
    const std::vector<double> floor = ChildNumbers({QString::fromUtf8(DocumentsFloor.data()), path, QString::number(documents)});
    if (floor.size() != 6) throw std::runtime_error("the documents' floor process printed no figures");
    figures.FloorHostPerModel = (floor[2] - floor[0]) / documents;
    figures.FloorRendererPerModel = (floor[3] - floor[1]) / documents;
    figures.FloorHeldHeapPerModel = (floor[5] - floor[4]) / documents;
    return figures;
}

void OpenUntilDrawn(TEditorSession& session, const QString& path, std::size_t length) {
    if (!session.Editor().OpenFile(KestroQt::ToU16String(path))) throw std::runtime_error("OpenFile failed");
    session.PollUntil(ShownScript(length), [](const QVariant& value) { return value.toBool(); });
    if (!session.Sync()) throw std::runtime_error("the engine did not come to hold the opened text");
}

std::optional<KestroQt::TRendererSharing> ManyChildSharing(int argc, char** argv) {
    if (argc != 4 && argc != 5) return std::nullopt;
    const std::string_view argument(argv[1]);
    if (argc == 4 && argument == EditorsApart) return KestroQt::TRendererSharing::OnePerEditor;
    if ((argc == 4 && (argument == EditorsShared || argument == DocumentsFloor)) || (argc == 5 && argument == DocumentsMemory))
        return KestroQt::TRendererSharing::OneForAllEditors;
    return std::nullopt;
}

std::optional<int> RunManyChild(const QString& commonAppData, int argc, char** argv) {
    if (!ManyChildSharing(argc, argv)) return std::nullopt;
    try {
        const std::string_view argument(argv[1]);
        if (argument == DocumentsMemory) {
            const int documents = Count(argv[3]), switches = Count(argv[4]);
            if (documents < 1 || switches < 1) return 2;
            return DocumentsChild(commonAppData, QString::fromLocal8Bit(argv[2]), documents, switches);
        }
        if (argument == DocumentsFloor) {
            const int documents = Count(argv[3]);
            if (documents < 1) return 2;
            return DocumentsFloorChild(commonAppData, QString::fromLocal8Bit(argv[2]), documents);
        }
        const int editors = Count(argv[2]);
        if (editors < 2) return 2;
        return EditorsMemoryChild(commonAppData, editors, QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 4;
    }
}

}  // namespace KestroBench
