// Whether the editors of the process show themselves to assistive technologies (the
// application's choice, TAccessibility: WebEngineProcess.h), and a watch that follows it.
// Internal: the engine and the widget use it.
#pragma once

#include "platform/qt/WebEngineProcess.h"

#include <functional>
#include <memory>
#include <string>

namespace KestroQt {

/// The choice PrepareWebEngineProcess recorded (Automatic when it was not called).
[[nodiscard]] TAccessibility AccessibilityChoice() noexcept;
/// Records the choice; PrepareWebEngineProcess calls it. Editors created before keep
/// following their watch, which reads the choice on every change.
void SetAccessibilityChoice(TAccessibility choice) noexcept;

/// Whether the editors are to show themselves to assistive technologies now: On, never
/// for Off, and for Automatic whether one is active (WebEngineProcess.h). Needs the QGuiApplication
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
