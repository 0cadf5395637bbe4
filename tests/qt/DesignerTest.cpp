// The Qt Designer plugin: it loads, offers the widget in the group "Odrin Soft" with
// the TKESTROEDITOR bitmap, and forms that store the published properties create the
// editor with them, loaded at run time (QUiLoader) or compiled (uic).
#include "tests/qt/WidgetTestSupport.h"

#include "component/KestroEditor.h"
#include "platform/object/Dialogs.h"
#include "platform/qt/QtMessageDialog.h"
#include "ui_EditorForm.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPluginLoader>
#include <QTimer>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;

QDesignerCustomWidgetInterface* LoadPlugin() {
    static QPluginLoader loader(QStringLiteral(KESTRO_DESIGNER_PLUGIN));
    if (!loader.load()) {
        ADD_FAILURE() << loader.errorString().toStdString();
        return nullptr;
    }
    return qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
}

TEST(DesignerPluginTest, OffersTheWidgetInTheGroupOdrinSoftWithItsIcon) {
    QDesignerCustomWidgetInterface* plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->group(), QStringLiteral("Odrin Soft"));
    EXPECT_EQ(plugin->name(), QStringLiteral("KestroQt::TKestroEditorWidget"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("widget/KestroEditorWidget.h"));
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"KestroQt::TKestroEditorWidget\"")));

    const QIcon icon = plugin->icon();
    ASSERT_FALSE(icon.isNull());
    const QImage shown = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "the key colour of the corners is transparent";
    EXPECT_EQ(qAlpha(shown.pixel(16, 16)), 255);
}

TEST(DesignerPluginTest, CarriesThePaletteBitmapAs32By32With256Colours) {
    ASSERT_NE(LoadPlugin(), nullptr);  // the bitmap is a resource of the plugin
    QFile file(QStringLiteral(":/KestroEditor/TKESTROEDITOR.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    const QImage bitmap = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(bitmap.size(), QSize(32, 32));
    EXPECT_EQ(bitmap.format(), QImage::Format_Indexed8);
    EXPECT_EQ(bitmap.colorCount(), 256);
}

TEST(DesignerPluginTest, WidgetMadeInTheDesignerShowsTheQtDialogWhenThePageIsMissing) {
    QDesignerCustomWidgetInterface* plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr);
    KestroTest::TTemporaryFolder empty;
    KestroTest::TRedirectedAppData appData(empty.Path());
    Kestro::SetMessageDialogHandler({});  // as in Qt Designer: nobody chose a handler
    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());

    // Offscreen, no one could answer a box: the Qt handler that the widget installs
    // writes the dialog to standard error, and the widget is made at once.
    testing::internal::CaptureStderr();
    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // With a screen it is a message box: the same handler, made to show the box.
    KestroQt::InstallQtMessageDialogHandler(KestroQt::TQtDialogPresentation::MessageBox);
    QString shownText;
    QString shownDetail;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            shownDetail = box->detailedText();
            box->accept();
        }
    });
    closer.start(50);
    std::unique_ptr<QWidget> second(plugin->createWidget(nullptr));
    closer.stop();
    Kestro::SetMessageDialogHandler({});

    EXPECT_NE(qobject_cast<TKestroEditorWidget*>(widget.get()), nullptr);
    const std::string page = (empty.Path() / "Monaco/index.html").string();
    EXPECT_NE(printed.find("error: You have to install Prerequisites_KestroEditor first!\n  No editor page at " + page + ".\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(shownText, QStringLiteral("You have to install Prerequisites_KestroEditor first!"));
    EXPECT_EQ(shownDetail, QStringLiteral("No editor page at %1.").arg(QString::fromStdString(page)));
}

// What the test form stores, and what the editor then shows.
void ExpectStoredProperties(TKestroEditorWidget& editor) {
    EXPECT_EQ(editor.fileName(), QStringLiteral("/srv/projects/caf\u00e9/main.cpp"));
    EXPECT_EQ(editor.originalFileName(), QStringLiteral("/srv/projects/caf\u00e9/main.orig.cpp"));
    EXPECT_EQ(editor.mode(), TKestroEditorWidget::emCompare);
    EXPECT_TRUE(editor.inlineCompare());
    EXPECT_EQ(editor.language(), QStringLiteral("cpp"));
    EXPECT_EQ(editor.theme(), QStringLiteral("vs"));
    EXPECT_EQ(editor.editorOptions(), QStringLiteral("{\"lineNumbers\":\"on\",\"fontSize\":17}"));

    EXPECT_TRUE(WaitFor([&] { return editor.engine().IsPageReady(); }));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(diffeditor != null && editor == null)"), u"true"));
    // The light theme and the inline view reached the page. (The form is wider than
    // Monaco's 900 pixels below which a diff shows inline anyway.)
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(Array.from(document.querySelectorAll('style')).some(function (s) {"
                                                 " return /--vscode-editor-background:\\s*#fffffe/.test(s.textContent); }))"),
                          u"true")) << "the page does not show the light theme 'vs'";
    EXPECT_TRUE(PageShows(editor, QStringLiteral("[diffeditor.getOriginalEditor(), diffeditor.getModifiedEditor()].map(function (e) {"
                                                 " return e.getRawOptions().lineNumbers + ',' + e.getOption(monaco.editor.EditorOption.fontSize); }).join(' | ')"),
                          u"on,17 | on,17")) << "the stored editor options";
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(diffeditor.getModifiedEditor().getLayoutInfo().width > 1000)"), u"true"));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(diffeditor.getOriginalEditor().getLayoutInfo().width < 50)"), u"true"));
}

using FormTest = WidgetTest;

TEST_F(FormTest, FormLoadedAtRunTimeCreatesTheEditorWithItsStoredProperties) {
    QUiLoader loader;
    loader.addPluginPath(QFileInfo(QStringLiteral(KESTRO_DESIGNER_PLUGIN)).absolutePath());
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("KestroQt::TKestroEditorWidget")));

    QFile form(QStringLiteral(KESTRO_TEST_FORM));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> window(loader.load(&form));
    ASSERT_NE(window, nullptr) << loader.errorString().toStdString();
    window->show();

    auto* editor = window->findChild<TKestroEditorWidget*>(QStringLiteral("kestroEditor"));
    ASSERT_NE(editor, nullptr);
    ExpectStoredProperties(*editor);
}

TEST_F(FormTest, FormCompiledWithUicCreatesTheEditorWithItsStoredProperties) {
    QWidget window;
    Ui::EditorForm form;
    form.setupUi(&window);
    window.show();

    ASSERT_NE(form.kestroEditor, nullptr);
    ExpectStoredProperties(*form.kestroEditor);
}

}  // namespace
}  // namespace KestroQtTest
