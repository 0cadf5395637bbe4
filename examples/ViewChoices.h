// The view choices of the example editor that the View menu sets and the window keeps
// between runs: line numbers, word wrap, the minimap, the font size (zoom) and the theme.
#pragma once

#include <QString>

class QSettings;

namespace KestroExample {

struct TViewChoices {
    static constexpr int DefaultFontSize = 14;  // Monaco's own size on Linux
    static constexpr int SmallestFontSize = 6;
    static constexpr int LargestFontSize = 40;

    bool LineNumbers = true;
    bool WordWrap = false;
    bool Minimap = true;
    int FontSize = DefaultFontSize;
    QString Theme = QStringLiteral("vs-dark");

    /// The choices as Monaco editor options, a JSON object text for the editor's
    /// EditorOptions (the theme goes its own way, through the Theme property).
    [[nodiscard]] QString EditorOptions() const;
    /// FontSize one step larger or smaller (`steps` of ±1), kept within the sizes offered.
    void Zoom(int steps);

    /// The choices kept in `settings`; defaults for what is missing or out of range.
    [[nodiscard]] static TViewChoices Load(QSettings& settings);
    /// Keeps the choices in `settings`.
    void Save(QSettings& settings) const;
};

}  // namespace KestroExample
