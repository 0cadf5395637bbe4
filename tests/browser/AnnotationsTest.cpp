// Annotations on the real page: diagnostics as the model's markers that move with an
// edit, gutter marks that follow their lines and a glyph margin that real mouse presses
// reach, highlights, custom themes, and the way through a diff's differences.
#include "tests/browser/BrowserTestSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <QWebEngineView>

#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::emCompare;
using Kestroeditor::TDiagnostic;
using Kestroeditor::TTextRange;

// Page state is read by script, component state through `Annotations()`. The two agree only once
// the page has reported back, so checks on the component after an edit of the page wait for it
// with WaitFor, while checks on the page itself can often follow directly.
class AnnotationsTest : public BrowserEditorTest {
protected:
    /// The JSON value of a script expression (its JSON.stringify, read back).
    QJsonValue Json(const std::u16string& expression) const {
        // The brackets are needed because QJsonDocument takes an array or object at the top level,
        // and an expression may give a bare number: `5` is parsed as `[5]` and taken out again as
        // element 0. An expression without a JSON value leaves `[]`, so the result is undefined,
        // which toInt() turns into 0 and toArray() into an empty array.
        const QString text = Evaluate(u"JSON.stringify(" + expression + u")").toString();
        return QJsonDocument::fromJson(("[" + text + "]").toUtf8()).array().at(0);
    }
    /// The compact JSON text of a script expression's value, for readable comparisons.
    std::string JsonText(const std::u16string& expression) const {
        // JSON.stringify writes no spaces, so expected strings must have none either, as in
        // `[[1,1],[2,5]]`.
        return Evaluate(u"JSON.stringify(" + expression + u")").toString().toStdString();
    }
    /// Inserts `text` at the start of line `line` of the document, as an edit of the page.
    void InsertAtLine(int line, const std::u16string& text) const {
        // The range is empty, from column 1 to column 1 of the same line, so nothing is replaced
        // and the line's old text moves behind the new. The edit is made in the page's editor, not
        // through the component, which learns of it later. The closing `true` gives the script a
        // plain value.
        Evaluate(u"kestroDocumentEditor().executeEdits('test', [{ range: new monaco.Range(" + std::u16string(KestroQt::ToU16String(QString::number(line))) +
                 u", 1, " + KestroQt::ToU16String(QString::number(line)) + u", 1), text: " + JsLiteral(text) + u" }]); true");
    }
};

// Sorted by start line and then by owner, so that the order in which owners set their lists does
// not matter. A missing source or code is turned into an empty string; left undefined, it would be
// written as null and not match what Marker() builds.
constexpr char16_t ShownMarkers[] =
    u"monaco.editor.getModelMarkers({ resource: kestroDocumentModel().uri }).map(function (m) { return [m.owner, m.severity, "
    u"m.startLineNumber, m.startColumn, m.endLineNumber, m.endColumn, m.message, m.source || '', m.code || '']; })"
    u".sort(function (a, b) { return a[2] - b[2] || (a[0] < b[0] ? -1 : 1); })";

// The compact JSON text of a list of values.
std::string Text(const QJsonArray& values) { return QJsonDocument(values).toJson(QJsonDocument::Compact).toStdString(); }

// The fields stand in the order ShownMarkers lists them, and the two must change together, since
// they are compared as text. `severity` is the library's number, not the component's constant: 8
// for an error, 4 a warning, 2 an information, 1 a hint.
QJsonValue Marker(const char* owner, int severity, TTextRange r, const char* message, const char* source, const char* code) {
    return QJsonArray{owner, severity, r.StartLine, r.StartColumn, r.EndLine, r.EndColumn, QString::fromUtf8(message), source, code};
}

