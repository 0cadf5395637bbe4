/*
 * Explains why a local target cannot be shown, with an empty string meaning that there is no
 * problem.
 */
#include "platform/qt/MissingPage.h"

#include <QDir>
#include <QFileInfo>

namespace KestroQt {

QString MissingPageProblem(const QUrl& target) {
    if (!target.isLocalFile()) return QString();
    const QString path = target.toLocalFile();
    // A directory fails this test too, though it exists.
    if (QFileInfo(path).isFile()) return QString();
    return QStringLiteral("The editor page %1 does not exist.").arg(QDir::toNativeSeparators(path));
}

}  // namespace KestroQt
