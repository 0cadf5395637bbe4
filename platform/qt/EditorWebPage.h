// The page object of the engine's view: it keeps the view on the page it was told to
// load, opens no windows, reaches nothing remote and hands console messages on.
#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

namespace KestroQt {

/// A QWebEnginePage that only ever shows one local page.
class TEditorWebPage final : public QWebEnginePage {
    Q_OBJECT

public:
    /// Called for every console message: level, text, line, source; gives false to let
    /// the message go to Qt's log as usual.
    using TConsoleReceiver = std::function<bool(int level, const QString& message, int lineNumber, const QString& sourceId)>;

    TEditorWebPage(QWebEngineProfile* profile, QObject* parent, TConsoleReceiver onConsole);

    /// The one page the main frame may show, when the program loads it; every other
    /// main-frame navigation (a reload, a history step, a link to it) is refused.
    void SetAllowedUrl(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;

private:
    QUrl fAllowedUrl;
    TConsoleReceiver fOnConsole;
};

}  // namespace KestroQt
