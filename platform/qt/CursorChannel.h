// The cursor position, from the page to the engine over a channel of the engine's own
// (not a page message: the component's messages stay as they are). The page calls
// `window.chrome.webview.kestroCursor(line, column, selectionLength)` at most once a
// frame, when one of the three has changed (page/src/cursor.js); its page part is
// scripts/cursor-channel.js. Pages on other engines never see it.
//
// Invariant: the receiver gets only reports of the navigated page with every value at or
// above its least, on the GUI thread; it may destroy the engine.
#pragma once

#include "platform/qt/EngineChannel.h"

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

/// Name under which the cursor channel's object is registered on the engine's web channel.
inline constexpr char CursorBridgeObjectName[] = "kestroCursor";

/// Receives the page's cursor reports and hands them on.
class TCursorChannel final : public TEngineChannel {
    Q_OBJECT

public:
    using TReceiver = std::function<void(const TCursorPosition&)>;
    explicit TCursorChannel(TChannelContext context) : TEngineChannel(std::move(context)) {}

    /// Routes the reports to `receiver` (empty: they are dropped).
    void SetReceiver(TReceiver receiver) { fReceiver = std::move(receiver); }

    [[nodiscard]] QString ObjectName() const override { return QString::fromLatin1(CursorBridgeObjectName); }
    [[nodiscard]] QString PageScript() const override { return QStringLiteral("cursor-channel.js"); }
    [[nodiscard]] QString PageFunction() const override { return QStringLiteral("kestroCursorChannel"); }

    /// The page reports where the cursor is. Values below their least (line or column
    /// below 1, a negative length) are not reports and are dropped.
    Q_INVOKABLE void report(int line, int column, int selectionLength);

private:
    TReceiver fReceiver;
};

}  // namespace KestroQt
