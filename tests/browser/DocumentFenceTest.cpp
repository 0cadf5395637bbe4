// Texts the application hands over while the page's edits of the document before are
// still on their way: those edits never become the new document, a save writes what the
// page shows to the file it belongs to, and a sync says so only when it is true.
#include "tests/browser/BrowserTestSupport.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::TKestroEditor;

// FNV-1a over the UTF-16 units, here and in the page, for texts too long to read back.
constexpr char16_t PageHashFunction[] =
    u"function kestroTestHash(text) { var h = 2166136261; for (var i = 0; i < text.length; i++) {"
    u" h ^= text.charCodeAt(i); h = Math.imul(h, 16777619) >>> 0; } return h; }";

class DocumentFenceTest : public BrowserEditorTest {
protected:
    QTemporaryDir Folder;
    QString A = Path("a.cpp"), B = Path("b.cpp"), Orig = Path("orig.cpp");

    std::unique_ptr<QWidget> Window;

    QString Path(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }
    static void Write(const QString& path, const QByteArray& bytes) { WriteFile(path, bytes); }
    void SetUp() override {
        Write(A, "int a;\n");
        Write(B, "int b;\n");
        Write(Orig, "int o;\n");
    }
    // The editor of the view: the single editor, or the diff editor's modified side.
    static constexpr std::u16string_view ShownEditor = u"(editor || diffeditor.getModifiedEditor())";
    std::u16string Shown() const { return PageString(std::u16string(ShownEditor) + u".getModel().getValue()"); }
    // Opens A (or compares it with Orig) and waits until the page and the host agree.
    void StartOn(Kestroeditor::TEditorMode mode) {
        Write(A, "int a;\n");
        ASSERT_TRUE(Editor().OpenFile(KestroQt::ToU16String(A)));
        if (mode == Kestroeditor::emCompare) {
            ASSERT_TRUE(Editor().CompareFile(KestroQt::ToU16String(Orig)));
        }
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        Settle();
    }
    // The page and the host hold the same text, a sync says so, and a save writes it to
    // the document's own file (none for a document without one).
    void ExpectAgreedAndSaved(const std::u16string& expected) {
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        Settle();
        EXPECT_EQ(Editor().Content(), expected);
        EXPECT_EQ(Shown(), expected);
        const std::u16string fileName = Editor().FileName();
        if (fileName.empty()) {
            EXPECT_FALSE(Editor().SaveFile());
        } else {
            ASSERT_TRUE(Editor().SaveFile());
            EXPECT_EQ(ReadAll(KestroQt::ToQString(fileName)), KestroQt::ToQString(expected).toUtf8());
        }
        if (fileName != KestroQt::ToU16String(A)) {
            EXPECT_EQ(ReadAll(A), QByteArray("int a;\n")) << "A was written";
        }
        if (fileName != KestroQt::ToU16String(B)) {
            EXPECT_EQ(ReadAll(B), QByteArray("int b;\n")) << "B was written";
        }
    }
};

struct TTransfer {
    const char* Name;
    std::function<void(TKestroEditor&, const QString& b, const QString& orig)> Run;
    std::u16string Shows;  // what the page shows and Content holds afterwards
};

const std::vector<TTransfer>& Transfers() {
    static const std::vector<TTransfer> transfers = {
        {"SetContent", [](TKestroEditor& e, auto&, auto&) { e.SetContent(u"set text\n"); }, u"set text\n"},
        {"OpenFile", [](TKestroEditor& e, auto& b, auto&) { ASSERT_TRUE(e.OpenFile(KestroQt::ToU16String(b))); }, u"int b;\n"},
        // The edit the host had not heard of is not part of Content: the modified side shows Content.
        {"CompareFile", [](TKestroEditor& e, auto&, auto& orig) { ASSERT_TRUE(e.CompareFile(KestroQt::ToU16String(orig))); }, u"int a;\n"},
        {"NewFile", [](TKestroEditor& e, auto&, auto&) { e.NewFile(u"cpp"); }, u""},
        {"CloseFile", [](TKestroEditor& e, auto&, auto&) { e.CloseFile(); }, u""},
    };
    return transfers;
}

TEST_F(DocumentFenceTest, ATransferRightAfterAPageEditKeepsTheEditOutOfTheNewDocument) {
    auto& editor = Create();
    for (const auto mode : {Kestroeditor::emEditor, Kestroeditor::emCompare}) {
        for (const TTransfer& transfer : Transfers()) {
            SCOPED_TRACE(std::string(transfer.Name) + (mode == Kestroeditor::emEditor ? " from the editor" : " from the diff"));
            StartOn(mode);
            // The edit happens in the page; the transfer is stored before the engine hears of it.
            Engine().ExecuteScript(std::u16string(ShownEditor) + u".trigger('keyboard', 'type', { text: 'X' });");
            transfer.Run(editor, B, Orig);
            ExpectAgreedAndSaved(transfer.Shows);
            Console.Forget(QStringLiteral("Illegal value for lineNumber"));  // the diff editor's own, during fast changes
        }
    }
}

TEST_F(DocumentFenceTest, KeysTypedJustBeforeOpeningAnotherFileNeverReachIt) {
    auto& editor = Create();
    QWebEngineView* view = Engine().View();
    for (const int delay : {0, 0, 5, 20, 50, 100}) {
        SCOPED_TRACE("open " + std::to_string(delay) + " ms after the keys");
        StartOn(Kestroeditor::emEditor);
        EXPECT_EQ(Evaluate(u"editor.focus(); editor.setPosition({ lineNumber: 1, column: 1 }); editor.hasTextFocus()"), QVariant(true));
        view->activateWindow();
        view->setFocus();
        QTest::keyClicks(view->focusProxy(), QStringLiteral("typed"));
        if (delay > 0) QTest::qWait(delay);
        ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
        ExpectAgreedAndSaved(u"int b;\n");
    }
}

