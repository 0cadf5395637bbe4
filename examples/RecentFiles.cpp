#include "RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace KestroExample {
namespace {

const QString SettingsKey = QStringLiteral("recentFiles");

}  // namespace

TRecentFiles::TRecentFiles(QMenu& menu, QSettings& settings, QObject* parent)
    : QObject(parent), fMenu(menu), fSettings(settings) {
    for (const QString& path : fSettings.value(SettingsKey).toStringList())
        if (!path.isEmpty() && !fFiles.contains(path) && fFiles.size() < Kept) fFiles << path;
    // The entries stay for the menu's life and only change their text: an entry chosen
    // from the menu is still delivering its signal when the list changes.
    for (int i = 0; i < Kept; ++i) {
        QAction* entry = fMenu.addAction(QString());
        connect(entry, &QAction::triggered, this, [this, entry] { emit Chosen(entry->data().toString()); });
        fEntries << entry;
    }
    fNone = fMenu.addAction(QStringLiteral("No recent files"));
    fNone->setEnabled(false);
    fMenu.addSeparator();
    fClear = fMenu.addAction(QStringLiteral("&Clear Recent Files"), this, &TRecentFiles::Clear);
    // Files come and go while the program runs: look again whenever the menu opens.
    connect(&fMenu, &QMenu::aboutToShow, this, &TRecentFiles::Fill);
    Fill();
}

void TRecentFiles::Add(const QString& path) {
    fFiles.removeAll(path);
    fFiles.prepend(path);
    while (fFiles.size() > Kept) fFiles.removeLast();
    Keep();
}

void TRecentFiles::Clear() {
    fFiles.clear();
    Keep();
}

void TRecentFiles::Keep() {
    fSettings.setValue(SettingsKey, fFiles);
    Fill();
}

void TRecentFiles::Fill() {
    for (int i = 0; i < Kept; ++i) {
        QAction* entry = fEntries[i];
        entry->setVisible(i < fFiles.size());
        if (i >= fFiles.size()) continue;
        const QString& path = fFiles[i];
        const QFileInfo file(path);
        QString text = QStringLiteral("%1%2  \u2014  %3")
                           .arg(i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString(), file.fileName(),
                                QDir::toNativeSeparators(file.path()));
        const bool there = file.isFile();
        if (!there) text += QStringLiteral("  (not found)");
        entry->setText(text);
        entry->setData(path);
        entry->setEnabled(there);
        entry->setToolTip(path);
    }
    fNone->setVisible(fFiles.isEmpty());
    fClear->setEnabled(!fFiles.isEmpty());
}

}  // namespace KestroExample
