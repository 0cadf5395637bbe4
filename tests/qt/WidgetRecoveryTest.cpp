// What the user sees is what is saved, and the widget outlives its page: typing and
// saving at once, and a widget deleted from inside each of its own signals (the page
// signals included, with the renderer killed by its own process id).
#include "tests/qt/WidgetTestSupport.h"

#include "platform/qt/QtText.h"

#include <QPointer>
#include <QTest>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

// Kills the page's renderer process and returns at once; the widget hears of the loss later, from
// the event loop. The assertions leave this function only, not the test that called it.
void KillRenderer(TKestroEditorWidget& editor) {
    // A new renderer reports its id a little after it has started.
    QPointer<QWebEngineView> view(editor.view());
    // The id must be above zero before it is used: kill() with 0 would signal the test's own
    // process group. The guarded pointer covers a view that goes away while the wait runs events.
    ASSERT_TRUE(WaitFor([&] { return view && view->page()->renderProcessPid() > 0; }, 30));
    const qint64 pid = view->page()->renderProcessPid();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
}

// Name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores. Size is in bytes and must be at least 40, the length of the tail that the test
// compares.
struct TSaveCase {
    const char* Name;
    std::size_t Size;
};

class SaveAfterTypingTest : public WidgetTest, public ::testing::WithParamInterface<TSaveCase> {};

// A few tries per size (each one types and saves a 10 MB text at once); every key
// must be in the file every time.
TEST_P(SaveAfterTypingTest, TheFileHoldsEveryKeyTypedJustBefore) {
    constexpr int Tries = 3;
    const TSaveCase size = GetParam();
    std::string text;
    text.reserve(size.Size + 64);
    // A line is 22 characters plus the digits of its number, 28 for a six-digit one, so the 40
    // bytes kept free are enough and the text never passes Size. The resize then only adds dots up
    // to the exact size.
    for (int line = 0; text.size() + 40 < size.Size; ++line) text += "line " + std::to_string(line) + " of the document\n";
    text.resize(size.Size, '.');
    const QString path = WriteFile("typed.txt", text);
    TKestroEditorWidget& editor = Create();
    ASSERT_TRUE(editor.openFile(path));
    // Only the length is polled, which spares carrying 10 MB over for each try. Bytes and the
    // page's UTF-16 units agree because the text is plain ASCII with single line feeds.
    ASSERT_TRUE(WaitFor([&] {
        return Evaluate(editor, QStringLiteral("editor.getModel().getValueLength()")).toLongLong() == static_cast<qint64>(text.size());
    }));
    editor.view()->setFocus();
    ASSERT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
    // The cursor goes to the end of the text, so typed keys are appended there, just as `text`
    // grows below.
    QTest::keyClick(editor.view()->focusProxy(), Qt::Key_End, Qt::ControlModifier);

    int missed = 0;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        // The tries type "vwxyza", "vwxyzb" and "vwxyzc"; the last letter shows which try a file's
        // end comes from.
        const std::string keys = std::string("vwxyz").substr(0, 5) + static_cast<char>('a' + attempt);
        QTest::keyClicks(editor.view()->focusProxy(), QString::fromStdString(keys));
        ASSERT_TRUE(editor.saveFile());  // at once, as Ctrl+S in an application does
        EXPECT_TRUE(editor.lastSaveSynced());
        text += keys;
        const std::string saved = KestroTest::ReadBytes(path.toStdString());
        // The sizes are compared first, which also keeps the subtraction of 40 from wrapping on a
        // short file. The last 40 bytes cover everything typed, at most 18 bytes after three
        // tries, without comparing the whole text.
        const bool whole = saved.size() == text.size() && saved.compare(saved.size() - 40, 40, text, text.size() - 40, 40) == 0;
        if (!whole) ++missed;
        EXPECT_TRUE(whole) << size.Name << " try " << attempt << ": the file has " << saved.size() << " bytes, ends \""
                           << saved.substr(saved.size() - std::min<std::size_t>(saved.size(), 20)) << "\"";
    }
    // Printed on success too, so the log holds a figure for each size that gets this far.
    std::fprintf(stderr, "[figure] %s: %d of %d saves right after typing missed keys\n", size.Name, missed, Tries);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveAfterTypingTest,
                         ::testing::Values(TSaveCase{"OneKilobyte", 1024}, TSaveCase{"OneMegabyte", 1u << 20},
                                           TSaveCase{"TenMegabytes", 10u << 20}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One signal of the widget, how to connect a slot to it, and how to make the page raise it.
struct TSignalCase {
    const char* Name;
    std::function<void(TKestroEditorWidget&, std::function<void()>)> Connect;
    std::function<void(TKestroEditorWidget&)> Raise;
};

// Turns signals with different arguments into one type that fits the table. Args are deduced from
// the member pointer, and the lambda connected here takes them and drops them.
template <typename... Args>
std::function<void(TKestroEditorWidget&, std::function<void()>)> On(void (TKestroEditorWidget::*signal)(Args...)) {
    return [signal](TKestroEditorWidget& editor, std::function<void()> slot) {
        // The lambda holds its own copy of the slot, since the parameter is gone when the
        // connecting call returns.
        QObject::connect(&editor, signal, [slot](Args...) { slot(); });
    };
}

// Hands `script` to the page without waiting for it: its effect may delete the widget.
void RunInPage(TKestroEditorWidget& editor, const QString& script) {
    // The callback captures nothing, so a result that comes after the widget's end touches
    // nothing.
    editor.engine().EvaluateScript(KestroQt::ToU16String(script), [](const QVariant&) {});
}

// One key press gives a key down, a changed text and a key up, so three rows of the table share
// this function.
void TypeKey(TKestroEditorWidget& editor) {
    editor.view()->setFocus();
    ASSERT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
    QTest::keyClick(editor.view()->focusProxy(), Qt::Key_Q);
}

// Two moves to different points, then a press and a release, raise all three mouse signals in one
// go.
void ClickMouse(TKestroEditorWidget& editor) {
    QWidget* input = editor.view()->focusProxy();
    QTest::mouseMove(input, QPoint(150, 100));
    QTest::mouseMove(input, QPoint(160, 110));
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(170, 120));
}

