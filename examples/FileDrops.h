// Files dropped anywhere on a window, the browser view included: the view would
// otherwise take the drop for the page.
#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace KestroExample {

class TFileDrops : public QObject {
    Q_OBJECT

public:
    /// Takes drops of local files on `window` and on every widget inside it.
    explicit TFileDrops(QWidget& window);

    /// The first local file among the dropped URLs of `mime`, or empty.
    [[nodiscard]] static QString DroppedFile(const QMimeData* mime);

signals:
    /// A local file was dropped.
    void FileDropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& fWindow;
};

}  // namespace KestroExample
