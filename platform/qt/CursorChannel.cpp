/*
 * Drops a malformed cursor report whole, and hands a good one to the receiver through Forward's
 * checks.
 */
#include "platform/qt/CursorChannel.h"

namespace KestroQt {

void TCursorChannel::report(int line, int column, int selectionLength, int anchorLine, int anchorColumn, int undoState,
                            int hostPlacements) {
    // Lines and columns count from 1, so a 0 in any of them drops the report.
    if (line < 1 || column < 1 || selectionLength < 0 || anchorLine < 1 || anchorColumn < 1 || undoState < 0 || undoState > 3 ||
        hostPlacements < 0 || !fReceiver)
        return;
    Forward([&] {
        const TReceiver receiver = fReceiver;  // the call may destroy the engine, and this channel with it
        // An undoState of 2 gives false, then true: redo without undo.
        receiver(TCursorPosition{line, column, selectionLength, anchorLine, anchorColumn, (undoState & 1) != 0, (undoState & 2) != 0,
                                 hostPlacements});
    });
}

}  // namespace KestroQt
