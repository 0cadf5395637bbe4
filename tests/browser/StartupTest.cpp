// Start-up on the installed page: one editor with one empty model, and the dialog the
// component shows when the page is missing.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/object/Dialogs.h"
#include "platform/qt/QtMessageDialog.h"
#include "platform/files/ShellFolders.h"
#include "platform/text/Unicode.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

namespace KestroBrowserTest {
namespace {

using StartupTest = BrowserEditorTest;

TEST_F(StartupTest, PageHoldsOneEditorWithOneEmptyModel) {
    Create();
    EXPECT_EQ(Evaluate(u"editor !== null && diffeditor === null"), QVariant(true));
    EXPECT_EQ(Evaluate(u"monaco.editor.getModels().length"), QVariant(1));
    EXPECT_EQ(Evaluate(u"editor.getModel() === monaco.editor.getModels()[0]"), QVariant(true));
    EXPECT_EQ(PageString(u"editor.getValue()"), u"");
    EXPECT_EQ(Editor().Content(), u"");
}

// What the real message box showed, read while it is open.
struct TShownBox {
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QString Detail;
    bool Shown = false;
};

TEST(MissingPageTest, ShowsTheMessageBoxWithTheInstallHint) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, KestroQt::ToU16String(empty.path()));
    // The real box, even offscreen, where it would otherwise go to standard error.
    KestroQt::InstallQtMessageDialogHandler(KestroQt::TQtDialogPresentation::MessageBox);

    TShownBox shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        shown = {box->text(), box->icon(), box->standardButtons(), box->detailedText(), true};
        box->accept();
    });
    closer.start(50);

    auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>();
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    closer.stop();

    EXPECT_TRUE(shown.Shown);
    EXPECT_EQ(shown.Text, QStringLiteral("You have to install Prerequisites_KestroEditor first!"));
    EXPECT_EQ(shown.Icon, QMessageBox::Critical);
    EXPECT_EQ(shown.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(shown.Detail, QStringLiteral("No editor page at %1/Monaco/index.html.").arg(empty.path()));
    editor.reset();
    Kestro::SetMessageDialogHandler({});
    Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
}

// With no display (offscreen here), the Qt handler writes the dialog to standard error
// and the editor is made at once: nothing waits for a box no one can answer.
TEST(MissingPageTest, WithoutADisplayTheDialogGoesToStandardError) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, KestroQt::ToU16String(empty.path()));
    KestroQt::InstallQtMessageDialogHandler();
    ASSERT_FALSE(KestroQt::CanShowModalDialogs());

    testing::internal::CaptureStderr();
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::make_unique<KestroQt::TQtWebEngineBrowserEngine>());
    const std::string printed = testing::internal::GetCapturedStderr();

    // The dialog, and the engine's own note of what it shows instead (with Qt's notes of
    // the first browser view in the process).
    const std::string page = empty.path().toStdString() + "/Monaco/index.html";
    const std::string dialog = "error: You have to install Prerequisites_KestroEditor first!\n  No editor page at " + page + ".\n";
    EXPECT_NE(printed.find(dialog), std::string::npos) << printed;
    EXPECT_NE(printed.find("The editor page " + page + " does not exist."), std::string::npos) << printed;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    editor.reset();
    Kestro::SetMessageDialogHandler({});
    Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
}

}  // namespace
}  // namespace KestroBrowserTest
