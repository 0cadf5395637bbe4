// The real browser engine: Chromium through Qt WebEngine, showing one local page.
//
//     KestroQt::PrepareWebEngineProcess();            // before the QApplication exists
//     QApplication app(argc, argv);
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
// ScriptRunner.h); EvaluateScript keeps every result. Scripts that put another model on
// show (those of a turn that begins a document) wait until the keys the view took before
// them have reached the page, when keys may be on their way (EngineSync.h: the view is
// shown and had input lately), at most KeyHoldMilliseconds; the keys so land in the model
// they were typed into. Scripts handed over in one turn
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
//
// Inside, the engine wires small parts together, each with its own header: the page's
// lifecycle (PageLifecycle.h: one state, every transition), the script queue
// (ScriptQueue.h), the delivery of the page's changes (ChangeDelivery.h), the sync
// (EngineSync.h over PageSync.h), and the view with its page and channels (EngineView.h,
// EngineChannel.h; the cursor's is CursorChannel.h, the page's requests' RequestChannel.h).
// Whatever may run after the engine has gone goes through its lifetime (EngineLifetime.h).
// Those headers are the engine's own (not installed); the engine holds its parts behind a
// pointer (QtWebEngineBrowserEngine_p.h).
#pragma once

#include "platform/qt/KestroEditorQtExport.h"

#include "platform/browser/BrowserEngine.h"
#include "platform/qt/WebEngineProcess.h"  // PrepareWebEngineProcess

#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWebEngineView;
class QWidget;

namespace KestroQt {

class TTextScheme;
class TEngineLifetime;
class TPageLifecycle;
class TChangeDelivery;
class TScriptQueue;
class TEngineSync;
class TEngineView;
class TCursorChannel;
class TRequestChannel;
enum class TLifecycleEvent : std::uint8_t;
struct TLifecycleStep;
enum class TBridgeNotice;
enum class TScriptGate;

/// Called once with the outcome of a sync: true when synced.
using TSyncDone = std::function<void(bool synced)>;

/// Where the primary cursor is: line and column from 1, the column counting UTF-16
/// units (a character beyond U+FFFF counts two), as Monaco counts them; the length of
/// the primary selection in UTF-16 units (0 when nothing is selected) and where it is
/// anchored (the end that stays when the cursor moves with Shift; the cursor itself when
/// nothing is selected); and whether the model on show can undo and redo a step.
struct TCursorPosition {
    int Line = 1;
    int Column = 1;
    int SelectionLength = 0;
    int AnchorLine = 1;
    int AnchorColumn = 1;
    bool CanUndo = false;
    bool CanRedo = false;
    /// How many of the host's cursor and selection calls the page had run when it
    /// reported: a report below the number the host sent is from before its last call.
    int HostPlacements = 0;
    friend bool operator==(const TCursorPosition&, const TCursorPosition&) = default;
};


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

/// The Qt WebEngine browser engine: one QWebEngineView showing one local page.
class KESTROEDITORQT_EXPORT TQtWebEngineBrowserEngine final : public Kestro::TBrowserEngine {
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
    void ExecuteScriptPieces(std::span<const Kestro::TScriptPiece> pieces) override;
    /// Numbers a new document and tells the page, in order with the scripts, so that
    /// the next model the page sets into an editor carries the number. From now on the
    /// page's edits of earlier models are ignored (PageChangeStream.h), and nothing the
    /// old document owed is delivered.
    void BeginDocument() override;
    /// Numbers a new document of the control's document `key` and tells the page, as
    /// BeginDocument does; edits of the models of the other keys the control keeps still
    /// count, and their texts go to the control as those keys'
    /// (TBrowserEngineHost::EngineKeptDocumentChanged), before the content on show.
    void BeginKeptDocument(std::uint64_t key, Kestro::TDocumentStart start) override;
    /// Edits of the models of `key` no longer count.
    void ForgetKeptDocument(std::uint64_t key) override;
    /// The longest script the page can run: the longest string its script engine holds
    /// (V8: 2^29 - 24 units), less what the engine wraps around a script.
    [[nodiscard]] std::size_t LongestScript() const noexcept override;
    /// Gathers each change the page's edits make to the copy, and hands them to the
    /// control after the message that brought them, before the content message.
    void SetDocumentChangesWanted(Kestro::TDocumentChangesWanted wanted) override;
    /// Gives the answer as the reply of the request channel's call (RequestChannel.h),
    /// while that request is being delivered and every script handed over has run.
    bool AnswerPageRequest(std::uint32_t id, std::u16string_view answer) override;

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
    using TEvent = TLifecycleEvent;

    // The texts out of band of the view's profile; null when the process has no scheme.
    [[nodiscard]] TTextScheme* Texts() const;

    // Every event of the page is a step of its lifecycle; On() acts on what the step says.
    void On(TEvent event, const QString& detail = QString());
    // The page takes scripts (again); one that came back is restored first.
    void Ready(const TLifecycleStep& step);
    // The page was lost by `cause`: RendererEnded (the engine loads it again) or
    // LoadedAgain (its load is under way already).
    void Lost(const TLifecycleStep& step, TEvent cause, const QString& why);
    void LoadFinished(bool ok);
    void PageNotice(TBridgeNotice notice, const QString& text);
    // What the page does with scripts now.
    [[nodiscard]] TScriptGate ScriptGate() const;
    // Tells the page-event handler; false when the handler destroyed the engine.
    bool Report(TPageEvent event, const QString& detail);

    const std::shared_ptr<TEngineLifetime> fLife;  // shared with whatever may run after the engine
    // The parts live in d (QtWebEngineBrowserEngine_p.h), made in this order and gone in
    // the reverse one; the names below are the engine's ways to them.
    struct TParts;
    const std::unique_ptr<TParts> d;
    TPageLifecycle& fLifecycle;
    TChangeDelivery& fDelivery;  // every message to the control goes through it, in order
    TScriptQueue& fScripts;
    TEngineSync& fSync;
    TEngineView& fView;          // goes first: the page's last calls still find the parts above
    TCursorChannel& fCursor;    // one of fView's channels
    TRequestChannel& fRequests;  // one of fView's channels: the page's requests, handed to the control
    QTimer& fStartWatch;         // a loaded page that never says it is ready
    TConsoleMessageHandler fConsole;
    TPageEventHandler fPageEvents;
};

}  // namespace KestroQt
