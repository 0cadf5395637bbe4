// Keeps a local page local: every request for anything but a local resource is refused.
#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace KestroQt {

/// Lets file, data, blob, about and qrc requests through and blocks all others.
class TLocalRequestInterceptor final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    /// Blocks `info` unless it asks for a local resource.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace KestroQt
