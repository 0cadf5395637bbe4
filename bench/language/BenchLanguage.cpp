// bench_language: what the language client costs on the real page, in one run.
//   key to didChange sent, 10 MiB  - a real key in a 10 MiB document until the client has
//                                    written its didChange (and the client's own share:
//                                    from the verified change to the write)
//   completion                     - clangd's answer to the same request, at the client:
//                                    through the editor's path (synced with the page,
//                                    asked, converted) and written straight to the server
//   publishDiagnostics, 1,000      - the notification read until the page holds the markers
//   rename in 3 open documents     - clangd's rename answer straight, and the client's rename
//                                    until every document holds the name and the page
//                                    on show has drawn it (one frame counted)
// Prints medians and the Goals lines.
#include "language/LanguageClient.h"
#include "language/LspText.h"
#include "platform/files/ShellFolders.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "platform/qt/QtText.h"
#include "platform/text/Unicode.h"
#include "widget/KestroEditorWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using KestroQt::TKestroEditorWidget;
using KestroQt::TLanguageClient;
using KestroQt::TLanguageServer;

bool WaitUntil(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QVariant Evaluate(TKestroEditorWidget& editor, const QString& script) {
    QVariant result;
    bool finished = false;
    editor.engine().EvaluateScript(KestroQt::ToU16String(script), [&](const QVariant& value) {
        result = value;
        finished = true;
    });
    WaitUntil([&] { return finished; });
    return result;
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

std::unique_ptr<TKestroEditorWidget> NewEditor() {
    auto editor = std::make_unique<TKestroEditorWidget>();
    editor->resize(800, 600);
    editor->show();
    WaitUntil([&] { return editor->engine().IsPageReady(); });
    WaitUntil([&] { return Evaluate(*editor, QStringLiteral("editor != null")) == QVariant(true); });
    return editor;
}

void Focus(TKestroEditorWidget& editor) {
    editor.focusEditor();
    Evaluate(editor, QStringLiteral("editor.focus();"));
}

struct TKeyResult {
    double total = -1, client = -1;
};

TKeyResult KeyToDidChange(const QString& folder) {
    QByteArray text;
    const QByteArray line = "    int value = compute(first, second) + another_call(third);  // a line of code\n";
    while (text.size() < (10 << 20)) text += line;
    const QString path = WriteFile(folder + QStringLiteral("/big.cpp"), text);
    auto editor = NewEditor();
    // Stamps around the client's handler: connected before and after it.
    QElapsedTimer clock;
    clock.start();
    qint64 changeAt = -1, sentAt = -1;
    QObject::connect(editor.get(), &TKestroEditorWidget::documentChanged, [&](const QList<KestroQt::TTextChange>&, qulonglong, bool) {
        changeAt = clock.nsecsElapsed();
    });
    TLanguageClient client({QStringLiteral(KESTRO_FAKE_LANGUAGE_SERVER), QStringLiteral("silent")}, folder, {QStringLiteral("cpp")});
    client.attach(*editor);
    QObject::connect(editor.get(), &TKestroEditorWidget::documentChanged, [&](const QList<KestroQt::TTextChange>&, qulonglong, bool whole) {
        if (!whole) sentAt = clock.nsecsElapsed();
    });
    editor->openDocument(path);
    WaitUntil([&] { return client.state() == TLanguageServer::Ready && client.serves(*editor, editor->shownDocument()); });
    editor->sync(30000);
    editor->setCursorPosition(1000, 5);
    Focus(*editor);
    std::vector<double> totals, clients;
    for (int i = 0; i < 30; ++i) {
        sentAt = -1;
        const qint64 keyAt = clock.nsecsElapsed();
        QTest::keyClick(editor->view()->focusProxy(), Qt::Key_X);
        if (!WaitUntil([&] { return sentAt >= 0; }, 5000)) continue;
        totals.push_back(double(sentAt - keyAt) / 1e6);
        clients.push_back(double(sentAt - changeAt) / 1e6);
    }
    return {Median(totals), Median(clients)};
}

struct TCompletionResult {
    double editor = -1, straight = -1;
};

TCompletionResult Completion(const QString& folder) {
    if (QStandardPaths::findExecutable(QStringLiteral("clangd")).isEmpty()) return {};
    WriteFile(folder + QStringLiteral("/point.h"), "struct Point { int x; int y; int z; };\n");
    const QString path = WriteFile(folder + QStringLiteral("/use.cpp"), "#include \"point.h\"\nint f(Point p) {\n    return p.;\n}\n");
    WriteFile(folder + QStringLiteral("/compile_commands.json"),
              QStringLiteral("[{\"directory\":\"%1\",\"command\":\"clang++ -c use.cpp\",\"file\":\"use.cpp\"}]").arg(folder).toUtf8());
    auto editor = NewEditor();
    editor->setAssistTimeout(20000);
    TLanguageClient client({QStringLiteral("clangd")}, folder);
    client.attach(*editor);
    editor->openDocument(path);
    WaitUntil([&] { return client.state() == TLanguageServer::Ready && client.serves(*editor, editor->shownDocument()); });
    // Request to answer at the client, both ways: the same request (same file, same place)
    // through the editor's path (TLanguageClient::complete, the path of the editor's
    // requests: the page's last keys synced to the server, the request, the list converted
    // and bounded) and written straight to the server.
    const QJsonObject params{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), KestroQt::UriOfPath(path)}}},
                             {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), 2}, {QStringLiteral("character"), 13}}}};
    // A first answer parses the file; it is not counted.
    bool answered = false;
    client.server().request(QStringLiteral("textDocument/completion"), params, [&](const TLanguageServer::TAnswer&) { answered = true; });
    WaitUntil([&] { return answered; });
    std::vector<double> throughEditor, straight;
    QElapsedTimer timer;
    for (int i = 0; i < 21; ++i) {
        answered = false;
        timer.restart();
        client.server().request(QStringLiteral("textDocument/completion"), params, [&](const TLanguageServer::TAnswer&) { answered = true; });
        WaitUntil([&] { return answered; });
        straight.push_back(double(timer.nsecsElapsed()) / 1e6);

        qsizetype items = -1;
        timer.restart();
        if (!client.complete(*editor, 3, 14, [&](const QList<KestroQt::TCompletionEntry>& list) { items = list.size(); })) break;
        if (WaitUntil([&] { return items >= 0; }, 20000) && items >= 3) throughEditor.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {Median(throughEditor), Median(straight)};
}

