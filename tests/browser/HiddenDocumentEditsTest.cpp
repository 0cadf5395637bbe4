// Edits of a document set aside (TEditorDocuments::ApplyEdits) on the real page: the kept
// model takes them as one step of its own undo history while the document on show keeps
// its text, cursor and undo history; a change of the kept model that the editor had not
// received stays in it beside the edit.
#include "tests/browser/BrowserTestSupport.h"

#include <QTemporaryDir>
#include <QWebEngineView>

#include <memory>
#include <string>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::FirstDocument;
using Kestroeditor::TDocumentId;

// B ("int b;\n") in the first document, A ("int a = 1;\n") opened beside it.
class HiddenDocumentEditsTest : public BrowserEditorTest {
protected:
    QTemporaryDir Folder;
    QString A = Folder.filePath(QStringLiteral("a.cpp")), B = Folder.filePath(QStringLiteral("b.cpp"));
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();

    void SetUp() override {
        WriteFile(A, "int a = 1;\n");
        WriteFile(B, "int b;\n");
        Window->resize(900, 600);
        Create(Window.get());
    }
    std::u16string Shown() const { return PageString(u"editor.getModel().getValue()"); }
    std::u16string KeptModel(TDocumentId document) const {
        return PageString(u"kestroDocuments.aside[" + std::u16string(KestroQt::ToU16String(QString::number(static_cast<qulonglong>(document)))) +
                          u"].model.getValue()");
    }
    std::u16string Cursor() const { return PageString(u"(function () { var p = editor.getPosition(); return p.lineNumber + ':' + p.column; })()"); }
    void Type(std::u16string_view text) const { Evaluate(u"editor.trigger('keyboard', 'type', { text: '" + std::u16string(text) + u"' });"); }
    void Undo() const { Evaluate(u"editor.trigger('keyboard', 'undo', null);"); }
    void Synced() {
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        Settle();
    }
};

TEST_F(HiddenDocumentEditsTest, TheKeptModelTakesTheEditAsOneUndoStepAndTheShownDocumentStaysAsItWas) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    ASSERT_NE(a, Kestroeditor::NoDocument);
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 });");
    Type(u"xy");
    Synced();
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 });");
    Type(u"Q");
    Synced();
    ASSERT_EQ(Cursor(), u"1:2");

    // "int" of "xyint a = 1;\n" and the "1", in one call.
    ASSERT_NE(editor.OpenDocuments().ApplyEdits(a, {{2, 3, u"long"}, {10, 1, u"22"}}), 0u);
    EXPECT_EQ(editor.OpenDocuments().Info(a).Content, u"xylong a = 22;\n") << "at once";
    EXPECT_TRUE(editor.OpenDocuments().Info(a).Modified);
    Synced();
    EXPECT_EQ(KeptModel(a), u"xylong a = 22;\n");
    EXPECT_EQ(editor.OpenDocuments().Info(a).Content, u"xylong a = 22;\n");
    // The document on show: its text, cursor and undo history are its own still.
    EXPECT_EQ(Shown(), u"Qint b;\n");
    EXPECT_EQ(editor.Content(), u"Qint b;\n");
    EXPECT_EQ(Cursor(), u"1:2");
    Undo();
    Synced();
    EXPECT_EQ(editor.Content(), u"int b;\n");

    // Shown, the edit is there; one undo takes back the edit only, a second the typing.
    ASSERT_TRUE(editor.OpenDocuments().Show(a));
    Synced();
    EXPECT_EQ(Shown(), u"xylong a = 22;\n");
    EXPECT_EQ(editor.Content(), Shown());
    Undo();
    Synced();
    EXPECT_EQ(editor.Content(), u"xyint a = 1;\n");
    EXPECT_EQ(Shown(), editor.Content());
    Undo();
    Synced();
    EXPECT_EQ(editor.Content(), u"int a = 1;\n");
}

TEST_F(HiddenDocumentEditsTest, AChangeOfTheKeptModelTheEditorLacksStaysBesideTheEdit) {
    auto& editor = Editor();
    ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(B)));
    const TDocumentId a = editor.OpenDocuments().Open(KestroQt::ToU16String(A));
    ASSERT_TRUE(editor.OpenDocuments().Show(FirstDocument));
    Synced();
    // A change of the kept model that never reached the editor (as keys typed just before
    // the switch whose report is still on its way): the edit is computed on a text that
    // lacks it, and the page places it over it and hands its text back.
    Evaluate(u"kestroDocuments.aside[" + KestroQt::ToU16String(QString::number(static_cast<qulonglong>(a))) +
             u"].model.applyEdits([{ range: new monaco.Range(1, 1, 1, 1), text: 'Z' }]);");
    const std::u16string before(editor.OpenDocuments().Info(a).Content);
    ASSERT_EQ(before, u"int a = 1;\n");
    ASSERT_NE(editor.OpenDocuments().ApplyEdits(a, {{before.find(u"1;"), 1, u"2"}}), 0u);
    EXPECT_EQ(editor.OpenDocuments().Info(a).Content, u"int a = 2;\n");
    Synced();
    EXPECT_EQ(KeptModel(a), u"Zint a = 2;\n");
    EXPECT_EQ(editor.OpenDocuments().Info(a).Content, u"Zint a = 2;\n");
    EXPECT_EQ(editor.Content(), u"int b;\n");
    ASSERT_TRUE(editor.OpenDocuments().Show(a));
    Synced();
    EXPECT_EQ(editor.Content(), u"Zint a = 2;\n");
    Undo();
    Synced();
    EXPECT_EQ(editor.Content(), u"Zint a = 1;\n");
}

}  // namespace
}  // namespace KestroBrowserTest
