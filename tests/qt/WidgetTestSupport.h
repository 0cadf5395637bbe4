// Helpers of the widget tests: the widget on the page installed in the build tree,
// shown offscreen, and exact reads of page values.
#pragma once

#include "widget/KestroEditorWidget.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <ostream>
#include <memory>
#include <string>

namespace KestroQtTest {

/// Runs the event loop until `done` gives true or `seconds` have passed; gives `done()`.
bool WaitFor(const std::function<bool()>& done, int seconds = 60);

/// Runs `script` in `editor`'s page after everything handed over before it; its result.
QVariant Evaluate(KestroQt::TKestroEditorWidget& editor, const QString& script);

/// The exact code units of the string expression `expression` in `editor`'s page.
std::u16string PageString(KestroQt::TKestroEditorWidget& editor, const QString& expression);

/// Waits until the page's value of the string expression `expression` is `expected`.
/// On failure, the message shows the last value seen.
::testing::AssertionResult PageShows(KestroQt::TKestroEditorWidget& editor, const QString& expression,
                                     const std::u16string& expected);

/// The common application-data folder redirected to the page installed in the build
/// tree, a temporary folder for files, and widgets created shown at 800 x 600.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest();
    ~WidgetTest() override;

    /// A new widget, shown; waits until the page has created its editor.
    KestroQt::TKestroEditorWidget& Create();
    /// Writes `text` (UTF-8) to `name` in the temporary folder and gives its path.
    QString WriteFile(const std::string& name, std::string_view text) const;

    KestroTest::TTemporaryFolder Folder;

private:
    std::unique_ptr<KestroQt::TKestroEditorWidget> fWidget;
};

}  // namespace KestroQtTest

/// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
