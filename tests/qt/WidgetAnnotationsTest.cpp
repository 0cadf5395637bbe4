// The widget's annotations and assistance on the real page: nothing reaches the page
// until a signal has a receiver or a writer is used; glyph-margin presses, marks that
// move and the differences become signals; a completion source answers later; Qt's
// colours become the kinds' looks; bad input gives false.
#include "tests/qt/WidgetTestSupport.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

// Only the static meta object is read, so no widget or page is needed. A name that is not declared
// gives index -1 and an invalid property, which the isValid check stops at before the other
// answers could mislead.
TEST(WidgetAnnotationsMetaTest, TheDifferencesAreRunTimePropertiesThatTheSignalNotifies) {
    const QMetaObject& meta = TKestroEditorWidget::staticMetaObject;
    for (const char* name : {"DifferenceCount", "CurrentDifference"}) {
        SCOPED_TRACE(name);
        const QMetaProperty property = meta.property(meta.indexOfProperty(name));
        ASSERT_TRUE(property.isValid());
        EXPECT_FALSE(property.isDesignable());
        EXPECT_FALSE(property.isStored());
        EXPECT_FALSE(property.isWritable());
        EXPECT_EQ(property.notifySignal().name(), QByteArray("differencesChanged"));
    }
}

class WidgetAnnotationsTest : public WidgetTest {
protected:
    // Gives the widget that synthetic input must go to: the web view hands its focus to a child,
    // its focus proxy, and that child takes the keys and presses for the page. The proxy is
    // dereferenced at once, so the view must already have one when this is called.
    QWidget& Input(TKestroEditorWidget& editor) const {
        editor.view()->activateWindow();
        editor.view()->setFocus();
        return *editor.view()->focusProxy();
    }
};

