// Real keys typed just before the application puts another text on show: each of the five
// transfers and each document command that changes what is on show, at once and a few
// milliseconds after the keys. The keys land in the model they were typed into (for a
// replaced text, in the replaced model, which counts for nothing), never in the next one:
// nothing of them is in another document's text or file. And document commands in one turn
// leave each document the text of its model.
#include "tests/browser/BrowserTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KestroBrowserTest {
namespace {

using Kestroeditor::TDocumentId;

class SwapKeysTest : public BrowserEditorTest {
protected:
    QTemporaryDir Folder;
    QString A = Path("a.cpp"), B = Path("b.cpp"), C = Path("c.cpp");
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    // The documents of a round: `Typed` on show, `Other` kept aside.
    TDocumentId Typed{}, Other{};

    QString Path(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }
    void SetUp() override {
        Window->resize(900, 600);
        Create(Window.get());
    }
    // The text the page's view shows (the modified side in the diff view).
    std::u16string Shown() const {
        return PageString(u"(diffeditor ? diffeditor.getModifiedEditor() : editor).getModel().getValue()");
    }
    void Synced() {
        ASSERT_TRUE(Engine().SyncAndWait(20000));
        Settle();
    }
    // Closes every document but the one on show.
    void CloseOthers() {
        auto& editor = Editor();
        const std::vector<TDocumentId> documents = editor.OpenDocuments().List();
        for (const TDocumentId document : documents)
            if (document != editor.OpenDocuments().Shown()) {
                ASSERT_TRUE(editor.OpenDocuments().Close(document));
            }
    }
    // A round begins with a.cpp on show, its cursor at the start, and b.cpp kept aside.
    void Begin() {
        auto& editor = Editor();
        WriteFile(A, "int a;\n");
        WriteFile(B, "int b;\n");
        WriteFile(C, "int c;\n");
        if (editor.Mode() != Kestroeditor::emEditor) editor.SetMode(Kestroeditor::emEditor);
        CloseOthers();
        ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(A)));
        Typed = editor.OpenDocuments().Shown();
        Other = editor.OpenDocuments().Open(KestroQt::ToU16String(B));
        ASSERT_TRUE(editor.OpenDocuments().Show(Typed));
        Synced();
        ASSERT_EQ(Shown(), u"int a;\n");
        Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.focus();");
        Window->activateWindow();
        Engine().View()->setFocus();
    }
    // Types `keys` with the real keyboard path, then after `delay` milliseconds (0: at once)
    // runs `swap`.
    void TypeThen(const QString& keys, int delay, const std::function<void()>& swap) {
        QTest::keyClicks(Engine().View()->focusProxy(), keys);
        if (delay > 0) QTest::qWait(delay);
        swap();
        Synced();
    }
    // Nothing of `keys` in the document `document` (if the editor still has it) or in `file`.
    void NothingOf(const std::u16string& keys, TDocumentId document, const QString& file) const {
        const Kestroeditor::TDocumentInfo info = Editor().OpenDocuments().Info(document);
        if (info.Id != Kestroeditor::NoDocument) {
            EXPECT_EQ(info.Content.find(keys.substr(0, 2)), std::u16string::npos) << "in another document's text";
        }
        EXPECT_FALSE(ReadAll(file).contains(QString::fromStdU16String(keys).left(2).toUtf8())) << "in another document's file";
    }
};

// The keys of each round: two letters no text here holds, then one of the round.
std::u16string RoundKeys(int round) { return u"zq" + std::u16string(1, static_cast<char16_t>(u'a' + round % 26)); }

// Most rounds swap at once: keys overtaken by the swap are rare, and likeliest then.
constexpr int Delays[] = {0, 0, 0, 0, 5, 20, 0, 0, 5, 20};

