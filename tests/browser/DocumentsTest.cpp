// Documents in one editor on the real page: each keeps its own undo history and view
// state (cursor, scroll, folding) across switches and across a restored page; keys typed
// just before a switch stay in their own document; saving the document on show writes only
// its file.
#include "tests/browser/BrowserTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::FirstDocument;
using Kestroeditor::TDocumentId;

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
    // Types `text` (letters only) at the start of the shown model, as the keyboard does.
    void TypeAtStart(std::u16string_view text) const {
        Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.trigger('keyboard', 'type', { text: '" +
                 std::u16string(text) + u"' });");
    }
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
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    ASSERT_NE(a, Kestroeditor::NoDocument);
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.trigger('keyboard', 'type', { text: 'AAA' });");
    Synced();
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Synced();
    EXPECT_EQ(editor.Content(), u"BBBint b;\n");
    // Undo here takes back B's edit only; A keeps its own.
    Evaluate(u"editor.trigger('keyboard', 'undo', null);");
    Synced();
    EXPECT_EQ(editor.Content(), u"int b;\n");
    EXPECT_EQ(Shown(), u"int b;\n");
    EXPECT_TRUE(editor.OpenDocuments().Info(a).Content.starts_with(u"AAAint f0()"));
    ASSERT_TRUE(editor.OpenDocuments().Show(a));
    Synced();
    EXPECT_TRUE(editor.Content().starts_with(u"AAAint f0()"));
    // A's history is its own: one undo takes back its edit, a second finds nothing of B's.
    Evaluate(u"editor.trigger('keyboard', 'undo', null); editor.trigger('keyboard', 'undo', null);");
    Synced();
    EXPECT_TRUE(editor.Content().starts_with(u"int f0()"));
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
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
    const TDocumentId b = editor.OpenDocuments().Open(KestroQt::ToU16String(B));
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 4 });");
    const QString viewB = ViewOf();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
        ViewBecomes(viewA);
        ASSERT_TRUE(editor.OpenDocuments().Show(b));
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
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Synced();
    ViewBecomes(viewA);
    EXPECT_EQ(Shown(), editor.Content());
    EXPECT_EQ(QString::fromStdU16String(editor.Content()).toUtf8(), ReadAll(A));
}

TEST_F(DocumentsTest, KeysTypedJustBeforeASwitchStayInTheirDocumentAndEachSaveWritesItsOwnFile) {
    auto& editor = Editor();
    QWebEngineView* view = Engine().View();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    const QByteArray aFile = ReadAll(A);
    for (const int delay : {0, 0, 5, 20}) {
        SCOPED_TRACE("switch " + std::to_string(delay) + " ms after the keys");
        ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
        Synced();
        const std::u16string before = editor.Content();
        Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 });");
        TypeKeys(QStringLiteral("typed"));
        if (delay > 0) QTest::qWait(delay);
        // The transfer goes into the other document while the keys are on their way.
        ASSERT_TRUE(editor.OpenDocuments().Show(a));
        editor.SetContent(u"int a = " + std::u16string(1, static_cast<char16_t>(u'0' + delay % 10)) + u";\n");
        Synced();
        EXPECT_EQ(editor.Content(), Shown()) << "the document on show is what the page shows";
        EXPECT_EQ(editor.OpenDocuments().Info(FirstDocument).Content, u"typed" + before) << "the keys are the first document's";
        // Saving the document on show writes its file only.
        ASSERT_TRUE(editor.SaveFile());
        EXPECT_EQ(ReadAll(A), QString::fromStdU16String(editor.Content()).toUtf8());
        EXPECT_EQ(ReadAll(B), QByteArray("int b;\n")) << "the other document's file was written";
        ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
        Synced();
        EXPECT_EQ(Shown(), u"typed" + before);
        (void)view;
    }
    // And the first document saved by its handle from the other one.
    ASSERT_TRUE(editor.OpenDocuments().Show(a));
    Synced();
    ASSERT_TRUE(editor.OpenDocuments().Save(FirstDocument));
    EXPECT_TRUE(ReadAll(B).startsWith("typedtypedtypedtyped"));
    (void)aFile;
}

