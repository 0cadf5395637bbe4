/*
 * Times three ways of getting one long script run by a web page and keeps the median of each.
 * Every repetition tries all three in turn on the same page. The script stores the text as a
 * string literal and leaves its length in kestroBenchDone, which the fetching way polls to learn
 * that it ran. The host serves both the empty page and the script over its own URL scheme, which
 * must be registered before the measuring starts. A page or script that misses its time limit ends
 * the measurement with std::runtime_error.
 */
#include "bench/scale/TransferWays.h"

#include "bench/scale/EventLoopWait.h"
#include "bench/scale/Samples.h"
#include "platform/text/TextEscape.h"
#include "platform/qt/QtText.h"

#include <QBuffer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <memory>
#include <stdexcept>

namespace KestroBench {
namespace {

using namespace std::chrono_literals;

constexpr char SchemeName[] = "kestro-bench";

// Serves an empty page and the script, as UTF-8.
class TScriptScheme final : public QWebEngineUrlSchemeHandler {
public:
    QByteArray Script;

    // The buffer is a child of the job because the reply is read from it after this method has
    // returned. Any path other than /script gets the empty page.
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QString path = job->requestUrl().path();
        auto* buffer = new QBuffer(job);  // goes with the job
        if (path == QLatin1String("/script")) {
            buffer->setData(Script);
            job->reply("text/javascript", buffer);
        } else {
            buffer->setData("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>");
            job->reply("text/html", buffer);
        }
    }
};

// `text` as the inside of a double-quoted literal.
QString Literal(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        // A piece is script text that already holds escapes, so its backslashes are doubled: the
        // two characters \n become \\n, and the page's literal turns them back into the same two.
        switch (c.unicode()) {
            case u'\\': out += QLatin1String("\\\\"); break;
            case u'"': out += QLatin1String("\\\""); break;
            case u'\n': out += QLatin1String("\\n"); break;
            case u'\r': out += QLatin1String("\\r"); break;
            case 0x2028: out += QLatin1String("\\u2028"); break;
            case 0x2029: out += QLatin1String("\\u2029"); break;
            default: out += c;
        }
    }
    return out;
}

// Scripts sent earlier without a callback run first, so the wait covers them as well.
double RunUntilDone(QWebEnginePage& page, const QString& script) {
    bool done = false;
    const auto start = TClock::now();
    page.runJavaScript(script, [&](const QVariant&) { done = true; });
    if (!WaitUntil([&] { return done; }, 120s)) throw std::runtime_error("the page did not run the script");
    return Milliseconds(start, TClock::now());
}

}  // namespace

void RegisterTransferScheme() {
    QWebEngineUrlScheme scheme(SchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

TTransferWays MeasureTransferWays(const std::u16string& text, int repetitions) {
    const QString script = QStringLiteral("var kestroBenchValue = \"") + KestroQt::ToQString(Kestro::EscapeText(text)) +
                           QStringLiteral("\"; kestroBenchDone = kestroBenchValue.length; kestroBenchValue = null;");
    // Declared before the profile and the page, so it is destroyed after both: the profile does
    // not own the handler, and the page has to go before its profile.
    TScriptScheme handler;
    handler.Script = script.toUtf8();
    QWebEngineProfile profile;  // off the record, of its own
    profile.installUrlSchemeHandler(SchemeName, &handler);
    QWebEnginePage page(&profile);
    bool loaded = false;
    // A failed load leaves the flag false, so it ends in the same exception as a timeout.
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
    page.load(QUrl(QStringLiteral("kestro-bench://host/page")));
    if (!WaitUntil([&] { return loaded; }, 60s)) throw std::runtime_error("the measuring page did not load");

    TTransferWays ways;
    ways.ScriptLength = static_cast<std::size_t>(script.size());
    TSamples whole, pieces, fetched;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        whole.Add(RunUntilDone(page, script));
        Settle(100ms);

        const auto start = TClock::now();
        // Rounded up past an eighth, so there are at most eight pieces and the step is never zero:
        // 1000 units give a part of 126, seven full pieces and a last one of 118. The time
        // includes escaping the pieces.
        const qsizetype part = script.size() / 8 + 1;
        page.runJavaScript(QStringLiteral("window.kestroBenchParts = [];"));
        for (qsizetype at = 0; at < script.size(); at += part)
            page.runJavaScript(QStringLiteral("kestroBenchParts.push(\"") + Literal(script.mid(at, part)) + QStringLiteral("\");"));
        // Called as (0, eval), eval runs the joined text in the global scope, as runJavaScript
        // does for the whole script. An escape cut between two pieces is complete again after the
        // join.
        RunUntilDone(page, QStringLiteral("(0, eval)(kestroBenchParts.join('')); kestroBenchParts = null;"));
        pieces.Add(Milliseconds(start, TClock::now()));
        Settle(100ms);

        const auto fetchStart = TClock::now();
        // The earlier ways left a positive length in kestroBenchDone; without the reset to -1 the
        // first poll would take that for the fetched script's result.
        page.runJavaScript(QStringLiteral("window.kestroBenchDone = -1; var x = new XMLHttpRequest(); x.open('GET', 'kestro-bench://host/script');"
                                          " x.onload = function () { (0, eval)(x.responseText); }; x.send(); true"));
        bool done = false;
        while (!done) {
            bool answered = false;
            page.runJavaScript(QStringLiteral("kestroBenchDone > 0"), [&](const QVariant& v) {
                answered = true;
                done = v.toBool();
            });
            // The limit holds for one unanswered poll and for all polls together.
            if (!WaitUntil([&] { return answered; }, 120s) || Milliseconds(fetchStart, TClock::now()) > 120000)
                throw std::runtime_error("the fetched script did not run");
        }
        fetched.Add(Milliseconds(fetchStart, TClock::now()));
        Settle(100ms);
    }
    ways.Whole = whole.Median();
    ways.Pieces = pieces.Median();
    ways.Fetched = fetched.Median();
    return ways;
}

}  // namespace KestroBench