TEST_F(AnnotationsTest, DiagnosticsAreTheModelsMarkersPerOwnerAndMoveWithAnEdit) {
    auto& editor = Create();
    editor.NewFile(u"cpp");
    editor.SetContent(u"int a;\nint b;\r\nint c; // \u00e9\U0001F600\n");
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsWarning, {2, 5, 2, 6}, u"unused 'b'", u"lint", u"W1"},
                                    {Kestroeditor::dsHint, {3, 11, 3, 14}, u"\"quoted\" \\ & \u2028 note", u"", u""}});
    editor.Annotations().SetDiagnostics(u"cc", {{Kestroeditor::dsError, {1, 1, 1, 4}, u"error: int?", u"cc", u"E7"}});
    const QJsonArray expected{Marker("cc", 8, {1, 1, 1, 4}, "error: int?", "cc", "E7"),
                              Marker("lint", 4, {2, 5, 2, 6}, "unused 'b'", "lint", "W1"),
                              Marker("lint", 1, {3, 11, 3, 14}, "\"quoted\" \\ & \u2028 note", "", "")};
    EXPECT_EQ(JsonText(ShownMarkers), Text(expected));

    // An edit above them moves the squiggles the editor draws.
    constexpr char16_t Squiggles[] =
        u"kestroDocumentModel().getAllDecorations().filter(function (d) { return /squiggly-(error|warning)/.test(d.options.className || ''); })"
        u".map(function (d) { return [d.range.startLineNumber, d.range.startColumn]; }).sort(function (a, b) { return a[0] - b[0]; })";
    EXPECT_EQ(JsonText(Squiggles), "[[1,1],[2,5]]");
    InsertAtLine(1, u"// new\n// lines\n");
    EXPECT_EQ(JsonText(Squiggles), "[[3,1],[4,5]]");

    // A new list replaces the owner's, an empty one removes it; other owners keep theirs.
    ASSERT_TRUE(WaitFor([&] { return editor.Content().rfind(u"// new", 0) == 0; }));
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsInformation, {5, 1, 5, 2}, u"info", u"", u""}});
    // One marker of `cc` and the new one of `lint`; had the new list been added to the old, there
    // would be four.
    EXPECT_EQ(Json(ShownMarkers).toArray().size(), 2);
    editor.Annotations().SetDiagnostics(u"cc", {});
    EXPECT_EQ(JsonText(ShownMarkers), Text(QJsonArray() << Marker("lint", 2, {5, 1, 5, 2}, "info", "", "")));

    // A new document starts with none, in the page and in the component.
    editor.SetContent(u"fresh\n");
    // With an empty filter the library gives the markers of every model and owner, so one left
    // behind on another model would be counted too.
    EXPECT_EQ(Json(u"monaco.editor.getModelMarkers({}).length").toInt(), 0);
    EXPECT_TRUE(editor.Annotations().Diagnostics().empty());
}

TEST_F(AnnotationsTest, TenThousandMarkersOnALargeDocumentAreAllShown) {
    auto& editor = Create();
    std::u16string text;
    for (int line = 0; line < 20000; ++line) text += u"int variable_" + KestroQt::ToU16String(QString::number(line)) + u" = 0;\n";
    editor.SetContent(text);
    std::vector<TDiagnostic> many;
    for (int i = 0; i < 10000; ++i) many.push_back({Kestroeditor::dsWarning, {2 * i + 1, 5, 2 * i + 1, 9}, u"unused", u"lint", u""});
    editor.Annotations().SetDiagnostics(u"lint", many);
    EXPECT_EQ(Json(u"monaco.editor.getModelMarkers({ owner: 'lint' }).length").toInt(), 10000);
}


