/*
 * Bookmarks are held as marks in the editor widget, and this class keeps no list of its own. Menu
 * commands and margin presses change or query those marks; moving to one goes through a script run
 * in the page.
 */
#include "Bookmarks.h"

#include "component/KestroEditor.h"
#include "widget/KestroEditorWidget.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace KestroExample {
namespace {

// Every mark call here passes this same kind, which ties setting, finding and listing together.
const QString Bookmark = QStringLiteral("bookmark");

}  // namespace

TBookmarks::TBookmarks(KestroQt::TKestroEditorWidget& editor, QMenu& menu, QObject* parent) : QObject(parent), fEditor(editor) {
    menu.addAction(QStringLiteral("Toggle &Bookmark"), QKeySequence(Qt::CTRL | Qt::Key_F2), this, &TBookmarks::Toggle);
    menu.addAction(QStringLiteral("&Next Bookmark"), QKeySequence(Qt::Key_F2), this, &TBookmarks::Next);
    menu.addAction(QStringLiteral("&Previous Bookmark"), QKeySequence(Qt::SHIFT | Qt::Key_F2), this, &TBookmarks::Previous);
    // Toggles the line pressed, not the cursor's line.
    connect(&editor, &KestroQt::TKestroEditorWidget::glyphMarginClicked, this, [this](int line, Qt::MouseButton button) {
        if (button == Qt::LeftButton) fEditor.toggleMark(Bookmark, line);
    });
}

void TBookmarks::Toggle() { fEditor.toggleMark(Bookmark, fEditor.cursorLine()); }

// The last argument picks the direction: true searches forward, false backward.
void TBookmarks::Next() { GoTo(fEditor.nextMarkLine(Bookmark, fEditor.cursorLine(), true)); }

void TBookmarks::Previous() { GoTo(fEditor.nextMarkLine(Bookmark, fEditor.cursorLine(), false)); }

QList<int> TBookmarks::Lines() const {
    QList<int> lines = fEditor.markLines(Bookmark);
    // std::unique drops only neighbouring repeats, so equal lines must stand together: 3, 3, 7
    // becomes 3, 7.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

void TBookmarks::Add(const QList<int>& lines) {
    // Adding skips lines already marked, where a toggle would clear them: with 3 marked, adding 3
    // and 5 marks only 5.
    const QList<int> there = fEditor.markLines(Bookmark);
    for (const int line : lines)
        if (!there.contains(line)) fEditor.addMark(Bookmark, line);
}

void TBookmarks::GoTo(int line) {
    // Lines count from 1, so a smaller result means there is nowhere to go and the cursor stays.
    if (line < 1) return;
    // The cursor to the line's start, in the editor the user types in, shown if it is out of view.
    fEditor.editor().ExecuteScript(QStringLiteral("(function () { var e = editor || (diffeditor && diffeditor.getModifiedEditor());"
                                                  " if (!e) return; e.setPosition({ lineNumber: %1, column: 1 });"
                                                  " e.revealLineInCenterIfOutsideViewport(%1); e.focus(); })();")
                                       .arg(line)
                                       .toStdU16String());
}

}  // namespace KestroExample
