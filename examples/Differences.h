// The differences of a compare in the example editor: F7 and Shift+F7 go to the next and
// the previous one, round the document, and the status bar shows "Difference 3 of 12"
// (a field to click for the next one) while the diff is on show.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QStatusBar;
class QToolButton;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TDifferences : public QObject {
    Q_OBJECT

public:
    /// Adds the two commands to `menu` and the field to `bar`.
    TDifferences(KestroQt::TKestroEditorWidget& editor, QMenu& menu, QStatusBar& bar, QObject* parent);

    /// The view changed: the field and the commands are there in compare mode only.
    void ViewChanged();

    /// "Difference 3 of 12", "12 differences" (the cursor in none), "1 difference", "No differences".
    [[nodiscard]] static QString Text(int count, int current);

private:
    void Show(int count, int current);

    KestroQt::TKestroEditorWidget& fEditor;
    QAction* fNext;
    QAction* fPrevious;
    QToolButton* fField;
};

}  // namespace KestroExample
