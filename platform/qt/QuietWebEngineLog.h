// Qt's log without the start-up notes of Qt and Chromium that say nothing about the
// editor: a filter in front of the process's Qt message handler.
//
// Left out, and why they do not matter on the editor's path:
//   "WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed."
//       and the GL report under the category qt.webenginecontext that follows it: there is
//       no OpenGL context (offscreen, or no GL driver), so Chromium draws in software, which
//       the editor's page is made for;
//   "No suitable graphics backend found": the same fact, from Qt Quick's graphics set-up;
//   "This plugin does not support propagateSizeHints()": the offscreen platform has no
//       window manager to hand size hints to.
// Everything else passes on unchanged, in particular what tells about the process itself
// ("Sandboxing disabled by user." when run as root; "QStandardPaths: XDG_RUNTIME_DIR not
// set" when the session has no runtime folder), and the page's own console messages.
#pragma once

#include <QString>
#include <QtGlobal>

namespace KestroQt {

/// Puts the filter in front of the Qt message handler installed now (Qt's own when
/// none), once per process; later calls do nothing. A handler the application installs
/// afterwards replaces the filter, and then sees every message.
void InstallQuietWebEngineLog();

/// True for a message the filter leaves out: one of the notes above, of type `type`
/// under `category`.
[[nodiscard]] bool IsHarmlessWebEngineNote(QtMsgType type, const char* category, const QString& message);

}  // namespace KestroQt
