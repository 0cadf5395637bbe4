// The cursor position, from the page to the engine over the engine's own channel (not a
// page message: the component's messages stay as they are). The page calls
// `window.chrome.webview.kestroCursor(line, column, selectionLength)` at most once a
// frame, when one of the three has changed; pages on other engines never see it.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace KestroQt {

/// Where the primary cursor is: line and column from 1, the column counting UTF-16
/// units (a character beyond U+FFFF counts two), as Monaco counts them; and the length
/// of the primary selection in UTF-16 units (0 when nothing is selected).
struct TCursorPosition {
    int Line = 1;
    int Column = 1;
    int SelectionLength = 0;
    friend bool operator==(const TCursorPosition&, const TCursorPosition&) = default;
};

/// Name under which the cursor's bridge object is registered on the engine's channel.
inline constexpr char CursorBridgeObjectName[] = "kestroCursor";

/// Receives the page's cursor reports and hands them on.
class TCursorBridge final : public QObject {
    Q_OBJECT

public:
    using TReceiver = std::function<void(const TCursorPosition&)>;
    explicit TCursorBridge(TReceiver onCursor);

    /// The page reports where the cursor is. Values below their least (line or column
    /// below 1, a negative length) are not reports and are dropped.
    Q_INVOKABLE void report(int line, int column, int selectionLength);

private:
    TReceiver fOnCursor;
};

/// The part of the injected host script that offers `window.chrome.webview.kestroCursor`
/// (HostMessagingScript.cpp places it): it holds the latest report until the channel is
/// up, then hands every report to the bridge object.
[[nodiscard]] QString CursorReportingPart();

}  // namespace KestroQt
