/*
 * Catches drags of local files over one window before its widgets see them, through an event
 * filter on the application. Events of other kinds, for other windows or without a local file pass
 * through; the rest are accepted and stopped here, and a drop also emits FileDropped.
 */
#include "FileDrops.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace KestroExample {

TFileDrops::TFileDrops(QWidget& window) : QObject(&window), fWindow(window) {
    window.setAcceptDrops(true);
    // The browser view creates its input widgets late; watching the application sees
    // drag events for all of them.
    qApp->installEventFilter(this);
}

QString TFileDrops::DroppedFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) return QString();
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return QString();
}

bool TFileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &fWindow) return false;
    // Drag enter and move events derive from QDropEvent, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DroppedFile(drop->mimeData());
    if (path.isEmpty()) return false;
    // Enter and move are accepted too, since Qt delivers a drop only after an accepted drag.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) emit FileDropped(path);
    return true;
}

}  // namespace KestroExample
