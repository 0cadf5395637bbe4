// The component's dialogs (Kestro::MessageDlgPosHelp) in Qt applications.
//
//     QApplication app(argc, argv);
//     KestroQt::InstallQtMessageDialogHandler();   // the widget does this by itself
#pragma once

#include "platform/qt/KestroEditorQtExport.h"

namespace KestroQt {

/// How the Qt dialog handler shows a dialog.
enum class TQtDialogPresentation {
    /// A modal QMessageBox when the application has a screen a person can answer it on;
    /// standard error when it has none (the offscreen or minimal platform, no screen),
    /// where a modal box would wait for ever.
    Automatic,
    /// Always a modal QMessageBox, even offscreen (it waits until something answers it).
    MessageBox,
    /// Always standard error: "error: <message>", then its detail on the next line.
    StandardError,
};

/// Routes Kestro::MessageDlgPosHelp to Qt: a modal QMessageBox (error icon for mtError,
/// the requested buttons, the request's Detail as its detail text), or standard error
/// as `presentation` says. A box placed at no position sits over the active window.
/// Written to standard error, a dialog gives the result of its OK button (or of its
/// first button), as if answered at once. Call it on the GUI thread.
KESTROEDITORQT_EXPORT void InstallQtMessageDialogHandler(TQtDialogPresentation presentation = TQtDialogPresentation::Automatic);

/// Whether this application can show a modal dialog to a person: a QGuiApplication on
/// a platform with a screen (not offscreen or minimal).
[[nodiscard]] KESTROEDITORQT_EXPORT bool CanShowModalDialogs();

}  // namespace KestroQt