TEST_F(SwapKeysTest, KeysJustBeforeATransferLandInTheReplacedModelAndNothingOfThemInTheNewText) {
    auto& editor = Editor();
    struct TCase {
        const char* Name;
        std::function<void()> Transfer;
        std::u16string Text;  // what is on show after it (empty for CompareFile: Content() as it was)
        QString File;         // the file the text on show is saved to, when it has one
    } const cases[] = {
        {"SetContent", [&] { editor.SetContent(u"int n;\n"); }, u"int n;\n", A},
        {"OpenFile", [&] { ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(C))); }, u"int c;\n", C},
        {"CompareFile", [&] { ASSERT_TRUE(editor.CompareFile(KestroQt::ToU16String(C))); }, u"", {}},
        {"NewFile", [&] { editor.NewFile(u"cpp"); }, u"", {}},
        {"CloseFile", [&] { editor.CloseFile(); }, u"", {}},
    };
    int round = 0;
    for (const TCase& c : cases) {
        for (const int delay : Delays) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(delay) + " ms after the keys");
            Begin();
            const std::u16string keys = RoundKeys(round++);
            std::u16string before;
            TypeThen(QString::fromStdU16String(keys), delay, [&] {
                before = editor.Content();
                c.Transfer();
            });
            const bool compares = std::string(c.Name) == "CompareFile";
            EXPECT_EQ(editor.Content(), compares ? before : c.Text);
            EXPECT_EQ(Shown(), editor.Content());
            NothingOf(keys, Other, B);
            if (compares) {
                EXPECT_EQ(PageString(u"diffeditor.getOriginalEditor().getModel().getValue()"), u"int c;\n");
                continue;
            }
            if (!c.File.isEmpty()) {
                ASSERT_TRUE(editor.SaveFile());
                EXPECT_EQ(ReadAll(c.File), QString::fromStdU16String(c.Text).toUtf8());
            }
        }
    }
}

TEST_F(SwapKeysTest, KeysJustBeforeADocumentCommandStayInTheDocumentTheyWereTypedInto) {
    auto& editor = Editor();
    enum class TKeep { Typed, Closed };  // where the keys end up: the typed document, or closed with it
    struct TCase {
        const char* Name;
        std::function<TDocumentId()> Command;  // gives the document on show after it
        std::u16string Text;                   // its text
        QString File;                          // its file
        TKeep Keys;
    } const cases[] = {
        {"ShowDocument", [&] { return editor.OpenDocuments().Show(Other) ? Other : Kestroeditor::NoDocument; }, u"int b;\n", B, TKeep::Typed},
        {"OpenDocument", [&] { return editor.OpenDocuments().Open(KestroQt::ToU16String(C)); }, u"int c;\n", C, TKeep::Typed},
        {"CloseDocument", [&] { return editor.OpenDocuments().Close(Typed) ? editor.OpenDocuments().Shown() : Kestroeditor::NoDocument; },
         u"int b;\n", B, TKeep::Closed},
        {"keys, close, save", [&] {
             if (!editor.OpenDocuments().Close(Typed)) return Kestroeditor::NoDocument;
             EXPECT_TRUE(editor.SaveFile());
             return editor.OpenDocuments().Shown();
         }, u"int b;\n", B, TKeep::Closed},
    };
    int round = 0;
    for (const TCase& c : cases) {
        for (const int delay : Delays) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(delay) + " ms after the keys");
            Begin();
            const std::u16string keys = RoundKeys(round++);
            TDocumentId shown{};
            TypeThen(QString::fromStdU16String(keys), delay, [&] { shown = c.Command(); });
            ASSERT_NE(shown, Kestroeditor::NoDocument);
            EXPECT_EQ(editor.OpenDocuments().Shown(), shown);
            EXPECT_EQ(editor.Content(), c.Text) << "the keys went into the next document";
            EXPECT_EQ(Shown(), editor.Content());
            ASSERT_TRUE(editor.SaveFile());
            EXPECT_EQ(ReadAll(c.File), QString::fromStdU16String(c.Text).toUtf8());
            if (c.Keys == TKeep::Closed) {
                EXPECT_EQ(editor.OpenDocuments().List().size(), 1u) << "the typed document was closed";
                continue;
            }
            EXPECT_EQ(editor.OpenDocuments().Info(Typed).Content, keys + u"int a;\n") << "the keys are the typed document's";
            ASSERT_TRUE(editor.OpenDocuments().Save(Typed));
            EXPECT_EQ(ReadAll(A), QString::fromStdU16String(keys + u"int a;\n").toUtf8());
            NothingOf(keys, Other, B);
        }
    }
}

