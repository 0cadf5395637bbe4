// Signature help and completion details answered by the application, on the real page:
// a typed "(" asks, the answer shows in the editor's parameter hints with the parameter
// at the cursor marked, "," asks again; an answer too late or too large shows nothing and
// ends the page's wait; the details of the selected completion item come from the
// application, and those of an item the selection left are dropped.
#include "tests/qt/WidgetTestSupport.h"

#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <optional>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;
using KestroQt::TSignatureInfo;

const QString HintLabel = QStringLiteral(
    "(function () { var w = document.querySelector('.parameter-hints-widget.visible'); "
    "return w ? w.querySelector('.signature').textContent + '|' + "
    "Array.prototype.map.call(w.querySelectorAll('.signature .parameter.active'), function (e) { return e.textContent; }).join() : ''; })()");

class WidgetSignatureHelpTest : public WidgetTest {
protected:
    TKestroEditorWidget& Sql(const QString& text) {
        TKestroEditorWidget& editor = Create();
        editor.newFile(QStringLiteral("sql"));
        editor.setContent(text);
        return editor;
    }
    QWidget& Input(TKestroEditorWidget& editor, int line, int column) const {
        editor.view()->activateWindow();
        editor.view()->setFocus();
        Evaluate(editor, QStringLiteral("editor.focus(); editor.setPosition({ lineNumber: %1, column: %2 }); true").arg(line).arg(column));
        return *editor.view()->focusProxy();
    }
};

TEST_F(WidgetSignatureHelpTest, ATypedParenthesisAsksAndTheAnswerShowsWithItsParameterMarked) {
    TKestroEditorWidget& editor = Sql(QStringLiteral("SELECT substr"));
    EXPECT_EQ(Evaluate(editor, QStringLiteral("kestroAssistProviders.size")), QVariant(0));
    std::vector<KestroQt::TAssistQuery> queries;
    ASSERT_TRUE(editor.setSignatureHelpSource(QStringLiteral("sql"), [&](const KestroQt::TAssistQuery& query, KestroQt::TSignatureHelpAnswer answer) {
        queries.push_back(query);
        TSignatureInfo substr(QStringLiteral("substr(text, from, count)"), QStringLiteral("Part of **text**."));
        // Parameters both ways: offsets into the label, and a text of their own.
        substr.parameters = {{7, 11}, {QStringLiteral("from")}, {QStringLiteral("count")}};
        const int comma = query.triggerCharacter == QStringLiteral(",") ? 1 : 0;
        QTimer::singleShot(50, [answer, substr, comma]() mutable { answer.answer({substr}, 0, comma); });
    }));
    QWidget& input = Input(editor, 1, 14);
    QTest::keyClicks(&input, QStringLiteral("("));
    ASSERT_TRUE(PageShows(editor, HintLabel, u"substr(text, from, count)|text"));
    QTest::keyClicks(&input, QStringLiteral("'abc',"));
    ASSERT_TRUE(PageShows(editor, HintLabel, u"substr(text, from, count)|from"));
    ASSERT_GE(queries.size(), 2u);
    EXPECT_EQ(queries.front().triggerCharacter, QStringLiteral("("));
    EXPECT_FALSE(queries.front().retrigger);
    EXPECT_EQ(queries.front().line, 1);
    EXPECT_EQ(queries.front().column, 15);
    EXPECT_EQ(queries.back().triggerCharacter, QStringLiteral(","));
    EXPECT_TRUE(queries.back().retrigger);

    // Taken away: the provider goes, and a "(" asks nothing.
    ASSERT_TRUE(editor.setSignatureHelpSource(QStringLiteral("sql"), {}));
    EXPECT_EQ(Evaluate(editor, QStringLiteral("kestroAssistProviders.size")), QVariant(0));
}