TEST_F(AnnotationsTest, MarksFollowTheirLinesAndTheGlyphMarginTakesRealMousePresses) {
    auto& editor = Create();
    editor.SetContent(u"one\ntwo\nthree\nfour\n");
    int moves = 0;
    editor.Annotations().SetOnMarksChange([&](Kestroeditor::TObject&) { ++moves; });
    std::vector<std::pair<int, Kestro::TMouseButton>> presses;
    editor.Annotations().SetOnGlyphMarginClick([&](Kestroeditor::TObject&, std::int32_t line, Kestro::TMouseButton button, Kestro::TShiftState) {
        presses.emplace_back(line, button);
    });
    editor.Annotations().DefineMarkKind(u"warning-sign", {u"\u26A0", u"#ffcc00", u"a warning"});
    const auto bookmark = editor.Annotations().AddMark(u"bookmark", 2);
    const auto breakpoint = editor.Annotations().AddMark(u"breakpoint", 3);
    const auto own = editor.Annotations().AddMark(u"warning-sign", 4);
    // The glyph is the `content` of a ::before pseudo-element, which is in no DOM text and has to
    // be read from the computed style. That style gives it with its quotes, and JSON.stringify
    // escapes them once more, hence the backslashes in the expected text. Sorting goes by code
    // unit: U+25C6, U+25CF, U+26A0.
    constexpr char16_t Glyphs[] =
        u"Array.prototype.map.call(document.querySelectorAll('.kestro-mark'), function (e) {"
        u" return getComputedStyle(e, '::before').content; }).sort()";
    ASSERT_TRUE(WaitFor([&] { return JsonText(Glyphs) == "[\"\\\"◆\\\"\",\"\\\"●\\\"\",\"\\\"⚠\\\"\"]"; }, 20)) << JsonText(Glyphs);
    EXPECT_EQ(JsonText(u"editor.getOption(monaco.editor.EditorOption.glyphMargin)"), "true");

    // Two lines typed above the marks move them; the page reports where they went.
    InsertAtLine(1, u"zero\nzero again\n");
    // The line is part of the condition because a first report alone need not be the one wanted.
    // Both inserted lines count: the marks go from 2, 3 and 4 to 4, 5 and 6.
    ASSERT_TRUE(WaitFor([&] { return moves > 0 && editor.Annotations().Marks().size() == 3 && editor.Annotations().Marks()[0].Line == 4; }, 20));
    const std::vector<Kestroeditor::TGutterMark> expected = {{bookmark, u"bookmark", 4}, {breakpoint, u"breakpoint", 5}, {own, u"warning-sign", 6}};
    EXPECT_EQ(editor.Annotations().Marks(), expected);
    // A line break typed at the start of a mark's line takes the mark along with its text.
    InsertAtLine(4, u"\n");
    ASSERT_TRUE(WaitFor([&] { return editor.Annotations().Marks()[0].Line == 5; }, 20));
    EXPECT_EQ(editor.Annotations().NextMarkLine(u"breakpoint", 1), 6);

    // A press in the glyph margin beside line 3, with real mouse events.
    const QJsonArray at = Json(u"(function () { var l = editor.getLayoutInfo(); var r = editor.getDomNode().getBoundingClientRect();"
                               u" return [Math.round(r.left + l.glyphMarginLeft + l.glyphMarginWidth / 2),"
                               u" Math.round(r.top + editor.getTopForLineNumber(3) - editor.getScrollTop() + 5)]; })()").toArray();
    ASSERT_EQ(at.size(), 2);
    const QPoint point(at[0].toInt(), at[1].toInt());
    QTest::mouseClick(&Input(), Qt::LeftButton, {}, point);
    QTest::mouseClick(&Input(), Qt::RightButton, {}, point);
    ASSERT_TRUE(WaitFor([&] { return presses.size() >= 2; }, 20));
    EXPECT_EQ(presses[0], std::make_pair(3, Kestro::mbLeft));
    EXPECT_EQ(presses[1], std::make_pair(3, Kestro::mbRight));
    QTest::keyClick(&Input(), Qt::Key_Escape);  // closes the context menu

    // Toggling takes a mark away and puts one back; removed marks leave the margin.
    EXPECT_FALSE(editor.Annotations().ToggleMark(u"bookmark", 5));
    // Removed by its identifier, so the line it has moved to does not matter. With the bookmark
    // toggled off just before, only the breakpoint's glyph is left to wait for.
    EXPECT_TRUE(editor.Annotations().RemoveMark(own));
    ASSERT_TRUE(WaitFor([&] { return JsonText(Glyphs) == "[\"\\\"●\\\"\"]"; }, 20)) << JsonText(Glyphs);
    EXPECT_TRUE(editor.Annotations().ToggleMark(u"bookmark", 1));
    EXPECT_EQ(editor.Annotations().Marks(u"bookmark").size(), 1u);
    // A new document starts without marks.
    editor.SetContent(u"new\n");
    EXPECT_TRUE(editor.Annotations().Marks().empty());
    // Asks the page's model as well, since an empty list in the component would not show a
    // decoration left in the margin.
    EXPECT_EQ(JsonText(u"kestroDocumentModel().getAllDecorations().filter(function (d) { return d.options.glyphMarginClassName; }).length"), "0");
}