double DiagnosticsDrawn(const QString& folder) {
    QByteArray text;
    for (int i = 0; i < 1200; ++i) text += "int v" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    const QString path = WriteFile(folder + QStringLiteral("/many.cpp"), text);
    auto editor = NewEditor();
    TLanguageClient client({QStringLiteral(KESTRO_FAKE_LANGUAGE_SERVER), QStringLiteral("diagnostics")}, folder, {QStringLiteral("cpp")});
    client.attach(*editor);
    editor->openDocument(path);
    WaitUntil([&] { return client.state() == TLanguageServer::Ready && client.serves(*editor, editor->shownDocument()); });
    editor->sync(10000);
    QElapsedTimer clock;
    clock.start();
    qint64 arrived = -1;
    QObject::connect(&client.server(), &TLanguageServer::notification, [&](const QString& method, const QJsonValue&) {
        if (method == QStringLiteral("textDocument/publishDiagnostics")) arrived = clock.nsecsElapsed();
    });
    Focus(*editor);
    const QString markers = QStringLiteral("monaco.editor.getModelMarkers({ owner: '%1' }).length").arg(client.owner());
    std::vector<double> drawn;
    for (int i = 0; i < 10; ++i) {
        Evaluate(*editor, QStringLiteral("monaco.editor.setModelMarkers(editor.getModel(), '%1', []);").arg(client.owner()));
        arrived = -1;
        QTest::keyClick(editor->view()->focusProxy(), Qt::Key_Space);
        if (!WaitUntil([&] { return arrived >= 0; }, 10000)) continue;
        if (WaitUntil([&] { return Evaluate(*editor, markers).toInt() == 1000; }, 10000)) {
            // One frame for the squiggles to be painted after the markers are set.
            drawn.push_back(double(clock.nsecsElapsed() - arrived) / 1e6 + 16.7);
        }
    }
    return Median(drawn);
}

