// Documents in one editor on the real page: each keeps its own undo history and view
// state (cursor, scroll, folding) across switches and across a restored page; keys typed
// just before a switch stay in their own document; saving the document on show writes only
// its file.
#include "tests/browser/BrowserTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <csignal>
#include <memory>
#include <string>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::FirstDocument;
using Kestroeditor::TDocumentId;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DocumentsTest : public BrowserEditorTest {
protected:
    QTemporaryDir Folder;
    QString A = Path("a.cpp"), B = Path("b.cpp");
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    int Restored = 0;

    QString Path(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }
    static void Write(const QString& path, const QByteArray& bytes) { WriteFile(path, bytes); }
    void SetUp() override {
        QByteArray a;
        // Functions to fold, and lines enough to scroll.
        for (int i = 0; i < 200; ++i) a += "int f" + QByteArray::number(i) + "() {\n    return " + QByteArray::number(i) + ";\n}\n";
        Write(A, a);
        Write(B, "int b;\n");
        Window->resize(900, 600);
        Create(Window.get());
        Engine().SetPageEventHandler([this](KestroQt::TPageEvent event, const QString&) {
            if (event == KestroQt::TPageEvent::Restored) ++Restored;
        });
    }
    // A view of what the page's single editor shows: position, scroll, folded lines.
    QString ViewOf() const {
        return Evaluate(u"(function () { var p = editor.getPosition(); var s = editor.saveViewState();"
                        u" var f = s.contributionsState['editor.contrib.folding'];"
                        u" return p.lineNumber + ':' + p.column + ' top ' + editor.getScrollTop() +"
                        u" ' folded ' + (f && f.collapsedRegions ? f.collapsedRegions.length : 0); })()")
            .toString();
    }
    // The page applies a folding state once it has computed the folding ranges (a little
    // after a model is shown): waits for it.
    bool ViewBecomes(const QString& expected) const {
        QString last;
        const bool became = WaitFor([&] { return (last = ViewOf()) == expected; }, 20);
        EXPECT_EQ(last, expected);
        return became;
    }
    std::u16string Shown() const { return PageString(u"editor.getModel().getValue()"); }
    void Synced() {
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        Settle();
    }
    void TypeKeys(const QString& keys) {
        EXPECT_EQ(Evaluate(u"editor.focus(); editor.hasTextFocus()"), QVariant(true));
        Window->activateWindow();
        Engine().View()->setFocus();
        QTest::keyClicks(Engine().View()->focusProxy(), keys);
    }
};

TEST_F(DocumentsTest, UndoInOneDocumentLeavesTheOtherAlone) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.trigger('keyboard', 'type', { text: 'BBB' });");
    const TDocumentId a = editor.OpenDocument(KestroQt::ToU16String(A));
    ASSERT_NE(a, Kestroeditor::NoDocument);
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.trigger('keyboard', 'type', { text: 'AAA' });");
    Synced();
    ASSERT_TRUE(editor.ShowDocument(FirstDocument));
    Synced();
    EXPECT_EQ(editor.Content(), u"BBBint b;\n");
    // Undo here takes back B's edit only; A keeps its own.
    Evaluate(u"editor.trigger('keyboard', 'undo', null);");
    Synced();
    EXPECT_EQ(editor.Content(), u"int b;\n");
    EXPECT_EQ(Shown(), u"int b;\n");
    EXPECT_TRUE(editor.DocumentInfo(a).Content.starts_with(u"AAAint f0()"));
    ASSERT_TRUE(editor.ShowDocument(a));
    Synced();
    EXPECT_TRUE(editor.Content().starts_with(u"AAAint f0()"));
    // A's history is its own: one undo takes back its edit, a second finds nothing of B's.
    Evaluate(u"editor.trigger('keyboard', 'undo', null); editor.trigger('keyboard', 'undo', null);");
    Synced();
    EXPECT_TRUE(editor.Content().starts_with(u"int f0()"));
    ASSERT_TRUE(editor.ShowDocument(FirstDocument));
    Synced();
    EXPECT_EQ(Shown(), u"int b;\n");
    Evaluate(u"editor.trigger('keyboard', 'redo', null);");
    Synced();
    EXPECT_EQ(editor.Content(), u"BBBint b;\n");
}

