/*
 * Routes each message dialog to the one process-wide handler, or to ShowDefaultDialog while that
 * handler is empty.
 */
#include "platform/object/Dialogs.h"

#include "platform/object/DefaultDialog.h"

#include <utility>

namespace Kestro {
namespace {

TMessageDialogHandler& InstalledHandler() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static TMessageDialogHandler handler;
    return handler;
}

}  // namespace

int MessageDlgPosHelp(const std::u16string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpCtx, int X, int Y, const std::u16string& HelpFileName) {
    return MessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, HelpFileName, std::u16string());
}

int MessageDlgPosHelp(const std::u16string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpCtx, int X, int Y, const std::u16string& HelpFileName, const std::u16string& Detail) {
    TMessageDialogRequest request{Msg, DlgType, Buttons, HelpCtx, X, Y, HelpFileName, Detail};
    // Calls a copy, so a handler that installs another one while it runs doesn't destroy itself.
    if (auto handler = InstalledHandler()) return handler(request);
    return ShowDefaultDialog(request);
}

TMessageDialogHandler SetMessageDialogHandler(TMessageDialogHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

}  // namespace Kestro
