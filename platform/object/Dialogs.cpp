#include "platform/object/Dialogs.h"

#include "platform/text/Unicode.h"

#include <cstdio>
#include <utility>

namespace Kestro {
namespace {

TMessageDialogHandler& InstalledHandler() {
    static TMessageDialogHandler handler;
    return handler;
}

const char* KindWord(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return "warning";
        case mtError: return "error";
        case mtInformation: return "information";
        case mtConfirmation: return "confirmation";
        case mtCustom: break;
    }
    return "message";
}

}  // namespace

int MessageDlgPosHelp(const std::u16string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpCtx, int X, int Y, const std::u16string& HelpFileName) {
    return MessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, HelpFileName, std::u16string());
}

int MessageDlgPosHelp(const std::u16string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpCtx, int X, int Y, const std::u16string& HelpFileName, const std::u16string& Detail) {
    TMessageDialogRequest request{Msg, DlgType, Buttons, HelpCtx, X, Y, HelpFileName, Detail};
    if (auto handler = InstalledHandler()) return handler(request);
    std::fprintf(stderr, "%s: %s\n", KindWord(DlgType), Utf16ToUtf8Lossy(Msg).c_str());
    if (!Detail.empty()) std::fprintf(stderr, "  %s\n", Utf16ToUtf8Lossy(Detail).c_str());
    return mrOk;
}

TMessageDialogHandler SetMessageDialogHandler(TMessageDialogHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

}  // namespace Kestro
