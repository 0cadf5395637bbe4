// Start-up on the installed page: one editor with one empty model, and the dialog the
// component shows when the page is missing.
#include "tests/browser/BrowserTestSupport.h"

#include "platform/object/Dialogs.h"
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
    bool Shown = false;
};

TEST(MissingPageTest, ShowsTheMessageBoxWithTheInstallHint) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, KestroQt::ToU16String(empty.path()));
    KestroQt::InstallQtMessageDialogHandler();

    TShownBox shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        shown = {box->text(), box->icon(), box->standardButtons(), true};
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
    editor.reset();
    Kestro::SetMessageDialogHandler({});
    Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
}

}  // namespace
}  // namespace KestroBrowserTest
