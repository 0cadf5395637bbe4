// Whether the editors of the process show themselves to assistive technologies (screen
// readers, magnifiers with text tracking), and a watch that follows it.
//
//     KestroQt::PrepareWebEngineProcess();                     // automatic: follows the desktop
//     KestroQt::PrepareWebEngineProcess(sharing, TAccessibility::On);   // always
//
//     TAccessibilityWatch watch([](bool active) { ... });     // told of every change
//
// Automatic (the default): on while an assistive technology is active, as Qt sees it
// (QAccessible::isActive(): on Linux the accessibility bus's IsEnabled or
// ScreenReaderEnabled status, which Qt's AT-SPI bridge follows; on Windows a client of
// the accessibility interfaces), or, on Windows, while the system's screen-reader flag is
// set. An assistive technology that starts later turns it on then, without a restart.
// With none, nothing is on and nothing costs: Chromium keeps its accessibility tree off,
// and the editor page gets no script of it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace KestroQt {

/// The application's choice for the process (PrepareWebEngineProcess).
enum class TAccessibility {
    /// On while an assistive technology is active; the default.
    Automatic,
    /// Always on: Chromium's renderer accessibility from the start (its tree costs time on
    /// every change of the page), Monaco's accessibility support in every editor, and on
    /// Linux Qt's accessibility bridge even when the bus says no assistive technology runs.
    On,
    /// Never: Chromium's renderer accessibility off, whatever runs (the editor's text is
    /// then out of reach of every assistive technology).
    Off,
};

/// The choice PrepareWebEngineProcess recorded (Automatic when it was not called).
[[nodiscard]] TAccessibility AccessibilityChoice() noexcept;
/// Records the choice; PrepareWebEngineProcess calls it. Editors created before keep
/// following their watch, which reads the choice on every change.
void SetAccessibilityChoice(TAccessibility choice) noexcept;

/// Whether the editors are to show themselves to assistive technologies now: On, never
/// for Off, and for Automatic whether one is active (above). Needs the QGuiApplication
/// for Automatic (false before it exists). Costs a flag read (and on Windows one system
/// call).
[[nodiscard]] bool AssistiveTechnologyActive();

/// Calls `changed(active)` from the event loop each time AssistiveTechnologyActive()
/// changes, for as long as the watch lives. Construct it on the GUI thread, after the
/// QGuiApplication; the function is not called for the state at construction (read
/// AssistiveTechnologyActive() for it). With On or Off it never calls.
class TAccessibilityWatch {
public:
    explicit TAccessibilityWatch(std::function<void(bool active)> changed);
    ~TAccessibilityWatch();
    TAccessibilityWatch(const TAccessibilityWatch&) = delete;
    TAccessibilityWatch& operator=(const TAccessibilityWatch&) = delete;

private:
    struct Observer;
    std::unique_ptr<Observer> fObserver;
};

/// What PrepareWebEngineProcess adds to Chromium's flags (`flags`, as the process has
/// them) for `choice`, and the process's environment for Qt WebEngine; flags the
/// process already has for the same thing win. Separate for its tests.
void AddAccessibilityFlags(TAccessibility choice, std::string& flags);

}  // namespace KestroQt
