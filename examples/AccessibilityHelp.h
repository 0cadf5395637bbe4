// Help > Accessibility: the keys of the editor for people who use a screen reader or
// only the keyboard.
#pragma once

#include <QString>

class QMenuBar;
class QWidget;

namespace KestroExample {

/// What Help > Accessibility says.
[[nodiscard]] QString AccessibilityHelpText();

/// Adds Help > Accessibility to `bar`; its box has `parent` and gives the focus back to
/// the editor when it closes (the widget takes it into the editor's text).
void AddAccessibilityHelp(QMenuBar& bar, QWidget& parent);

}  // namespace KestroExample
