/*
 * Builds the keyboard help text and adds a menu entry that shows it. Each trigger builds the text
 * afresh and puts it in a new modal box, so nothing is kept between openings.
 */
#include "AccessibilityHelp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace KestroExample {

QString AccessibilityHelpText() {
    // The keys are written out here, not read from the actions, so a shortcut changed elsewhere
    // must be changed here too. A tab parts each key from its meaning.
    return QStringLiteral(
        "The editor turns on its screen-reader support by itself when a screen reader runs (Orca, NVDA, JAWS): "
        "its text is read line by line around the cursor, and it is named after the file (\u201Cmodified\u201D "
        "while it has unsaved changes; in a comparison the two sides are \u201COriginal\u201D and \u201CModified\u201D).\n\n"
        "In the editor:\n"
        "  Alt+F1 (Ctrl+F1)\tthe editor's own accessibility help\n"
        "  F1\tevery command of the editor, to search and run\n"
        "  Ctrl+M\tTab moves the focus out of the editor instead of indenting (again: back)\n"
        "  Ctrl+F, Ctrl+H\tfind, replace\n"
        "  Ctrl+G\tgo to a line\n"
        "  F8, Shift+F8\tthe next and the previous problem\n"
        "  F7, Shift+F7\tthe next and the previous difference (compare view)\n"
        "  Ctrl+Space\tcompletion\n\n"
        "In the window:\n"
        "  Ctrl+Tab, Ctrl+Shift+Tab\tthe next and the previous document (the name is announced)\n"
        "  Ctrl+D\tcompare with a file\n"
        "  Ctrl+W\tclose the document\n"
        "  Alt\tthe menus; Escape goes back to the text\n\n"
        "The status bar tells the cursor's line and column, the language, the line endings, the encoding and "
        "insert or overwrite.");
}

void AddAccessibilityHelp(QMenuBar& bar, QWidget& parent) {
    // Each call adds another Help menu, so call this once for each bar.
    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    QAction* action = help->addAction(QStringLiteral("&Accessibility"));
    action->setStatusTip(QStringLiteral("The keys of the editor for screen readers and the keyboard"));
    // With parent as the context object, the connection ends when parent is destroyed, and the
    // captured reference is not used after that.
    QObject::connect(action, &QAction::triggered, &parent, [&parent] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Accessibility"), QStringLiteral("Using the editor with a screen reader"),
                        QMessageBox::Close, &parent);
        box.setInformativeText(AccessibilityHelpText());
        // Blocks in its own event loop until the box closes, so the box can live on the stack.
        box.exec();
    });
}

}  // namespace KestroExample
