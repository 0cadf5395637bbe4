/*
 * Fills the right-hand side of a status bar with five labels and keeps their texts current. The
 * cursor and line ending fields are refreshed by the editor's signals and read its state afresh
 * each time. The language, encoding and mode change only when the owner calls in, so the first two
 * stay blank until then.
 */
#include "StatusPanel.h"

#include "widget/KestroEditorWidget.h"

#include <QLabel>
#include <QStatusBar>

namespace KestroExample {
namespace {

// The bar is the label's parent and deletes it. Permanent widgets are not covered by the bar's
// temporary messages, and they appear in the order they are added.
QLabel* AddField(QStatusBar& bar, const QString& name, const QString& toolTip) {
    auto* label = new QLabel(&bar);
    label->setObjectName(name);
    label->setContentsMargins(6, 0, 6, 0);
    label->setToolTip(toolTip);
    // Its name is what it shows ("Ln 3, Col 7"); what the field is for, for a screen reader.
    label->setAccessibleDescription(toolTip);
    bar.addPermanentWidget(label);
    return label;
}

}  // namespace

// Members are initialised in the order the class declares them, so that order also decides how the
// fields stand in the bar.
TStatusPanel::TStatusPanel(QStatusBar& bar, KestroQt::TKestroEditorWidget& editor)
    : QObject(&bar),
      fEditor(editor),
      fCursor(AddField(bar, QStringLiteral("cursor"), QStringLiteral("Line and column of the cursor"))),
      fLanguage(AddField(bar, QStringLiteral("language"), QStringLiteral("Language (View \u203A Language)"))),
      fEndOfLine(AddField(bar, QStringLiteral("endOfLine"), QStringLiteral("Line endings"))),
      fEncoding(AddField(bar, QStringLiteral("encoding"), QStringLiteral("Encoding the file is saved in (File \u203A Encoding)"))),
      fMode(AddField(bar, QStringLiteral("mode"), QStringLiteral("Insert or overwrite (the Insert key switches)"))) {
    using Editor = KestroQt::TKestroEditorWidget;
    connect(&editor, &Editor::cursorPositionChanged, this, &TStatusPanel::ShowCursor);
    // The selection's length is part of the cursor field, so both signals rebuild the same text.
    connect(&editor, &Editor::selectionLengthChanged, this, &TStatusPanel::ShowCursor);
    connect(&editor, &Editor::contentChanged, this, &TStatusPanel::ShowEndOfLine);
    // The signals report changes only; these calls give the fields their first texts.
    ShowCursor();
    ShowEndOfLine();
    ShowOverwrite(false);
}

void TStatusPanel::ShowLanguage(const QString& name) { fLanguage->setText(name); }

void TStatusPanel::ShowEncoding(const QString& name) { fEncoding->setText(name); }

void TStatusPanel::ShowOverwrite(bool overwrite) { fMode->setText(overwrite ? QStringLiteral("OVR") : QStringLiteral("INS")); }

void TStatusPanel::ShowEndOfLine() { fEndOfLine->setText(EndOfLineText(fEditor.content())); }

void TStatusPanel::ShowCursor() {
    fCursor->setText(CursorText(fEditor.cursorLine(), fEditor.cursorColumn(), fEditor.selectionLength()));
}

QString TStatusPanel::CursorText(int line, int column, int selectionLength) {
    QString text = QStringLiteral("Ln %1, Col %2").arg(line).arg(column);
    if (selectionLength > 0) text += QStringLiteral(" (%1 selected)").arg(selectionLength);
    return text;
}

QString TStatusPanel::EndOfLineText(const QString& text) {
    // The index is -1 without a line feed and 0 when the text starts with one; in both cases there
    // is no character before it to test, and the answer is LF. For "a\r\nb" it is 2, the character
    // at 1 is a carriage return, and the answer is CRLF.
    const qsizetype lineFeed = text.indexOf(u'\n');
    return lineFeed > 0 && text[lineFeed - 1] == u'\r' ? QStringLiteral("CRLF") : QStringLiteral("LF");
}

}  // namespace KestroExample
