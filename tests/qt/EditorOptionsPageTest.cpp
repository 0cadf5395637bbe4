// Editor options on the real page: after each kind of view change the page's editors
// (the single editor, both sides of the diff editor) hold the options set, a text with
// quotes and script in its strings arrives as data, and a refused text changes nothing.
#include "tests/qt/WidgetTestSupport.h"

#include <QStringList>

#include <functional>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

// The fontFamily value holds a quote and a closing bracket, so if it were pasted unescaped into a
// script it would end a JavaScript string and set document.title. ShownOptions compares it with
// the same text, so it must also arrive unchanged.
constexpr char16_t Options[] =
    u"{\"lineNumbers\":\"on\",\"wordWrap\":\"on\",\"minimap\":{\"enabled\":false},\"fontSize\":17,"
    u"\"fontFamily\":\"x'); document.title = 'owned'; ('\"}";

// For each editor on show: lineNumbers, wordWrap, minimap.enabled and fontSize as set,
// then fontSize as the editor uses it.
const QString ShownOptions = QStringLiteral(
    "(function () {"
    " var editors = editor != null ? [editor] : [diffeditor.getOriginalEditor(), diffeditor.getModifiedEditor()];"
    " return editors.map(function (e) { var o = e.getRawOptions();"
    "   return [o.lineNumbers, o.wordWrap, o.minimap && o.minimap.enabled, o.fontSize,"
    "           e.getOption(monaco.editor.EditorOption.fontSize), o.fontFamily === \"x'); document.title = 'owned'; ('\"].join(',');"
    " }).join(' | ');"
    "})()");
// The sixth field is the fontFamily comparison, where true means the string arrived whole. In a
// compare the same six fields come once for each side, joined by " | ".
constexpr char16_t InEditor[] = u"on,on,false,17,17,true";
constexpr char16_t InDiffEditor[] = u"on,on,false,17,17,true | on,on,false,17,17,true";

// Keeps the messages written to Qt's log while it lives.
class TQtLog {
public:
    // While an object lives, messages go to Keep instead of the previous handler, which the
    // destructor puts back. Qt takes a plain function pointer here, so Keep and Messages are
    // static, and Messages is not emptied between objects.
    TQtLog() { fPrevious = qInstallMessageHandler(&TQtLog::Keep); }
    ~TQtLog() { qInstallMessageHandler(fPrevious); }
    static inline QStringList Messages;

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message) { Messages << message; }
    QtMessageHandler fPrevious;
};

using EditorOptionsPageTest = WidgetTest;

TEST_F(EditorOptionsPageTest, EveryViewTheEditorCreatesHoldsTheOptions) {
    const QString file = WriteFile("main.cpp", "int modified;\n");
    const QString original = WriteFile("original.cpp", "int original;\n");
    TKestroEditorWidget& editor = Create();
    const QString title = Evaluate(editor, QStringLiteral("document.title")).toString();
    ASSERT_TRUE(editor.setEditorOptions(QString::fromStdU16String(Options)));
    EXPECT_EQ(editor.editorOptions(), QString::fromStdU16String(Options));
    EXPECT_TRUE(PageShows(editor, ShownOptions, InEditor)) << "the view on show";

    // The changes run in this order on one editor, each from the view the one before it left: the
    // inline compare needs the diff editor that compareFile opened, and openFile then brings back
    // the single editor.
    const struct {
        const char* Change;
        std::function<void()> Run;
        const char16_t* Expected;
    } changes[] = {
        {"compareFile", [&] { ASSERT_TRUE(editor.openFile(file)); ASSERT_TRUE(editor.compareFile(original)); }, InDiffEditor},
        {"inline compare", [&] { editor.setInlineCompare(true); }, InDiffEditor},
        {"openFile", [&] { ASSERT_TRUE(editor.openFile(file)); }, InEditor},
        {"Mode", [&] { editor.setMode(TKestroEditorWidget::emCompare); }, InDiffEditor},
        {"newFile", [&] { editor.newFile(QStringLiteral("cpp")); }, InEditor},
        {"Mode and back", [&] { editor.setMode(TKestroEditorWidget::emCompare); editor.closeFile(); }, InEditor},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Change);
        // An ASSERT inside Run returns only from that lambda, so the page check below still runs,
        // and the trace names the change in either failure.
        change.Run();
        EXPECT_TRUE(PageShows(editor, ShownOptions, change.Expected));
    }
    EXPECT_EQ(Evaluate(editor, QStringLiteral("document.title")).toString(), title) << "a string in the options ran as code";
}

TEST_F(EditorOptionsPageTest, ARefusedTextChangesNothingInThePage) {
    TKestroEditorWidget& editor = Create();
    ASSERT_TRUE(editor.setEditorOptions(QStringLiteral("{\"fontSize\":19}")));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("String(editor.getOption(monaco.editor.EditorOption.fontSize))"), u"19"));

    {
        TQtLog log;
        // An array is valid JSON but not an object, so the text is refused at its first character.
        EXPECT_FALSE(editor.setEditorOptions(QStringLiteral("[{\"fontSize\":30}]")));
        EXPECT_TRUE(TQtLog::Messages.join(u'\n').contains(
            QStringLiteral("EditorOptions refused, editor options must be a JSON object: the text does not begin with '{'")))
            << TQtLog::Messages.join(u'\n').toStdString();
    }
    EXPECT_EQ(editor.editorOptions(), QStringLiteral("{\"fontSize\":19}"));
    // Compare mode shows a diff editor in place of the single one, so finding 19 there proves that
    // a later view gets the kept options and not the refused 30.
    editor.setMode(TKestroEditorWidget::emCompare);
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(diffeditor.getModifiedEditor().getOption(monaco.editor.EditorOption.fontSize))"), u"19"));
}

}  // namespace
}  // namespace KestroQtTest
