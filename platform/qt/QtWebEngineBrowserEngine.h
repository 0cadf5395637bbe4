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
// before any message the page posted after them. The view stays on the page it was
// told to load: it follows no link, opens no window, offers no browser menu, no reload
// and no history, fetches nothing but local files and has no WebRTC.
//
// A page that is lost (its renderer process ended: killed, crashed, out of memory; or
// the page reloaded by other means) is loaded again, and the attached control is told
// (TBrowserEngineHost::EnginePageLost, then EnginePageRestored once the new page is
// ready, before the scripts that waited run). Meanwhile IsPageReady is false and
// scripts wait; scripts and syncs under way when the page went fail. After
// TPageLossBackOff::Limit losses within its window the engine stops reloading: the
// page stays lost, and scripts and syncs fail at once until the next Navigate.
#pragma once

#include "platform/browser/BrowserEngine.h"
#include "platform/document/PageChangeStream.h"
#include "platform/qt/CursorChannel.h"
#include "platform/qt/QtMessageDialog.h"   // InstallQtMessageDialogHandler
#include "platform/qt/WebEngineBridge.h"
#include "platform/qt/WebEngineProcess.h"  // PrepareWebEngineProcess

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <cstdint>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTimer;
class QWebChannel;
class QWebEngineView;
class QWidget;

namespace KestroQt {

class TEditorWebPage;
class TInputWatch;
class TLocalRequestInterceptor;
class TPageLossBackOff;
class TPageSync;

/// A message the page wrote to the browser console.
struct TConsoleMessage {
    int Level = 0;  ///< 0 information, 1 warning, 2 error (QWebEnginePage's levels)
    QString Message;
    int LineNumber = 0;
    QString SourceId;
};

/// Receives the page's console messages (tests use it to find errors).
using TConsoleMessageHandler = std::function<void(const TConsoleMessage&)>;

/// What happened to the page, for whoever shows it to the user.
enum class TPageEvent {
    Lost,       ///< the page is gone and is being loaded again; the detail says why
    Restored,   ///< the page is back, showing what the control restored
    Abandoned,  ///< the page was lost too often and stays lost; the detail says why
    Failed,     ///< the page cannot show its editor; the detail says what is missing
};
/// Receives the page's events and their detail text.
using TPageEventHandler = std::function<void(TPageEvent event, const QString& detail)>;
/// Called once per sync: true when every edit of the page has reached the host.
using TSyncDone = std::function<void(bool synced)>;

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
    /// before it; returns at once. A script longer than LongestScript() does not run:
    /// it fails in its turn, with a RangeError that says so.
    void ExecuteScript(std::u16string script) override;
    /// Numbers a new document and tells the page, in order with the scripts, so that
    /// the next model the page sets into an editor carries the number. From now on the
    /// page's edits of earlier models are ignored (PageChangeStream.h), and nothing the
    /// old document owed is delivered.
    void BeginDocument() override;
    /// The longest script the page can run: the longest string its script engine holds
    /// (V8: 2^29 - 24 units), less what the engine wraps around a script.
    [[nodiscard]] std::size_t LongestScript() const noexcept override;

    /// Runs `script` (queued like ExecuteScript) and calls `done` with its result, read
    /// from its JSON (invalid for none, or when it threw), whatever the script's length.
    /// For tests and applications that read page state; the component never does.
    void EvaluateScript(const std::u16string& script, std::function<void(const QVariant&)> done);

    /// True once the page is ready for scripts (its library loaded, or its load failed)
    /// and the scripts queued until then have been handed to it, in order. False while
    /// a lost page is being loaded again, once the engine has stopped reloading it, and
    /// for a page that reported that it cannot show its editor (PageProblem()).
    [[nodiscard]] bool IsPageReady() const noexcept;

    /// Calls `done(true)` once every message the page posted before now (every edit it
    /// has made) has been handled and the control's document is the text the user sees:
    /// the page shows the document begun last, the engine holds a verified copy of it,
    /// and the control holds that text (TBrowserEngineHost::EngineHoldsShownText); at
    /// once for a page that has not shown itself yet (it posted nothing). Calls
    /// `done(false)` when the page is lost first, has stopped, cannot sync, or shows
    /// another text than the control holds (a transfer that failed in the page, say). A sync
    /// while a lost page loads again waits for its return. Returns at once; `done` is called later, from the event loop (with false
    /// from the destructor of an engine destroyed first).
    void Sync(TSyncDone done);
    /// Syncs and waits for it, running the event loop, at most `timeoutMs`
    /// milliseconds. True when synced; false on a timeout (a hung page) or when the
    /// sync failed. The engine may be destroyed meanwhile (by a handler): the call then
    /// returns false and touches nothing of it.
    bool SyncAndWait(int timeoutMs);

