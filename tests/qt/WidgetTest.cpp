// The widget around the component: its properties as Qt sees them, texts passed unit
// for unit, the events as signals under real input, and the missing-page dialog.
#include "tests/qt/WidgetTestSupport.h"

#include "component/KestroEditor.h"
#include "platform/browser/RecordingBrowserEngine.h"
#include "platform/qt/QtText.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

struct TPropertyRow {
    const char* Name;
    bool Published;  // shown in the designer and stored in forms
    bool Writable;
};

constexpr TPropertyRow PropertyRows[] = {
    {"FileName", true, true},         {"OriginalFileName", true, true}, {"Mode", true, true},
    {"InlineCompare", true, true},    {"Language", true, true},         {"Theme", true, true},
    {"Content", false, true},         {"OriginalContent", false, true}, {"ModifiedContent", false, true},
    {"SelectedContent", false, false}, {"Version", false, false},
    {"EditorOptions", true, true},    {"CursorLine", false, false},     {"CursorColumn", false, false},
    {"SelectionLength", false, false}, {"Modified", false, true},      {"PageReady", false, false},
    {"HostKeys", false, true},
};

TEST(WidgetMetaTest, PublishedPropertiesAreDesignableAndStoredTheRestRunTimeOnly) {
    const QMetaObject& meta = TKestroEditorWidget::staticMetaObject;
    for (const TPropertyRow& row : PropertyRows) {
        SCOPED_TRACE(row.Name);
        const int index = meta.indexOfProperty(row.Name);
        ASSERT_GE(index, 0);
        const QMetaProperty property = meta.property(index);
        EXPECT_EQ(property.isDesignable(), row.Published);
        EXPECT_EQ(property.isStored(), row.Published);
        EXPECT_EQ(property.isWritable(), row.Writable);
    }
    // InlineCompare's default is false: Qt Designer's reset gives it, and a reset
    // property is left out of the form. Mode has no default and is always stored.
    EXPECT_TRUE(meta.property(meta.indexOfProperty("InlineCompare")).isResettable());
    EXPECT_FALSE(meta.property(meta.indexOfProperty("Mode")).isResettable());
}

TEST(WidgetMetaTest, ModeEnumerationMirrorsTheComponentsOne) {
    const QMetaProperty mode = TKestroEditorWidget::staticMetaObject.property(
        TKestroEditorWidget::staticMetaObject.indexOfProperty("Mode"));
    ASSERT_TRUE(mode.isEnumType());
    const QMetaEnum values = mode.enumerator();
    ASSERT_EQ(values.keyCount(), 2);
    EXPECT_EQ(values.keyToValue("emEditor"), static_cast<int>(Kestroeditor::emEditor));
    EXPECT_EQ(values.keyToValue("emCompare"), static_cast<int>(Kestroeditor::emCompare));
    // Forms name the value with the class's full scope.
    EXPECT_EQ(values.keyToValue("KestroQt::TKestroEditorWidget::emCompare"), 1);
}

using EditorWidgetTest = WidgetTest;

TEST_F(EditorWidgetTest, PropertiesReadTheComponentsDefaults) {
    TKestroEditorWidget& editor = Create();
    EXPECT_EQ(editor.property("FileName").toString(), QString());
    EXPECT_EQ(editor.property("Mode").value<TKestroEditorWidget::TEditorMode>(), TKestroEditorWidget::emEditor);
    EXPECT_EQ(editor.property("InlineCompare").toBool(), false);
    EXPECT_EQ(editor.property("Language").toString(), QString());
    EXPECT_EQ(editor.property("Theme").toString(), QStringLiteral("vs-dark"));
    EXPECT_EQ(editor.property("Content").toString(), QString());
    EXPECT_DOUBLE_EQ(editor.property("Version").toDouble(), 1.01);
}

// Units that a careless conversion changes: a null, a surrogate pair, lone surrogates,
// line and paragraph separators, escape-like text.
std::u16string HardUnits() {
    std::u16string text = u"a";
    text += char16_t{0};
    text += u"b \U0001F600 ";
    text += char16_t{0xD800};
    text += u"x";
    text += char16_t{0xDC00};
    text += u"\u00e9\u2028\u2029\uFEFF;content_change\\n";
    return text;
}

