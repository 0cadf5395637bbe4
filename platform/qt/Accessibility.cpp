// The process's accessibility choice, what an assistive technology being active means,
// and the watch that follows it.
#include "platform/qt/Accessibility.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace KestroQt {
namespace {

std::atomic<TAccessibility> Choice{TAccessibility::Automatic};

bool SystemScreenReader() {
#ifdef _WIN32
    BOOL running = FALSE;
    return ::SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
#else
    return false;  // on Linux the bus's ScreenReaderEnabled reaches Qt's bridge, and so isActive()
#endif
}

}  // namespace

TAccessibility AccessibilityChoice() noexcept { return Choice.load(); }
void SetAccessibilityChoice(TAccessibility choice) noexcept { Choice.store(choice); }

bool AssistiveTechnologyActive() {
    switch (AccessibilityChoice()) {
        case TAccessibility::On: return true;
        case TAccessibility::Off: return false;
        case TAccessibility::Automatic: break;
    }
    if (qGuiApp == nullptr) return false;
    return QAccessible::isActive() || SystemScreenReader();
}

void AddAccessibilityFlags(TAccessibility choice, std::string& flags) {
    const auto add = [&flags](const char* flag) {
        if (!flags.empty()) flags += ' ';
        flags += flag;
    };
    const bool chosen = flags.find("-renderer-accessibility") != std::string::npos;
    switch (choice) {
        case TAccessibility::Automatic:
#ifndef _WIN32
            // Qt WebEngine keeps Chromium's accessibility off on Linux unless this is set;
            // with it, Chromium's tree follows Qt's bridge: on only while the bus says an
            // assistive technology runs, and from the moment it starts.
            if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
                qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
#endif
            break;
        case TAccessibility::On:
#ifndef _WIN32
            if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
                qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
            if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
#endif
            if (!chosen) add("--force-renderer-accessibility");
            break;
        case TAccessibility::Off:
            if (!chosen) add("--disable-renderer-accessibility");
            break;
    }
}

// Qt calls its activation observers from wherever its bridge learns of a change (a D-Bus
// reply, for one); the watch's function runs from the event loop, so that it may create
// or delete what it likes.
struct TAccessibilityWatch::Observer : QAccessible::ActivationObserver {
    explicit Observer(std::function<void(bool)> changed) : Changed(std::move(changed)), Last(AssistiveTechnologyActive()) {}
    void accessibilityActiveChanged(bool active) override {
        // Qt's state as reported (the platform's flag may be read back only later).
        QTimer::singleShot(0, &Context, [this, active] {
            const TAccessibility choice = AccessibilityChoice();
            const bool now = choice == TAccessibility::Automatic ? active || SystemScreenReader() : choice == TAccessibility::On;
            if (now == Last) return;
            Last = now;
            Changed(now);
        });
    }
    std::function<void(bool)> Changed;
    bool Last;
    QObject Context;  // the queued calls go with the watch
};

TAccessibilityWatch::TAccessibilityWatch(std::function<void(bool active)> changed)
    : fObserver(std::make_unique<Observer>(std::move(changed))) {
    QAccessible::installActivationObserver(fObserver.get());
}

TAccessibilityWatch::~TAccessibilityWatch() { QAccessible::removeActivationObserver(fObserver.get()); }

}  // namespace KestroQt