    /// Routes the page's events (lost, restored, abandoned, failed) to `handler`.
    void SetPageEventHandler(TPageEventHandler handler);
    /// True once the engine has stopped reloading a page that was lost too often.
    [[nodiscard]] bool IsPageAbandoned() const noexcept;
    /// Why the page cannot show its editor, or why it stays lost; empty when neither.
    [[nodiscard]] QString PageProblem() const;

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
        std::uint64_t Document = 0;                 // not 0: tells the page this document begins
        std::vector<QString> Texts{};               // the tokens of its texts out of band (TextScheme.h)
    };

    // A call into the page whose outcomes have not come back yet.
    struct TCallInFlight {
        std::shared_ptr<std::vector<TPendingScript>> Batch;
        std::size_t First = 0;
        std::size_t Count = 0;
    };

    void InstallPageScripts();
    void LoadStarted();
    void LoadFinished(bool ok);
    void PageAnnouncedReady(const QUrl& pageUrl);
    void PageMessage(const QUrl& pageUrl, const QString& text, TWebEngineBridge::TPosted posted);
    QString PageChanges(const QUrl& pageUrl, const QString& text);
    // Applies one message of the page's change stream and gives the answer for the page.
    QString AnswerChanges(const QString& text);
    // Applies the change messages that arrived while the copy was lent to the control.
    void TakeHeldChanges();
    // Makes the content message under way, if any, hold its own text (the copy changes).
    void KeepLentText();
    // Hands the long literals of `script` to the page out of band; false (and nothing
    // queued) when the script keeps them.
    bool EnqueueOutOfBand(std::u16string& script);
    // Lets go of the texts out of band of a script that has run or failed.
    void ForgetTexts(TPendingScript& pending);
    void ScheduleDelivery();
    // Delivers the content and selection messages that the page's changes have made
    // due, now (each at most once; nothing when none is due or the copy is in doubt).
    void DeliverPendingNow();
    void PageNotice(const QUrl& pageUrl, TWebEngineBridge::TNotice notice, const QString& text);
    // True when the page shows the document begun last, the copy of it is whole and
    // delivered, and the control holds its text.
    [[nodiscard]] bool ShowsHeldDocument();
    void PageCannotRun(const QString& what);
    void MarkReady();
    void Enqueue(TPendingScript script);
    void ScheduleRun();
    // Runs `work` in a later turn of the event loop, unless the engine has gone by then.
    void Later(std::function<void()> work);
    void RunQueued();
    void CallReturned(quint64 call, const QVariant& value);
    [[nodiscard]] bool FromNavigatedPage(const QUrl& pageUrl) const;

    // Recovery (QtWebEngineRecovery.cpp).
    void RenderProcessEnded(int status, int exitCode);
    void PageLost(const QString& why, bool reload);
    // Fails every script sent or waiting, in order, with `result` (empty: the page was
    // lost) as its error; false when a handler destroyed the engine.
    bool FailOutstanding(const std::shared_ptr<TLifetime>& life, std::u16string_view result = {});
    void Reload();
    void Report(TPageEvent event, const QString& detail);

    // A navigation target that is no file (QtWebEngineMissingPage.cpp): true when it is
    // missing, and then the view stays empty and scripts fail at once.
    bool ShowMissingPage();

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
    std::uint64_t fDocument = 0;         // the document begun last
    long long fShownDocument = -1;       // the document the page showed at its last sync marker
    int fCopyLent = 0;                   // deliveries under way that view the copy's text
    std::vector<QString> fHeldChanges;   // change messages that wait until the copy is back
    Kestro::TWebMessageReceivedEventArgs* fLentArgs = nullptr;  // the content delivery under way, if any
    std::vector<TPendingScript> fQueue;  // handed over, not yet sent to the page
    std::map<quint64, TCallInFlight> fInFlight;  // sent, outcomes not back yet
    quint64 fNextCall = 1;
    TConsoleMessageHandler fConsole;
    std::function<void(const TCursorPosition&)> fCursorReceiver;

    // Recovery.
    bool fShowing = false;     // the navigated page has been ready since the last Navigate
    bool fRecovering = false;  // lost; the page that is loading again gets the restore
    bool fReloading = false;   // the load of the page that comes back is under way
    bool fAbandoned = false;   // lost too often: stays lost until the next Navigate
    bool fLoadFailed = false;  // the last load failed: the document is the browser's error page
    bool fPageMissing = false; // the navigated page is no file: nothing loads, scripts fail at once
    QString fProblem;          // why the page cannot show its editor, or stays lost
    std::unique_ptr<TPageLossBackOff> fBackOff;
    std::unique_ptr<TPageSync> fSync;
    std::unique_ptr<QTimer> fStartWatch;  // a loaded page that never says it is ready
    std::unique_ptr<TInputWatch> fInputWatch;  // the user's keys on their way to the page
    TPageEventHandler fPageEvents;
};

}  // namespace KestroQt