TEST_F(EditorWidgetTest, TextsPassUnitForUnitBothWays) {
    TKestroEditorWidget& editor = Create();
    const std::u16string hard = HardUnits();
    // A leading byte-order mark: QString::fromUtf16 would drop it, a UTF-8 round trip
    // would change the surrogates.
    const std::u16string leadingMark = u"\uFEFF" + hard;
    for (const std::u16string& units : {hard, leadingMark}) {
        const QString text = KestroQt::ToQString(units);
        ASSERT_EQ(text.size(), static_cast<qsizetype>(units.size()));
        editor.setContent(text);
        EXPECT_EQ(editor.editor().Content(), units);
        EXPECT_EQ(editor.content(), text);
        editor.setFileName(text);
        EXPECT_EQ(editor.editor().FileName(), units);
        EXPECT_EQ(editor.fileName(), text);
    }
    editor.setContent(KestroQt::ToQString(hard));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), hard));
    editor.setModifiedContent(QStringLiteral("other"));
    EXPECT_EQ(editor.content(), QStringLiteral("other"));
}

TEST_F(EditorWidgetTest, KeysTypedInThePageBecomeSignals) {
    TKestroEditorWidget& editor = Create();
    QSignalSpy downs(&editor, &TKestroEditorWidget::keyDown);
    QSignalSpy ups(&editor, &TKestroEditorWidget::keyUp);
    QSignalSpy contents(&editor, &TKestroEditorWidget::contentChanged);
    editor.view()->setFocus();
    ASSERT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));

    QTest::keyClick(editor.view()->focusProxy(), 'A', Qt::ShiftModifier);

    // The DOM key code of "a" is 65, both ways, with Shift held; Shift itself (16)
    // comes and goes around it.
    const auto keyA = [](const QSignalSpy& spy) -> const QList<QVariant>* {
        for (const QList<QVariant>& row : spy)
            if (row.at(0).value<quint16>() == 65) return &row;
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return keyA(ups) != nullptr && !contents.isEmpty(); }));
    ASSERT_NE(keyA(downs), nullptr);
    EXPECT_EQ(keyA(downs)->at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    EXPECT_EQ(keyA(ups)->at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    EXPECT_EQ(contents.last().at(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(editor.content(), QStringLiteral("A"));
}

TEST_F(EditorWidgetTest, MouseInThePageBecomesSignals) {
    TKestroEditorWidget& editor = Create();
    QSignalSpy downs(&editor, &TKestroEditorWidget::mouseDown);
    QSignalSpy ups(&editor, &TKestroEditorWidget::mouseUp);
    QWidget* input = editor.view()->focusProxy();
    ASSERT_NE(input, nullptr);

    const QPoint point(200, 120);
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseClick(input, Qt::RightButton, Qt::ShiftModifier, point + QPoint(10, 0));

    ASSERT_TRUE(WaitFor([&] { return ups.size() >= 2; }));
    ASSERT_GE(downs.size(), 2);
    EXPECT_EQ(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(downs.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers());
    // The page measures from the editor's corner, which is the view's corner.
    EXPECT_EQ(downs.at(0).at(2).toInt(), point.x());
    EXPECT_EQ(downs.at(0).at(3).toInt(), point.y());
    EXPECT_EQ(ups.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(downs.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs.at(1).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    EXPECT_EQ(downs.at(1).at(2).toInt(), point.x() + 10);
}

TEST_F(EditorWidgetTest, SelectionAndLanguageReportedByThePageBecomeSignals) {
    TKestroEditorWidget& editor = Create();
    editor.setContent(QStringLiteral("one two"));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"one two"));
    QSignalSpy selections(&editor, &TKestroEditorWidget::selectedContentChanged);
    QSignalSpy languages(&editor, &TKestroEditorWidget::languageChanged);

    editor.view()->setFocus();
    ASSERT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
    QTest::keyClick(editor.view()->focusProxy(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return editor.selectedContent() == QStringLiteral("one two"); }));
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last().at(0).toString(), QStringLiteral("one two"));

    ASSERT_EQ(Evaluate(editor, QStringLiteral("monaco.editor.setModelLanguage(editor.getModel(), 'python'); true")), QVariant(true));
    ASSERT_TRUE(WaitFor([&] { return !languages.isEmpty(); }));
    EXPECT_EQ(languages.last().at(0).toString(), QStringLiteral("python"));
    EXPECT_EQ(editor.language(), QStringLiteral("python"));
}

TEST_F(EditorWidgetTest, TheSelectionSignalLeavesTheMessageEventToTheApplication) {
    TKestroEditorWidget& editor = Create();
    editor.setContent(QStringLiteral("one two"));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"one two"));
    // The control's message event holds the component's own handler, as it does with no
    // widget around the component.
    const auto alone = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::make_unique<Kestro::TRecordingBrowserEngine>());
    EXPECT_EQ(editor.editor().OnWebMessageReceived().target_type(), alone->OnWebMessageReceived().target_type());
    // An application that puts its own handler in front of it and passes each message on.
    int messages = 0;
    editor.editor().SetOnWebMessageReceived(
        [&messages, component = editor.editor().OnWebMessageReceived()](Kestro::TCustomEdgeBrowser& sender,
                                                                        Kestro::TWebMessageReceivedEventArgs& args) {
            ++messages;
            component(sender, args);
        });
    QSignalSpy selections(&editor, &TKestroEditorWidget::selectedContentChanged);
    const auto select = [&](const char* range) {
        return Evaluate(editor, QStringLiteral("editor.setSelection(new monaco.Selection(%1)); true").arg(QLatin1String(range)));
    };

    ASSERT_EQ(select("1, 1, 1, 4"), QVariant(true));
    ASSERT_TRUE(WaitFor([&] { return selections.size() == 1; }));
    EXPECT_EQ(selections.at(0).at(0).toString(), QStringLiteral("one"));
    // Two cursor moves with nothing selected: the page reports the empty text twice, the
    // signal tells it once.
    ASSERT_EQ(select("1, 2, 1, 2"), QVariant(true));
    ASSERT_EQ(select("1, 3, 1, 3"), QVariant(true));
    ASSERT_EQ(select("1, 5, 1, 8"), QVariant(true));
    ASSERT_TRUE(WaitFor([&] { return selections.size() >= 3; }));
    ASSERT_EQ(selections.size(), 3);
    EXPECT_EQ(selections.at(1).at(0).toString(), QString());
    EXPECT_EQ(selections.at(2).at(0).toString(), QStringLiteral("two"));
    EXPECT_EQ(editor.selectedContent(), QStringLiteral("two"));
    EXPECT_GE(messages, 4) << "the application's handler sees the page messages";
}

