// Notes when the user's keys last went to the view, so that a sync can tell whether keys
// may still be on their way to the page after the focus has left it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace KestroQt {

/// Watches the key and input-method events that reach one widget (the view's focus
/// proxy, which hands them to Chromium). Watching another widget stops watching the
/// first; the watch ends by itself when the widget goes.
class TInputWatch final : public QObject {
public:
    /// Watches `widget` from now on (null: nothing).
    void Watch(QWidget* widget);
    /// True when input reached the watched widget less than `milliseconds` ago.
    [[nodiscard]] bool InputWithin(qint64 milliseconds) const;
    /// Milliseconds since input last reached a watched widget; -1 before the first.
    [[nodiscard]] qint64 SinceInput() const;
    /// Forgets the input so far (the page it went to is gone): as before the first.
    void Forget() noexcept { fSinceInput.invalidate(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> fWatched;
    QElapsedTimer fSinceInput;  // invalid until the first input
};

}  // namespace KestroQt
