// Process set-up for Qt WebEngine, before the application object exists.
//
//     KestroQt::PrepareWebEngineProcess();   // first thing in main
//     QApplication app(argc, argv);
#pragma once

#include "platform/qt/KestroEditorQtExport.h"

namespace KestroQt {

// Whether the editors of the process show themselves to assistive technologies (screen
// readers, magnifiers with text tracking):
//
//     KestroQt::PrepareWebEngineProcess();                     // automatic: follows the desktop
//     KestroQt::PrepareWebEngineProcess(sharing, TAccessibility::On);   // always
//
// Automatic (the default): on while an assistive technology is active, as Qt sees it
// (QAccessible::isActive(): on Linux the accessibility bus's IsEnabled or
// ScreenReaderEnabled status, which Qt's AT-SPI bridge follows; on Windows a client of
// the accessibility interfaces), or, on Windows, while the system's screen-reader flag is
// set. An assistive technology that starts later turns it on then, without a restart.
// With none, nothing is on and nothing costs: Chromium keeps its accessibility tree off,
// and the editor page gets no script of it.
//
/// The application's choice for the process (PrepareWebEngineProcess).
enum class TAccessibility {
    /// On while an assistive technology is active; the default.
    Automatic,
    /// Always on: Chromium's renderer accessibility from the start (its tree costs time on
    /// every change of the page), Monaco's accessibility support in every editor, and on
    /// Linux Qt's accessibility bridge even when the bus says no assistive technology runs.
    On,
    /// Never: Chromium's renderer accessibility off, whatever runs (the editor's text is
    /// then out of reach of every assistive technology).
    Off,
};

/// How the editors of a process share Chromium's renderer processes.
enum class TRendererSharing {
    /// All editor pages (local files, one site) share one renderer: each editor past the
    /// first costs tens of megabytes instead of a whole renderer. A renderer that ends
    /// takes every editor's page with it, and each comes back by itself. The default.
    OneForAllEditors,
    /// Each page gets a renderer of its own, as Chromium does by default: more memory,
    /// and a crash or a hang in one page touches no other.
    OnePerEditor,
};

/// Prepares the process for Qt WebEngine; call it before the QApplication exists.
/// Switches Chromium's sandbox off only when the process runs as root, where it
/// cannot start; never for other users. Allows WebRTC no UDP without a proxy (for
/// every page of the process), so that the editor's page reaches nothing. Shares
/// OpenGL contexts, as Qt WebEngine asks. Leaves out of Qt's log the start-up notes
/// of Qt and Chromium that do not matter for the editor (QuietWebEngineLog.h).
/// Registers the engine's scheme for long texts (TextScheme.h). With
/// OneForAllEditors, the pages of the process share a renderer (Chromium's
/// --process-per-site, for every page of the process, unless the flags the process
/// already has choose a process model of their own). Accessibility (TAccessibility above):
/// with Automatic, Chromium's renderer accessibility and Monaco's accessibility support
/// come on while an assistive technology is active, from its start or later; On and Off
/// force them (a renderer flag of the process's own, --force-renderer-accessibility or
/// --disable-renderer-accessibility, wins).
KESTROEDITORQT_EXPORT void PrepareWebEngineProcess(TRendererSharing sharing = TRendererSharing::OneForAllEditors,
                             TAccessibility accessibility = TAccessibility::Automatic);

}  // namespace KestroQt