TEST_F(EditorWidgetTest, ReadOnlyKeepsTypedKeysOut) {
    TKestroEditorWidget& editor = Create();
    editor.setContent(QStringLiteral("fixed"));
    editor.setReadOnly(true);
    ASSERT_TRUE(PageShows(editor, QStringLiteral("String(editor.getOption(monaco.editor.EditorOption.readOnly))"), u"true"));
    editor.view()->setFocus();
    ASSERT_EQ(Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")), QVariant(true));
    QSignalSpy downs(&editor, &TKestroEditorWidget::keyDown);
    QTest::keyClicks(editor.view()->focusProxy(), QStringLiteral("zz"));
    ASSERT_TRUE(WaitFor([&] { return downs.size() >= 2; }));
    EXPECT_EQ(PageString(editor, QStringLiteral("editor.getValue()")), u"fixed");
    EXPECT_EQ(editor.content(), QStringLiteral("fixed"));
}

TEST_F(EditorWidgetTest, CompareOfAMissingOriginalFailsWithoutThrowing) {
    const QString path = WriteFile("a.txt", "a\n");
    TKestroEditorWidget& editor = Create();
    ASSERT_TRUE(editor.openFile(path));
    EXPECT_FALSE(editor.compareFile(QString::fromStdString((Folder / "missing.txt").string())));
    EXPECT_EQ(editor.mode(), TKestroEditorWidget::emEditor);
    // An original that exists but cannot be read: the component lets the error through;
    // the slot turns it into a failure, since a signal connection cannot catch it.
    const QString invalid = WriteFile("invalid.txt", "\xc3\x28 is no UTF-8");
    EXPECT_FALSE(editor.compareFile(invalid));
    EXPECT_EQ(editor.fileName(), path);
}

TEST(MissingPageWidgetTest, ShowsTheDialogAndStillMakesTheWidget) {
    KestroTest::TTemporaryFolder empty;
    KestroTest::TRedirectedAppData appData(empty.Path());
    KestroTest::TCapturedDialogs dialogs;  // chosen by the process: the widget keeps it

    TKestroEditorWidget editor;

    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Msg, Kestroeditor::MissingPageMessage);
    EXPECT_EQ(dialogs.Requests()[0].DlgType, Kestro::mtError);
    EXPECT_NE(editor.view(), nullptr);
}

}  // namespace
}  // namespace KestroQtTest