TEST_F(DocumentFenceTest, KeysSentInTheTurnOfALargeOpenLeaveTheFileWhole) {
    QByteArray large;
    for (int line = 0; large.size() < 12 * 1024 * 1024; ++line) large += "line " + QByteArray::number(line) + " of the large file\n";
    const QString big = Path("big.txt");
    Write(big, large);
    auto& editor = Create();
    EXPECT_EQ(Evaluate(PageHashFunction), QVariant());
    QWebEngineView* view = Engine().View();
    EXPECT_EQ(Evaluate(u"editor.focus(); editor.hasTextFocus()"), QVariant(true));
    view->activateWindow();
    view->setFocus();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(big)));
    QTest::keyClicks(view->focusProxy(), QStringLiteral("keys"));
    ASSERT_TRUE(Engine().SyncAndWait(60000));
    Settle();
    // Whatever became of the keys, host and page agree, and the save holds the whole file.
    const QVariant pageHash = Evaluate(u"kestroTestHash(editor.getModel().getValue())");
    EXPECT_EQ(pageHash.toUInt(), HostHash(editor.Content()));
    EXPECT_GE(editor.Content().size(), static_cast<std::size_t>(large.size()));
    ASSERT_TRUE(editor.SaveFile());
    EXPECT_EQ(ReadAll(big).size(), KestroQt::ToQString(editor.Content()).toUtf8().size());
    EXPECT_TRUE(ReadAll(big).contains(large.right(1000)));
}

TEST_F(DocumentFenceTest, ASyncAfterTheFocusLeftTheViewStillWaitsForTheKeysTyped) {
    // The window stays until the fixture goes, after the checks at the end of the test.
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    auto* button = new QPushButton(QStringLiteral("Save"), Window.get());
    layout->addWidget(button);
    auto& editor = Create(Window.get());
    StartOn(Kestroeditor::emEditor);
    EXPECT_EQ(Evaluate(u"editor.focus(); editor.setPosition({ lineNumber: 2, column: 1 }); editor.hasTextFocus()"), QVariant(true));
    QWebEngineView* view = Engine().View();
    Window->activateWindow();
    std::u16string expected = u"int a;\n";
    int missing = 0;
    for (int round = 0; round < 100; ++round) {
        view->setFocus();
        QTest::keyClicks(view->focusProxy(), QStringLiteral("k"));
        button->setFocus();  // as a click on the button does
        expected += u"k";
        ASSERT_TRUE(Engine().SyncAndWait(20000)) << "round " << round;
        if (editor.Content() != expected) ++missing;
        expected = editor.Content();  // the next round builds on what is there
    }
    EXPECT_EQ(missing, 0) << "saves that lacked a key typed before them";
    Settle();
    EXPECT_EQ(Shown(), editor.Content());
}

TEST_F(DocumentFenceTest, AFileTooLongForThePageIsRefusedAndLeftWhole) {
    const QString nul = Path("nul.bin");
    {
        QFile file(nul);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, '\0');
        for (int i = 0; i < 90; ++i) ASSERT_EQ(file.write(block), block.size());
    }
    auto& editor = Create();
    StartOn(Kestroeditor::emEditor);
    EXPECT_FALSE(editor.OpenFile(KestroQt::ToU16String(nul)));
    EXPECT_EQ(editor.FileName(), KestroQt::ToU16String(A));
    EXPECT_EQ(editor.Content(), u"int a;\n");
    Engine().ExecuteScript(u"editor.trigger('keyboard', 'type', { text: 'X' });");
    ASSERT_TRUE(Engine().SyncAndWait(20000));
    EXPECT_EQ(editor.Content(), u"Xint a;\n");
    ASSERT_TRUE(editor.SaveFile());
    EXPECT_EQ(ReadAll(A), QByteArray("Xint a;\n"));
    EXPECT_EQ(QFile(nul).size(), 90 << 20);
    Write(A, "int a;\n");
}

TEST_F(DocumentFenceTest, AScriptLongerThanThePageCanRunFailsInItsTurn) {
    Create();
    const std::u16string tooLong = u"var kestroTestTooLong = '" + std::u16string(Engine().LongestScript(), u'x') + u"';";
    std::vector<std::pair<Kestro::HRESULT, std::u16string>> completions;
    Editor().SetOnExecuteScript([&](Kestro::TCustomEdgeBrowser&, Kestro::HRESULT result, const std::u16string& json) {
        completions.emplace_back(result, json);
    });
    Engine().ExecuteScript(u"window.kestroTestBefore = 1;");
    Engine().ExecuteScript(tooLong);
    Engine().ExecuteScript(u"window.kestroTestAfter = typeof kestroTestTooLong;");
    ASSERT_TRUE(WaitFor([&] { return completions.size() == 3; }));
    EXPECT_EQ(completions[0].first, Kestro::S_OK);
    EXPECT_NE(completions[1].first, Kestro::S_OK);
    EXPECT_NE(completions[1].second.find(u"longer than the page can run"), std::u16string::npos);
    EXPECT_EQ(completions[2].first, Kestro::S_OK);
    EXPECT_EQ(PageString(u"window.kestroTestAfter"), u"undefined");
    Console.Forget(QStringLiteral("longer than the page can run"));
}

}  // namespace
}  // namespace KestroBrowserTest
