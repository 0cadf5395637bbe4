// A language server that misbehaves on purpose, for the client's fault tests. It answers
// `initialize` and then, for every request, does what its mode says:
//   malformed  garbage and broken frames before each answer
//   flood      a publishDiagnostics of 200,000 diagnostics and a completion of 100,000 items
//   late       answers each request 2 s late (the client has cancelled it by then)
//   (every mode) a rename answers with an edit for a version the client never sent;
//                in mode "rename" with an edit of every open document (no versions)
//   (every mode) keeps each document's text from didOpen and didChange, and answers a
//                request "kestro/text" with the text of its `uri`
//   silent     never answers anything after initialize
//   diagnostics  a publishDiagnostics of 1,000 diagnostics (one a line) after each didChange
// Everything it receives is appended to the file named by its second argument, one
// message a line, so that a test can read what the client sent.
#include "language/JsonRpcFraming.h"
#include "language/LspText.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void Write(const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t written = ::write(1, bytes.constData() + at, size_t(bytes.size() - at));
        if (written <= 0) std::exit(0);
        at += written;
    }
}

void Answer(const QJsonValue& id, const QJsonValue& result) {
    Write(KestroQt::Frame(QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "malformed";
    QFile received(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/dev/null"));
    received.open(QIODevice::Append);
    KestroQt::TFrameReader reader;
    QHash<QString, QString> texts;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got <= 0) return 0;
        reader.Append(QByteArray(buffer, qsizetype(got)));
        while (auto body = reader.Next()) {
            received.write(*body + "\n");
            received.flush();
            const auto message = KestroQt::ParseMessage(*body);
            if (!message) continue;
            const QString method = message->value("method").toString();
            const QJsonValue id = message->value("id");
            if (method == "exit") return 0;
            const QJsonObject params = message->value("params").toObject();
            const QString documentUri = params.value("textDocument").toObject().value("uri").toString();
            if (method == "textDocument/didOpen") texts.insert(documentUri, params.value("textDocument").toObject().value("text").toString());
            if (method == "textDocument/didChange") {
                for (const QJsonValue& change : params.value("contentChanges").toArray()) {
                    const QJsonObject object = change.toObject();
                    if (!object.contains("range")) {
                        texts.insert(documentUri, object.value("text").toString());
                        continue;
                    }
                    texts.insert(documentUri, KestroQt::Applied(texts.value(documentUri),
                                                                KestroQt::EditsOf(QJsonArray{QJsonObject{{"range", object.value("range")},
                                                                                                         {"newText", object.value("text")}}})));
                }
            }
            if (method == "textDocument/didClose") texts.remove(documentUri);
            if (method == "kestro/text") {
                Answer(id, texts.value(params.value("uri").toString()));
                continue;
            }
            if (method == "textDocument/rename" && mode == "rename") {
                QJsonObject changes;
                for (auto text = texts.begin(); text != texts.end(); ++text) {
                    QJsonArray edits{QJsonObject{{"range", QJsonObject{{"start", QJsonObject{{"line", 0}, {"character", 4}}},
                                                                       {"end", QJsonObject{{"line", 0}, {"character", 5}}}}},
                                                 {"newText", params.value("newName")}}};
                    // The document asked about gets a second edit further on its first line.
                    if (text.key() == documentUri) {
                        edits.append(QJsonObject{{"range", QJsonObject{{"start", QJsonObject{{"line", 0}, {"character", 8}}},
                                                                       {"end", QJsonObject{{"line", 0}, {"character", 8}}}}},
                                                 {"newText", "+"}});
                    }
                    changes.insert(text.key(), edits);
                }
                Answer(id, QJsonObject{{"changes", changes}});
                continue;
            }
            if (id.isUndefined()) {
                if (method == "textDocument/didChange" && mode == "diagnostics") {
                    QJsonArray diagnostics;
                    for (int i = 0; i < 1000; ++i) {
                        diagnostics.append(QJsonObject{{"range", QJsonObject{{"start", QJsonObject{{"line", i}, {"character", 0}}},
                                                                             {"end", QJsonObject{{"line", i}, {"character", 3}}}}},
                                                       {"severity", 2},
                                                       {"message", QString("diagnostic %1").arg(i)}});
                    }
                    const QString uri = message->value("params").toObject().value("textDocument").toObject().value("uri").toString();
                    Write(KestroQt::Frame(QJsonObject{{"jsonrpc", "2.0"},
                                                      {"method", "textDocument/publishDiagnostics"},
                                                      {"params", QJsonObject{{"uri", uri}, {"diagnostics", diagnostics}}}}));
                }
                if (method == "textDocument/didOpen" && mode == "flood") {
                    QJsonArray diagnostics;
                    for (int i = 0; i < 200000; ++i) {
                        diagnostics.append(QJsonObject{{"range", QJsonObject{{"start", QJsonObject{{"line", 0}, {"character", 0}}},
                                                                             {"end", QJsonObject{{"line", 0}, {"character", 1}}}}},
                                                       {"message", QString("flood %1").arg(i)}});
                    }
                    const QString uri = message->value("params").toObject().value("textDocument").toObject().value("uri").toString();
                    Write(KestroQt::Frame(QJsonObject{{"jsonrpc", "2.0"},
                                                      {"method", "textDocument/publishDiagnostics"},
                                                      {"params", QJsonObject{{"uri", uri}, {"diagnostics", diagnostics}}}}));
                }
                continue;
            }
            if (method == "initialize") {
                Answer(id, QJsonObject{{"capabilities", QJsonObject{{"textDocumentSync", 2},
                                                                    {"completionProvider", QJsonObject{{"triggerCharacters", QJsonArray{"."}}}},
                                                                    {"hoverProvider", true}}}});
                continue;
            }
            if (method == "shutdown") {
                Answer(id, QJsonValue::Null);
                continue;
            }
            if (mode == "silent") continue;
            if (mode == "malformed") {
                Write("garbage\r\n\r\nContent-Length: nope\r\n\r\n{\"x\":");
                Write("Content-Length: 5\r\n\r\n[1,2]");
                Write("Content-Length: 9\r\n\r\n{\"id\":\"x\"");   // a body that is not JSON (cut short)
                Write("}");
            }
            if (mode == "late") std::this_thread::sleep_for(std::chrono::seconds(2));
            if (method == "textDocument/rename") {
                // An edit computed on a version the client never had.
                const QJsonObject params = message->value("params").toObject();
                const QString uri = params.value("textDocument").toObject().value("uri").toString();
                const QJsonObject edit{{"range", QJsonObject{{"start", QJsonObject{{"line", 0}, {"character", 4}}},
                                                            {"end", QJsonObject{{"line", 0}, {"character", 5}}}}},
                                       {"newText", params.value("newName")}};
                Answer(id, QJsonObject{{"documentChanges", QJsonArray{QJsonObject{
                                                               {"textDocument", QJsonObject{{"uri", uri}, {"version", 999}}},
                                                               {"edits", QJsonArray{edit}}}}}});
            } else if (method == "textDocument/completion") {
                QJsonArray items;
                const int count = mode == "flood" ? 100000 : 3;
                for (int i = 0; i < count; ++i) items.append(QJsonObject{{"label", QString("item%1").arg(i)}});
                Answer(id, QJsonObject{{"isIncomplete", false}, {"items", items}});
            } else {
                Answer(id, QJsonValue::Null);
            }
        }
    }
}
