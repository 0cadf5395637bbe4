/*
 * Stores the list of open files as an array inside one QSettings group and reads it back. Save
 * drops the old group before it writes, while Load checks each entry and keeps only what it can
 * use. Both use the same keys, so a key changed here makes sessions already stored unreadable
 * under it. Each closes its array and group again, leaving the settings object at the level where
 * it was handed in.
 */
#include "Session.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace KestroExample {
namespace {

const QString Group = QStringLiteral("session");
const QString FilesKey = QStringLiteral("files");
const QString ShownKey = QStringLiteral("shown");
const QString PathKey = QStringLiteral("path");
const QString EncodingKey = QStringLiteral("encoding");
const QString LineKey = QStringLiteral("line");
const QString ColumnKey = QStringLiteral("column");
const QString BookmarksKey = QStringLiteral("bookmarks");

// A number of the settings from 1; `fallback` for anything else.
int Positive(const QVariant& value, int fallback) {
    // A missing value or one that is no number leaves ok false, so "abc", "0" and "-3" all end in
    // the fallback.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number >= 1 ? number : fallback;
}

QList<int> BookmarksOf(const QVariant& value) {
    QList<int> lines;
    // The fallback 0 marks an entry that is no line number. "12, 3,x,3" gives 12 and 3, drops x
    // and the second 3, and is sorted to 3, 12.
    for (const QString& entry : value.toString().split(u',', Qt::SkipEmptyParts))
        if (const int line = Positive(entry.trimmed(), 0); line > 0 && !lines.contains(line)) lines.append(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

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
        // The stored index counts dropped entries too, so it is translated: with 2 stored and
        // entry 0 dropped, Shown becomes 1. This must come before the append, while the size is
        // still the index this file will get.
        if (i == shown) session.Shown = static_cast<int>(session.Files.size());
        session.Files.append({path, *encoding, Positive(settings.value(LineKey), 1), Positive(settings.value(ColumnKey), 1),
                              BookmarksOf(settings.value(BookmarksKey))});
    }
    settings.endArray();
    settings.endGroup();
    return session;
}

void TSession::Save(QSettings& settings) const {
    // Without this, a shorter list would leave the entries of a longer earlier one behind. It runs
    // before beginGroup because keys are relative to the open group.
    settings.remove(Group);
    settings.beginGroup(Group);
    settings.beginWriteArray(FilesKey, static_cast<int>(Files.size()));
    for (int i = 0; i < Files.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(PathKey, Files[i].Path);
        settings.setValue(EncodingKey, EncodingName(Files[i].Encoding));
        settings.setValue(LineKey, Files[i].Line);
        settings.setValue(ColumnKey, Files[i].Column);
        QStringList bookmarks;
        for (const int line : Files[i].Bookmarks) bookmarks << QString::number(line);
        settings.setValue(BookmarksKey, bookmarks.join(u','));
    }
    settings.endArray();
    // Written after endArray so that the key lies in the group beside the array, where Load looks
    // for it.
    settings.setValue(ShownKey, Shown);
    settings.endGroup();
}

}  // namespace KestroExample
