/*
 * Keeps a table from Monaco's language identifiers to display names. QueryScript supplies the
 * JavaScript, Take checks the answer and replaces the table as a whole, and Name and Ids read it.
 */
#include "LanguageNames.h"

#include <algorithm>

namespace KestroExample {
namespace {

const QString PlainText = QStringLiteral("plaintext");

}  // namespace

QString TLanguageNames::QueryScript() {
    return QStringLiteral(
        "monaco.languages.getLanguages().map(function (l) {"
        " return [l.id, (l.aliases && l.aliases.length > 0) ? String(l.aliases[0]) : l.id]; })");
}

bool TLanguageNames::Take(const QVariant& answer) {
    QHash<QString, QString> names;
    for (const QVariant& entry : answer.toList()) {
        const QVariantList pair = entry.toList();
        // One malformed entry refuses the whole answer; names is local, so fNames stays as it was.
        if (pair.size() != 2 || pair[0].typeId() != QMetaType::QString || pair[1].typeId() != QMetaType::QString) return false;
        const QString id = pair[0].toString();
        const QString name = pair[1].toString().trimmed();
        if (!id.isEmpty()) names.insert(id, name.isEmpty() ? id : name);
    }
    if (names.isEmpty()) return false;
    fNames = std::move(names);
    return true;
}

QString TLanguageNames::Name(const QString& id) const {
    if (id.isEmpty() || id == PlainText) return fNames.value(PlainText, QStringLiteral("Plain Text"));
    return fNames.value(id, id);
}

QStringList TLanguageNames::Ids() const {
    QStringList ids = fNames.keys();
    std::sort(ids.begin(), ids.end(), [this](const QString& a, const QString& b) {
        // Decides only when exactly one side is plain text. Equal names fall back to the
        // identifier, so the order does not depend on the hash's.
        if ((a == PlainText) != (b == PlainText)) return a == PlainText;
        const int order = Name(a).compare(Name(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return ids;
}

}  // namespace KestroExample
