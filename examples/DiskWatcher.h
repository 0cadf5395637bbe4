// Watches the open file on disk and reports, once per burst, that it changed.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace KestroExample {

class TDiskWatcher : public QObject {
    Q_OBJECT

public:
    explicit TDiskWatcher(QObject* parent = nullptr);

    /// Watches `path` from now on (empty: watches nothing).
    void Watch(const QString& path);
    /// The path being watched.
    [[nodiscard]] QString Path() const { return fPath; }

signals:
    /// The file was written, replaced or removed; a burst of changes gives one signal.
    void Changed(const QString& path);

private:
    void FileChanged(const QString& path);

    QFileSystemWatcher fWatcher;
    QTimer fSettle;
    QString fPath;
};

}  // namespace KestroExample
