/*
 * Works out what to tell the person by repeating the work: OpenProblem reads the file again and
 * looks for the first byte that is not UTF-8, and SaveProblem makes a trial write that it then
 * discards.
 */
#include "FileProblems.h"

#include "DocumentFiles.h"
#include "TextEncoding.h"

#include <QSaveFile>

namespace KestroExample {

TOpenProblem OpenProblem(const QString& path) {
    const TFileBytes file = ReadWholeFile(path);
    if (!file.Problem.isEmpty()) return {file.Problem, false};
    const std::optional<qsizetype> offset = FirstInvalidUtf8(file.Bytes);
    // Past this test offset holds a value, so it can be dereferenced below.
    if (EncodingByMark(file.Bytes) != TTextEncoding::Utf8 || !offset)
        return {QStringLiteral("The editor did not take the text."), false};
    const auto byte = static_cast<unsigned char>(file.Bytes[*offset]);
    const qsizetype line = QByteArrayView(file.Bytes).first(*offset).count('\n') + 1;
    return {QStringLiteral("It is not valid UTF-8 text: the byte 0x%1 at byte offset %2 (line %3) is not part of a UTF-8 character.")
                .arg(QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                .arg(*offset)
                .arg(line),
            true};
}

QString SaveProblem(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return QStringLiteral("The document has no file name yet.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString() + QLatin1Char('.');
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    // Read before cancelWriting, which can put its own message in place of the write's.
    const QString problem = file.errorString();
    file.cancelWriting();
    if (!written) return problem + QLatin1Char('.');
    return QStringLiteral("The file could not be replaced.");
}

}  // namespace KestroExample
