#include "platform/qt/ScriptRunner.h"

#include "platform/qt/QtText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace KestroQt {
namespace {

constexpr char WrapperBegin[] =
    "(function (script) {"
    " var result;"
    " try { result = (0, eval)(script); }"
    " catch (error) { var text = String(error && error.stack || error);"
    "   console.error('Uncaught ' + text); return [false, text]; }"
    " var json;"
    " try { json = JSON.stringify(result); } catch (error) { json = undefined; }"
    " return [true, json === undefined ? 'null' : json];"
    "})(\"";
constexpr char WrapperEnd[] = "\")";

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

QString WrappedScript(const QString& script) {
    QString wrapped;
    wrapped.reserve(script.size() + script.size() / 8 + 512);
    wrapped += QLatin1String(WrapperBegin);
    AppendLiteral(wrapped, script);
    wrapped += QLatin1String(WrapperEnd);
    return wrapped;
}

TScriptOutcome ReadOutcome(const QVariant& value) {
    const QVariantList list = value.toList();
    if (list.size() != 2 || list[0].typeId() != QMetaType::Bool) return {};
    if (!list[0].toBool()) return {};
    return {true, ToU16String(list[1].toString())};
}

QVariant JsonToVariant(const std::u16string& json) {
    // Qt reads JSON documents, so the value is read as the one element of an array.
    const QJsonDocument document = QJsonDocument::fromJson(QString(QLatin1Char('[') + ToQString(json) + QLatin1Char(']')).toUtf8());
    return document.array().at(0).toVariant();
}

}  // namespace KestroQt
