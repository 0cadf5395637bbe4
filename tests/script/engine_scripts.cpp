// The scripts the Qt engine puts into the page, exactly as it builds them, for
// engine_scripts.js to run in node: the host-messaging script with the engine's channels
// (Qt's qwebchannel.js included), the lockdown, the script for a document that started
// without them, the runner's helpers, and the calls that run a table of scripts together
// with the outcome each script must give.
//
// usage: engine_scripts <output.json>

#include "JsonText.h"
#include "platform/qt/CursorChannel.h"
#include "platform/qt/EngineChannel.h"
#include "platform/qt/InjectedScripts.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RequestChannel.h"
#include "platform/qt/ScriptRunner.h"

#include <QCoreApplication>
#include <QWebChannel>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using KestroScriptTest::JsonString;

// One script of a call: what it is, how it is handed over, and what the page gives for it
// ("ok:<json>", "threw:<part of the error>", or "none": its call gave nothing).
struct TScript {
    std::u16string Text;
    bool KeepsResult = false;
    bool IsCall = false;
    const char* Outcome;
};

std::u16string Long(std::u16string_view body) {
    std::u16string text(KestroQt::LongScriptLength, u' ');
    text += body;
    return text;
}

// `text` as the inside of a single-quoted script literal: the raw units, with only the
// backslash, the quote and the line breaks escaped.
std::u16string Literal(std::u16string_view text) {
    std::u16string literal;
    for (const char16_t unit : text) {
        if (unit == u'\\' || unit == u'\'') literal += u'\\';
        if (unit == u'\n') literal += u"\\n";
        else if (unit == u'\r') literal += u"\\r";
        else literal += unit;
    }
    return literal;
}

std::string Json(const QString& text) { return JsonString(KestroQt::UnitsOf(text)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_scripts <output.json>\n");
        return 2;
    }
    QCoreApplication application(argc, argv);

    // The engine's channels, as its constructor adds them.
    QWebChannel web;
    KestroQt::TEngineChannels channels(web, {std::make_shared<KestroQt::TEngineLifetime>(), [] { return true; }});
    channels.Add<KestroQt::TCursorChannel>();
    channels.Add<KestroQt::TRequestChannel>();
    const QString hostMessaging = KestroQt::HostMessagingScript(channels.PageScripts(), channels.PageParts());

    const std::u16string hard = u"quote \" back \\ line\n\r tab\t nul" + std::u16string(1, u'\0') + u" \u2028\u2029 '&' " +
                                std::u16string(1, char16_t{0xD800}) + u"x";
    std::string hardUnits = "ok:[";
    for (const char16_t unit : hard) hardUnits += (hardUnits.size() > 4 ? "," : "") + std::to_string(unit);
    hardUnits += "]";
    // Each batch is what one turn hands to the page: the calls it becomes run in order.
    const std::vector<std::vector<TScript>> batches = {
        {
            {u"1 + 2", false, false, "ok:3"},
            {u"var shortGlobal = 'kept'; shortGlobal", false, false, "ok:\"kept\""},
            {u"throw new Error('short failure')", false, false, "threw:Error: short failure"},
            {u"function shortFunction() { return 5; } shortFunction()", false, false, "ok:5"},
            {u"var hardText = '" + Literal(hard) + u"'; hardText.split('').map(function (c) { return c.charCodeAt(0); })", false, false,
             hardUnits.c_str()},
            {u"undefined", false, false, "ok:null"},
            {u"[shortGlobal, typeof longGlobal, shortFunction()]", true, false, "ok:[\"kept\",\"undefined\",5]"},
        },
        {
            {Long(u"var longGlobal = 'long'; let longLocal = 1;"), false, false, "ok:null"},
            {Long(u"throw new Error('long failure')"), false, false, "threw:Error: long failure"},
            {Long(u"this is no script"), false, false, "none"},
            {Long(u"longGlobal + ' kept' // a last line comment"), true, false, "ok:\"long kept\""},
            {Long(u"var viaCall = 2"), false, true, "ok:null"},  // handed over as its call already
            {u"[typeof longGlobal, typeof longLocal, viaCall]", false, false, "ok:[\"string\",\"undefined\",2]"},
        },
    };

    std::ofstream out(argv[1], std::ios::binary);
    out << "{\"hostMessaging\":" << Json(hostMessaging) << ",\"lockdown\":" << Json(KestroQt::PageLockdownScript())
        << ",\"ifMissing\":" << Json(KestroQt::InjectedScriptsIfMissing(hostMessaging))
        << ",\"helpers\":" << Json(KestroQt::ScriptHelpers()) << ",\"batches\":[";
    for (std::size_t b = 0; b < batches.size(); ++b) {
        std::vector<KestroQt::TScriptText> texts;
        std::string outcomes;
        for (const TScript& script : batches[b]) {
            texts.push_back({script.IsCall ? KestroQt::LongScriptCall(script.Text) : KestroQt::ToQString(script.Text), script.KeepsResult,
                             script.IsCall});
            outcomes += std::string(outcomes.empty() ? "" : ",") + JsonString(KestroQt::ToU16String(QString::fromUtf8(script.Outcome)));
        }
        std::string calls;
        for (const KestroQt::TScriptCall& call : KestroQt::ScriptCalls(std::move(texts)))
            calls += std::string(calls.empty() ? "" : ",") + "{\"source\":" + Json(call.Source) + ",\"count\":" + std::to_string(call.Count) + "}";
        out << (b == 0 ? "" : ",") << "{\"calls\":[" << calls << "],\"outcomes\":[" << outcomes << "]}";
    }
    out << "]}\n";
    return out ? 0 : 1;
}
