/*
 * Puts together the texts injected into the page from script resources and the channels' parts,
 * which the caller supplies.
 */
#include "platform/qt/InjectedScripts.h"

#include "platform/qt/MarkedText.h"
#include "platform/qt/ScriptResource.h"

#include <QFile>

namespace KestroQt {

QString HostMessagingCall(const QString& channelParts) {
    // The parts are filled in last, so a percent sequence inside them is not taken for a
    // placeholder.
    return QStringLiteral("kestroHostMessaging({ bridge: \"%1\", markedLength: %2, channels: %3 });\n")
        .arg(QString::fromLatin1(BridgeObjectName))
        .arg(MarkedTextLength)
        .arg(channelParts);
}

QString HostMessagingScript(const QString& channelScripts, const QString& channelParts) {
    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString script = QStringLiteral("(function () {\n");
    if (channelLibrary.open(QIODevice::ReadOnly)) script += QString::fromUtf8(channelLibrary.readAll());
    // The line breaks keep a line comment at the end of one script from swallowing the next.
    script += QLatin1Char('\n') + ScriptResource(QStringLiteral("host-messaging.js")) + QLatin1Char('\n');
    script += channelScripts;
    script += HostMessagingCall(channelParts);
    script += QStringLiteral("})();\n");
    return script;
}

QString PageLockdownScript() { return ScriptResource(QStringLiteral("lockdown.js")); }

QString InjectedScriptsIfMissing(const QString& hostMessaging) {
    // Both texts go in with one arg call, which leaves any %1 or %2 inside them alone.
    return QStringLiteral("if (!(window.chrome && window.chrome.webview)) {\n%1\n%2\n}").arg(PageLockdownScript(), hostMessaging);
}

}  // namespace KestroQt
