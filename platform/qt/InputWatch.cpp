/*
 * Filters the events of one widget at a time and restarts a timer at each key or input-method
 * event; the queries read that timer.
 */
#include "platform/qt/InputWatch.h"

#include <QEvent>
#include <QKeyEvent>

namespace KestroQt {

void TInputWatch::Watch(QWidget* widget) {
    if (widget == fWatched.data()) return;
    if (fWatched) fWatched->removeEventFilter(this);
    // The timer runs on across a change of widget, so input to the previous one still counts.
    fWatched = widget;
    if (widget != nullptr) widget->installEventFilter(this);
}

bool TInputWatch::InputWithin(qint64 milliseconds) const {
    // Before the first input the timer is invalid, and the answer is false.
    return fSinceInput.isValid() && fSinceInput.elapsed() < milliseconds;
}

qint64 TInputWatch::SinceInput() const { return fSinceInput.isValid() ? fSinceInput.elapsed() : -1; }

bool TInputWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // F24 is the sync's own key, which the page answers and nothing else sees.
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F24) fSinceInput.start();
            break;
        case QEvent::InputMethod:
            fSinceInput.start();
            break;
        default: break;
    }
    // The base class returns false, so the widget still gets each event.
    return QObject::eventFilter(watched, event);
}

}  // namespace KestroQt
