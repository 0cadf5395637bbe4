// The files the example editor opened or saved last, newest first, kept between runs,
// and the File > Open Recent menu that offers them.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QSettings;

namespace KestroExample {

class TRecentFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int Kept = 10;

    /// Fills `menu` with the files and keeps it current; the list starts from `settings`.
    TRecentFiles(QMenu& menu, QSettings& settings, QObject* parent);

    /// The files, newest first.
    [[nodiscard]] const QStringList& Files() const noexcept { return fFiles; }
    /// Puts `path` (absolute) first, once, and keeps the list.
    void Add(const QString& path);
    /// Forgets every file.
    void Clear();

signals:
    /// The person chose `path` from the menu.
    void Chosen(const QString& path);

private:
    // Brings the menu up to date: one entry a file, "&1 name - folder"; a file that no
    // longer exists stays in the list (it may come back) but is marked "(not found)"
    // and cannot be chosen.
    void Fill();
    void Keep();

    QMenu& fMenu;
    QSettings& fSettings;
    QStringList fFiles;
    QList<QAction*> fEntries;  // one for each file that can be kept, in the menu
    QAction* fNone = nullptr;
    QAction* fClear = nullptr;
};

}  // namespace KestroExample
