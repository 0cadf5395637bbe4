// Documents in one editor through the widget: the slots open, show, close and save them,
// the signals tell what changed, and the properties follow the document on show.
#include "tests/qt/WidgetTestSupport.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

TEST(WidgetDocumentsMetaTest, TheDocumentOnShowIsARunTimeProperty) {
    const QMetaObject& meta = TKestroEditorWidget::staticMetaObject;
    const QMetaProperty property = meta.property(meta.indexOfProperty("ShownDocument"));
    ASSERT_TRUE(property.isValid());
    EXPECT_FALSE(property.isDesignable());
    EXPECT_FALSE(property.isStored());
    EXPECT_TRUE(property.hasNotifySignal());
}

using WidgetDocumentsTest = WidgetTest;

TEST_F(WidgetDocumentsTest, SlotsOpenShowCloseAndSaveDocumentsAndSignalsTellWhatChanged) {
    auto& editor = Create();
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    ASSERT_TRUE(editor.openFile(a));
    QSignalSpy listed(&editor, &TKestroEditorWidget::documentsChanged);
    QSignalSpy shown(&editor, &TKestroEditorWidget::shownDocumentChanged);

    const qulonglong second = editor.openDocument(b);
    ASSERT_EQ(second, 2u);
    EXPECT_EQ(listed.count(), 1);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.takeFirst().at(0).toULongLong(), second);
    EXPECT_EQ(editor.documents(), (QList<qulonglong>{1, 2}));
    EXPECT_EQ(editor.fileName(), b);
    EXPECT_EQ(editor.documentFileName(1), a);
    EXPECT_EQ(editor.documentContent(1), QStringLiteral("int a;\n"));
    EXPECT_EQ(editor.openDocument(WriteFile("gone.cpp", "") + QStringLiteral(".missing")), 0u);
    EXPECT_EQ(listed.count(), 1);

    // The text typed into the page is the document's on show; saving it by its number
    // from the other document writes its own file only.
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int b;\n"));
    Evaluate(editor, QStringLiteral("editor.trigger('keyboard', 'type', { text: 'X' });"));
    ASSERT_TRUE(editor.sync());
    EXPECT_TRUE(editor.setProperty("ShownDocument", 1));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.takeFirst().at(0).toULongLong(), 1u);
    EXPECT_EQ(editor.content(), QStringLiteral("int a;\n"));
    EXPECT_EQ(editor.documentContent(second), QStringLiteral("Xint b;\n"));
    ASSERT_TRUE(editor.saveDocument(second));
    EXPECT_TRUE(editor.lastSaveSynced());
    EXPECT_EQ(KestroTest::ReadBytes(KestroTest::PathOf(b.toStdString())), "Xint b;\n");
    EXPECT_EQ(KestroTest::ReadBytes(KestroTest::PathOf(a.toStdString())), "int a;\n");

    // Closing the document set aside changes the list, not the one on show.
    ASSERT_TRUE(editor.closeDocument(second));
    EXPECT_EQ(listed.count(), 2);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(editor.showDocument(second));
    EXPECT_EQ(editor.documents(), (QList<qulonglong>{1}));
    EXPECT_EQ(editor.newDocument(QStringLiteral("python")), 3u);
    EXPECT_EQ(editor.documentLanguage(3), QStringLiteral("python"));
}

TEST_F(WidgetDocumentsTest, EachDocumentsModifiedStateIsReadAndSignalledByItsNumber) {
    auto& editor = Create();
    const QString a = WriteFile("a.cpp", "int a;\n");
    ASSERT_TRUE(editor.openFile(a));
    QSignalSpy shownModified(&editor, &TKestroEditorWidget::modifiedChanged);
    QSignalSpy documentModified(&editor, &TKestroEditorWidget::documentModifiedChanged);
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\n"));
    Evaluate(editor, QStringLiteral("editor.trigger('keyboard', 'type', { text: 'X' });"));
    ASSERT_TRUE(editor.sync());
    ASSERT_TRUE(WaitFor([&] { return documentModified.count() == 1; }, 20));
    EXPECT_EQ(documentModified.takeFirst(), (QList<QVariant>{1ULL, true}));

    // A new document on show: the widget's state is its; no document changed.
    const qulonglong second = editor.newDocument(QStringLiteral("cpp"));
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(editor.documentModified(1));
    EXPECT_FALSE(editor.documentModified(second));
    EXPECT_FALSE(editor.documentModified(9));
    EXPECT_EQ(shownModified.count(), 2);
    EXPECT_EQ(documentModified.count(), 0);
    // The first one saved by its number, from the other.
    ASSERT_TRUE(editor.saveDocument(1));
    EXPECT_FALSE(editor.documentModified(1));
    ASSERT_EQ(documentModified.count(), 1);
    EXPECT_EQ(documentModified.takeFirst(), (QList<QVariant>{1ULL, false}));
    EXPECT_EQ(shownModified.count(), 2);
}

