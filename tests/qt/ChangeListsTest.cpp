// The verified change lists of documentChanged on the real page, replayed onto a copy of
// the text as a language client keeps one: after the widget's own edits (replaceRange,
// replaceLineRange, replaceContent, edits through editor(), insertText, undo, redo), mixed
// with real keys and in bursts within one turn, the copy is content() unit for unit.
#include "tests/qt/WidgetTestSupport.h"

#include "component/KestroEditor.h"

#include <QTest>
#include <QWebEngineView>

#include <functional>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;
using KestroQt::TTextChange;

/// A copy of the document built only from documentChanged, as a language client's.
struct TReplayedCopy {
    QString text;
    bool broken = false;   // a change outside the copy
    void Apply(const QList<TTextChange>& changes, bool wholeText) {
        for (const TTextChange& change : changes) {
            if (wholeText) {
                text = change.text;
                continue;
            }
            if (change.offset < 0 || change.offset + change.removedLength > text.size()) {
                broken = true;
                continue;
            }
            text.replace(change.offset, change.removedLength, change.text);
        }
    }
};

TEST_F(WidgetTest, TheChangeListsReplayedOntoACopyGiveTheTextAfterTheWidgetsOwnEdits) {
    TKestroEditorWidget& editor = Create();
    editor.newFile(QStringLiteral("cpp"));
    editor.setContent(QStringLiteral("int main() {\n    return 0;\n}\n"));
    ASSERT_TRUE(editor.sync());
    TReplayedCopy copy{editor.content()};
    QObject::connect(&editor, &TKestroEditorWidget::documentChanged,
                     [&copy](const QList<TTextChange>& changes, qulonglong, bool wholeText) { copy.Apply(changes, wholeText); });
    const auto type = [&editor](const QString& keys) {
        editor.focusEditor();
        Evaluate(editor, QStringLiteral("editor.focus();"));
        QTest::keyClicks(editor.view()->focusProxy(), keys);
    };
    const struct {
        const char* name;
        std::function<bool()> edit;
    } steps[] = {
        {"replaceRange", [&] { return editor.replaceRange(0, 3, QStringLiteral("long")); }},
        {"replaceLineRange", [&] { return editor.replaceLineRange(2, 5, 2, 11, QStringLiteral("return 1 + 2;")); }},
        {"keys, then replaceRange in the same turn", [&] {
             type(QStringLiteral("ab"));
             return editor.replaceRange(0, 0, QStringLiteral("// x\n"));
         }},
        {"replaceContent", [&] { return editor.replaceContent(editor.content() + QStringLiteral("int other;\n")); }},
        {"edits through editor()", [&] {
             editor.editor().Edits().ApplyEdits({{0, 0, u"#include <cstdio>\n"}, {5, 2, u"/* y */"}});
             return true;
         }},
        {"insertText", [&] {
             editor.setCursorPosition(1, 1);
             return editor.insertText(QStringLiteral("pasted\nlines\n"));
         }},
        {"undo and redo", [&] {
             editor.undo();
             editor.undo();
             editor.redo();
             return true;
         }},
        {"a burst of ten replaceRanges in one turn", [&] {
             bool all = true;
             for (int i = 0; i < 10; ++i) all = editor.replaceRange(i, 1, QStringLiteral("Z")) && all;
             return all;
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.edit()) << editor.lastError().toStdString();
        ASSERT_TRUE(editor.sync());
        EXPECT_FALSE(copy.broken);
        EXPECT_EQ(copy.text, editor.content());
        EXPECT_EQ(copy.text, Evaluate(editor, QStringLiteral("editor.getValue()")).toString());
    }
}

}  // namespace
}  // namespace KestroQtTest
