// Diagnostics and highlights follow the text on the real page: lines typed above them with
// real keys move the component's ranges as they move the editor's squiggles, so that a
// page restored after its renderer was killed, and a document shown again, show them on
// their text.
#include "tests/browser/BrowserTestSupport.h"

#include <QTest>
#include <QWebEngineView>

#include <csignal>
#include <string>
#include <sys/types.h>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::TTextRange;

class AnnotationFollowingTest : public BrowserEditorTest {
protected:
    std::string JsonText(const std::u16string& expression) const {
        return Evaluate(u"JSON.stringify(" + expression + u")").toString().toStdString();
    }
    /// Puts the cursor at the start of the document and types `lines` lines above it, with real keys.
    void TypeLinesAtTop(int lines) const {
        EXPECT_EQ(Evaluate(u"var e = kestroDocumentEditor(); e.focus(); e.setPosition({ lineNumber: 1, column: 1 }); e.hasTextFocus()"),
                  QVariant(true));
        for (int i = 0; i < lines; ++i) {
            QTest::keyClicks(&Input(), QStringLiteral(";;"));
            QTest::keyClick(&Input(), Qt::Key_Return);
        }
    }
    TTextRange DiagnosticRange() const { return Editor().Annotations().Diagnostics().at(u"lint").at(0).Range; }
    TTextRange HighlightRange() const { return Editor().Annotations().Highlights().at(u"search-hit").at(0); }
};

std::string Show(const TTextRange& r) {
    return std::to_string(r.StartLine) + ":" + std::to_string(r.StartColumn) + "-" + std::to_string(r.EndLine) + ":" + std::to_string(r.EndColumn);
}

// The page's markers (the data the component sent) with the text they cover.
constexpr char16_t Markers[] =
    u"(function () { var m = kestroDocumentModel(); return monaco.editor.getModelMarkers({ resource: m.uri }).map(function (x) {"
    u" return [x.startLineNumber, x.startColumn, x.endLineNumber, x.endColumn, m.getValueInRange(x)]; }); })()";
// The editor's warning squiggles and the highlights, which it moves with the edits, with their text.
constexpr char16_t Drawn[] =
    u"(function () { var m = kestroDocumentModel(); var d = m.getAllDecorations(); return ["
    u" d.filter(function (x) { return /squiggly-warning/.test(x.options.className || ''); }).map(function (x) {"
    u"   return [x.range.startLineNumber, x.range.startColumn, m.getValueInRange(x.range)]; }),"
    u" d.filter(function (x) { return /kestro-highlight/.test(x.options.className || ''); }).map(function (x) {"
    u"   return [x.range.startLineNumber, x.range.startColumn, x.range.endLineNumber, x.range.endColumn, m.getValueInRange(x.range)]; })"
    u"]; })()";

TEST_F(AnnotationFollowingTest, LinesTypedAboveMoveThemIntoARestoredPageAndBackWithTheirDocument) {
    auto& editor = Create();
    int restored = 0;
    Engine().SetPageEventHandler([&](KestroQt::TPageEvent event, const QString&) {
        if (event == KestroQt::TPageEvent::Restored) ++restored;
    });
    editor.NewFile(u"cpp");
    editor.SetContent(u"int v4 = 4;\nint v5 = 5;\nreturn v4;\n");
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsWarning, {2, 5, 2, 7}, u"v5 is unused", u"lint", u""}});
    editor.Annotations().SetHighlights(u"search-hit", {{3, 8, 3, 10}});
    ASSERT_EQ(JsonText(Markers), R"([[2,5,2,7,"v5"]])");
    ASSERT_EQ(JsonText(Drawn), R"([[[2,5,"v5"]],[[3,8,3,10,"v4"]]])");

    TypeLinesAtTop(3);
    ASSERT_TRUE(WaitFor([&] { return editor.Content() == u";;\n;;\n;;\nint v4 = 4;\nint v5 = 5;\nreturn v4;\n"; }, 20));
    EXPECT_EQ(Show(DiagnosticRange()), "5:5-5:7");
    EXPECT_EQ(Show(HighlightRange()), "6:8-6:10");
    ASSERT_EQ(JsonText(Drawn), R"([[[5,5,"v5"]],[[6,8,6,10,"v4"]]])");

    // The renderer killed: the restored page shows them on their text.
    const qint64 pid = Engine().View()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return restored == 1 && Engine().IsPageReady(); }, 60)) << "the page did not come back";
    WatchPageMessages();
    ASSERT_TRUE(WaitFor([&] { return JsonText(Markers) == R"([[5,5,5,7,"v5"]])"; }, 20)) << JsonText(Markers);
    EXPECT_EQ(JsonText(Drawn), R"([[[5,5,"v5"]],[[6,8,6,10,"v4"]]])");

    // Typing in the restored page moves them on.
    TypeLinesAtTop(1);
    ASSERT_TRUE(WaitFor([&] { return DiagnosticRange().StartLine == 6; }, 20)) << Show(DiagnosticRange());
    EXPECT_EQ(Show(DiagnosticRange()), "6:5-6:7");
    EXPECT_EQ(Show(HighlightRange()), "7:8-7:10");

    // Another document shown and this one again: it comes back with its moved ranges, and
    // keys typed in it go on moving them.
    const Kestroeditor::TDocumentId first = editor.OpenDocuments().Shown();
    editor.OpenDocuments().New(u"cpp");
    EXPECT_TRUE(editor.Annotations().Diagnostics().empty());
    TypeLinesAtTop(2);
    ASSERT_TRUE(WaitFor([&] { return editor.Content() == u";;\n;;\n"; }, 20));
    ASSERT_TRUE(editor.OpenDocuments().Show(first));
    EXPECT_EQ(Show(DiagnosticRange()), "6:5-6:7");
    EXPECT_EQ(Show(HighlightRange()), "7:8-7:10");
    TypeLinesAtTop(1);
    ASSERT_TRUE(WaitFor([&] { return DiagnosticRange().StartLine == 7; }, 20)) << Show(DiagnosticRange());
    EXPECT_EQ(Show(HighlightRange()), "8:8-8:10");
    EXPECT_EQ(JsonText(Drawn), R"([[[7,5,"v5"]],[[8,8,8,10,"v4"]]])");
}

}  // namespace
}  // namespace KestroBrowserTest