TEST_F(DocumentsTest, KeysTypedWhileAnApplicationEditIsUnconfirmedStayInTheDocumentSetAside) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Synced();
    // The switch comes a turn after the changes that hold both the key and the edit reached
    // the editor (their text held for the edit), before the page's confirmation of the edit.
    std::u16string arrived;
    bool due = false, switched = false;
    editor.Edits().SetOnTextChanges([&](Kestroeditor::TObject&, const Kestro::TDocumentChanges& changes) {
        for (const Kestro::TTextChange& change : changes.Changes) arrived += change.Text;
        if (due || arrived.find(u'Z') == std::u16string::npos || arrived.find(u"EDIT") == std::u16string::npos) return;
        due = true;
        QTimer::singleShot(0, Window.get(), [&] { switched = editor.OpenDocuments().Show(a); });
    });
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 });");
    TypeKeys(QStringLiteral("Z"));
    editor.Edits().ReplaceRange(editor.Content().size(), 0, u"EDIT");  // at once: the key is still on its way
    ASSERT_TRUE(WaitFor([&] { return switched; }, 20));
    editor.Edits().SetOnTextChanges({});
    // Saved by its handle as the widget does: a sync first.
    Synced();
    EXPECT_EQ(editor.OpenDocuments().Info(FirstDocument).Content, u"Zint b;\nEDIT");
    ASSERT_TRUE(editor.OpenDocuments().Save(FirstDocument));
    EXPECT_EQ(ReadAll(B), QByteArray("Zint b;\nEDIT"));
    EXPECT_FALSE(editor.OpenDocuments().Info(FirstDocument).Modified);
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Synced();
    EXPECT_EQ(Shown(), u"Zint b;\nEDIT");
    EXPECT_EQ(editor.Content(), Shown());
}

TEST_F(DocumentsTest, EachDocumentFollowsItsOwnSavePointAcrossSwitchesUndoAndASaveByItsHandle) {
    auto& editor = Editor();
    std::vector<bool> shownReports;
    editor.Edits().SetOnModifiedChange([&](Kestroeditor::TObject&, bool modified) { shownReports.push_back(modified); });
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    TypeAtStart(u"AA");
    Synced();
    EXPECT_TRUE(editor.Edits().Modified());
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Synced();
    EXPECT_FALSE(editor.Edits().Modified()) << "the first document was not edited";
    EXPECT_TRUE(editor.OpenDocuments().Info(a).Modified);
    // Back in the other one: undoing there reaches its own save point again.
    ASSERT_TRUE(editor.OpenDocuments().Show(a));
    Synced();
    EXPECT_TRUE(editor.Edits().Modified());
    Evaluate(u"editor.trigger('keyboard', 'undo', null);");
    Synced();
    EXPECT_TRUE(editor.Content().starts_with(u"int f0()"));
    EXPECT_FALSE(editor.Edits().Modified()) << "undone back to its saved text";
    EXPECT_EQ(shownReports, (std::vector<bool>{true, false, true, false}));

    // The first document edited, set aside and saved by its handle: shown again it is at
    // its save point, and an edit and its undo come back to it.
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    TypeAtStart(u"B");
    Synced();
    ASSERT_TRUE(editor.OpenDocuments().Show(a));
    Synced();
    EXPECT_TRUE(editor.OpenDocuments().Info(FirstDocument).Modified);
    ASSERT_TRUE(editor.OpenDocuments().Save(FirstDocument));
    EXPECT_EQ(ReadAll(B), QByteArray("Bint b;\n"));
    EXPECT_FALSE(editor.OpenDocuments().Info(FirstDocument).Modified);
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Synced();
    EXPECT_FALSE(editor.Edits().Modified());
    TypeAtStart(u"C");
    Synced();
    EXPECT_TRUE(editor.Edits().Modified());
    Evaluate(u"editor.trigger('keyboard', 'undo', null);");
    Synced();
    EXPECT_EQ(editor.Content(), u"Bint b;\n");
    EXPECT_FALSE(editor.Edits().Modified());
}

TEST_F(DocumentsTest, AnApplicationEditRightAfterASwitchBackLandsWhereItWasMeant) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    editor.Edits().ReplaceRange(0, 0, u"");  // nothing: no edit; the versions matter from the next
    editor.Edits().ReplaceRange(editor.Content().size(), 0, u"// end\n");
    Synced();
    TypeAtStart(u"abcde");
    Synced();
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    TypeAtStart(u"xy");
    Synced();
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    // At once, before the page has told anything of the model shown again.
    editor.Edits().ReplaceRange(5, 0, u"|");
    EXPECT_EQ(editor.Content(), u"abcde|int b;\n// end\n");
    Synced();
    EXPECT_EQ(Shown(), u"abcde|int b;\n// end\n");
    EXPECT_EQ(editor.Content(), Shown());
    ASSERT_TRUE(editor.OpenDocuments().Show(a));
    editor.Edits().ReplaceRange(2, 0, u"|");
    Synced();
    EXPECT_TRUE(Shown().starts_with(u"xy|int f0()"));
    EXPECT_EQ(editor.Content(), Shown());
}

