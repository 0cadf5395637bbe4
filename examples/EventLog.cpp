#include "EventLog.h"

#include "widget/KestroEditorWidget.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace KestroExample {
namespace {

QString ButtonText(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return QStringLiteral("left");
        case Qt::RightButton: return QStringLiteral("right");
        case Qt::MiddleButton: return QStringLiteral("middle");
        default: return QStringLiteral("button %1").arg(static_cast<int>(button));
    }
}

QString ModifierText(Qt::KeyboardModifiers modifiers) {
    QString text;
    if (modifiers & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier) text += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    return text;
}

}  // namespace

TEventLog::TEventLog(KestroQt::TKestroEditorWidget& editor, QWidget* parent)
    : QDockWidget(QStringLiteral("Event Log"), parent), fText(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("eventLog"));
    fText->setReadOnly(true);
    fText->setMaximumBlockCount(KeptLines);
    fText->setLineWrapMode(QPlainTextEdit::NoWrap);
    setWidget(fText);
    toggleViewAction()->setText(QStringLiteral("&Event Log"));
    hide();

    using Editor = KestroQt::TKestroEditorWidget;
    const auto mouse = [this](const QString& what) {
        return [this, what](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
            Add(QStringLiteral("%1  %2, %3  %4%5").arg(what).arg(x).arg(y).arg(ModifierText(modifiers), ButtonText(button)),
                what == QStringLiteral("mouse move"));
        };
    };
    connect(&editor, &Editor::mouseDown, this, mouse(QStringLiteral("mouse down")));
    connect(&editor, &Editor::mouseUp, this, mouse(QStringLiteral("mouse up")));
    connect(&editor, &Editor::mouseMove, this, mouse(QStringLiteral("mouse move")));
    connect(&editor, &Editor::keyDown, this,
            [this](quint16 key, Qt::KeyboardModifiers modifiers) { Add(QStringLiteral("key down  ") + KeyText(key, modifiers)); });
    connect(&editor, &Editor::keyUp, this,
            [this](quint16 key, Qt::KeyboardModifiers modifiers) { Add(QStringLiteral("key up  ") + KeyText(key, modifiers)); });
}

QStringList TEventLog::Lines() const {
    QStringList lines = fText->toPlainText().split(u'\n');
    if (lines.size() == 1 && lines.front().isEmpty()) lines.clear();
    return lines;
}

void TEventLog::Add(const QString& line, bool move) {
    if (!isVisible()) return;
    if (move && fLastWasMove) {
        if (fText->document()->blockCount() == 1) {
            fText->clear();
        } else {
            QTextCursor cursor(fText->document()->lastBlock());
            cursor.select(QTextCursor::BlockUnderCursor);  // with the line break before it
            cursor.removeSelectedText();
        }
    }
    fText->appendPlainText(line);
    fLastWasMove = move;
}

QString TEventLog::KeyText(quint16 key, Qt::KeyboardModifiers modifiers) {
    const QString text = ModifierText(modifiers);
    // The page reports DOM key codes: letters and digits are their capital ASCII codes.
    const bool letterOrDigit = (key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9');
    if (letterOrDigit) return text + QChar(key) + QStringLiteral(" (%1)").arg(key);
    return text + QString::number(key);
}

}  // namespace KestroExample