struct TRenameResult {
    double client = -1, straight = -1;
};

TRenameResult Rename(const QString& root) {
    if (QStandardPaths::findExecutable(QStringLiteral("clangd")).isEmpty()) return {};
    const QString folder = root + QStringLiteral("/rename");
    QDir().mkpath(folder);
    const QString header = WriteFile(folder + QStringLiteral("/api.h"), "#pragma once\nint alpha(int v);\n");
    const QString source = WriteFile(folder + QStringLiteral("/api.cpp"), "#include \"api.h\"\nint alpha(int v) { return v; }\n");
    const QString user = WriteFile(folder + QStringLiteral("/user.cpp"), "#include \"api.h\"\nint main() { return alpha(1) + alpha(2); }\n");
    QString commands = QStringLiteral("[");
    for (const char* file : {"api.cpp", "user.cpp"}) {
        if (commands.size() > 1) commands += QLatin1Char(',');
        commands += QStringLiteral("{\"directory\":\"%1\",\"command\":\"clang++ -c %2\",\"file\":\"%2\"}").arg(folder, QString::fromLatin1(file));
    }
    WriteFile(folder + QStringLiteral("/compile_commands.json"), (commands + QLatin1Char(']')).toUtf8());
    auto editor = NewEditor();
    TLanguageClient client({QStringLiteral("clangd")}, folder);
    client.attach(*editor);
    editor->openDocument(header);
    editor->openDocument(source);
    const qulonglong shown = editor->openDocument(user);
    WaitUntil([&] { return client.state() == TLanguageServer::Ready && client.serves(*editor, shown); });
    editor->sync(10000);
    // A first rename request parses the files; not counted.
    const QJsonObject params{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), KestroQt::UriOfPath(user)}}},
                             {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), 1}, {QStringLiteral("character"), 21}}}};
    // Until clangd has parsed the file, it finds no symbol there.
    for (int attempt = 0; attempt < 120; ++attempt) {
        QJsonObject asked = params;
        asked.insert(QStringLiteral("newName"), QStringLiteral("omega"));
        std::optional<bool> ok;
        client.server().request(QStringLiteral("textDocument/rename"), asked, [&](const TLanguageServer::TAnswer& answer) { ok = answer.ok(); });
        WaitUntil([&] { return ok.has_value(); });
        if (*ok) break;
        QTest::qWait(250);
    }
    // Back and forth: alpha to omega_sum and back, at the same place of user.cpp (where
    // both begin). The names differ in length: clangd takes a header saved within the
    // same second at the same size for unchanged. Before each round the server is given time to build the files again
    // after the last rename and its save (not counted): until it has, it finds no symbol there.
    // The number of files the server's rename edits (0: none found).
    const auto ask = [&](const QString& newName) {
        QJsonObject asked = params;
        asked.insert(QStringLiteral("newName"), newName);
        std::optional<qsizetype> files;
        client.server().request(QStringLiteral("textDocument/rename"), asked, [&](const TLanguageServer::TAnswer& answer) {
            const QJsonObject edit = answer.result.toObject();
            files = edit.contains(QStringLiteral("documentChanges")) ? edit.value(QStringLiteral("documentChanges")).toArray().size()
                                                                     : edit.value(QStringLiteral("changes")).toObject().size();
        });
        WaitUntil([&] { return files.has_value(); });
        return files.value_or(0);
    };
    std::vector<double> straight, throughClient;
    for (int i = 0; i < 11; ++i) {
        const QString next = i % 2 ? QStringLiteral("alpha") : QStringLiteral("omega_sum");
        // Until the server's index has the files again, its edit leaves some out.
        for (int attempt = 0; attempt < 200 && ask(next) < 3; ++attempt) QTest::qWait(50);
        QElapsedTimer timer;
        timer.start();
        const bool found = ask(next) == 3;
        if (i > 0 && found) straight.push_back(double(timer.nsecsElapsed()) / 1e6);

        editor->setCursorPosition(2, 22);
        std::optional<bool> applied;
        timer.restart();
        client.rename(*editor, next, [&](bool done) { applied = done; });
        WaitUntil([&] { return applied.has_value(); });
        if (!applied.value_or(false)) {
            std::printf("rename refused: %s\n", qPrintable(client.lastError()));
            break;
        }
        WaitUntil([&] { return Evaluate(*editor, QStringLiteral("editor.getValue().indexOf('%1(') >= 0").arg(next)) == QVariant(true); });
        if (i > 0) throughClient.push_back(double(timer.nsecsElapsed()) / 1e6 + 16.7);
        // Saved, as after a rename (not counted): clangd reads the headers of a file from
        // the disk, not from the open documents.
        editor->sync(10000);
        for (const qulonglong document : editor->documents()) editor->saveDocument(document);
    }
    return {Median(throughClient), Median(straight)};
}

