#include "DiskWatcher.h"

#include <QFileInfo>

#include <utility>

namespace KestroExample {

TDiskWatcher::TDiskWatcher(QObject* parent) : QObject(parent) {
    // Programs often save by writing several times or by replacing the file; the
    // question to reload comes once, when the writing has settled.
    fSettle.setSingleShot(true);
    fSettle.setInterval(250);
    connect(&fSettle, &QTimer::timeout, this, &TDiskWatcher::Settled);
    connect(&fWatcher, &QFileSystemWatcher::fileChanged, this, &TDiskWatcher::FileChanged);
    // A removed file is not watched any more; its folder tells when it is made again.
    connect(&fWatcher, &QFileSystemWatcher::directoryChanged, this, &TDiskWatcher::FolderChanged);
}

void TDiskWatcher::Watch(const QStringList& paths) {
    QSet<QString> wanted;
    for (const QString& path : paths)
        if (!path.isEmpty()) wanted.insert(path);
    if (wanted == fPaths) return;
    fPaths = wanted;
    fPending.intersect(fPaths);
    if (!fWatcher.files().isEmpty()) fWatcher.removePaths(fWatcher.files());
    if (!fWatcher.directories().isEmpty()) fWatcher.removePaths(fWatcher.directories());
    QSet<QString> folders;
    for (const QString& path : std::as_const(fPaths)) {
        if (QFileInfo::exists(path)) fWatcher.addPath(path);
        folders.insert(QFileInfo(path).absolutePath());
    }
    for (const QString& folder : std::as_const(folders))
        if (QFileInfo(folder).isDir()) fWatcher.addPath(folder);
}

void TDiskWatcher::FileChanged(const QString& path) {
    if (!fPaths.contains(path)) return;
    // A file replaced by a rename is a new file: watch it again.
    if (!fWatcher.files().contains(path) && QFileInfo::exists(path)) fWatcher.addPath(path);
    fPending.insert(path);
    fSettle.start();
}

void TDiskWatcher::FolderChanged(const QString& folder) {
    // Files of the folder that came or went: those watched and those no longer there.
    const QStringList watched = fWatcher.files();
    for (const QString& path : std::as_const(fPaths)) {
        if (QFileInfo(path).absolutePath() != folder) continue;
        const bool exists = QFileInfo::exists(path);
        if (exists == watched.contains(path)) continue;
        if (exists) fWatcher.addPath(path);
        fPending.insert(path);
        fSettle.start();
    }
}

void TDiskWatcher::Settled() {
    const QSet<QString> pending = std::exchange(fPending, {});
    for (const QString& path : pending) {
        if (!fPaths.contains(path)) continue;  // a handler of the one before stopped watching it
        emit Changed(path);
    }
}

}  // namespace KestroExample
