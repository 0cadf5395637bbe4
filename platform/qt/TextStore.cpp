/*
 * Builds each token from four 32-bit draws of the system generator.
 */
#include "platform/qt/TextStore.h"

#include <QRandomGenerator>

#include <array>

namespace KestroQt {

QString NewTextToken() {
    std::array<quint32, 4> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    QString token;
    // Zero padding keeps every token at 32 digits: a part of 0x1f becomes 0000001f.
    for (const quint32 part : random) token += QStringLiteral("%1").arg(part, 8, 16, QLatin1Char('0'));
    return token;
}

}  // namespace KestroQt
