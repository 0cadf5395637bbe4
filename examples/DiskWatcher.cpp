#include "DiskWatcher.h"

#include <QFileInfo>

namespace KestroExample {

TDiskWatcher::TDiskWatcher(QObject* parent) : QObject(parent) {
    // Programs often save by writing several times or by replacing the file; the
    // question to reload comes once, when the writing has settled.
    fSettle.setSingleShot(true);
    fSettle.setInterval(250);
    connect(&fSettle, &QTimer::timeout, this, [this] {
        if (!fPath.isEmpty()) emit Changed(fPath);
    });
    connect(&fWatcher, &QFileSystemWatcher::fileChanged, this, &TDiskWatcher::FileChanged);
}

void TDiskWatcher::Watch(const QString& path) {
    if (!fWatcher.files().isEmpty()) fWatcher.removePaths(fWatcher.files());
    fSettle.stop();
    fPath = path;
    if (!fPath.isEmpty() && QFileInfo::exists(fPath)) fWatcher.addPath(fPath);
}

void TDiskWatcher::FileChanged(const QString& path) {
    if (path != fPath) return;
    // A file replaced by a rename is a new file: watch it again.
    if (!fWatcher.files().contains(fPath) && QFileInfo::exists(fPath)) fWatcher.addPath(fPath);
    fSettle.start();
}

}  // namespace KestroExample