TEST_F(WidgetAnnotationsTest, AGlyphMarginPressIsASignalOnceSomethingListens) {
    TKestroEditorWidget& editor = Create();
    editor.setContent(QStringLiteral("one\ntwo\nthree\n"));
    const QString margin = QStringLiteral("editor.getOption(monaco.editor.EditorOption.glyphMargin)");
    // Read before the spy exists, because making the spy connects to the signal, and that
    // connection alone turns the margin on.
    EXPECT_EQ(Evaluate(editor, margin), QVariant(false)) << "nothing listens: the page is as before";
    QSignalSpy presses(&editor, &TKestroEditorWidget::glyphMarginClicked);
    EXPECT_EQ(Evaluate(editor, margin), QVariant(true));
    const QVariantList at = Evaluate(editor, QStringLiteral("(function () { var l = editor.getLayoutInfo();"
                                                            " return [Math.round(l.glyphMarginLeft + l.glyphMarginWidth / 2),"
                                                            " Math.round(editor.getTopForLineNumber(2) - editor.getScrollTop() + 5)]; })()"))
                                .toList();
    ASSERT_EQ(at.size(), 2);
    // Shift is held so that the signal's third argument has something other than the default to
    // carry.
    QTest::mouseClick(&Input(editor), Qt::LeftButton, Qt::ShiftModifier, QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(WaitFor([&] { return presses.count() == 1; }, 20));
    EXPECT_EQ(presses[0][0].toInt(), 2);
    EXPECT_EQ(presses[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(presses[0][2].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
}

TEST_F(WidgetAnnotationsTest, MarksTakeTheKindsQtColourAndMoveWithTheirLines) {
    TKestroEditorWidget& editor = Create();
    editor.setContent(QStringLiteral("a\nb\nc\n"));
    QSignalSpy moved(&editor, &TKestroEditorWidget::marksMoved);
    // An alpha of 128 out of 255 is about 0.502, which the page's computed style gives as 0.5
    // below.
    ASSERT_TRUE(editor.defineMarkKind(QStringLiteral("half-red"), QStringLiteral("R"), QColor(255, 0, 0, 128)));
    EXPECT_FALSE(editor.defineMarkKind(QStringLiteral("no colour"), QStringLiteral("R"), QColor()));
    EXPECT_EQ(editor.addMark(QStringLiteral("unknown"), 1), 0);
    EXPECT_EQ(editor.addMark(QStringLiteral("half-red"), 9), 0);
    ASSERT_GT(editor.addMark(QStringLiteral("half-red"), 2), 0);
    // The bookmark kind works without a defineMarkKind call in this test.
    EXPECT_TRUE(editor.toggleMark(QStringLiteral("bookmark"), 3));
    // Gives an empty text while the page has no such element yet, so the wait can ask again until
    // the mark is drawn.
    const QString colour = QStringLiteral("(function () { var e = document.querySelector('.kestro-mark-1'); return e ? getComputedStyle(e, '::before').color : ''; })()");
    ASSERT_TRUE(WaitFor([&] { return Evaluate(editor, colour) == QVariant(QStringLiteral("rgba(255, 0, 0, 0.5)")); }, 20)) << Evaluate(editor, colour).toString().toStdString();
    Evaluate(editor, QStringLiteral("editor.executeEdits('test', [{ range: new monaco.Range(1, 1, 1, 1), text: 'new\\n' }]); true"));
    ASSERT_TRUE(WaitFor([&] { return moved.count() > 0; }, 20));
    EXPECT_EQ(editor.markLines(), (QList<int>{3, 4}));
    EXPECT_EQ(editor.markLines(QStringLiteral("bookmark")), QList<int>{4});
    EXPECT_EQ(editor.nextMarkLine(QStringLiteral("bookmark"), 4), 4);
}

TEST_F(WidgetAnnotationsTest, TheDifferencesAreReportedOnceTheSignalHasAReceiver) {
    TKestroEditorWidget& editor = Create();
    const QString file = WriteFile("now.txt", "one\ntwo\nthree\nfour\n");
    const QString original = WriteFile("before.txt", "one\nTWO\nthree\nFOUR\n");
    ASSERT_TRUE(editor.openFile(file));
    // Connected before the comparison starts, since the differences are reported only while the
    // signal has a receiver.
    QSignalSpy changes(&editor, &TKestroEditorWidget::differencesChanged);
    ASSERT_TRUE(editor.compareFile(original));
    ASSERT_TRUE(WaitFor([&] { return editor.differenceCount() == 2; }, 20));
    ASSERT_TRUE(editor.nextDifference());
    // The current difference counts from 1 and arrives after nextDifference has returned, so each
    // step is waited for before the next one.
    ASSERT_TRUE(WaitFor([&] { return editor.currentDifference() == 1; }, 20));
    ASSERT_TRUE(editor.nextDifference());
    ASSERT_TRUE(WaitFor([&] { return editor.currentDifference() == 2; }, 20));
    EXPECT_EQ(changes.last().at(0).toInt(), 2);
    EXPECT_EQ(changes.last().at(1).toInt(), 2);
}

TEST_F(WidgetAnnotationsTest, AColourTheLibraryCannotReadGivesFalseAndARefusalInThePageIsASignal) {
    TKestroEditorWidget& editor = Create();
    // A colour name is not a hex colour, so the definition is refused at the call, before any
    // theme is chosen.
    EXPECT_FALSE(editor.defineTheme(QStringLiteral("t"), QStringLiteral(R"({"base":"vs","rules":[{"token":"comment","foreground":"blue"}]})")));
    ASSERT_TRUE(editor.defineTheme(QStringLiteral("ocean"), QStringLiteral(R"({"base":"vs-dark","colors":{"editor.background":"#123456"}})")));
    // Chosen first so that there is a theme in force to keep when the next one is refused.
    editor.setTheme(QStringLiteral("ocean"));
    QSignalSpy refused(&editor, &TKestroEditorWidget::themeRefused);
    // Defined past the component, in the page: the library refuses it when it is chosen.
    Evaluate(editor, QStringLiteral(R"(kestroDefineTheme('storm', '{"base":"vs","colors":{"editor.foreground":"#abc"}}'); true)"));
    editor.setTheme(QStringLiteral("storm"));
    ASSERT_TRUE(WaitFor([&] { return refused.count() == 1; }, 20));
    EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("storm"));
    EXPECT_EQ(refused.at(0).at(1).toString(), QStringLiteral("Illegal value for token color: #abc"));
    // The refused name does not stay behind as the widget's theme.
    EXPECT_EQ(editor.theme(), QStringLiteral("ocean"));
}

TEST_F(WidgetAnnotationsTest, AnAnswerBeyondItsBoundGivesFalseAndThePageStopsWaiting) {
    TKestroEditorWidget& editor = Create();
    editor.newFile(QStringLiteral("cpp"));
    editor.setContent(QStringLiteral("int main() {}\n"));
    std::vector<bool> sent;
    // The source answers inside the call with one paragraph more than the bound. It records what
    // answer() gave and then whether the request is still open; both are false, so a refused
    // answer uses the request up.
    ASSERT_TRUE(editor.setHoverSource(QStringLiteral("cpp"), [&](const KestroQt::TAssistQuery&, KestroQt::THoverAnswer answer) {
        sent.push_back(answer.answer(QStringList(static_cast<int>(Kestroeditor::MostHoverParagraphs) + 1, QStringLiteral("p"))));
        sent.push_back(answer.isPending());
    }));
    // Column 6 lies inside the word main, which begins at column 5, so the hover has a word to ask
    // about.
    Evaluate(editor, QStringLiteral("editor.setPosition({ lineNumber: 1, column: 6 }); editor.trigger('test', 'editor.action.showHover', {}); true"));
    ASSERT_TRUE(WaitFor([&] { return !sent.empty(); }, 20));
    EXPECT_EQ(sent, (std::vector<bool>{false, false}));
    // The refusal must reach the page too, or its entry for this request would stay in the waiting
    // map.
    ASSERT_TRUE(WaitFor([&] { return Evaluate(editor, QStringLiteral("kestroAssistWaiting.size")) == QVariant(0); }, 20));
}

TEST_F(WidgetAnnotationsTest, ACompletionSourceMayAnswerLaterAndBadInputGivesFalse) {
    TKestroEditorWidget& editor = Create();
    editor.newFile(QStringLiteral("sql"));
    editor.setContent(QStringLiteral("SEL"));
    std::vector<KestroQt::TAssistQuery> queries;
    ASSERT_TRUE(editor.setCompletionSource(QStringLiteral("sql"), [&](const KestroQt::TAssistQuery& query, KestroQt::TCompletionAnswer answer) {
        queries.push_back(query);
        // The answer is copied into the timer's function, so it can still be used 100 ms after the
        // source has returned.
        QTimer::singleShot(100, [answer]() mutable { answer.answer({{QStringLiteral("SELECT"), Kestroeditor::ckKeyword}}); });
    }));
    EXPECT_FALSE(editor.setCompletionSource(QString(), [](const KestroQt::TAssistQuery&, KestroQt::TCompletionAnswer) {}));
    EXPECT_FALSE(editor.setAssistTimeout(0));
    EXPECT_FALSE(editor.defineTheme(QStringLiteral("t"), QStringLiteral("{\"base\":\"nope\"}")));
    EXPECT_FALSE(editor.setDiagnostics(QStringLiteral("lint"), {{Kestroeditor::dsError, {2, 1, 2, 1}, QStringLiteral("m"), {}, {}}}));
    EXPECT_TRUE(editor.setDiagnostics(QStringLiteral("lint"), {{Kestroeditor::dsError, {1, 1, 1, 4}, QStringLiteral("m"), {}, {}}}));
    // Column 4 is right after the L, which makes SEL the word that the query carries.
    EXPECT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.setPosition({ lineNumber: 1, column: 4 }); editor.hasTextFocus()")), QVariant(true));
    QTest::keyClick(&Input(editor), Qt::Key_Space, Qt::ControlModifier);
    // Joins the labels of all visible rows, so the comparison also fails if the list offers
    // anything besides SELECT.
    ASSERT_TRUE(PageShows(editor, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.suggest-widget.visible .monaco-list-row .label-name'),"
                                                 " function (e) { return e.textContent; }).join()"),
                          u"SELECT"));
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].word, QStringLiteral("SEL"));
    EXPECT_EQ(queries[0].language, QStringLiteral("sql"));
}

}  // namespace
}  // namespace KestroQtTest
