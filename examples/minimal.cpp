// The smallest program with the editor: a window that shows a file.
#include "widget/KestroEditorWidget.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <QApplication>

int main(int argc, char** argv) {
    KestroQt::PrepareWebEngineProcess();
    QApplication app(argc, argv);

    KestroQt::TKestroEditorWidget editor;
    if (argc > 1) editor.openFile(QString::fromLocal8Bit(argv[1]));

    editor.resize(900, 600);
    editor.show();
    return QApplication::exec();
}
