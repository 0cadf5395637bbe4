// The status bar of the example editor, as in gedit or Kate: the cursor's line and
// column (with the length of the selection when there is one), the document's
// language by its name, its line endings, the encoding it is saved in, and insert or
// overwrite. The window tells it the language's name, the encoding and the mode; the
// cursor and the line endings it follows in the editor itself.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TStatusPanel : public QObject {
    Q_OBJECT

public:
    /// Adds the panel's fields to `bar` and follows the cursor and the text of `editor`.
    TStatusPanel(QStatusBar& bar, KestroQt::TKestroEditorWidget& editor);

    /// Shows `name` as the document's language ("C++").
    void ShowLanguage(const QString& name);
    /// Shows `name` as the encoding the document is saved in ("UTF-8").
    void ShowEncoding(const QString& name);
    /// Shows whether typing overwrites ("OVR") or inserts ("INS").
    void ShowOverwrite(bool overwrite);
    /// Looks at the document's line endings again (after a new text was handed over,
    /// which raises no content change).
    void ShowEndOfLine();

    /// "Ln 12, Col 5", and "Ln 12, Col 5 (7 selected)" with a selection.
    [[nodiscard]] static QString CursorText(int line, int column, int selectionLength);
    /// The line endings of `text`, by its first line break: "CRLF" or "LF" (also for a
    /// text with none, which then gets the editor's default).
    [[nodiscard]] static QString EndOfLineText(const QString& text);

private:
    void ShowCursor();

    KestroQt::TKestroEditorWidget& fEditor;
    QLabel* fCursor;
    QLabel* fLanguage;
    QLabel* fEndOfLine;
    QLabel* fEncoding;
    QLabel* fMode;
};

}  // namespace KestroExample
