// The page's memory over many content transfers, and what the plain steps cost there.
#include "bench/scale/EditorRuns.h"

#include "bench/scale/EditorSession.h"
#include "bench/scale/ProcessMemory.h"
#include "component/KestroEditor.h"
#include "platform/files/FileServices.h"
#include "platform/qt/QtText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <stdexcept>

namespace KestroBench {
namespace {

// One reading of the page's JavaScript heap: the bytes in use, the number of text models, and
// whether a full collection came first. The two numbers start at -1, a negative value that Format
// prints as "-".
struct THeap {
    double Used = -1;
    int Models = -1;
    bool Forced = false;
};

// Keeps elements 0, 2 and 3 of the probe's four. An invalid result converts to an empty list, so
// it ends in the exception and not in figures of zero.
THeap ReadHeap(TEditorSession& session) {
    const QVariantList heap = session.Evaluate(u"kestroBenchProbe.heap()").toList();
    if (heap.size() != 4) throw std::runtime_error("the page probe gave no heap figures");
    return {heap.at(0).toDouble(), heap.at(2).toInt(), heap.at(3).toBool()};
}

// Turns an unreadable figure into -1, which the report prints as "-" and which fails its "> 0"
// tests.
double ResidentOrNone(TEditorSession& session) {
    const auto bytes = ResidentBytes(session.RendererPid());
    return bytes ? static_cast<double>(*bytes) : -1;
}

// A script literal of `text` for the transfer baseline: the same characters escaped as
// the component escapes them (the generated texts hold no other special characters).
std::u16string Literal(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char16_t c : text) {
        switch (c) {
            case u'\\': out += u"\\\\"; break;
            case u'\n': out += u"\\n"; break;
            case u'\r': out += u"\\r"; break;
            case u'"': out += u"\\\""; break;
            // MeasureStepCosts puts the result between single quotes, so a bare one here would end
            // the literal early.
            case u'\'': out += u"\\u0027"; break;
            case u'&': out += u"\\u0026"; break;
            case u'\t': out += u"\\t"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// Sets the same text `transfers` times in all: once untimed, then transfers - 1 times with the
// clock running. Heap, models and resident memory are read after the first transfer and after the
// last, so that the two readings can be compared for growth.
TMemoryFigures MeasureMemory(TEditorSession& session, const std::u16string& text, int transfers) {
    TMemoryFigures figures;
    figures.Transfers = transfers;
    session.Editor().SetContent(text);
    session.Evaluate(u"1");  // scripts run in order: the transfer has run
    const THeap first = ReadHeap(session);
    figures.HeapFirst = first.Used;
    figures.ModelsFirst = first.Models;
    figures.CollectionForced = first.Forced;
    figures.RssFirst = ResidentOrNone(session);

    // One transfer at a time, each until the page has run it, as an application that
    // sets the text once per user action does.
    for (int done = 1; done < transfers; ++done) {
        const auto start = TClock::now();
        session.Editor().SetContent(text);
        session.Evaluate(u"1");
        figures.TransferMs.Add(Milliseconds(start, TClock::now()));
        // At this point done + 1 transfers have run, so with 1000 the middle reading follows the
        // 500th, when done is 499. It comes after the sample is stored, which keeps its cost out
        // of TransferMs. With 2 or 3 transfers the condition is never true.
        if (done + 1 == transfers / 2) figures.HeapMiddle = ReadHeap(session).Used;
    }
    const THeap after = ReadHeap(session);
    figures.HeapAfter = after.Used;
    figures.ModelsAfter = after.Models;
    figures.RssAfter = ResidentOrNone(session);
    return figures;
}

TStepCosts MeasureStepCosts(TEditorSession& session, const std::u16string& text, const QString& path) {
    TStepCosts costs;
    auto start = TClock::now();
    const std::u16string read = Kestro::TFile::ReadAllText(KestroQt::ToU16String(path));
    costs.HostRead = Milliseconds(start, TClock::now());
    if (read.empty()) throw std::runtime_error("the file read gave nothing");

    const QVariantList steps = session.Evaluate(u"kestroBenchProbe.costs(editor.getModel())").toList();
    if (steps.size() >= 4) {
        costs.Read = steps.at(0).toDouble();
        costs.Escape = steps.at(1).toDouble();
        costs.Serialize = steps.at(2).toDouble();
        costs.PageEscape = steps.at(3).toDouble();
        costs.CreateModel = steps.at(4).toDouble();
    }
    std::u16string script = u"'";
    script.append(Literal(text)).append(u"'.length");
    // What Qt WebChannel does with each message before the engine sees it: parse its JSON.
    const auto parse = [](const QString& argument) {
        // The message is built before the clock starts, so that only fromJson is timed. Writing it
        // as JSON doubles each backslash that Literal put in, and the parser has to undo that.
        const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("type"), 6}, {QStringLiteral("object"), QStringLiteral("bridge")},
                                                          {QStringLiteral("method"), 5}, {QStringLiteral("args"), QJsonArray{argument}},
                                                          {QStringLiteral("id"), 1}})
                                    .toJson(QJsonDocument::Compact);
        const auto begin = TClock::now();
        const QJsonDocument document = QJsonDocument::fromJson(json);
        const double elapsed = Milliseconds(begin, TClock::now());
        if (!document.isObject()) throw std::runtime_error("Qt could not read the message");
        return elapsed;
    };
    const QString message = QStringLiteral("content_change;") + KestroQt::ToQString(Literal(text));
    costs.HostJson = parse(message);
    // The same number of characters, all plain, so the difference between the two parses comes
    // from the escapes.
    costs.HostJsonPlain = parse(QString(message.size(), QLatin1Char('x')));

    start = TClock::now();
    const QVariant length = session.Evaluate(script);
    costs.ScriptTransfer = Milliseconds(start, TClock::now());
    // The page counts units after undoing the escapes: a"b becomes a\"b in the script, four
    // characters, but its length is 3 again. A different count means that the script did not
    // arrive whole.
    if (length.toLongLong() != static_cast<long long>(text.size())) throw std::runtime_error("the transfer baseline lost text");
    return costs;
}

}  // namespace KestroBench