// The same file open twice: each save writes what one document holds, and the other one,
// whose text is then not the file's, is modified again (also one whose text was saved,
// and one on show), until it is saved itself. A document whose text is the one written
// stays as it was.
TEST_F(WidgetDocumentsTest, ASaveMakesTheOtherDocumentsOfTheSameFileModified) {
    auto& editor = Create();
    const QString a = WriteFile("a.cpp", "int a;\n");
    ASSERT_TRUE(editor.openFile(a));
    QSignalSpy documentModified(&editor, &TKestroEditorWidget::documentModifiedChanged);
    const qulonglong second = editor.openDocument(a);
    ASSERT_EQ(second, 2u);
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\n"));
    Evaluate(editor, QStringLiteral("editor.trigger('keyboard', 'type', { text: 'X' });"));
    ASSERT_TRUE(editor.sync());
    ASSERT_TRUE(WaitFor([&] { return editor.isModified(); }, 20));
    documentModified.clear();

    // The second one saved: the first one, set aside, no longer holds the file's text.
    ASSERT_TRUE(editor.saveFile());
    EXPECT_EQ(KestroTest::ReadBytes(KestroTest::PathOf(a.toStdString())), "Xint a;\n");
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(editor.documentModified(1));
    EXPECT_EQ(documentModified, (QList<QList<QVariant>>{{2ULL, false}, {1ULL, true}}));
    documentModified.clear();

    // Shown again it is modified, and an undo back to the text it was opened with does
    // not make it unmodified: the file holds another text now.
    ASSERT_TRUE(editor.showDocument(1));
    EXPECT_TRUE(editor.isModified());
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\n"));
    Evaluate(editor, QStringLiteral("editor.trigger('keyboard', 'type', { text: 'Y' });"));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"Yint a;\n"));
    editor.undo();
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\n"));
    ASSERT_TRUE(editor.sync());
    EXPECT_TRUE(editor.isModified()) << "the page took the old save point again";

    // The first one saved: now the second one is modified, set aside.
    ASSERT_TRUE(editor.saveFile());
    EXPECT_EQ(KestroTest::ReadBytes(KestroTest::PathOf(a.toStdString())), "int a;\n");
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(editor.documentModified(second));
    documentModified.clear();

    // The second one saved by its number from the first: the one on show is modified.
    QSignalSpy shownModified(&editor, &TKestroEditorWidget::modifiedChanged);
    ASSERT_TRUE(editor.saveDocument(second));
    EXPECT_EQ(KestroTest::ReadBytes(KestroTest::PathOf(a.toStdString())), "Xint a;\n");
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(shownModified.count(), 1);
    EXPECT_EQ(documentModified, (QList<QList<QVariant>>{{2ULL, false}, {1ULL, true}}));

    // A third one with the text written: a save of the same text leaves it unmodified.
    const qulonglong third = editor.openDocument(a);
    ASSERT_TRUE(editor.showDocument(second));
    documentModified.clear();
    ASSERT_TRUE(editor.saveFile());
    EXPECT_FALSE(editor.documentModified(third));
    EXPECT_TRUE(editor.documentModified(1));
    EXPECT_TRUE(documentModified.isEmpty());
}

// saveFile syncs with the page first, and the event loop runs meanwhile: a document shown
// from there does not take the save over.
TEST_F(WidgetDocumentsTest, SaveFileSavesTheDocumentOnShowWhenItWasCalled) {
    auto& editor = Create();
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    const QString copy = WriteFile("copy.cpp", "");
    ASSERT_TRUE(editor.openFile(a));
    const qulonglong second = editor.openDocument(b);
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int b;\n"));
    struct TCase {
        const char* Name;
        std::function<bool()> Save;
        QString Written;
    };
    const TCase cases[] = {
        {"to its own file", [&] { return editor.saveFile(); }, b},
        {"to another file", [&] { return editor.saveFile(copy); }, copy},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        ASSERT_TRUE(editor.showDocument(second));
        ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), editor.documentContent(second).toStdU16String()));
        Evaluate(editor, QStringLiteral("editor.trigger('keyboard', 'type', { text: 'X' });"));
        bool switched = false;
        QTimer::singleShot(0, &editor, [&] { switched = editor.showDocument(1); });
        ASSERT_TRUE(row.Save());
        ASSERT_TRUE(switched) << "the sync ran no event loop";
        EXPECT_EQ(editor.shownDocument(), 1u);
        EXPECT_EQ(editor.fileName(), a);
        EXPECT_EQ(editor.documentFileName(second), row.Written);
        EXPECT_EQ(KestroTest::ReadBytes(KestroTest::PathOf(row.Written.toStdString())), editor.documentContent(second).toStdString());
        EXPECT_TRUE(editor.documentContent(second).startsWith(u'X'));
        EXPECT_FALSE(editor.documentModified(second));
        EXPECT_EQ(KestroTest::ReadBytes(KestroTest::PathOf(a.toStdString())), "int a;\n");
    }
}

}  // namespace
}  // namespace KestroQtTest
