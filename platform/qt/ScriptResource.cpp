#include "platform/qt/ScriptResource.h"

#include <QFile>
#include <QHash>
#include <QtGlobal>

namespace KestroQt {

QString ScriptResource(const QString& name) {
    // Read on the GUI thread only, as every script the engine builds.
    static QHash<QString, QString> read;
    const auto found = read.constFind(name);
    if (found != read.constEnd()) return *found;
    QFile file(QStringLiteral(":/kestro/scripts/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("KestroEditor: the page script %s is not among the library's resources.", qUtf8Printable(name));
        return QString();
    }
    return *read.insert(name, QString::fromUtf8(file.readAll()));
}

}  // namespace KestroQt
