#include "FileProblems.h"

#include "platform/files/FileServices.h"

#include <QFileInfo>

#include <exception>

namespace KestroExample {
namespace {

std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

}  // namespace

QString OpenProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("The file does not exist.");
    if (info.isDir()) return QStringLiteral("This is a folder, not a file.");
    try {
        (void)Kestro::TFile::ReadAllText(ToU16(path));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what()) + QLatin1Char('.');
    }
    return QStringLiteral("The editor did not take the text.");
}

QString SaveProblem(const QString& path, const QString& text) {
    if (path.isEmpty()) return QStringLiteral("The document has no file name yet.");
    try {
        Kestro::TFile::WriteAllText(ToU16(path), ToU16(text));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what()) + QLatin1Char('.');
    }
    return QString();
}

}  // namespace KestroExample
