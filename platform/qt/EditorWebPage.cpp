#include "platform/qt/EditorWebPage.h"

#include <QWebEngineSettings>

#include <utility>

namespace KestroQt {
namespace {

QUrl WithoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); }

// A local page that reaches nothing remote, opens no window and runs no plug-in.
void Secure(QWebEngineSettings& settings) {
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings.setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
}

}  // namespace

TEditorWebPage::TEditorWebPage(QWebEngineProfile* profile, QObject* parent, TConsoleReceiver onConsole)
    : QWebEnginePage(profile, parent), fOnConsole(std::move(onConsole)) {
    Secure(*settings());
}

void TEditorWebPage::SetAllowedUrl(const QUrl& url) { fAllowedUrl = WithoutFragment(url); }

bool TEditorWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // The main frame shows the one page, loaded by the program (a typed navigation):
    // no reload, history step, link or form takes it anywhere, not even to itself.
    if (isMainFrame)
        return type == NavigationTypeTyped && fAllowedUrl.isValid() && WithoutFragment(url) == fAllowedUrl;
    // Frames inside the page may hold local or empty documents only.
    const QString scheme = url.scheme();
    return scheme == QLatin1String("file") || scheme == QLatin1String("about") || scheme == QLatin1String("data")
           || scheme == QLatin1String("blob");
}

QWebEnginePage* TEditorWebPage::createWindow(WebWindowType) { return nullptr; }

void TEditorWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                              int lineNumber, const QString& sourceId) {
    if (!fOnConsole || !fOnConsole(static_cast<int>(level), message, lineNumber, sourceId))
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceId);
}

}  // namespace KestroQt
