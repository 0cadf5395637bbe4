#include "platform/qt/CursorChannel.h"

namespace KestroQt {

void TCursorChannel::report(int line, int column, int selectionLength) {
    if (line < 1 || column < 1 || selectionLength < 0 || !fReceiver) return;
    Forward([&] {
        const TReceiver receiver = fReceiver;  // the call may destroy the engine, and this channel with it
        receiver(TCursorPosition{line, column, selectionLength});
    });
}

}  // namespace KestroQt
