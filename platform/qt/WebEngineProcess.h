// Process set-up for Qt WebEngine, before the application object exists.
//
//     KestroQt::PrepareWebEngineProcess();   // first thing in main
//     QApplication app(argc, argv);
#pragma once

namespace KestroQt {

/// Prepares the process for Qt WebEngine; call it before the QApplication exists.
/// Switches Chromium's sandbox off only when the process runs as root, where it
/// cannot start; never for other users. Allows WebRTC no UDP without a proxy (for
/// every page of the process), so that the editor's page reaches nothing. Shares
/// OpenGL contexts, as Qt WebEngine asks. Leaves out of Qt's log the start-up notes
/// of Qt and Chromium that do not matter for the editor (QuietWebEngineLog.h).
void PrepareWebEngineProcess();

}  // namespace KestroQt
