// Theme, read-only and inline compare as the real page shows them.
#include "tests/browser/BrowserTestSupport.h"

#include <QTest>
#include <QWebEngineView>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::emCompare;

using ViewOptionsTest = BrowserEditorTest;

TEST_F(ViewOptionsTest, ThemeChangesThePagesTheme) {
    auto& editor = Create();
    // Monaco marks its editor element with the class of the theme it shows.
    const std::u16string shown = u"document.querySelector('.monaco-editor').classList";
    EXPECT_EQ(Evaluate(shown + u".contains('vs-dark')"), QVariant(true));
    for (const std::u16string theme : {u"vs", u"hc-black", u"vs-dark"}) {
        editor.SetTheme(theme);
        EXPECT_EQ(Evaluate(shown + u".contains('" + theme + u"')"), QVariant(true)) << KestroQt::ToQString(theme).toStdString();
        EXPECT_EQ(editor.Theme(), theme);
    }
    EXPECT_EQ(Evaluate(shown + u".contains('vs')"), QVariant(false));
}

TEST_F(ViewOptionsTest, ReadOnlyRefusesTyping) {
    auto& editor = Create();
    editor.SetContent(u"fixed");
    editor.SetReadOnly(true);
    EXPECT_EQ(Evaluate(u"editor.focus(); editor.hasTextFocus()"), QVariant(true));
    QWebEngineView* view = Engine().View();
    view->activateWindow();
    view->setFocus();
    QTest::keyClicks(view->focusProxy(), QStringLiteral("xyz"));
    // The keys reached the editor (their events arrived), and the text stayed.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& event : EventsOf("key_up"))
            if (event.Key == 90) return true;
        return false;
    }));
    Settle();
    EXPECT_EQ(PageString(u"editor.getValue()"), u"fixed");
    EXPECT_TRUE(EventsOf("content").empty());
    EXPECT_EQ(editor.Content(), u"fixed");

    editor.SetReadOnly(false);
    // The script runs in the page's own time; a key that comes first is still refused.
    ASSERT_TRUE(WaitFor([&] {
        return Evaluate(u"editor.getOption(monaco.editor.EditorOption.readOnly)") == QVariant(false);
    }));
    QTest::keyClicks(view->focusProxy(), QStringLiteral("!"));
    ASSERT_TRUE(WaitFor([&] { return editor.Content().size() == 6; }));
}

TEST_F(ViewOptionsTest, InlineCompareSwitchesTheDiffEditorsLayout) {
    auto& editor = Create();
    editor.SetMode(emCompare);
    editor.SetOriginalContent(u"one\ntwo\nthree\n");
    editor.SetContent(u"one\n2\nthree\nfour\n");
    // Side by side, the original editor takes about half the width; inline, the
    // modified editor takes it all and the original side keeps only a sliver.
    const std::u16string widths =
        u"diffeditor.getOriginalEditor().getLayoutInfo().width + ',' + diffeditor.getModifiedEditor().getLayoutInfo().width";
    const auto sideBySide = [&] {
        const QStringList w = Evaluate(widths).toString().split(QLatin1Char(','));
        return w.size() == 2 && w[0].toInt() > 300 && w[1].toInt() > 300 && w[1].toInt() < 1000;
    };
    const auto inlineView = [&] {
        const QStringList w = Evaluate(widths).toString().split(QLatin1Char(','));
        return w.size() == 2 && w[0].toInt() < 50 && w[1].toInt() > 1000;
    };
    ASSERT_TRUE(WaitFor(sideBySide)) << Evaluate(widths).toString().toStdString();
    editor.SetInlineCompare(true);
    EXPECT_TRUE(editor.InlineCompare());
    ASSERT_TRUE(WaitFor(inlineView)) << Evaluate(widths).toString().toStdString();
    editor.SetInlineCompare(false);
    ASSERT_TRUE(WaitFor(sideBySide)) << Evaluate(widths).toString().toStdString();
    // The diff is there in both layouts.
    EXPECT_TRUE(WaitFor([&] { return Evaluate(u"(diffeditor.getLineChanges() || []).length > 0") == QVariant(true); }));
}

}  // namespace
}  // namespace KestroBrowserTest