TEST_F(AnnotationsTest, HighlightsColourTheirRangesWithTheKindsLook) {
    auto& editor = Create();
    editor.SetContent(u"alpha beta\ngamma\n");
    editor.Annotations().DefineHighlightKind(u"found", {u"#00ff0080", u"#ff0000", false});
    editor.Annotations().SetHighlights(u"found", {{1, 7, 1, 11}});
    // This kind is not defined in the test, and its range is empty. It still shows because the
    // kind colours whole lines, which is the `true` in `[2,1,1,true]`; the kind defined above
    // covers just its range.
    editor.Annotations().SetHighlights(u"current-statement", {{2, 1, 2, 1}});
    constexpr char16_t Shown[] =
        u"kestroDocumentModel().getAllDecorations().filter(function (d) { return /kestro-highlight/.test(d.options.className || ''); })"
        u".map(function (d) { return [d.range.startLineNumber, d.range.startColumn, d.range.endColumn, d.options.isWholeLine]; })"
        u".sort(function (a, b) { return a[0] - b[0]; })";
    EXPECT_EQ(JsonText(Shown), "[[1,7,11,false],[2,1,1,true]]");
    // The decorations are in the model before the editor has drawn them, so the computed colour
    // can be read only after elements of the highlights exist.
    ASSERT_TRUE(WaitFor([&] { return Evaluate(u"document.querySelectorAll('.view-overlays .kestro-highlight-1, .view-overlays .kestro-highlight-2').length > 1") == QVariant(true); }, 20));
    // The alpha digits 80 are 128 of 255, which the browser reports as 0.5.
    EXPECT_EQ(Evaluate(u"getComputedStyle(document.querySelector('[class*=kestro-highlight-1]')).backgroundColor").toString(),
              QStringLiteral("rgba(0, 255, 0, 0.5)"));
    editor.Annotations().SetHighlights(u"found", {});
    EXPECT_EQ(JsonText(Shown), "[[2,1,1,true]]");
}