// Two losses are each followed by a restored page, and the third makes the widget give up. A kill
// before the page is back would not count as a loss of the new page, so the first two wait until
// `restored` has passed the round's number: 1 after round 0, 2 after round 1. The last round
// leaves the waiting to the test.
void LoseThePageThreeTimes(TKestroEditorWidget& editor) {
    QPointer<TKestroEditorWidget> alive(&editor);
    int restored = 0;
    QObject::connect(&editor, &TKestroEditorWidget::pageRestored, [&restored] { ++restored; });
    for (int kill = 0; kill < 3 && alive; ++kill) {
        KillRenderer(editor);
        if (kill < 2) {
            ASSERT_TRUE(WaitFor([&] { return !alive || restored > kill; }, 120));
        }
    }
}

class DeletedFromItsSignalTest : public WidgetTest, public ::testing::WithParamInterface<TSignalCase> {};

TEST_P(DeletedFromItsSignalTest, WidgetGoesWithoutACrash) {
    const TSignalCase& row = GetParam();
    // Made with new and without a parent because the slot deletes it; any other owner would delete
    // it a second time.
    auto* editor = new TKestroEditorWidget();
    editor->resize(800, 600);
    editor->show();
    ASSERT_TRUE(WaitFor([&] { return Evaluate(*editor, QStringLiteral("editor != null")) == QVariant(true); }));
    editor->setContent(QStringLiteral("some text\nto select"));
    ASSERT_TRUE(PageShows(*editor, QStringLiteral("editor.getValue()"), u"some text\nto select"));

    // Both pointers are taken before the signal can come, since the widget cannot be asked for its
    // view afterwards. They turn null when their objects are destroyed.
    QPointer<TKestroEditorWidget> alive(editor);
    QPointer<QWebEngineView> view(editor->view());
    int calls = 0;
    // The count is raised before the delete, and nothing of the widget is used after it.
    row.Connect(*editor, [editor, &calls] {
        ++calls;
        delete editor;
    });
    row.Raise(*editor);
    // Some signals come while Raise is still running, and then this is true at once. The long
    // limit is for the rows that wait for a renderer to be lost and started again.
    ASSERT_TRUE(WaitFor([&] { return alive.isNull(); }, 120)) << "the signal never came";
    // The view goes once the page's call has returned; nothing reaches the slot again.
    EXPECT_TRUE(WaitFor([&] { return view.isNull(); }, 10));
    // Runs the event loop a little longer, so that page messages still on their way would show up
    // as a second call.
    QTest::qWait(300);
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, DeletedFromItsSignalTest,
    ::testing::Values(
        TSignalCase{"contentChanged", On(&TKestroEditorWidget::contentChanged), TypeKey},
        TSignalCase{"keyDown", On(&TKestroEditorWidget::keyDown), TypeKey},
        TSignalCase{"keyUp", On(&TKestroEditorWidget::keyUp), TypeKey},
        TSignalCase{"selectedContentChanged", On(&TKestroEditorWidget::selectedContentChanged),
                    [](TKestroEditorWidget& editor) {
                        // Selects "some", columns 1 to 5 of the first line, where nothing was
                        // selected before, so the selected text really changes.
                        RunInPage(editor, QStringLiteral("editor.setSelection(new monaco.Selection(1, 1, 1, 5));"));
                    }},
        TSignalCase{"languageChanged", On(&TKestroEditorWidget::languageChanged),
                    [](TKestroEditorWidget& editor) {
                        // The language is changed on the page's model, not through the widget, so
                        // the signal has to come from the page's report.
                        RunInPage(editor, QStringLiteral("monaco.editor.setModelLanguage(editor.getModel(), 'python');"));
                    }},
        TSignalCase{"mouseMove", On(&TKestroEditorWidget::mouseMove), ClickMouse},
        TSignalCase{"mouseDown", On(&TKestroEditorWidget::mouseDown), ClickMouse},
        TSignalCase{"mouseUp", On(&TKestroEditorWidget::mouseUp), ClickMouse},
        TSignalCase{"pageLost", On(&TKestroEditorWidget::pageLost), [](TKestroEditorWidget& editor) { KillRenderer(editor); }},
        TSignalCase{"pageRestored", On(&TKestroEditorWidget::pageRestored), [](TKestroEditorWidget& editor) { KillRenderer(editor); }},
        TSignalCase{"pageAbandoned", On(&TKestroEditorWidget::pageAbandoned), LoseThePageThreeTimes},
        TSignalCase{"documentsChanged", On(&TKestroEditorWidget::documentsChanged),
                    [](TKestroEditorWidget& editor) { editor.newDocument(); }},
        TSignalCase{"shownDocumentChanged", On(&TKestroEditorWidget::shownDocumentChanged),
                    [](TKestroEditorWidget& editor) { editor.newDocument(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace KestroQtTest
