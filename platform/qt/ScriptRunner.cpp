#include "platform/qt/ScriptRunner.h"

#include "platform/qt/QtText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace KestroQt {
namespace {

// window.kestroScripts: runs short scripts, records outcomes, and hands them over.
constexpr char Helpers[] =
    "if (!Object.prototype.hasOwnProperty.call(window, 'kestroScripts'))"
    " Object.defineProperty(window, 'kestroScripts', { value: (function () {"
    "  var outcomes = [];"
    "  function failed(error) {"
    "   var text = String(error && error.stack || error);"
    "   console.error('Uncaught ' + text);"
    "   outcomes.push([false, JSON.stringify(text)]);"
    "  }"
    "  function run(script) {"
    "   var result;"
    "   try { result = (0, eval)(script); } catch (error) { failed(error); return; }"
    "   var json;"
    "   try { json = JSON.stringify(result); } catch (error) { json = undefined; }"
    "   outcomes.push([true, json === undefined ? 'null' : json]);"
    "  }"
    "  function succeeded() { outcomes.push([true, 'null']); }"
    "  function take() { var taken = outcomes; outcomes = []; return taken; }"
    // A text the engine handed over out of band (TextScheme.h), read once, in order. The
    // page's change stream hears of it: a model made of it need not travel back.
    "  function text(token) {"
    "   var request = new XMLHttpRequest();"
    "   request.open('GET', 'kestro-text:' + token, false);"
    "   request.overrideMimeType('text/plain; charset=utf-8');"
    "   request.send();"
    "   var read = request.responseText;"
    "   var stream = window.kestroChangeStream;"
    "   if (request.status === 200 && stream && typeof stream.handedOver === 'function') stream.handedOver(token, read);"
    "   return read;"
    "  }"
    "  return Object.freeze({ run: run, succeeded: succeeded, failed: failed, take: take, text: text });"
    " })() });"
    "true";

constexpr char CallBegin[] = "kestroScripts.take();\n";
constexpr char CallEnd[] = "\nkestroScripts.take();";
constexpr char RunBegin[] = "kestroScripts.run(\"";
constexpr char RunEnd[] = "\");\n";
// A long script as it is: the line breaks end a last line comment or a statement
// that has no semicolon.
constexpr char LongBegin[] = "try {\n";
constexpr char LongEnd[] = "\n;kestroScripts.succeeded();\n} catch (kestroError) { kestroScripts.failed(kestroError); }";

// Appends `text` as the inside of a double-quoted JavaScript string literal. Only the
// characters a literal cannot hold raw are escaped; every other unit, an unpaired
// surrogate included, is copied as it is.
void AppendLiteral(QString& out, const QString& text) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p != end) {
        const QChar* run = p;
        while (p != end) {
            const char16_t unit = p->unicode();
            if (unit < 0x20 || unit == u'"' || unit == u'\\' || unit == 0x2028 || unit == 0x2029) break;
            ++p;
        }
        out.append(run, p - run);
        if (p == end) break;
        const char16_t unit = p->unicode();
        switch (unit) {
            case u'"': out += QLatin1String("\\\""); break;
            case u'\\': out += QLatin1String("\\\\"); break;
            case u'\n': out += QLatin1String("\\n"); break;
            case u'\r': out += QLatin1String("\\r"); break;
            default: {
                const char16_t escape[6] = {u'\\', u'u', digits[(unit >> 12) & 0xf], digits[(unit >> 8) & 0xf],
                                            digits[(unit >> 4) & 0xf], digits[unit & 0xf]};
                out.append(reinterpret_cast<const QChar*>(escape), 6);
            }
        }
        ++p;
    }
}

QString LongCall(const QChar* units, qsizetype size) {
    QString source;
    source.reserve(size + 256);
    source += QLatin1String(CallBegin);
    source += QLatin1String(LongBegin);
    source.append(units, size);
    source += QLatin1String(LongEnd);
    source += QLatin1String(CallEnd);
    return source;
}

}  // namespace

QString LongScriptCall(std::u16string_view script) {
    return LongCall(reinterpret_cast<const QChar*>(script.data()), static_cast<qsizetype>(script.size()));
}

QString ScriptHelpers() { return QString::fromLatin1(Helpers); }

std::u16string OutOfBandReference(const QString& token) {
    return u"kestroScripts.text('" + token.toStdU16String() + u"')";
}

std::vector<TScriptCall> ScriptCalls(std::vector<TScriptText> scripts) {
    std::vector<TScriptCall> calls;
    TScriptCall shortOnes;
    const auto closeShortOnes = [&] {
        if (shortOnes.Count == 0) return;
        shortOnes.Source += QLatin1String(CallEnd);
        calls.push_back(std::exchange(shortOnes, TScriptCall{}));
    };
    for (TScriptText& script : scripts) {
        if (script.IsCall) {
            closeShortOnes();
            calls.push_back({std::exchange(script.Text, QString()), 1});
        } else if (script.Text.size() >= LongScriptLength && !script.KeepsResult) {
            closeShortOnes();
            calls.push_back({LongCall(script.Text.constData(), script.Text.size()), 1});
        } else {
            if (shortOnes.Count == 0) shortOnes.Source += QLatin1String(CallBegin);
            shortOnes.Source += QLatin1String(RunBegin);
            AppendLiteral(shortOnes.Source, script.Text);
            shortOnes.Source += QLatin1String(RunEnd);
            ++shortOnes.Count;
        }
        script.Text = QString();  // the call holds the text now
    }
    closeShortOnes();
    return calls;
}

std::vector<TScriptOutcome> ReadOutcomes(const QVariant& value, qsizetype count) {
    const QVariantList list = value.toList();
    std::vector<TScriptOutcome> outcomes(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count && i < list.size(); ++i) {
        const QVariantList pair = list[i].toList();
        if (pair.size() != 2 || pair[0].typeId() != QMetaType::Bool || pair[1].typeId() != QMetaType::QString) continue;
        outcomes[static_cast<std::size_t>(i)] = {pair[0].toBool(), ToU16String(pair[1].toString())};
    }
    return outcomes;
}

QVariant JsonToVariant(const std::u16string& json) {
    // Qt reads JSON documents, so the value is read as the one element of an array.
    const QJsonDocument document = QJsonDocument::fromJson(QString(QLatin1Char('[') + ToQString(json) + QLatin1Char(']')).toUtf8());
    // Qt gives null as a valid QVariant holding nullptr; a null result is no value.
    const QJsonValue value = document.array().at(0);
    return value.isNull() ? QVariant() : value.toVariant();
}

}  // namespace KestroQt
