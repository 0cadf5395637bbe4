// The real browser engine: Chromium through Qt WebEngine, showing one local page.
//
//     KestroQt::PrepareWebEngineProcess();            // before the QApplication exists
//     QApplication app(argc, argv);
//     KestroQt::InstallQtMessageDialogHandler();
//     auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>(parentWidget);
//     layout->addWidget(engine->View());
//     auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
//
// Scripts handed over before the page is ready (loaded, and its editor library loaded)
// wait in a queue and then run in order, each by itself, in the page's global scope
// (`var` and functions become globals; a script that throws writes its error to the
// console and does not stop the next). A script's result is reported as JSON, the
// page's JSON.stringify of its value, "null" when it has none; a script that threw
// reports E_FAIL and its error text as a JSON string. A script of LongScriptLength
// units or more runs as it is (not re-escaped, parsed once) and reports null (see
// ScriptRunner.h); EvaluateScript keeps every result. Scripts handed over in one turn
// of the event loop reach the page together and run back to back (short ones in one
// task of the page). The page reaches the host through
// `window.chrome.webview.postMessage`, which the engine provides over Qt
// WebChannel. The page's edits come over a channel of the engine's own as changes,
// which keep a copy of the shown document (PageChangeStream.h); from it the engine
// builds the whole-text content and selection messages the page would otherwise
// post, at most one of each per turn of the event loop (the first at once, later ones
// of the same turn together in a later one), always of the latest text, and always
// before any message the page posted after them. The view stays on the page it was told to load: it follows no link,
// opens no window and fetches nothing but local files.
#pragma once

#include "platform/BrowserEngine.h"
#include "platform/PageChangeStream.h"
#include "platform/qt/CursorChannel.h"
#include "platform/qt/WebEngineBridge.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWebChannel;
class QWebEngineView;
class QWidget;

namespace KestroQt {

class TEditorWebPage;
class TLocalRequestInterceptor;

/// A message the page wrote to the browser console.
struct TConsoleMessage {
    int Level = 0;  ///< 0 information, 1 warning, 2 error (QWebEnginePage's levels)
    QString Message;
    int LineNumber = 0;
    QString SourceId;
};

/// Receives the page's console messages (tests use it to find errors).
using TConsoleMessageHandler = std::function<void(const TConsoleMessage&)>;

/// The Qt WebEngine browser engine: one QWebEngineView showing one local page.
class TQtWebEngineBrowserEngine final : public Kestro::TBrowserEngine {
public:
    /// Creates the view as a child of `parent` (null: a top-level view).
    explicit TQtWebEngineBrowserEngine(QWidget* parent = nullptr);
    /// Deletes the view if it still exists (once control has left the page, when a
    /// handler of one of the page's calls destroys the engine).
    ~TQtWebEngineBrowserEngine() override;

    /// The view, for layouts and tests; null once Qt has deleted it.
    [[nodiscard]] QWebEngineView* View() const noexcept;

    /// Loads `target`, a plain local file path (or a file URL), and returns at once.
    void Navigate(const std::u16string& target) override;
    /// Runs `script` in the page once it is ready, after every script handed over
    /// before it; returns at once.
    void ExecuteScript(std::u16string script) override;

    /// Runs `script` (queued like ExecuteScript) and calls `done` with its result, read
    /// from its JSON (invalid for none, or when it threw), whatever the script's length.
    /// For tests and applications that read page state; the component never does.
    void EvaluateScript(const std::u16string& script, std::function<void(const QVariant&)> done);

    /// True once the page is ready for scripts (its library loaded, or its load failed)
    /// and the scripts queued until then have been handed to it, in order.
    [[nodiscard]] bool IsPageReady() const noexcept;

    /// Routes the page's console messages to `handler` (empty: to Qt's log).
    void SetConsoleMessageHandler(TConsoleMessageHandler handler);

    /// Calls `receiver` with each cursor position the page reports (at most one a
    /// frame, each differing from the one before; CursorChannel.h), from the navigated
    /// page only, on the GUI thread. Empty: reports are dropped. The receiver may
    /// destroy the engine.
    void SetCursorReceiver(std::function<void(const TCursorPosition&)> receiver);

    /// The file URL that the last Navigate went to (empty before the first).
    [[nodiscard]] QUrl PageUrl() const;

private:
    // What outlives the engine for the calls that the page may still make into it.
    struct TLifetime {
        bool Alive = true;
        int Delivering = 0;  // calls into the application under way
    };
    // Marks a call into the application, which may destroy the engine.
    class TDelivery {
    public:
        explicit TDelivery(std::shared_ptr<TLifetime> life) : fLife(std::move(life)) { ++fLife->Delivering; }
        ~TDelivery() { --fLife->Delivering; }
        TDelivery(const TDelivery&) = delete;
        TDelivery& operator=(const TDelivery&) = delete;

    private:
        std::shared_ptr<TLifetime> fLife;
    };

    struct TPendingScript {
        QString Script;
        std::function<void(const QVariant&)> Done;  // empty: report to the host
        bool IsCall = false;                        // Script is already the call of a long script
    };

    void LoadFinished(bool ok);
    void PageAnnouncedReady(const QUrl& pageUrl);
    void PageMessage(const QUrl& pageUrl, const QString& text, TWebEngineBridge::TPosted posted);
    QString PageChanges(const QUrl& pageUrl, const QString& text);
    void ScheduleDelivery();
    // Delivers the content and selection messages that the page's changes have made
    // due, now (each at most once; nothing when none is due or the copy is in doubt).
    void DeliverPendingNow();
    void MarkReady();
    void Enqueue(TPendingScript script);
    void ScheduleRun();
    void RunQueued();
    [[nodiscard]] bool FromNavigatedPage(const QUrl& pageUrl) const;

    std::shared_ptr<TLifetime> fLifetime;
    std::unique_ptr<TLocalRequestInterceptor> fInterceptor;  // outlives the page
    std::unique_ptr<TWebEngineBridge> fBridge;               // outlives the channel
    std::unique_ptr<TCursorBridge> fCursorBridge;            // outlives the channel
    std::unique_ptr<QWebChannel> fChannel;                   // outlives the page
    QPointer<QWebEngineView> fView;                          // Qt may delete it with its parent
    QPointer<TEditorWebPage> fPage;                          // a child of the view
    QUrl fTarget;
    bool fReady = false;
    bool fRunScheduled = false;
    bool fDeliveryScheduled = false;
    bool fDeliveredThisTurn = false;
    Kestro::TPageChangeStream fChanges;  // the copy of the shown document
    std::vector<TPendingScript> fQueue;  // handed over, not yet sent to the page
    TConsoleMessageHandler fConsole;
    std::function<void(const TCursorPosition&)> fCursorReceiver;
};

/// Routes Kestro::MessageDlgPosHelp to a modal QMessageBox (error icon for mtError,
/// the requested buttons).
void InstallQtMessageDialogHandler();

/// Prepares the process for Qt WebEngine; call it before the QApplication exists.
/// Switches Chromium's sandbox off only when the process runs as root, where it
/// cannot start; never for other users.
void PrepareWebEngineProcess();

}  // namespace KestroQt
