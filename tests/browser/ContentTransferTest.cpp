// Content transfers into the real page: texts arrive unchanged in every view form, and
// the page keeps only the models it shows.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/qt/TextScheme.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::emCompare;
using Kestroeditor::emEditor;

class ContentTransferTest : public BrowserEditorTest {
protected:
    QTemporaryDir Files;

    /// A file `name` in the test's folder, holding "x", and its path.
    std::u16string ExistingFile(const QString& name) {
        QFile file(Files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return KestroQt::ToU16String(file.fileName());
    }
};

// Compares long texts, saying where they first differ instead of printing them.
::testing::AssertionResult SameText(const std::u16string& actual, const std::u16string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << actual.size() << " units where " << expected.size() << " were expected; first difference at "
                                         << at;
}

// The three forms a transfer takes: a model named after a file, a model with a
// language (no file behind the document), and the diff editor's two models.
enum class TForm { FileModel, LanguageModel, Compare };

class ContentRoundTripTest : public ContentTransferTest, public ::testing::WithParamInterface<TForm> {};

TEST_P(ContentRoundTripTest, HardTextReadsBackUnchangedFromThePage) {
    auto& editor = Create();
    const std::u16string text = HardText();
    std::u16string original = u"original side: ";
    original += text;
    switch (GetParam()) {
        case TForm::FileModel:
            editor.SetFileName(ExistingFile(QStringLiteral("sample.cpp")));
            editor.SetContent(text);
            EXPECT_EQ(PageString(u"editor.getModel().getLanguageId()"), u"cpp");
            EXPECT_EQ(PageString(u"editor.getValue()"), text);
            break;
        case TForm::LanguageModel:
            editor.SetLanguage(u"python");
            editor.SetContent(text);
            EXPECT_EQ(PageString(u"editor.getModel().getLanguageId()"), u"python");
            EXPECT_EQ(PageString(u"editor.getValue()"), text);
            break;
        case TForm::Compare:
            editor.SetFileName(ExistingFile(QStringLiteral("modified.txt")));
            editor.SetOriginalFileName(ExistingFile(QStringLiteral("original.txt")));
            editor.SetMode(emCompare);
            editor.SetOriginalContent(original);
            editor.SetContent(text);
            EXPECT_EQ(PageString(u"diffeditor.getModel().modified.getValue()"), text);
            EXPECT_EQ(PageString(u"diffeditor.getModel().original.getValue()"), original);
            EXPECT_EQ(Evaluate(u"editor === null"), QVariant(true));
            break;
    }
    EXPECT_EQ(editor.Content(), text);
    // A transfer raises no content change: nothing comes back from the page.
    Settle();
    EXPECT_TRUE(EventsOf("content").empty());
}

TEST_P(ContentRoundTripTest, LongTextsTravelOutOfBandUnitForUnitAndTheRestAsLiterals) {
    auto& editor = Create();
    KestroQt::TTextScheme& scheme = KestroQt::TTextScheme::Of(*Engine().View()->page()->profile());
    // The hard text without its unpaired surrogates, which UTF-8 cannot carry.
    std::u16string paired = HardText();
    std::erase_if(paired, [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
    paired += u"😀";
    std::u16string longPaired = u"þFF";  // a byte order mark in front is kept too
    while (longPaired.size() < 200000) longPaired += paired;
    std::u16string longUnpaired = longPaired + HardText();
    struct TCase {
        const char* Name;
        std::u16string Text;
        std::size_t Served;  // texts read out of band by the transfer
    } const cases[] = {
        {"long, pairs only", longPaired, GetParam() == TForm::Compare ? 2u : 1u},
        {"long, with unpaired surrogates", longUnpaired, 0u},
    };
    if (GetParam() == TForm::Compare) {
        editor.SetFileName(ExistingFile(QStringLiteral("modified.txt")));
        editor.SetOriginalFileName(ExistingFile(QStringLiteral("original.txt")));
        editor.SetMode(emCompare);
    } else if (GetParam() == TForm::FileModel) {
        editor.SetFileName(ExistingFile(QStringLiteral("sample.cpp")));
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::size_t servedBefore = scheme.Served();
        // Scripts before and after run in their order around the transfer.
        Engine().ExecuteScript(u"window.kestroTestOrder = ['before'];");
        if (GetParam() == TForm::Compare) editor.SetOriginalContent(c.Text + u"(original)");
        editor.SetContent(c.Text);
        Engine().ExecuteScript(u"kestroTestOrder.push((editor || diffeditor.getModifiedEditor()).getModel().getValueLength());");
        const std::u16string shown = GetParam() == TForm::Compare ? u"diffeditor.getModel().modified" : u"editor.getModel()";
        EXPECT_TRUE(SameText(PageString(shown + u".getValue(monaco.editor.EndOfLinePreference.TextDefined, true)"), c.Text));
        if (GetParam() == TForm::Compare) {
            EXPECT_TRUE(SameText(PageString(u"diffeditor.getModel().original.getValue(monaco.editor.EndOfLinePreference.TextDefined, true)"),
                                 c.Text + u"(original)"));
        }
        EXPECT_EQ(Evaluate(u"kestroTestOrder.length === 2 && kestroTestOrder[0] === 'before'"), QVariant(true));
        EXPECT_EQ(scheme.Served() - servedBefore, c.Served);
        EXPECT_EQ(scheme.Waiting(), 0u);
        EXPECT_TRUE(SameText(editor.Content(), c.Text));
    }
    ASSERT_TRUE(Engine().SyncAndWait(20000));
}

// Records the kind of every message the page's change stream sends the engine (a long
// marked message, pieces or a large paste, counts as "M").
constexpr char16_t RecordChangeKinds[] =
    u"window.kestroTestKinds = ''; (function () { var send = kestroChangeStream.send;"
    u" kestroChangeStream.send = function (t) {"
    u"  if (t.charAt(0) === 'M') kestroTestKinds += 'M';"
    u"  else for (var rest = t; rest.length > 0;) { var s = rest.indexOf(';'); var n = Number(rest.slice(0, s));"
    u"   kestroTestKinds += rest.charAt(s + 1); rest = rest.slice(s + 1 + n); }"
    u"  return send.call(this, t); }; })(); true";

TEST_P(ContentRoundTripTest, AModelOfATextHandedOverOutOfBandIsNamedNotSentBackAndEditsBuildOnIt) {
    auto& editor = Create();
    KestroQt::TTextScheme& scheme = KestroQt::TTextScheme::Of(*Engine().View()->page()->profile());
    std::u16string paired = HardText();
    std::erase_if(paired, [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
    std::u16string text = u"\uFEFF";  // a byte order mark in front: the model keeps it apart
    while (text.size() < 200000) text += paired + u"\U0001F600";
    if (GetParam() == TForm::Compare) {
        editor.SetFileName(ExistingFile(QStringLiteral("modified.txt")));
        editor.SetOriginalFileName(ExistingFile(QStringLiteral("original.txt")));
        editor.SetMode(emCompare);
        editor.SetOriginalContent(text + u"(original)");
    } else if (GetParam() == TForm::FileModel) {
        editor.SetFileName(ExistingFile(QStringLiteral("sample.cpp")));
    }
    Settle();
    ASSERT_EQ(Evaluate(RecordChangeKinds), QVariant(true));
    editor.SetContent(text);
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    // The page named the text instead of sending it, and the host let it go.
    EXPECT_EQ(Evaluate(u"kestroTestKinds").toString(), QStringLiteral("BTE"));
    EXPECT_EQ(scheme.Kept(), 0u);
    // An edit builds on the copy made of the handed text: Content is the page's text.
    const std::u16string shown = GetParam() == TForm::Compare ? u"diffeditor.getModifiedEditor()" : u"editor";
    Engine().ExecuteScript(shown + u".setPosition({ lineNumber: 1, column: 3 }); " + shown + u".trigger('keyboard', 'type', { text: 'X' });");
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    std::u16string expected = text;
    expected.insert(3, u"X");  // after the mark and two units
    EXPECT_TRUE(SameText(editor.Content(), expected));
    EXPECT_TRUE(SameText(PageString(shown + u".getModel().getValue(monaco.editor.EndOfLinePreference.TextDefined, true)"), expected));
    // The edit went as a change (after the selection that set the cursor), not as a text.
    EXPECT_TRUE(Evaluate(u"kestroTestKinds").toString().contains(QRegularExpression(QStringLiteral("^BTES*R")))) << Evaluate(u"kestroTestKinds").toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllForms, ContentRoundTripTest,
                         ::testing::Values(TForm::FileModel, TForm::LanguageModel, TForm::Compare),
                         [](const auto& info) {
                             switch (info.param) {
                                 case TForm::FileModel: return "FileModel";
                                 case TForm::LanguageModel: return "LanguageModel";
                                 case TForm::Compare: return "Compare";
                             }
                             return "Unknown";
                         });

// FNV-1a in the page, as HostHash computes it here.
constexpr char16_t PageHash[] =
    u"(function (t) { var h = 2166136261; for (var i = 0; i < t.length; i++) { h ^= t.charCodeAt(i); h = Math.imul(h, 16777619) >>> 0; }"
    u" return t.length + ':' + h; })(editor.getModel().getValue(monaco.editor.EndOfLinePreference.TextDefined, true))";

TEST_F(ContentTransferTest, A100MiBTextTravelsOutOfBandUnitForUnitInOrderWithTheScriptsAroundIt) {
    auto& editor = Create();
    KestroQt::TTextScheme& scheme = KestroQt::TTextScheme::Of(*Engine().View()->page()->profile());
    std::u16string paired = HardText();
    std::erase_if(paired, [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
    std::u16string text;
    text.reserve((100u << 20) + paired.size());
    text = u"\uFEFF";
    while (text.size() < (100u << 20)) text += paired;
    const std::size_t served = scheme.Served();
    Engine().ExecuteScript(u"window.kestroTestOrder = ['before'];");
    editor.SetContent(text);
    Engine().ExecuteScript(u"kestroTestOrder.push(editor.getModel().getValueLength());");
    EXPECT_EQ(Evaluate(PageHash).toString(), QStringLiteral("%1:%2").arg(text.size()).arg(HostHash(text)));
    EXPECT_EQ(Evaluate(u"kestroTestOrder.join(',')").toString(), QStringLiteral("before,%1").arg(text.size() - 1));
    EXPECT_EQ(scheme.Served() - served, 1u);
    ASSERT_TRUE(Engine().SyncAndWait(120000));
    EXPECT_TRUE(editor.Content() == text);
    EXPECT_EQ(scheme.Waiting(), 0u);
    EXPECT_EQ(scheme.Kept(), 0u);
}

TEST_F(ContentTransferTest, ThousandTransfersLeaveOnlyTheModelsOnScreen) {
    auto& editor = Create();
    editor.SetFileName(ExistingFile(QStringLiteral("many.js")));
    for (int i = 0; i < 1000; ++i) editor.SetContent(u"let n = " + KestroQt::ToU16String(QString::number(i)) + u";");
    EXPECT_EQ(Evaluate(u"monaco.editor.getModels().length"), QVariant(1));
    EXPECT_EQ(PageString(u"editor.getValue()"), u"let n = 999;");

    editor.SetOriginalFileName(ExistingFile(QStringLiteral("base.js")));
    editor.SetMode(emCompare);
    for (int i = 0; i < 1000; ++i) {
        editor.SetOriginalContent(u"base " + KestroQt::ToU16String(QString::number(i)));
        editor.SetContent(u"changed " + KestroQt::ToU16String(QString::number(i)));
    }
    EXPECT_EQ(Evaluate(u"monaco.editor.getModels().length"), QVariant(2));
    EXPECT_EQ(PageString(u"diffeditor.getModel().original.getValue()"), u"base 999");

    // Leaving compare mode lets the diff editor's models go as well.
    editor.SetMode(emEditor);
    editor.SetContent(u"single again");
    EXPECT_EQ(Evaluate(u"monaco.editor.getModels().length"), QVariant(1));
    EXPECT_EQ(PageString(u"editor.getValue()"), u"single again");
}

TEST_F(ContentTransferTest, ModelNameInUseDoesNotMakeTheTransferFail) {
    Create();
    // Transfers as the component sends them, twice under the same model name, and then
    // once under the name a fresh model would take.
    Engine().ExecuteScript(u"editor.setModel(monaco.editor.createModel('first', undefined, monaco.Uri.file('42.cpp'))); ");
    Engine().ExecuteScript(u"editor.setModel(monaco.editor.createModel('second', undefined, monaco.Uri.file('42.cpp'))); ");
    EXPECT_EQ(PageString(u"editor.getValue()"), u"second");
    EXPECT_EQ(PageString(u"editor.getModel().getLanguageId()"), u"cpp");
    Engine().ExecuteScript(u"diffeditor = null; editor.setModel(monaco.editor.createModel('third', undefined, monaco.Uri.file('42-1.cpp'))); ");
    EXPECT_EQ(PageString(u"editor.getValue()"), u"third");
    EXPECT_EQ(Evaluate(u"monaco.editor.getModels().length"), QVariant(1));
    // The same in the diff editor, where both sides may draw the same name.
    Engine().ExecuteScript(u"editor.dispose(); editor = null; diffeditor = monaco.editor.createDiffEditor(document.getElementById('container'), {}); "
                           u"diffeditor.setModel({ original: monaco.editor.createModel('left', undefined, monaco.Uri.file('7.txt')), "
                           u"modified: monaco.editor.createModel('right', undefined, monaco.Uri.file('7.txt')) });");
    EXPECT_EQ(PageString(u"diffeditor.getModel().original.getValue() + '|' + diffeditor.getModel().modified.getValue()"),
              u"left|right");
    EXPECT_EQ(Evaluate(u"monaco.editor.getModels().length"), QVariant(2));
}

}  // namespace
}  // namespace KestroBrowserTest
