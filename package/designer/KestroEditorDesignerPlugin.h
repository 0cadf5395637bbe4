// The Qt Designer plugin: offers TKestroEditorWidget on the widget box, in the group under
// which the package registers TKestroEditor ("Odrin Soft"), with the TKESTROEDITOR icon.
// Forms store the widget's published properties; QUiLoader finds the same plugin to
// create the widget at run time.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace KestroQt {

class TKestroEditorDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit TKestroEditorDesignerPlugin(QObject* parent = nullptr);

    /// The widget's class name, with its namespace.
    QString name() const override;
    /// The palette page on which the package registers the component.
    QString group() const override;
    /// The TKESTROEDITOR bitmap, its key colour transparent.
    QIcon icon() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    /// The header that generated form code includes.
    QString includeFile() const override;
    bool isContainer() const override;
    /// A new editor; shows the missing-page dialog when the editor page is not installed.
    QWidget* createWidget(QWidget* parent) override;
    /// Routes the component's dialogs to Qt message boxes (unless a handler is chosen).
    void initialize(QDesignerFormEditorInterface* core) override;
    bool isInitialized() const override;
    /// The widget as a new form holds it: its name and size.
    QString domXml() const override;

private:
    bool fInitialized = false;
};

}  // namespace KestroQt