void Goal(const char* name, double value, double goal, const char* unit) {
    if (value < 0) std::printf("  %-58s not measured\n", name);
    else std::printf("  %-58s %8.2f %s (goal <= %.2f %s): %s\n", name, value, unit, goal, unit, value <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    KestroQt::PrepareWebEngineProcess();
    QApplication application(argc, argv);
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, Kestro::Utf8ToUtf16(KESTRO_BENCH_PAGE_FOLDER));
    QTemporaryDir folder;
    const QString root = folder.path();

    // Arguments name the parts to run (key, completion, diagnostics, rename); none: all.
    QStringList parts = application.arguments().mid(1);
    const auto runs = [&parts](const char* part) { return parts.isEmpty() || parts.contains(QString::fromLatin1(part)); };
    const TKeyResult key = runs("key") ? KeyToDidChange(root) : TKeyResult{};
    std::printf("key to didChange sent, 10 MiB: median %.2f ms (the client's share, change to write: %.3f ms)\n", key.total, key.client);
    const TCompletionResult completion = runs("completion") ? Completion(root) : TCompletionResult{};
    std::printf("completion of a member, request to answer at the client: through the editor's path %.2f ms, straight to clangd %.2f ms\n",
                completion.editor, completion.straight);
    const double diagnostics = runs("diagnostics") ? DiagnosticsDrawn(root) : -1;
    std::printf("publishDiagnostics of 1,000 diagnostics until drawn: median %.2f ms (one frame of 16.7 ms included)\n", diagnostics);

    const TRenameResult rename = runs("rename") ? Rename(root) : TRenameResult{};
    std::printf("rename in 3 open documents: through the client until shown %.2f ms (a frame included), the server's answer %.2f ms\n",
                rename.client, rename.straight);

    std::printf("\nGoals (this run):\n");
    Goal("key to didChange sent, 10 MiB", key.total, 2.0, "ms");
    Goal("  the client's share of it", key.client, 2.0, "ms");
    Goal("completion through the editor / straight to clangd", completion.editor > 0 && completion.straight > 0 ? completion.editor / completion.straight : -1,
         1.2, "x");
    Goal("publishDiagnostics of 1,000 diagnostics until drawn", diagnostics, 50.0, "ms");
    Goal("rename in 3 open documents / (the server's answer + a frame)",
         rename.client > 0 && rename.straight > 0 ? rename.client / (rename.straight + 16.7) : -1, 1.5, "x");
    return 0;
}