TEST_F(DocumentsTest, EachDocumentKeepsItsViewAcrossSwitchesAndARestoredPage) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(A)));
    Settle();
    // Fold the first function, put the cursor far down, scroll.
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.trigger('keyboard', 'editor.fold', null);"
             u" editor.setPosition({ lineNumber: 301, column: 5 }); editor.revealLineInCenter(301);");
    QString viewA;
    ASSERT_TRUE(WaitFor([&] { return (viewA = ViewOf()).endsWith(QStringLiteral("folded 1")); }, 20)) << viewA.toStdString();
    const TDocumentId b = editor.OpenDocument(KestroQt::ToU16String(B));
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 4 });");
    const QString viewB = ViewOf();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(editor.ShowDocument(FirstDocument));
        ViewBecomes(viewA);
        ASSERT_TRUE(editor.ShowDocument(b));
        ViewBecomes(viewB);
    }
    Synced();
    // The page's view reports rest a moment before they go.
    QTest::qWait(600);
    Settle();
    const qint64 pid = Engine().View()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return Restored == 1 && Engine().IsPageReady(); }, 60));
    WatchPageMessages();
    Settle();
    ViewBecomes(viewB);
    EXPECT_EQ(Shown(), u"int b;\n");
    ASSERT_TRUE(editor.ShowDocument(FirstDocument));
    Synced();
    ViewBecomes(viewA);
    EXPECT_EQ(Shown(), editor.Content());
    EXPECT_EQ(QString::fromStdU16String(editor.Content()).toUtf8(), ReadAll(A));
}

TEST_F(DocumentsTest, KeysTypedJustBeforeASwitchStayInTheirDocumentAndEachSaveWritesItsOwnFile) {
    auto& editor = Editor();
    QWebEngineView* view = Engine().View();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    const TDocumentId a = editor.OpenDocument(KestroQt::ToU16String(A));
    const QByteArray aFile = ReadAll(A);
    for (const int delay : {0, 0, 5, 20}) {
        SCOPED_TRACE("switch " + std::to_string(delay) + " ms after the keys");
        ASSERT_TRUE(editor.ShowDocument(FirstDocument));
        Synced();
        const std::u16string before = editor.Content();
        Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 });");
        TypeKeys(QStringLiteral("typed"));
        if (delay > 0) QTest::qWait(delay);
        // The transfer goes into the other document while the keys are on their way.
        ASSERT_TRUE(editor.ShowDocument(a));
        editor.SetContent(u"int a = " + std::u16string(1, static_cast<char16_t>(u'0' + delay % 10)) + u";\n");
        Synced();
        EXPECT_EQ(editor.Content(), Shown()) << "the document on show is what the page shows";
        EXPECT_EQ(editor.DocumentInfo(FirstDocument).Content, u"typed" + before) << "the keys are the first document's";
        // Saving the document on show writes its file only.
        ASSERT_TRUE(editor.SaveFile());
        EXPECT_EQ(ReadAll(A), QString::fromStdU16String(editor.Content()).toUtf8());
        EXPECT_EQ(ReadAll(B), QByteArray("int b;\n")) << "the other document's file was written";
        ASSERT_TRUE(editor.ShowDocument(FirstDocument));
        Synced();
        EXPECT_EQ(Shown(), u"typed" + before);
        (void)view;
    }
    // And the first document saved by its handle from the other one.
    ASSERT_TRUE(editor.ShowDocument(a));
    Synced();
    ASSERT_TRUE(editor.SaveDocument(FirstDocument));
    EXPECT_TRUE(ReadAll(B).startsWith("typedtypedtypedtyped"));
    (void)aFile;
}

}  // namespace
}  // namespace KestroBrowserTest
