// The example window for screen readers: Help > Accessibility tells the keys, the tabs
// say "modified" in words, the status bar's fields say what they are for.
#include "tests/qt/ExampleTestSupport.h"

#include "AccessibilityHelp.h"
#include "DocumentTabs.h"

#include <QAccessible>
#include <QLabel>
#include <QStatusBar>

namespace KestroQtTest {
namespace {

using ExampleAccessibilityTest = ExampleTest;

TEST_F(ExampleAccessibilityTest, HelpTellsTheKeysTabsAndStatusFieldsKeepTheirNamesAndDescriptions) {
    auto& window = Window();
    // Set up before the trigger, so that it is there to answer when the help box comes up.
    TBoxAnswer close(QMessageBox::Close);
    Command(QStringLiteral("Accessibility")).trigger();
    ASSERT_TRUE(WaitFor([&] { return close.Shown; }, 10));
    // The equality check below compares the box with its own source, so it would still pass if a
    // key dropped out of that text; these literals catch that.
    for (const char* key : {"Alt+F1", "Ctrl+M", "Ctrl+Tab", "Escape"})
        EXPECT_TRUE(close.Informative.contains(QLatin1String(key))) << key;
    EXPECT_EQ(close.Informative, KestroExample::AccessibilityHelpText());

    ASSERT_TRUE(window.OpenPath(WriteFile("tabbed.cpp", "int tabbed;\n")));
    ASSERT_TRUE(PageShows(window.Editor(), QStringLiteral("editor.getValue()"), u"int tabbed;\n"));
    TypeAtEnd(QStringLiteral("x"));
    KestroExample::TDocumentTabs& tabs = window.Tabs();
    // The "*" follows the typing with a delay, so the spoken name is read only once the label has
    // it.
    ASSERT_TRUE(WaitFor([&] { return tabs.tabText(tabs.currentIndex()) == QStringLiteral("tabbed.cpp*"); }));
    EXPECT_EQ(tabs.accessibleTabName(tabs.currentIndex()), QStringLiteral("tabbed.cpp, modified"));
    EXPECT_TRUE(WaitFor([&] { return window.Editor().accessibleName() == QStringLiteral("tabbed.cpp, modified"); }));

    const QList<QLabel*> fields = window.statusBar()->findChildren<QLabel*>();
    int described = 0;
    for (QLabel* field : fields) {
        // findChildren also goes into nested widgets; labels without a tooltip or an object name
        // are passed over and not counted.
        if (field->toolTip().isEmpty() || field->objectName().isEmpty()) continue;
        EXPECT_EQ(field->accessibleDescription(), field->toolTip()) << field->objectName().toStdString();
        // With no name set, Qt gives screen readers the label's text, so a fixed name would hide
        // the current value.
        EXPECT_TRUE(field->accessibleName().isEmpty()) << "the name is what it shows: " << field->objectName().toStdString();
        ++described;
    }
    // Without this minimum, the loop would pass even if it had skipped every label.
    EXPECT_GE(described, 5);
}

}  // namespace
}  // namespace KestroQtTest
