/*
 * Hosts one editor component in a visible Qt window and gives the benchmark blocking and
 * non-blocking ways to run scripts in its page. The constructor does the ordered setup: folder
 * redirect, engine, editor, hooks, page load, focus. Later calls all go through the engine pointer
 * it leaves behind. Incoming page messages pass through a wrapper that stamps and counts them, and
 * the content-change handler reads those stamps to record an arrival. Waiting runs the event loop
 * on the calling thread, so callbacks keep arriving during a wait.
 */
#include "bench/scale/EditorSession.h"

#include "bench/scale/EventLoopWait.h"
#include "component/KestroEditor.h"
#include "platform/object/Component.h"
#include "platform/object/Dialogs.h"
#include "platform/files/ShellFolders.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <QFile>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <utility>

namespace KestroBench {

using namespace std::chrono_literals;

TEditorSession::TEditorSession(const QString& commonAppData) : fWindow(std::make_unique<QWidget>()) {
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, KestroQt::ToU16String(commonAppData));
    auto pageMissing = std::make_shared<bool>(false);
    // Any message dialog raised while the editor is being created counts as a missing page,
    // whatever its text. It is answered at once, so no modal box can stall the run.
    Kestro::SetMessageDialogHandler([pageMissing](const Kestro::TMessageDialogRequest&) {
        *pageMissing = true;
        return Kestro::mrOk;
    });

    fWindow->resize(1200, 800);
    auto* layout = new QVBoxLayout(fWindow.get());  // owned by the window
    layout->setContentsMargins(0, 0, 0, 0);
    auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>(fWindow.get());
    // The raw pointer is taken before ownership moves into the editor below; it stays valid only
    // as long as fEditor lives.
    fEngine = engine.get();
    layout->addWidget(fEngine->View());
    fEngine->SetConsoleMessageHandler([this](const KestroQt::TConsoleMessage& message) {
        if (message.Level == 2) fPageErrors.push_back(message.Message + QStringLiteral(" (") + message.SourceId +
                                                      QLatin1Char(':') + QString::number(message.LineNumber) + QLatin1Char(')'));
    });
    fEditor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    // Removed before the flag is tested, so the throwing path leaves no handler behind either.
    Kestro::SetMessageDialogHandler({});
    if (*pageMissing)
        throw std::runtime_error("the editor page is not installed below " + commonAppData.toStdString() +
                                 " (Prerequisites_KestroEditor)");

    // Count every page message, and stamp its arrival for the content change it may raise.
    auto handler = fEditor->OnWebMessageReceived();
    // The component's own handler is kept and called last. Stamps and count must be set first,
    // because the content change can be raised from inside that call and reads them.
    fEditor->SetOnWebMessageReceived([this, handler](Kestro::TCustomEdgeBrowser& sender, Kestro::TWebMessageReceivedEventArgs& args) {
        fLastReceived = TClock::now();
        fLastReceivedEpoch = EpochMilliseconds();
        ++fMessages;
        if (handler) handler(sender, args);
    });
    fEditor->SetOnEditorContentChange([this](Kestro::TObject&, const std::u16string& content) {
        // The count already includes the message being handled, hence the minus one: a change
        // raised by the fifth message records 4 before it.
        fArrivals.push_back({fLastReceived, TClock::now(), fLastReceivedEpoch, content.size(), fMessages - 1});
    });

