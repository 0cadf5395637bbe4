/*
 * Turns the view choices into the JSON text of editor options and moves them to and from
 * QSettings. Load and Save share the group "view" and its five keys, so a key renamed in one must
 * be renamed in the other. Zoom and Load both hold the font size to 6 to 40, but Zoom clamps while
 * Load rejects.
 */
#include "ViewChoices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <algorithm>

namespace KestroExample {

QString TViewChoices::EditorOptions() const {
    const QJsonObject options{
        {QStringLiteral("lineNumbers"), LineNumbers ? QStringLiteral("on") : QStringLiteral("off")},
        // The create scripts leave no room for numbers; give them some when they show.
        {QStringLiteral("lineNumbersMinChars"), LineNumbers ? 4 : 0},
        {QStringLiteral("lineDecorationsWidth"), LineNumbers ? 16 : 0},
        {QStringLiteral("wordWrap"), WordWrap ? QStringLiteral("on") : QStringLiteral("off")},
        {QStringLiteral("minimap"), QJsonObject{{QStringLiteral("enabled"), Minimap}}},
        {QStringLiteral("fontSize"), FontSize},
    };
    return QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact));
}

// At 40 a step of 1 gives 41, which is cut back to 40, so zooming past either end changes nothing.
void TViewChoices::Zoom(int steps) { FontSize = std::clamp(FontSize + steps, SmallestFontSize, LargestFontSize); }

TViewChoices TViewChoices::Load(QSettings& settings) {
    TViewChoices choices;
    settings.beginGroup(QStringLiteral("view"));
    choices.LineNumbers = settings.value(QStringLiteral("lineNumbers"), choices.LineNumbers).toBool();
    choices.WordWrap = settings.value(QStringLiteral("wordWrap"), choices.WordWrap).toBool();
    choices.Minimap = settings.value(QStringLiteral("minimap"), choices.Minimap).toBool();
    bool number = false;
    // A missing key or a text that is no number leaves the flag false, and the default size stays.
    // A kept 50 also gives the default 14, not the nearest limit 40.
    const int size = settings.value(QStringLiteral("fontSize")).toInt(&number);
    if (number && size >= SmallestFontSize && size <= LargestFontSize) choices.FontSize = size;
    const QString theme = settings.value(QStringLiteral("theme")).toString();
    if (!theme.isEmpty()) choices.Theme = theme;
    // Closes the group again, or the caller's later keys would land under "view".
    settings.endGroup();
    return choices;
}

void TViewChoices::Save(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("view"));
    settings.setValue(QStringLiteral("lineNumbers"), LineNumbers);
    settings.setValue(QStringLiteral("wordWrap"), WordWrap);
    settings.setValue(QStringLiteral("minimap"), Minimap);
    settings.setValue(QStringLiteral("fontSize"), FontSize);
    settings.setValue(QStringLiteral("theme"), Theme);
    settings.endGroup();
}

}  // namespace KestroExample
