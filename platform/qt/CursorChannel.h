// The cursor position, from the page to the engine over a channel of the engine's own
// (not a page message: the component's messages stay as they are). The page calls
// `window.chrome.webview.kestroCursor(line, column, selectionLength, anchorLine,
// anchorColumn, undoState)` at most once a frame, when one of them has changed
// (page/src/cursor.js); its page part is scripts/cursor-channel.js. Pages on other
// engines never see it.
//
// Invariant: the receiver gets only reports of the navigated page with every value at or
// above its least, on the GUI thread; it may destroy the engine.
#pragma once

#include "platform/qt/EngineChannel.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"  // TCursorPosition

#include <QObject>
#include <QString>

#include <functional>

namespace KestroQt {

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

    /// The page reports where the cursor is; `undoState` has bit 1 set when the model can
    /// undo, bit 2 when it can redo. Values below their least (a line or column below 1,
    /// a negative length, an undo state outside 0 to 3) are not reports and are dropped.
    Q_INVOKABLE void report(int line, int column, int selectionLength, int anchorLine, int anchorColumn, int undoState,
                            int hostPlacements);

private:
    TReceiver fReceiver;
};

}  // namespace KestroQt
