/*
 * Sorts Qt's log messages by type, category and text, and either drops one or hands it to the
 * handler that was installed before.
 */
#include "platform/qt/QuietWebEngineLog.h"

#include <QMessageLogContext>

#include <array>
#include <cstring>

namespace KestroQt {
namespace {

// Warnings of Qt's default category, as Qt and Qt WebEngine 6.4 write them.
constexpr std::array<const char*, 3> HarmlessWarnings = {
    "WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed.",
    "No suitable graphics backend found",
    "This plugin does not support propagateSizeHints()",
};

QtMessageHandler& Previous() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsHarmlessWebEngineNote(type, context.category, message)) return;
    // Qt hands back its own default handler when none was installed before.
    if (QtMessageHandler previous = Previous()) previous(type, context, message);
}

}  // namespace

bool IsHarmlessWebEngineNote(QtMsgType type, const char* category, const QString& message) {
    // This category is settled here without a look at the text: its info notes are dropped, while
    // a warning under it passes on even if its text is in the list.
    if (category != nullptr && std::strcmp(category, "qt.webenginecontext") == 0) return type == QtInfoMsg;
    if (type != QtWarningMsg) return false;
    const QString trimmed = message.trimmed();
    for (const char* harmless : HarmlessWarnings)
        if (trimmed == QLatin1String(harmless)) return true;
    return false;
}

void InstallQuietWebEngineLog() {
    // The static's initialiser runs once. Installing again would make Filter its own previous
    // handler, and a message it passes on would recurse without end.
    static const bool installed = [] {
        Previous() = qInstallMessageHandler(Filter);
        return true;
    }();
    (void)installed;
}

}  // namespace KestroQt
