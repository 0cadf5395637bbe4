/*
 * Writes a session into one QSettings group as an array of path and encoding name plus the index
 * of the shown file, and reads it back through the same keys. The encoding is stored as the text
 * of EncodingName, so a changed name there makes Load drop the entries saved under the old one.
 */
#include "Session.h"

#include <QSettings>

#include <algorithm>
#include <iterator>

namespace KestroExample {
namespace {

const QString Group = QStringLiteral("session");
const QString FilesKey = QStringLiteral("files");
const QString ShownKey = QStringLiteral("shown");
const QString PathKey = QStringLiteral("path");
const QString EncodingKey = QStringLiteral("encoding");

}  // namespace

TSession TSession::Load(QSettings& settings) {
    TSession session;
    settings.beginGroup(Group);
    const int shown = settings.value(ShownKey, -1).toInt();
    const int size = settings.beginReadArray(FilesKey);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        const QString path = settings.value(PathKey).toString();
        const QString encodingName = settings.value(EncodingKey).toString();
        const auto* encoding = std::find_if(std::begin(AllTextEncodings), std::end(AllTextEncodings),
                                            [&](TTextEncoding e) { return EncodingName(e) == encodingName; });
        if (path.isEmpty() || encoding == std::end(AllTextEncodings)) continue;
        // The stored index counts every entry, Shown only those kept: if entry 0 is dropped and
        // entry 1 was on show, Files is still empty here and Shown becomes 0.
        if (i == shown) session.Shown = static_cast<int>(session.Files.size());
        session.Files.append({path, *encoding});
    }
    settings.endArray();
    settings.endGroup();
    return session;
}

void TSession::Save(QSettings& settings) const {
    // Without this, entries of a longer earlier array would stay behind in the settings.
    settings.remove(Group);
    settings.beginGroup(Group);
    settings.beginWriteArray(FilesKey, static_cast<int>(Files.size()));
    for (int i = 0; i < Files.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(PathKey, Files[i].Path);
        settings.setValue(EncodingKey, EncodingName(Files[i].Encoding));
    }
    settings.endArray();
    settings.setValue(ShownKey, Shown);
    settings.endGroup();
}

}  // namespace KestroExample
