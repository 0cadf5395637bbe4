/*
 * Reads and writes whole files with Qt, handing failures back as sentences to show or, for the
 * encoding, as a default.
 */
#include "DocumentFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace KestroExample {

TFileBytes ReadWholeFile(const QString& path) {
    const QFileInfo info(path);
    // Tested before opening, so that these two cases get plain words instead of the system's.
    if (!info.exists()) return {{}, QStringLiteral("The file does not exist.")};
    if (info.isDir()) return {{}, QStringLiteral("This is a folder, not a file.")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString() + QLatin1Char('.')};
    TFileBytes read{file.readAll(), {}};
    // readAll has no failure result of its own, so the error is asked for afterwards, and bytes
    // read up to it are dropped.
    if (file.error() != QFileDevice::NoError) return {{}, file.errorString() + QLatin1Char('.')};
    return read;
}

TTextEncoding EncodingOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return TTextEncoding::Utf8;
    return EncodingByMark(file.read(3));
}

QString WriteWholeFile(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString() + QLatin1Char('.');
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // The reason is taken before cancelWriting, which sets an error of its own.
        const QString problem = file.errorString() + QLatin1Char('.');
        file.cancelWriting();
        return problem;
    }
    // Only the commit replaces the file at `path`.
    if (!file.commit()) return file.errorString() + QLatin1Char('.');
    return QString();
}

}  // namespace KestroExample
