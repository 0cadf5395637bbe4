// The everyday pass on the real page: open a file, type into it with real keys, save
// it, compare it with a second file.
#include "tests/browser/BrowserTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace KestroBrowserTest {
namespace {

using TypicalPassTest = BrowserEditorTest;

TEST_F(TypicalPassTest, OpenTypeSaveCompare) {
    QTemporaryDir folder;
    const QString main = folder.filePath(QStringLiteral("main.cpp"));
    const QString base = folder.filePath(QStringLiteral("base.cpp"));
    WriteFile(main, "int main() {}\n");
    WriteFile(base, "int main() { return 1; }\n");
    auto& editor = Create();

    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(main)));
    EXPECT_EQ(PageString(u"editor.getValue()"), u"int main() {}\n");
    EXPECT_EQ(PageString(u"editor.getModel().getLanguageId()"), u"cpp");

    EXPECT_EQ(Evaluate(u"editor.focus(); editor.setPosition({ lineNumber: 2, column: 1 }); editor.hasTextFocus()"), QVariant(true));
    QWebEngineView* view = Engine().View();
    view->activateWindow();
    view->setFocus();
    // Key events go to the focus proxy, the child widget that takes the view's input, not to the
    // view itself.
    QTest::keyClicks(view->focusProxy(), QStringLiteral("// done"));
    const std::u16string typed = u"int main() {}\n// done";
    // The page handles keys in its own time, so Content() is polled until all seven characters
    // have come; only then are the page and the saved file compared with it.
    ASSERT_TRUE(WaitFor([&] { return editor.Content() == typed; }));
    EXPECT_EQ(PageString(u"editor.getValue()"), typed);

    ASSERT_TRUE(editor.SaveFile());
    EXPECT_EQ(ReadAll(main), QByteArray("int main() {}\n// done"));

    ASSERT_TRUE(editor.CompareFile(KestroQt::ToU16String(base)));
    // The single editor is gone in compare mode, so the scripts below must go through diffeditor.
    EXPECT_EQ(Evaluate(u"editor === null && diffeditor !== null"), QVariant(true));
    EXPECT_EQ(PageString(u"diffeditor.getModel().original.getValue()"), u"int main() { return 1; }\n");
    EXPECT_EQ(PageString(u"diffeditor.getModel().modified.getValue()"), typed);
    EXPECT_EQ(PageString(u"diffeditor.getModel().modified.getLanguageId()"), u"cpp");
    // The diff is computed asynchronously and getLineChanges() gives null until it is ready; the
    // empty array turns that into length 0, and the wait goes on.
    EXPECT_TRUE(WaitFor([&] { return Evaluate(u"(diffeditor.getLineChanges() || []).length > 0") == QVariant(true); }));
}

}  // namespace
}  // namespace KestroBrowserTest
