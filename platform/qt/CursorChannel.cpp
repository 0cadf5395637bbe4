#include "platform/qt/CursorChannel.h"

#include <utility>

namespace KestroQt {
namespace {

// Runs inside the host script's closure, where `webview` is the object that becomes
// window.chrome.webview and `whenConnected(f)` calls f with the channel's objects.
constexpr char CursorPart[] = R"JS(
  (function () {
    var cursorBridge = null;
    var waitingReport = null;
    function send(report) {
      cursorBridge.report(report[0], report[1], report[2]);
    }
    function reportCursor(line, column, selectionLength) {
      var report = [line | 0, column | 0, selectionLength | 0];
      if (cursorBridge === null) waitingReport = report; else send(report);
    }
    Object.defineProperty(webview, 'kestroCursor', { value: reportCursor });
    whenConnected(function (objects) {
      cursorBridge = objects.@NAME@ || null;
      if (cursorBridge !== null && waitingReport !== null) send(waitingReport);
      waitingReport = null;
    });
  })();
)JS";

}  // namespace

TCursorBridge::TCursorBridge(TReceiver onCursor) : fOnCursor(std::move(onCursor)) {}

void TCursorBridge::report(int line, int column, int selectionLength) {
    if (line < 1 || column < 1 || selectionLength < 0) return;
    fOnCursor(TCursorPosition{line, column, selectionLength});
}

QString CursorReportingPart() {
    return QString::fromUtf8(CursorPart).replace(QLatin1String("@NAME@"), QString::fromLatin1(CursorBridgeObjectName));
}

}  // namespace KestroQt
