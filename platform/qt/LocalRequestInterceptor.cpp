/*
 * Checks the scheme of each request against a fixed list and blocks what is not on it.
 */
#include "platform/qt/LocalRequestInterceptor.h"

#include "platform/qt/TextScheme.h"

#include <QString>
#include <QUrl>

#include <array>

namespace KestroQt {

void TLocalRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // The size drops the terminating null, which would otherwise count as part of the scheme and
    // never match.
    static constexpr std::array<QLatin1StringView, 6> local = {
        QLatin1StringView("file"), QLatin1StringView("data"), QLatin1StringView("blob"),
        QLatin1StringView("about"), QLatin1StringView("qrc"), QLatin1StringView(TextSchemeName, sizeof(TextSchemeName) - 1)};
    const QString scheme = info.requestUrl().scheme();
    for (const auto allowed : local)
        if (scheme == allowed) return;
    info.block(true);
}

}  // namespace KestroQt
