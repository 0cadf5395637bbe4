// Renders a window with an editor to a PNG file once the page shows the document:
// its text painted, highlighted when it has a language, and the differences marked
// when it is a diff.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

/// Waits (up to `timeoutMs`) until `editor` shows its document, then saves a picture of
/// `window` to `pngPath` and calls `done` with an empty text, or with what went wrong.
void SaveScreenshotWhenShown(QWidget& window, KestroQt::TKestroEditorWidget& editor, const QString& pngPath,
                             std::function<void(const QString& problem)> done, int timeoutMs = 30000);

}  // namespace KestroExample
