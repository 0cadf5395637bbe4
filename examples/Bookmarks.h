// Bookmarks in the example editor, as Kate and Notepad++ have them: Ctrl+F2 sets or
// clears one on the cursor's line (so does a press in the glyph margin), F2 and Shift+F2
// go to the next and the previous one, round the document. The editor keeps them on
// their lines as the text changes, and a new document starts without any.
#pragma once

#include <QList>
#include <QObject>

class QMenu;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TBookmarks : public QObject {
    Q_OBJECT

public:
    /// Adds the three commands to `menu` and takes presses in `editor`'s glyph margin.
    TBookmarks(KestroQt::TKestroEditorWidget& editor, QMenu& menu, QObject* parent);

    void Toggle();
    void Next();
    void Previous();

    /// The lines of the document on show that have a bookmark, ascending.
    [[nodiscard]] QList<int> Lines() const;
    /// Sets a bookmark on each of `lines` of the document on show that it has (and
    /// leaves the ones it has).
    void Add(const QList<int>& lines);

private:
    void GoTo(int line);

    KestroQt::TKestroEditorWidget& fEditor;
};

}  // namespace KestroExample
