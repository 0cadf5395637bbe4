// Watches the files of the open documents on disk and reports, once per burst, that one
// changed, was replaced, was removed or came back.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace KestroExample {

class TDiskWatcher : public QObject {
    Q_OBJECT

public:
    explicit TDiskWatcher(QObject* parent = nullptr);

    /// Watches exactly `paths` from now on (absolute; empty ones are left out). A path
    /// watched before keeps its news that has not been told yet.
    void Watch(const QStringList& paths);
    /// The paths being watched.
    [[nodiscard]] QStringList Paths() const { return fPaths.values(); }

signals:
    /// The file `path` was written, replaced, removed or made again; a burst of changes
    /// gives one signal.
    void Changed(const QString& path);

private:
    void FileChanged(const QString& path);
    void FolderChanged(const QString& folder);
    void Settled();

    QFileSystemWatcher fWatcher;
    QTimer fSettle;
    QSet<QString> fPaths;
    QSet<QString> fPending;  // changed since the last signal
};

}  // namespace KestroExample
