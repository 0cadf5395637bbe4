/*
 * Ties the compare mode of the editor widget to two menu commands and a status bar field. The
 * commands and a click on the field go straight to the widget, and its differencesChanged signal
 * brings back the numbers that the field shows. ViewChanged sets what is enabled and visible, and
 * has to be called when the mode changes, as no signal is connected to it here.
 */
#include "Differences.h"

#include "widget/KestroEditorWidget.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace KestroExample {

TDifferences::TDifferences(KestroQt::TKestroEditorWidget& editor, QMenu& menu, QStatusBar& bar, QObject* parent)
    : QObject(parent),
      fEditor(editor),
      fNext(menu.addAction(QStringLiteral("Next &Difference"), QKeySequence(Qt::Key_F7), &editor, &KestroQt::TKestroEditorWidget::nextDifference)),
      fPrevious(menu.addAction(QStringLiteral("Previous Di&fference"), QKeySequence(Qt::SHIFT | Qt::Key_F7), &editor,
                               &KestroQt::TKestroEditorWidget::previousDifference)),
      fField(new QToolButton(&bar)) {
    fField->setObjectName(QStringLiteral("differences"));
    fField->setAutoRaise(true);
    fField->setToolTip(QStringLiteral("Differences of the compare (F7: next, Shift+F7: previous)"));
    bar.addPermanentWidget(fField);
    connect(fField, &QToolButton::clicked, &editor, &KestroQt::TKestroEditorWidget::nextDifference);
    connect(&editor, &KestroQt::TKestroEditorWidget::differencesChanged, this, &TDifferences::Show);
    // Gives the commands and the field their first state from the mode the editor has now.
    ViewChanged();
}

void TDifferences::ViewChanged() {
    const bool comparing = fEditor.mode() == KestroQt::TKestroEditorWidget::emCompare;
    fNext->setEnabled(comparing);
    fPrevious->setEnabled(comparing);
    fField->setVisible(comparing);
    // Stands until differencesChanged brings the first numbers.
    fField->setText(comparing ? QStringLiteral("Comparing\u2026") : QString());
}

void TDifferences::Show(int count, int current) { fField->setText(Text(count, current)); }

// `current` counts from 1, and 0 stands for none: (12, 3) gives "Difference 3 of 12", (12, 0)
// gives "12 differences".
QString TDifferences::Text(int count, int current) {
    // Tested first, so that `current` does not matter when there is nothing to count.
    if (count == 0) return QStringLiteral("No differences");
    if (current > 0) return QStringLiteral("Difference %1 of %2").arg(current).arg(count);
    return count == 1 ? QStringLiteral("1 difference") : QStringLiteral("%1 differences").arg(count);
}

}  // namespace KestroExample