TEST_F(DocumentsTest, AChangeListCopyStaysThePagesTextAcrossSwitchesToKeptAndNewModels) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    Synced();
    std::u16string copy = editor.Content();
    bool broken = false;
    editor.Edits().SetOnTextChanges([&](Kestroeditor::TObject&, const Kestro::TDocumentChanges& changes) {
        for (const Kestro::TTextChange& change : changes.Changes) {
            if (change.Offset > copy.size() || change.RemovedLength > copy.size() - change.Offset) {
                broken = true;
                return;
            }
            copy.replace(change.Offset, change.RemovedLength, change.Text);
        }
    });
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    Synced();
    EXPECT_EQ(copy, Shown());
    TypeAtStart(u"a");
    const TDocumentId c = editor.OpenDocuments().New(u"cpp");
    Synced();
    EXPECT_EQ(copy, Shown());
    TypeAtStart(u"c");
    for (const TDocumentId document : {FirstDocument, a, c, a}) {
        SCOPED_TRACE("document " + std::to_string(static_cast<std::uint64_t>(document)));
        ASSERT_TRUE(editor.OpenDocuments().Show(document));
        Synced();
        EXPECT_EQ(copy, Shown());
        TypeAtStart(u"t");
        Synced();
        EXPECT_EQ(copy, Shown());
    }
    EXPECT_FALSE(broken);
}

TEST_F(DocumentsTest, MarksDiagnosticsAndHighlightsStayWithTheirDocument) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(A)));
    Settle();
    const auto count = [&](const char16_t* expression) { return Evaluate(expression).toInt(); };
    const char16_t* markers = u"monaco.editor.getModelMarkers({ resource: editor.getModel().uri }).length";
    const char16_t* glyphs = u"editor.getModel().getAllDecorations().filter(function (d) { return d.options.glyphMarginClassName; }).length";
    const char16_t* highlights = u"editor.getModel().getAllDecorations().filter(function (d) {"
                                 u" return /kestro-highlight/.test(d.options.className || ''); }).length";
    editor.Annotations().SetDiagnostics(u"lint", {{Kestroeditor::dsError, {2, 1, 2, 4}, u"bad", {}, {}}});
    const Kestroeditor::TMarkId mark = editor.Annotations().AddMark(u"bookmark", 4);
    editor.Annotations().SetHighlights(u"search-hit", {{1, 1, 1, 4}});
    Settle();
    ASSERT_EQ(count(markers), 1);
    ASSERT_EQ(count(glyphs), 1);
    ASSERT_EQ(count(highlights), 1);
    const TDocumentId b = editor.OpenDocuments().Open(KestroQt::ToU16String(B));
    Settle();
    EXPECT_EQ(count(markers), 0);
    EXPECT_EQ(count(glyphs), 0);
    EXPECT_EQ(count(highlights), 0);
    EXPECT_TRUE(editor.Annotations().Marks().empty());
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Settle();
    EXPECT_EQ(count(markers), 1);
    EXPECT_EQ(count(glyphs), 1);
    EXPECT_EQ(count(highlights), 1);
    // The mark moves with an edit, and is where it was moved to after a switch.
    Evaluate(u"editor.executeEdits('test', [{ range: new monaco.Range(1, 1, 1, 1), text: '\\n\\n' }]);");
    ASSERT_TRUE(WaitFor([&] { return editor.Annotations().Marks().size() == 1 && editor.Annotations().Marks()[0].Line == 6; }, 20));
    ASSERT_TRUE(editor.OpenDocuments().Show(b));
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Settle();
    ASSERT_EQ(editor.Annotations().Marks().size(), 1u);
    EXPECT_EQ(editor.Annotations().Marks()[0].Id, mark);
    EXPECT_EQ(editor.Annotations().Marks()[0].Line, 6);
    EXPECT_TRUE(editor.Annotations().RemoveMark(mark));
    Settle();
    EXPECT_EQ(count(glyphs), 0);
}

}  // namespace
}  // namespace KestroBrowserTest
