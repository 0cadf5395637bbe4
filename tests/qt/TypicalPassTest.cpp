// The editor's typical pass through the widget, on the real page with real key input:
// open a file, type, the text and the content event follow, save, compare.
#include "tests/qt/WidgetTestSupport.h"

#include "platform/qt/QtText.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace KestroQtTest {
namespace {

using TypicalPassTest = WidgetTest;
using KestroQt::TKestroEditorWidget;

constexpr std::string_view MainText = "int main() {\n    return 0;\n}\n";
constexpr std::string_view OriginalText = "int main() {\n    return 1;\n}\n";
// No brackets or quotes: the editor would close them on its own.
constexpr std::string_view Typed = "// typed by a person";

TEST_F(TypicalPassTest, OpenTypeSaveCompare) {
    const QString mainPath = WriteFile("main.cpp", MainText);
    const QString originalPath = WriteFile("original.cpp", OriginalText);
    TKestroEditorWidget& editor = Create();
    QSignalSpy contentChanges(&editor, &TKestroEditorWidget::contentChanged);

    // Open: the page shows the file's text in the single editor.
    ASSERT_TRUE(editor.openFile(mainPath));
    EXPECT_EQ(editor.fileName(), mainPath);
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), KestroTest::U16(MainText)));

    // Type at the end of the text with real keys.
    QWidget* keyboard = editor.view()->focusProxy();
    ASSERT_NE(keyboard, nullptr);
    editor.view()->setFocus();
    ASSERT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
    QTest::keyClick(keyboard, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(keyboard, QString::fromUtf8(Typed.data(), Typed.size()));

    const QString expected = QString::fromUtf8(MainText.data(), MainText.size()) + QString::fromUtf8(Typed.data(), Typed.size());
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), KestroQt::ToU16String(expected)));
    ASSERT_TRUE(WaitFor([&] { return editor.content() == expected; })) << editor.content().toStdString();
    ASSERT_FALSE(contentChanges.isEmpty());
    EXPECT_EQ(contentChanges.last().at(0).toString(), expected);
    EXPECT_EQ(editor.modifiedContent(), expected);

    // Save: the file holds the typed text.
    ASSERT_TRUE(editor.saveFile());
    EXPECT_EQ(KestroTest::ReadBytes(mainPath.toStdString()), expected.toStdString());

    // Compare: the file as the original, the edited text as the modified side.
    ASSERT_TRUE(editor.compareFile(originalPath));
    EXPECT_EQ(editor.mode(), TKestroEditorWidget::emCompare);
    EXPECT_EQ(editor.originalFileName(), originalPath);
    EXPECT_EQ(editor.originalContent(), QString::fromUtf8(OriginalText.data(), OriginalText.size()));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("diffeditor.getModel().original.getValue()"), KestroTest::U16(OriginalText)));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("diffeditor.getModel().modified.getValue()"), KestroQt::ToU16String(expected)));
    EXPECT_EQ(Evaluate(editor, QStringLiteral("editor == null")), QVariant(true));
    // The page has worked out the differences: line 2 changed, a line was added.
    EXPECT_TRUE(WaitFor([&] {
        return Evaluate(editor, QStringLiteral("(diffeditor.getLineChanges() || []).length > 0")) == QVariant(true);
    })) << "the diff editor shows no differences";
}

TEST_F(TypicalPassTest, EditsInTheModifiedSideFollowAndSave) {
    const QString mainPath = WriteFile("main.cpp", MainText);
    const QString originalPath = WriteFile("original.cpp", OriginalText);
    TKestroEditorWidget& editor = Create();
    ASSERT_TRUE(editor.openFile(mainPath));
    ASSERT_TRUE(editor.compareFile(originalPath));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("diffeditor.getModel().modified.getValue()"), KestroTest::U16(MainText)));

    QWidget* keyboard = editor.view()->focusProxy();
    editor.view()->setFocus();
    ASSERT_EQ(Evaluate(editor, QStringLiteral("diffeditor.getModifiedEditor().focus(); diffeditor.getModifiedEditor().hasTextFocus()")),
              QVariant(true));
    QTest::keyClick(keyboard, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(keyboard, QStringLiteral("x"));

    const QString expected = QString::fromUtf8(MainText.data(), MainText.size()) + QStringLiteral("x");
    ASSERT_TRUE(WaitFor([&] { return editor.content() == expected; })) << editor.content().toStdString();
    ASSERT_TRUE(editor.saveFile());
    EXPECT_EQ(KestroTest::ReadBytes(mainPath.toStdString()), expected.toStdString());
    EXPECT_EQ(KestroTest::ReadBytes(originalPath.toStdString()), OriginalText) << "the original is only read";
}

}  // namespace
}  // namespace KestroQtTest