TEST_F(AnnotationsTest, ACustomThemeIsChosenWithTheThemeWriterAndItsColoursApply) {
    auto& editor = Create();
    editor.SetContent(u"// a comment\nint x;\n");
    // The definition mixes usable entries with a number in place of a rule, a rule without a token
    // and a colour that is not a string. The usable ones must still apply: #123456 is 18, 52, 86
    // in the decimal form the page reports.
    editor.Themes().Define(u"ocean", uR"({"base":"vs-dark","inherit":true,"rules":[{"token":"comment","foreground":"ff8800"}, 7, {"no":"token"}],)"
                                 uR"("colors":{"editor.background":"#123456","editor.foreground":"#abcdef","bad":3}})");
    editor.SetTheme(u"ocean");
    constexpr char16_t Background[] = u"getComputedStyle(document.querySelector('.monaco-editor .monaco-editor-background')).backgroundColor";
    ASSERT_TRUE(WaitFor([&] { return Evaluate(Background).toString() == QStringLiteral("rgb(18, 52, 86)"); }, 20))
        << Evaluate(Background).toString().toStdString();
    // Defined again with other colours, the theme on show changes.
    editor.Themes().Define(u"ocean", uR"({"base":"vs","inherit":false,"colors":{"editor.background":"#fedcba"}})");
    // SetTheme is not called again: the new definition alone has to repaint the editor, from
    // rgb(18, 52, 86) to #fedcba, which is rgb(254, 220, 186).
    ASSERT_TRUE(WaitFor([&] { return Evaluate(Background).toString() == QStringLiteral("rgb(254, 220, 186)"); }, 20))
        << Evaluate(Background).toString().toStdString();
}

// Every colour form the component lets through is one the library reads; a theme the
// library refuses all the same (here defined past the component, in the page) is
// reported, the theme on show stays, and a killed renderer comes back showing it.
TEST_F(AnnotationsTest, AThemeTheLibraryRefusesIsReportedAndARestoredPageShowsTheLastOneShown) {
    auto& editor = Create();
    int restored = 0;
    Engine().SetPageEventHandler([&](KestroQt::TPageEvent event, const QString&) {
        if (event == KestroQt::TPageEvent::Restored) ++restored;
    });
    std::vector<std::pair<std::u16string, std::u16string>> errors;
    editor.Themes().SetOnError([&](Kestroeditor::TObject&, std::u16string theme, std::u16string reason) { errors.emplace_back(theme, reason); });
    editor.SetContent(u"// a comment\nint x;\n");
    // Token rules are tried with six and eight digits, each with and without the number sign, and
    // editor colours with three, four, six and eight digits after it.
    editor.Themes().Define(u"ocean", uR"({"base":"vs-dark","inherit":true,)"
                                 uR"("rules":[{"token":"comment","foreground":"ff8800"},{"token":"keyword","foreground":"#FF880080","background":"12345678"},)"
                                 uR"({"token":"number","background":"#abcdef"}],)"
                                 uR"("colors":{"editor.background":"#123456","editor.foreground":"#abcdefcc","editorCursor.foreground":"#f80",)"
                                 uR"("editor.lineHighlightBackground":"#0f08","editor.selectionBackground":"#11223344"}})");
    editor.SetTheme(u"ocean");
    constexpr char16_t Background[] = u"getComputedStyle(document.querySelector('.monaco-editor .monaco-editor-background')).backgroundColor";
    const QString oceanBackground = QStringLiteral("rgb(18, 52, 86)");
    ASSERT_TRUE(WaitFor([&] { return Evaluate(Background).toString() == oceanBackground; }, 20)) << Evaluate(Background).toString().toStdString();
    // A refusal reaches the component after SetTheme has returned, so an empty error list says
    // something only once the page has caught up.
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    EXPECT_TRUE(errors.empty());

    // The rule's colour is a name instead of hex digits, which the library refuses when the theme
    // is put on show, not when it is defined.
    Evaluate(uR"(kestroDefineTheme('storm', '{"base":"vs","rules":[{"token":"comment","foreground":"green"}]}'); true)");
    editor.SetTheme(u"storm");
    EXPECT_EQ(editor.Theme(), u"storm");  // until the page reports
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); }, 20)) << "no report of the refused theme";
    EXPECT_EQ(errors, (std::vector<std::pair<std::u16string, std::u16string>>{{u"storm", u"Illegal value for token color: green"}}));
    EXPECT_EQ(editor.Theme(), u"ocean");
    EXPECT_EQ(Evaluate(Background).toString(), oceanBackground);
    // The library is on the theme shown again: a redefinition of it shows at once.
    editor.Themes().Define(u"ocean", uR"({"base":"vs-dark","inherit":true,"colors":{"editor.background":"#102030"}})");
    const QString redefined = QStringLiteral("rgb(16, 32, 48)");
    ASSERT_TRUE(WaitFor([&] { return Evaluate(Background).toString() == redefined; }, 20)) << Evaluate(Background).toString().toStdString();

    const qint64 pid = Engine().View()->page()->renderProcessPid();
    // The check must come before the kill: on POSIX a pid of 0 would signal the test's own process
    // group, and -1 every process it may signal.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return restored == 1 && Engine().IsPageReady(); }, 60)) << "the page did not come back";
    WatchPageMessages();
    ASSERT_TRUE(WaitFor([&] { return Evaluate(Background).toString() == redefined; }, 20)) << Evaluate(Background).toString().toStdString();
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    EXPECT_EQ(editor.Theme(), u"ocean");
    // Still the one report from before the kill: the restored page went straight to the last theme
    // shown and did not try the refused one again.
    EXPECT_EQ(errors.size(), 1U);
}

TEST_F(AnnotationsTest, NextAndPreviousDifferenceVisitEachChangeInOrderAndTheCountIsReported) {
    auto& editor = Create();
    std::vector<std::pair<int, int>> reports;
    editor.Annotations().SetOnDifferencesChange([&](Kestroeditor::TObject&, std::int32_t count, std::int32_t current) { reports.emplace_back(count, current); });
    editor.SetMode(emCompare);
    editor.SetOriginalContent(u"a\nb\nc\nd\ne\nf\ng\nh\n");
    editor.SetContent(u"a\nB\nc\nd\ne\nf\nG\nh\nadded\n");
    ASSERT_TRUE(WaitFor([&] { return editor.Annotations().DifferenceCount() == 3; }, 20)) << editor.Annotations().DifferenceCount();
    const std::u16string cursor = u"diffeditor.getModifiedEditor().getPosition().lineNumber";
    std::vector<int> visited;
    std::vector<int> current;
    // Four steps over three differences, so the last wraps round: `step % 3 + 1` runs 1, 2, 3, 1.
    // The cursor has moved in the page when the call returns, but the component's current
    // difference follows with a report and is waited for.
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(editor.Annotations().NextDifference());
        visited.push_back(Evaluate(cursor).toInt());
        ASSERT_TRUE(WaitFor([&] { return editor.Annotations().CurrentDifference() == (step % 3) + 1; }, 20)) << step;
        current.push_back(editor.Annotations().CurrentDifference());
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 7, 9, 2}));
    EXPECT_EQ(current, (std::vector<int>{1, 2, 3, 1}));
    visited.clear();
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(editor.Annotations().PreviousDifference());
        visited.push_back(Evaluate(cursor).toInt());
    }
    EXPECT_EQ(visited, (std::vector<int>{9, 7, 2}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(3, 1));
    // Outside compare mode there is nothing to go to.
    editor.SetMode(Kestroeditor::emEditor);
    EXPECT_FALSE(editor.Annotations().NextDifference());
    EXPECT_EQ(editor.Annotations().DifferenceCount(), 0);
}


