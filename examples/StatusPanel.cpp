#include "StatusPanel.h"

#include "widget/KestroEditorWidget.h"

#include <QLabel>
#include <QStatusBar>

namespace KestroExample {
namespace {

QLabel* AddField(QStatusBar& bar, const QString& text) {
    auto* label = new QLabel(text, &bar);
    label->setContentsMargins(6, 0, 6, 0);
    bar.addPermanentWidget(label);
    return label;
}

QString LanguageText(const QString& language) {
    return QStringLiteral("Language: %1").arg(language.isEmpty() ? QStringLiteral("plain text") : language);
}

}  // namespace

TStatusPanel::TStatusPanel(QStatusBar& bar, KestroQt::TKestroEditorWidget& editor)
    : QObject(&bar),
      fEditor(editor),
      fCursor(AddField(bar, CursorText(editor.cursorLine(), editor.cursorColumn(), editor.selectionLength()))),
      fLanguage(AddField(bar, LanguageText(editor.language()))),
      fSelection(AddField(bar, QStringLiteral("Selection: none"))),
      fPointer(AddField(bar, QStringLiteral("Pointer: -"))),
      fKey(AddField(bar, QStringLiteral("Key: -"))) {
    using Editor = KestroQt::TKestroEditorWidget;
    connect(&editor, &Editor::cursorPositionChanged, this, &TStatusPanel::ShowCursor);
    connect(&editor, &Editor::selectionLengthChanged, this, &TStatusPanel::ShowCursor);
    connect(&editor, &Editor::languageChanged, this, &TStatusPanel::ShowLanguage);
    connect(&editor, &Editor::selectedContentChanged, this, [this](const QString& selected) {
        fSelection->setText(selected.isEmpty() ? QStringLiteral("Selection: none")
                                               : QStringLiteral("Selection: %1 characters").arg(selected.size()));
    });
    connect(&editor, &Editor::mouseMove, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        fPointer->setText(QStringLiteral("Pointer: %1, %2").arg(x).arg(y));
    });
    connect(&editor, &Editor::keyDown, this,
            [this](quint16 key, Qt::KeyboardModifiers modifiers) { fKey->setText(QStringLiteral("Key: ") + KeyText(key, modifiers)); });
}

void TStatusPanel::ShowLanguage(const QString& language) { fLanguage->setText(LanguageText(language)); }

void TStatusPanel::ShowCursor() {
    fCursor->setText(CursorText(fEditor.cursorLine(), fEditor.cursorColumn(), fEditor.selectionLength()));
}

QString TStatusPanel::CursorText(int line, int column, int selectionLength) {
    QString text = QStringLiteral("Ln %1, Col %2").arg(line).arg(column);
    if (selectionLength > 0) text += QStringLiteral(" (%1 selected)").arg(selectionLength);
    return text;
}

QString TStatusPanel::KeyText(quint16 key, Qt::KeyboardModifiers modifiers) {
    QString text;
    if (modifiers & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier) text += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    // The page reports DOM key codes: letters and digits are their capital ASCII codes.
    const bool letterOrDigit = (key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9');
    if (letterOrDigit) return text + QChar(key) + QStringLiteral(" (%1)").arg(key);
    return text + QString::number(key);
}

}  // namespace KestroExample
