/*
 * Turns the editor widget's mouse and key signals into lines of text in a read-only dock panel.
 * The constructor connects each signal to a lambda that formats one line and hands it to Add,
 * which drops it unless the panel is visible. Add uses fLastWasMove to keep a run of pointer moves
 * down to one line. Key lines get their wording from KeyText, which shares ModifierText with the
 * mouse lines.
 */
#include "EventLog.h"

#include "widget/KestroEditorWidget.h"

#include <QHash>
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

// Each held modifier adds its name and a plus, in the fixed order Ctrl, Alt, Shift, so that a key
// name can follow directly. With none of the three held the result is empty; others, such as Meta,
// are left out.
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
    // QMainWindow's saveState and restoreState know a dock by its object name, so a layout saved
    // under another name would not match it.
    setObjectName(QStringLiteral("eventLog"));
    fText->setReadOnly(true);
    fText->setMaximumBlockCount(KeptLines);
    fText->setLineWrapMode(QPlainTextEdit::NoWrap);
    setWidget(fText);
    toggleViewAction()->setText(QStringLiteral("&Event Log"));
    hide();

    using Editor = KestroQt::TKestroEditorWidget;
    // "mouse down  120, 80  left button  Ctrl+Shift"; a move names no button (the page
    // reports the left one when none is held).
    const auto mouse = [this](const QString& what, bool move) {
        // what and move are captured by value because the returned lambda outlives the call that
        // made it.
        return [this, what, move](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
            QStringList parts{what, QStringLiteral("%1, %2").arg(x).arg(y)};
            if (!move) parts << ButtonText(button) + QStringLiteral(" button");
            // The mask names the same three modifiers as ModifierText, so the text is not empty
            // here and chopped(1) takes off just the last plus: "Ctrl+Shift+" becomes
            // "Ctrl+Shift".
            if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) parts << ModifierText(modifiers).chopped(1);
            Add(parts.join(QStringLiteral("  ")), move);
        };
    };
    connect(&editor, &Editor::mouseDown, this, mouse(QStringLiteral("mouse down"), false));
    connect(&editor, &Editor::mouseUp, this, mouse(QStringLiteral("mouse up"), false));
    connect(&editor, &Editor::mouseMove, this, mouse(QStringLiteral("mouse move"), true));
    connect(&editor, &Editor::keyDown, this,
            [this](quint16 key, Qt::KeyboardModifiers modifiers) { Add(QStringLiteral("key down  ") + KeyText(key, modifiers)); });
    connect(&editor, &Editor::keyUp, this,
            [this](quint16 key, Qt::KeyboardModifiers modifiers) { Add(QStringLiteral("key up  ") + KeyText(key, modifiers)); });
}

QStringList TEventLog::Lines() const {
    QStringList lines = fText->toPlainText().split(u'\n');
    // Splitting an empty text gives one empty string, which would otherwise count as a line.
    if (lines.size() == 1 && lines.front().isEmpty()) lines.clear();
    return lines;
}

void TEventLog::Add(const QString& line, bool move) {
    // Returns before fLastWasMove changes, so a move after the panel is shown again still replaces
    // a move that was last before it was hidden.
    if (!isVisible()) return;
    if (move && fLastWasMove) {
        // A single block has no line break before it, so the whole text is cleared. Otherwise the
        // break must go with the last block, or an empty line would stay between the entries.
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
    // The page reports DOM key codes (Windows virtual keys): letters and digits are
    // their capital ASCII codes; a few others by name. A modifier key pressed alone is
    // reported with its own modifier held, which goes without saying.
    static const QHash<quint16, QString> named{
        {8, QStringLiteral("Backspace")}, {9, QStringLiteral("Tab")},       {13, QStringLiteral("Enter")},
        {16, QStringLiteral("Shift")},    {17, QStringLiteral("Ctrl")},     {18, QStringLiteral("Alt")},
        {27, QStringLiteral("Escape")},   {32, QStringLiteral("Space")},    {33, QStringLiteral("Page Up")},
        {34, QStringLiteral("Page Down")}, {35, QStringLiteral("End")},     {36, QStringLiteral("Home")},
        {37, QStringLiteral("Left")},     {38, QStringLiteral("Up")},       {39, QStringLiteral("Right")},
        {40, QStringLiteral("Down")},     {45, QStringLiteral("Insert")},   {46, QStringLiteral("Delete")}};
    // Shift pressed alone gives "Shift (16)" instead of "Shift+Shift (16)". Other modifiers stay:
    // with Ctrl already held it gives "Ctrl+Shift (16)".
    if (key == 16) modifiers &= ~Qt::ShiftModifier;
    if (key == 17) modifiers &= ~Qt::ControlModifier;
    if (key == 18) modifiers &= ~Qt::AltModifier;
    const QString code = QStringLiteral(" (%1)").arg(key);
    const bool letterOrDigit = (key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9');
    if (letterOrDigit) return ModifierText(modifiers) + QChar(key) + code;
    if (named.contains(key)) return ModifierText(modifiers) + named.value(key) + code;
    // A key without a name shows its bare code, with no parentheses: 112 with Ctrl held gives
    // "Ctrl+112".
    return ModifierText(modifiers) + QString::number(key);
}

}  // namespace KestroExample