// Several document commands in one turn of the event loop, while the page's reports of
// the last edits (an application edit, the user's keys) are still on their way: once the
// page has settled, each document's text is its model's, and a sync says true.
class OneTurnTest : public SwapKeysTest {
protected:
    TDocumentId First{}, Second{}, Third{};
    // The text of the model of `document` in the page (null when it keeps none).
    QVariant ModelText(TDocumentId document) const {
        const auto number = QString::number(static_cast<std::uint64_t>(document)).toStdU16String();
        return Evaluate(u"(function (d) { var r = kestroDocuments.aside[d];"
                        u" return kestroDocuments.shown === d ? editor.getModel().getValue() : r ? r.model.getValue() : null; })(" +
                        number + u")");
    }
    // a.cpp, b.cpp and c.cpp open; b.cpp shown again, an application edit to it and,
    // `settle` milliseconds later, the user's keys at its start: the edit's confirmation
    // and the reports of the keys are on their way (some may have come, held for the edit).
    void Prepare(int settle) {
        auto& editor = Editor();
        WriteFile(A, "alpha line one\nalpha line two\n");
        WriteFile(B, "beta line one\nbeta line two\n");
        WriteFile(C, "gamma line one\ngamma line two\n");
        CloseOthers();
        ASSERT_TRUE(editor.OpenFile(KestroQt::ToU16String(A)));
        First = editor.OpenDocuments().Shown();
        Second = editor.OpenDocuments().Open(KestroQt::ToU16String(B));
        Third = editor.OpenDocuments().Open(KestroQt::ToU16String(C));
        Synced();
        Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.focus();");
        Window->activateWindow();
        Engine().View()->setFocus();
        ASSERT_TRUE(editor.OpenDocuments().Show(Second));
        QTest::qWait(50);
        editor.Edits().ReplaceRange(11, 2, u"H");
        if (settle > 0) QTest::qWait(settle);
        QTest::keyClicks(Engine().View()->focusProxy(), QStringLiteral("xhfs"));
        QTest::qWait(30);
    }
    // After the page has settled, every document's text is its model's.
    void ExpectEachDocumentItsModel() {
        Synced();
        auto& editor = Editor();
        for (const TDocumentId document : editor.OpenDocuments().List()) {
            SCOPED_TRACE("document " + std::to_string(static_cast<std::uint64_t>(document)));
            EXPECT_EQ(ModelText(document), QVariant(KestroQt::ToQString(editor.OpenDocuments().Info(document).Content)));
        }
        EXPECT_EQ(Shown(), editor.Content());
        EXPECT_TRUE(Engine().SyncAndWait(20000));
        ASSERT_TRUE(editor.SaveFile());
        EXPECT_EQ(ReadAll(KestroQt::ToQString(editor.FileName())), KestroQt::ToQString(editor.Content()).toUtf8());
    }
};

TEST_F(OneTurnTest, ShowsAndClosesInOneTurnLeaveEachDocumentItsModelsText) {
    auto& editor = Editor();
    struct TCase {
        const char* Name;
        std::function<void()> Commands;
    } const cases[] = {
        {"show the first, then the second again", [&] {
             ASSERT_TRUE(editor.OpenDocuments().Show(First));
             ASSERT_TRUE(editor.OpenDocuments().Show(Second));
         }},
        {"show the first, the second, the first", [&] {
             ASSERT_TRUE(editor.OpenDocuments().Show(First));
             ASSERT_TRUE(editor.OpenDocuments().Show(Second));
             ASSERT_TRUE(editor.OpenDocuments().Show(First));
         }},
        {"close the first, show the third, then the second", [&] {
             ASSERT_TRUE(editor.OpenDocuments().Close(First));
             ASSERT_TRUE(editor.OpenDocuments().Show(Third));
             ASSERT_TRUE(editor.OpenDocuments().Show(Second));
         }},
        {"show the third, close it", [&] {
             ASSERT_TRUE(editor.OpenDocuments().Show(Third));
             ASSERT_TRUE(editor.OpenDocuments().Close(Third));
         }},
    };
    for (const TCase& c : cases) {
        for (const int settle : {0, 1, 5, 20, 0, 1, 5}) {
            SCOPED_TRACE(std::string(c.Name) + ", the edit " + std::to_string(settle) + " ms before the keys");
            Prepare(settle);
            c.Commands();
            ExpectEachDocumentItsModel();
            const std::u16string keyed(editor.OpenDocuments().Info(Second).Content);
            EXPECT_EQ(keyed, u"xhfsbeta line oH\nbeta line two\n") << "the keys and the edit are the second document's";
        }
    }
}

}  // namespace
}  // namespace KestroBrowserTest