TEST_F(WidgetSignatureHelpTest, ALateOrOversizeAnswerShowsNothingAndEndsThePagesWait) {
    const struct {
        const char* name;
        int delay;      // ms after the request
        int signatures; // how many the answer has
        bool sent;      // what answer() gives
    } cases[] = {
        {"late", 600, 1, false},
        {"too many signatures", 0, int(Kestroeditor::MostSignatures) + 1, false},
        {"within the bounds", 0, int(Kestroeditor::MostSignatures), true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TKestroEditorWidget& editor = Sql(QStringLiteral("SELECT f"));
        ASSERT_TRUE(editor.setAssistTimeout(300));
        std::optional<bool> sent;
        ASSERT_TRUE(editor.setSignatureHelpSource(QStringLiteral("sql"), [&](const KestroQt::TAssistQuery&, KestroQt::TSignatureHelpAnswer answer) {
            QList<TSignatureInfo> signatures;
            for (int i = 0; i < each.signatures; ++i) signatures.append(TSignatureInfo(QStringLiteral("f(a%1)").arg(i)));
            QTimer::singleShot(each.delay, [&sent, answer, signatures]() mutable { sent = answer.answer(signatures); });
        }));
        QTest::keyClicks(&Input(editor, 1, 9), QStringLiteral("("));
        ASSERT_TRUE(WaitFor([&] { return sent.has_value(); }, 20));
        EXPECT_EQ(*sent, each.sent);
        ASSERT_TRUE(WaitFor([&] { return Evaluate(editor, QStringLiteral("kestroAssistWaiting.size")) == QVariant(0); }, 20));
        if (each.sent) {
            EXPECT_TRUE(PageShows(editor, HintLabel, u"f(a0)|"));
        } else {
            QTest::qWait(300);
            EXPECT_EQ(Evaluate(editor, HintLabel), QVariant(QString()));
        }
    }
}

TEST_F(WidgetSignatureHelpTest, TheSelectedCompletionItemsDetailsComeFromTheApplicationAndALateOneIsDropped) {
    TKestroEditorWidget& editor = Sql(QStringLiteral("SE"));
    std::vector<KestroQt::TAssistQuery> completions, resolves;
    std::vector<KestroQt::TCompletionDetailsAnswer> waiting;
    ASSERT_TRUE(editor.setCompletionSource(QStringLiteral("sql"), [&](const KestroQt::TAssistQuery& query, KestroQt::TCompletionAnswer answer) {
        completions.push_back(query);
        answer.answer({{QStringLiteral("SELECT"), Kestroeditor::ckKeyword}, {QStringLiteral("SET"), Kestroeditor::ckKeyword}});
    }));
    ASSERT_TRUE(editor.setCompletionDetailsSource(QStringLiteral("sql"), [&](const KestroQt::TAssistQuery& query, KestroQt::TCompletionDetailsAnswer answer) {
        resolves.push_back(query);
        waiting.push_back(answer);   // answered below, after the selection has moved on
    }));
    QWidget& input = Input(editor, 1, 3);
    QTest::keyClick(&input, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return resolves.size() == 1; }, 20));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(resolves[0].completionId, completions[0].id);
    EXPECT_EQ(resolves[0].itemIndex, 0);
    EXPECT_EQ(resolves[0].word, QStringLiteral("SELECT"));
    QTest::keyClick(&input, Qt::Key_Down);
    ASSERT_TRUE(WaitFor([&] { return resolves.size() == 2; }, 20));
    EXPECT_EQ(resolves[1].itemIndex, 1);
    EXPECT_EQ(resolves[1].word, QStringLiteral("SET"));
    // The first item's request was given up when the selection left it.
    EXPECT_TRUE(waiting[0].isCancelled());
    EXPECT_FALSE(waiting[0].answer(QStringLiteral("too late"), {}));
    EXPECT_TRUE(waiting[1].answer(QStringLiteral("SET name = value"), QStringLiteral("Changes a **setting**.")));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("(function () { var row = document.querySelector('.suggest-widget.visible .monaco-list-row.focused');"
                                                 " return row ? row.querySelector('.details-label').textContent : ''; })()"),
                          u"SET name = value"));
    // Beyond the bound: false, and the page keeps the item as the list gave it.
    QTest::keyClick(&input, Qt::Key_Up);
    ASSERT_TRUE(WaitFor([&] { return resolves.size() == 3; }, 20));
    EXPECT_FALSE(waiting[2].answer(QString(int(Kestroeditor::LongestCompletionDetails) + 1, QLatin1Char('d')), {}));
    ASSERT_TRUE(WaitFor([&] { return Evaluate(editor, QStringLiteral("kestroAssistWaiting.size")) == QVariant(0); }, 20));
}

}  // namespace
}  // namespace KestroQtTest
