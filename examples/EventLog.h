// The event log of the example editor: a panel (View > Event Log, hidden at first)
// that lists the editor's mouse and key events as the page reports them, for
// whoever wants to see what an application gets. The status bar shows none of them.
#pragma once

#include <QDockWidget>

class QPlainTextEdit;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TEventLog : public QDockWidget {
    Q_OBJECT

public:
    /// Lines the log keeps; older ones go.
    static constexpr int KeptLines = 500;

    /// Follows the events of `editor` while the panel is shown.
    TEventLog(KestroQt::TKestroEditorWidget& editor, QWidget* parent);

    /// The lines shown, oldest first.
    [[nodiscard]] QStringList Lines() const;

    /// "Ctrl+Shift+A (65)", "Home (36)", "Ctrl (17)": the modifiers and the page's key
    /// code, with the key's letter, digit or name when it has one.
    [[nodiscard]] static QString KeyText(quint16 key, Qt::KeyboardModifiers modifiers);

private:
    // Adds a line; a pointer move replaces the move right before it, so that moving
    // the mouse does not push everything else out.
    void Add(const QString& line, bool move = false);

    QPlainTextEdit* fText;
    bool fLastWasMove = false;
};

}  // namespace KestroExample