// Everything of the annotations comes back in a page whose renderer was killed: in the
// single editor, and on the modified side of a compare that showed the document anew.
class AnnotationsRecoveryTest : public AnnotationsTest, public ::testing::WithParamInterface<bool> {
protected:
    // A member, not a local of Write(), because the directory and its files are deleted with the
    // object and have to last until the test ends.
    QTemporaryDir Folder;
    // Gives the full path. The file is closed, and so completely written, when `file` goes out of
    // scope, before the caller opens it. The check on opening is an EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    QString Write(const char* name, const QByteArray& bytes) const {
        const QString path = Folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_P(AnnotationsRecoveryTest, AKilledRendererShowsEveryAnnotationAgain) {
    const bool compare = GetParam();
    auto& editor = Create();
    int restored = 0;
    Engine().SetPageEventHandler([&](KestroQt::TPageEvent event, const QString&) {
        if (event == KestroQt::TPageEvent::Restored) ++restored;
    });
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(Write("shown.cpp", "int a;\nint b;\nint c;\nint d;\n"))));
    editor.Themes().Define(u"ocean", uR"({"base":"vs-dark","inherit":true,"colors":{"editor.background":"#123456"}})");
    editor.SetTheme(u"ocean");
    editor.Annotations().DefineMarkKind(u"flag", {u"F", u"#00ff00", u""});
    editor.Annotations().DefineHighlightKind(u"found", {u"#00ff0080", u"", false});
    std::vector<int> presses;
    editor.Annotations().SetOnGlyphMarginClick([&](Kestroeditor::TObject&, std::int32_t line, Kestro::TMouseButton, Kestro::TShiftState) { presses.push_back(line); });
    std::vector<std::pair<int, int>> differences;
    editor.Annotations().SetOnDifferencesChange([&](Kestroeditor::TObject&, std::int32_t count, std::int32_t current) { differences.emplace_back(count, current); });
    editor.Assist().SetTimeout(5000);
    int asked = 0;
    editor.Assist().SetCompletionHandler(u"cpp", [&](Kestroeditor::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::TCompletionReply reply) {
        ++asked;
        reply.Answer({{u"restored_item", Kestroeditor::ckText}});
    });
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsError, {2, 5, 2, 6}, u"b?", u"lint", u""}});
    editor.Annotations().SetHighlights(u"found", {{3, 1, 3, 4}});
    editor.Annotations().AddMark(u"flag", 4);
    InsertAtLine(1, u"// top\n");  // the mark moves to line 5, and the page says so
    // The mark's line and the text are waited for separately, so that the component has both
    // before the compare builds a new view or the renderer dies. What it holds then is what can be
    // restored.
    ASSERT_TRUE(WaitFor([&] { return !editor.Annotations().Marks().empty() && editor.Annotations().Marks()[0].Line == 5; }, 20));
    ASSERT_TRUE(WaitFor([&] { return editor.Content().rfind(u"// top\n", 0) == 0; }, 20));
    if (compare) {
        ASSERT_TRUE(editor.CompareFile(KestroQt::ToU16String(Write("original.cpp", "int a;\nint b;\nint c;\n"))));
        // The two differences are the comment line inserted at the top and `int d;`, which the
        // original file lacks at the end.
        ASSERT_TRUE(WaitFor([&] { return editor.Annotations().DifferenceCount() == 2; }, 20)) << editor.Annotations().DifferenceCount();
        editor.SetTheme(u"ocean");  // the new view came with the create scripts' theme
    }
    const std::u16string shownEditor = compare ? u"diffeditor.getModifiedEditor()" : u"editor";
    // One value for the whole state: markers, lines with glyphs, lines with highlights, whether
    // the glyph margin is on, and the background. Comparing it at once means the wait ends only
    // when all five are right together.
    constexpr char16_t Everything[] =
        u"(function () { var m = kestroDocumentModel(); var d = m.getAllDecorations();"
        u" return [monaco.editor.getModelMarkers({ resource: m.uri }).map(function (x) { return [x.owner, x.startLineNumber, x.message]; }),"
        u" d.filter(function (x) { return x.options.glyphMarginClassName; }).map(function (x) { return x.range.startLineNumber; }),"
        u" d.filter(function (x) { return /kestro-highlight/.test(x.options.className || ''); }).map(function (x) { return x.range.startLineNumber; }),"
        u" kestroDocumentEditor().getOption(monaco.editor.EditorOption.glyphMargin),"
        u" getComputedStyle(document.querySelector('.monaco-editor .monaco-editor-background')).backgroundColor]; })()";
    // The highlight moved with the edit in the page (the editor keeps a marker's data as
    // set and moves only its squiggle); a compare showed both again where the component
    // moved them with the same edit.
    const std::string before = compare ? R"x([[["lint",3,"b?"]],[5],[4],true,"rgb(18, 52, 86)"])x"
                                       : R"x([[["lint",2,"b?"]],[5],[4],true,"rgb(18, 52, 86)"])x";
    ASSERT_TRUE(WaitFor([&] { return JsonText(Everything) == before; }, 20)) << JsonText(Everything);

    const qint64 pid = Engine().View()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    // Emptied before the kill, so that the wait further down can be met only by a report from the
    // restored page and not by an earlier one.
    differences.clear();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return restored == 1 && Engine().IsPageReady(); }, 60)) << "the page did not come back";
    WatchPageMessages();
    // The diagnostics and highlights where the edit moved them, the mark where the page
    // last reported it.
    const std::string expected = R"x([[["lint",3,"b?"]],[5],[4],true,"rgb(18, 52, 86)"])x";
    ASSERT_TRUE(WaitFor([&] { return JsonText(Everything) == expected; }, 20)) << JsonText(Everything);
    if (compare) {
        ASSERT_TRUE(WaitFor([&] { return !differences.empty() && differences.back().first == 2; }, 20)) << "no differences after the restore";
    }

    // The restored page asks the handler and reports presses in the glyph margin.
    EXPECT_EQ(Evaluate(shownEditor + u".focus(); " + shownEditor + u".setPosition({ lineNumber: 1, column: 1 }); " + shownEditor + u".hasTextFocus()"),
              QVariant(true));
    // Ctrl+Space asks for suggestions where the cursor is, which needs the focus set just before.
    // The list must then hold exactly the handler's one item, so suggestions from another source
    // would fail the comparison.
    QTest::keyClick(&Input(), Qt::Key_Space, Qt::ControlModifier);
    constexpr char16_t Suggestions[] = u"Array.prototype.map.call(document.querySelectorAll('.suggest-widget.visible .monaco-list-row .label-name'), function (e) { return e.textContent; }).join()";
    ASSERT_TRUE(WaitFor([&] { return Evaluate(Suggestions).toString() == QStringLiteral("restored_item"); }, 20)) << Evaluate(Suggestions).toString().toStdString();
    QTest::keyClick(&Input(), Qt::Key_Escape);
    const QJsonArray at = Json(u"(function () { var e = " + shownEditor + u"; var l = e.getLayoutInfo(); var r = e.getDomNode().getBoundingClientRect();"
                               u" return [Math.round(r.left + l.glyphMarginLeft + l.glyphMarginWidth / 2), Math.round(r.top + e.getTopForLineNumber(2) - e.getScrollTop() + 5)]; })()").toArray();
    ASSERT_EQ(at.size(), 2);
    QTest::mouseClick(&Input(), Qt::LeftButton, {}, QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(WaitFor([&] { return !presses.empty(); }, 20));
    EXPECT_EQ(presses.back(), 2);
    Console.Forget(QStringLiteral("Illegal value for lineNumber"));  // the diff editor's own, during fast changes
}

// The lambda names the runs, so a failure reads `/SingleEditor` or `/Compare` instead of `/0` or
// `/1`. GoogleTest requires such names to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Views, AnnotationsRecoveryTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Compare" : "SingleEditor"); });

}  // namespace
}  // namespace KestroBrowserTest
