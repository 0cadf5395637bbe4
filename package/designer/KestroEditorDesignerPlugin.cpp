/*
 * Describes the editor widget to Qt Designer and creates it on request. Designer reads the
 * strings, the icon and the XML to fill its widget box, and calls createWidget when an editor is
 * placed on a form. The palette group is not written here but looked up in the component registry,
 * so it follows the package's registration. The constructor settles the environment before an
 * editor can start the browser.
 */
#include "package/designer/KestroEditorDesignerPlugin.h"

#include "component/KestroEditor.h"
#include "package/KestroEditorPack.h"
#include "platform/object/Component.h"
#include "widget/KestroEditorWidget.h"

#include <QBitmap>
#include <QIcon>
#include <QPixmap>
#include <QStringView>

#include <QtGlobal>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace KestroQt {
namespace {

// The colour of the bitmap's corners, which the icon leaves out.
constexpr QRgb IconKeyColour = qRgb(255, 0, 255);

}  // namespace

TKestroEditorDesignerPlugin::TKestroEditorDesignerPlugin(QObject* parent) : QObject(parent) {
    // Qt Designer made its application before loading the plugin, but Chromium starts
    // with the first editor: as in applications, its sandbox is off only for root,
    // where it cannot start (a case Windows does not have).
#ifndef _WIN32
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        // Only an unset variable is filled in: a value that is already there, even an empty one,
        // stays.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
#endif
}

QString TKestroEditorDesignerPlugin::name() const { return QStringLiteral("KestroQt::TKestroEditorWidget"); }

// Registers first, so that the lookup does not rely on an earlier registration. The first entry
// with the component's class name gives the page; without a match the group is empty.
QString TKestroEditorDesignerPlugin::group() const {
    Kestroeditor::Register();
    const std::u16string className = Kestroeditor::TKestroEditor::ClassName();
    for (const Kestro::TPaletteEntry& entry : Kestro::RegisteredComponents())
        if (entry.ClassName == className) return QStringView(entry.Page).toString();
    return QString();
}

QIcon TKestroEditorDesignerPlugin::icon() const {
    QPixmap bitmap(QStringLiteral(":/KestroEditor/TKESTROEDITOR.bmp"));
    if (bitmap.isNull()) return QIcon();
    // The mask makes pixels of exactly the key colour transparent; a near shade such as 254, 0,
    // 255 would stay visible.
    bitmap.setMask(bitmap.createMaskFromColor(QColor(IconKeyColour)));
    return QIcon(bitmap);
}

QString TKestroEditorDesignerPlugin::toolTip() const { return QStringLiteral("Code editor (Monaco)"); }

QString TKestroEditorDesignerPlugin::whatsThis() const {
    return QStringLiteral("A code editor that shows the Monaco editor in an embedded browser: "
                          "open, edit, save and compare text files.");
}

QString TKestroEditorDesignerPlugin::includeFile() const { return QStringLiteral("widget/KestroEditorWidget.h"); }

bool TKestroEditorDesignerPlugin::isContainer() const { return false; }

QWidget* TKestroEditorDesignerPlugin::createWidget(QWidget* parent) { return new TKestroEditorWidget(parent); }

// The flag is set last, so a call that throws leaves the plugin uninitialized and a later one
// tries again.
void TKestroEditorDesignerPlugin::initialize(QDesignerFormEditorInterface*) {
    if (fInitialized) return;
    UseQtMessageDialogsUnlessChosen();
    fInitialized = true;
}

bool TKestroEditorDesignerPlugin::isInitialized() const { return fInitialized; }

// The class attribute must stay equal to name(), by which Designer matches the XML to this plugin.
QString TKestroEditorDesignerPlugin::domXml() const {
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"KestroQt::TKestroEditorWidget\" name=\"kestroEditor\">\n"
        "  <property name=\"geometry\">\n"
        "   <rect><x>0</x><y>0</y><width>480</width><height>320</height></rect>\n"
        "  </property>\n"
        " </widget>\n"
        "</ui>\n");
}

}  // namespace KestroQt
