#include "platform/qt/ScriptRunner.h"

#include "platform/qt/QtText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace KestroQt {
namespace {

constexpr char WrapperBegin[] =
    "(function (scripts) {"
    " function run(script) {"
    "  var result;"
    "  try { result = (0, eval)(script); }"
    "  catch (error) { var text = String(error && error.stack || error);"
    "   console.error('Uncaught ' + text); return [false, text]; }"
    "  var json;"
    "  try { json = JSON.stringify(result); } catch (error) { json = undefined; }"
    "  return [true, json === undefined ? 'null' : json];"
    " }"
    " return scripts.map(run);"
    "})([";
constexpr char WrapperEnd[] = "])";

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

}  // namespace

QString WrappedScripts(const QStringList& scripts) {
    qsizetype size = 512;
    for (const QString& script : scripts) size += script.size() + script.size() / 8 + 4;
    QString wrapped;
    wrapped.reserve(size);
    wrapped += QLatin1String(WrapperBegin);
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        if (i > 0) wrapped += QLatin1Char(',');
        wrapped += QLatin1Char('"');
        AppendLiteral(wrapped, scripts[i]);
        wrapped += QLatin1Char('"');
    }
    wrapped += QLatin1String(WrapperEnd);
    return wrapped;
}

std::vector<TScriptOutcome> ReadOutcomes(const QVariant& value, qsizetype count) {
    const QVariantList list = value.toList();
    std::vector<TScriptOutcome> outcomes(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count && i < list.size(); ++i) {
        const QVariantList pair = list[i].toList();
        if (pair.size() == 2 && pair[0].typeId() == QMetaType::Bool && pair[0].toBool())
            outcomes[static_cast<std::size_t>(i)] = {true, ToU16String(pair[1].toString())};
    }
    return outcomes;
}

QVariant JsonToVariant(const std::u16string& json) {
    // Qt reads JSON documents, so the value is read as the one element of an array.
    const QJsonDocument document = QJsonDocument::fromJson(QString(QLatin1Char('[') + ToQString(json) + QLatin1Char(']')).toUtf8());
    return document.array().at(0).toVariant();
}

}  // namespace KestroQt
