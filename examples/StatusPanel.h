// The status bar of the example editor, fed by the editor's events: the cursor's line
// and column (with the selection's length when there is one), the document's language,
// the length of the selection, the pointer position and the last key pressed.
#pragma once

#include <QObject>

class QLabel;
class QStatusBar;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TStatusPanel : public QObject {
    Q_OBJECT

public:
    /// Adds the panel's fields to `bar` and follows the events of `editor`.
    TStatusPanel(QStatusBar& bar, KestroQt::TKestroEditorWidget& editor);

    /// Shows `language` as the document's language.
    void ShowLanguage(const QString& language);

    /// "Ctrl+Shift+A (65)": the modifiers and the page's key code, with its letter or
    /// digit when it stands for one.
    [[nodiscard]] static QString KeyText(quint16 key, Qt::KeyboardModifiers modifiers);
    /// "Ln 12, Col 5", and "Ln 12, Col 5 (7 selected)" with a selection.
    [[nodiscard]] static QString CursorText(int line, int column, int selectionLength);

private:
    void ShowCursor();

    KestroQt::TKestroEditorWidget& fEditor;
    QLabel* fCursor;
    QLabel* fLanguage;
    QLabel* fSelection;
    QLabel* fPointer;
    QLabel* fKey;
};

}  // namespace KestroExample