    fWindow->show();
    if (!WaitUntil([this] { return fEngine->IsPageReady(); }, 60s)) throw std::runtime_error("the editor page did not load");
    // A loaded page may still be building its editor, so this second wait, with its own 60
    // seconds, asks the page itself.
    PollUntil(u"typeof editor !== 'undefined' && editor !== null && typeof monaco === 'object'",
              [](const QVariant& value) { return value.toBool(); }, 60s);
    FocusEditor();
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
// Members go in reverse order, so the editor is destroyed before the window.
TEditorSession::~TEditorSession() = default;

QWidget* TEditorSession::KeyTarget() const {
    QWebEngineView* view = fEngine->View();
    // Qt WebEngine takes key events in an inner widget that the view names as its focus proxy;
    // without one, the view itself is the target.
    return view->focusProxy() != nullptr ? view->focusProxy() : view;
}

qint64 TEditorSession::RendererPid() const { return fEngine->View()->page()->renderProcessPid(); }

void TEditorSession::FocusEditor() {
    fWindow->activateWindow();
    fEngine->View()->setFocus();
    KeyTarget()->setFocus();
    // Widget focus alone does not place Monaco's text cursor. With a diff editor open, its
    // modified side gets the focus. Evaluate blocks, so the page has run this before the method
    // returns.
    Evaluate(u"(function () { var e = (typeof diffeditor !== 'undefined' && diffeditor) ? diffeditor.getModifiedEditor() : editor; e.focus(); return e.hasTextFocus(); })()");
}

std::u16string DecimalText(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 unit.
    return {digits.begin(), digits.end()};
}

std::u16string ShownScript(std::size_t length) {
    // Gives false, not an error, while the editor or its model is absent, so the script can be
    // polled from the start.
    return u"(function () { var m = typeof editor === 'object' && editor && editor.getModel(); if (!m || m.getValueLength() !== " +
           DecimalText(length) + u") return false; var v = document.querySelector('#container .view-lines');"
           u" return !!v && v.textContent.length > 0; })()";
}

QVariant EvaluateOn(KestroQt::TQtWebEngineBrowserEngine& engine, const std::u16string& script, std::chrono::milliseconds timeout) {
    // Shared with the callback, which may still run after the timeout has thrown and this frame is
    // gone.
    auto state = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    engine.EvaluateScript(script, [state](const QVariant& result) {
        state->first = true;
        state->second = result;
    });
    if (!WaitUntil([&] { return state->first; }, timeout))
        throw std::runtime_error("the page gave no result for: " + QString::fromStdU16String(script.substr(0, 80)).toStdString());
    return state->second;
}

QVariant TEditorSession::Evaluate(const std::u16string& script, std::chrono::milliseconds timeout) {
    return EvaluateOn(*fEngine, script, timeout);
}

void TEditorSession::EvaluateLater(const std::u16string& script, std::function<void(const QVariant&, TClock::time_point)> done) {
    // The moment is taken as the callback runs, before `done` does any work. Whatever `done`
    // captures must live until then.
    fEngine->EvaluateScript(script, [done = std::move(done)](const QVariant& result) { done(result, TClock::now()); });
}

bool TEditorSession::Sync(std::chrono::milliseconds timeout) { return fEngine->SyncAndWait(static_cast<int>(timeout.count())); }

TClock::time_point TEditorSession::PollUntil(const std::u16string& script, const std::function<bool(const QVariant&)>& accept,
                                             std::chrono::milliseconds timeout) {
    struct TPoll {
        bool Accepted = false;
        bool Pending = false;
        TClock::time_point At;
    };
    // The shared state outlives this call if an answer comes late, while `accept` is held only by
    // reference.
    auto poll = std::make_shared<TPoll>();
    const auto ask = [&] {
        poll->Pending = true;
        fEngine->EvaluateScript(script, [poll, &accept](const QVariant& result) {
            poll->Pending = false;
            // Once Accepted is set, `accept` is not called again, so At keeps the moment of the
            // first match.
            if (!poll->Accepted && accept(result)) {
                poll->Accepted = true;
                poll->At = TClock::now();
            }
        });
    };
    ask();
    const auto deadline = TClock::now() + timeout;
    while (!poll->Accepted) {
        WaitUntil([&] { return !poll->Pending; }, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()));
        if (poll->Accepted) break;
        if (TClock::now() >= deadline) {
            // A late answer must not reach `accept`, which lives on the caller's stack.
            poll->Accepted = true;
            // Lets the outstanding answer land first, so the exception can come up to 30 seconds
            // after `timeout`.
            WaitUntil([&] { return !poll->Pending; }, 30s);
            throw std::runtime_error("the page did not reach the awaited state: " +
                                     QString::fromStdU16String(script.substr(0, 80)).toStdString());
        }
        ask();
    }
    return poll->At;
}

bool TEditorSession::InstallProbes() {
    QFile file(QStringLiteral(":/bench/PageProbes.js"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the page probes are not in the program's resources");
    // The script's own final value tells whether the probes took hold.
    return Evaluate(KestroQt::ToU16String(QString::fromUtf8(file.readAll()))).toBool();
}

}  // namespace KestroBench
