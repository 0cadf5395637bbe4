// One TKestroEditor on the real Qt WebEngine engine and the installed page, in a window,
// with what the scale benchmark needs around it: waiting for page results, counting page
// messages and stamping every content change.
#pragma once

#include "bench/scale/Samples.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Kestroeditor {
class TKestroEditor;
}
namespace KestroQt {
class TQtWebEngineBrowserEngine;
}

namespace KestroBench {

/// One OnEditorContentChange, stamped when its page message reached the component and
/// when the event was raised.
struct TContentArrival {
    TClock::time_point Received;  ///< the page message reached the component
    TClock::time_point Raised;    ///< OnEditorContentChange was called
    double ReceivedEpoch = 0;     ///< Received in epoch milliseconds
    std::size_t Length = 0;       ///< length of the delivered text
    std::size_t MessagesBefore = 0;  ///< page messages received before this one
};

/// `value` in decimal, for the benchmark's page scripts.
[[nodiscard]] std::u16string DecimalText(std::uint64_t value);
/// A script that gives true once the page's single editor holds a text of `length` units
/// and has drawn lines of it.
[[nodiscard]] std::u16string ShownScript(std::size_t length);
/// Runs `script` on `engine`'s page (after every script handed over before it) and
/// waits for its result; throws std::runtime_error after `timeout`.
QVariant EvaluateOn(KestroQt::TQtWebEngineBrowserEngine& engine, const std::u16string& script,
                    std::chrono::milliseconds timeout = std::chrono::seconds(120));

class TEditorSession {
public:
    /// Creates a window with the editor on the page below `commonAppData` (the folder
    /// holding Monaco/index.html) and waits until the page has created the editor.
    /// Throws std::runtime_error when the page is missing or does not come up.
    explicit TEditorSession(const QString& commonAppData);
    ~TEditorSession();
    TEditorSession(const TEditorSession&) = delete;
    TEditorSession& operator=(const TEditorSession&) = delete;

    /// The editor under measurement.
    [[nodiscard]] Kestroeditor::TKestroEditor& Editor() const noexcept { return *fEditor; }
    /// The widget that takes real key input for the page.
    [[nodiscard]] QWidget* KeyTarget() const;
    /// The process id of the page's renderer (0 when unknown).
    [[nodiscard]] qint64 RendererPid() const;

    /// Runs `script` in the page (after every script handed over before it) and waits
    /// for its result; throws std::runtime_error after `timeout`.
    QVariant Evaluate(const std::u16string& script, std::chrono::milliseconds timeout = std::chrono::seconds(120));
    /// Runs `script` in the page (after every script handed over before it) and calls
    /// `done` with its result and the moment it came; returns at once.
    void EvaluateLater(const std::u16string& script, std::function<void(const QVariant&, TClock::time_point)> done);
    /// Waits until every edit of the page has reached the component and the engine holds
    /// the shown text (the engine's sync); false when it did not within `timeout`.
    bool Sync(std::chrono::milliseconds timeout = std::chrono::seconds(120));
    /// Evaluates `script` again and again, each time right after the previous result
    /// came, until `accept` takes a result; gives the moment that result arrived.
    /// Throws std::runtime_error after `timeout`.
    TClock::time_point PollUntil(const std::u16string& script, const std::function<bool(const QVariant&)>& accept,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(120));
    /// Puts the keyboard focus in the editor so that key input reaches it.
    void FocusEditor();

    /// Page messages of every kind received so far.
    [[nodiscard]] std::size_t MessageCount() const noexcept { return fMessages; }
    /// Every content change since the last ForgetArrivals, in order.
    [[nodiscard]] const std::vector<TContentArrival>& Arrivals() const noexcept { return fArrivals; }
    /// Forgets the recorded content changes.
    void ForgetArrivals() { fArrivals.clear(); }

    /// Installs the page probes (PageProbes.js); true when the channel's sends are stamped.
    bool InstallProbes();
    /// Error messages the page wrote to its console, in order.
    [[nodiscard]] const std::vector<QString>& PageErrors() const noexcept { return fPageErrors; }

private:
    std::unique_ptr<QWidget> fWindow;
    std::unique_ptr<Kestroeditor::TKestroEditor> fEditor;  // owns the engine, whose view is in fWindow
    KestroQt::TQtWebEngineBrowserEngine* fEngine = nullptr;  // observer: the editor owns it
    std::size_t fMessages = 0;
    TClock::time_point fLastReceived;
    double fLastReceivedEpoch = 0;
    std::vector<TContentArrival> fArrivals;
    std::vector<QString> fPageErrors;
};

}  // namespace KestroBench
