// The message dialog of Windows itself, for processes with no toolkit handler.
#include "platform/object/DefaultDialog.h"

#include "platform/text/Unicode.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace Kestro {
namespace {

/// The caption a message dialog of this kind carries.
const wchar_t* Caption(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return L"Warning";
        case mtError: return L"Error";
        case mtInformation: return L"Information";
        case mtConfirmation: return L"Confirm";
        case mtCustom: break;
    }
    return L"Message";
}

UINT Icon(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return MB_ICONWARNING;
        case mtError: return MB_ICONERROR;
        case mtInformation: return MB_ICONINFORMATION;
        case mtConfirmation: return MB_ICONQUESTION;
        case mtCustom: break;
    }
    return 0;
}

/// The message box's button set closest to `buttons`; OK alone when none fits.
UINT ButtonSet(TMsgDlgButtons buttons) {
    const auto has = [&](TMsgDlgBtn button) { return buttons.Contains(button); };
    if (has(mbYes) && has(mbNo)) return has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    if (has(mbAbort) && has(mbRetry) && has(mbIgnore)) return MB_ABORTRETRYIGNORE;
    if (has(mbRetry) && has(mbCancel)) return MB_RETRYCANCEL;
    if (has(mbOK) && has(mbCancel)) return MB_OKCANCEL;
    return MB_OK;
}

}  // namespace

int ShowDefaultDialog(const TMessageDialogRequest& request) {
    std::wstring text(request.Msg.begin(), request.Msg.end());
    // The detail (what was looked for, say) goes below the message, as a box has no field for it.
    if (!request.Detail.empty()) text.append(L"\n\n").append(request.Detail.begin(), request.Detail.end());
    // No owner window: task-modal keeps the process's own windows from input meanwhile.
    const UINT style = ButtonSet(request.Buttons) | Icon(request.DlgType) | MB_TASKMODAL | MB_SETFOREGROUND;
    // The IDOK, IDCANCEL, ... numbers that MessageBoxW answers are the modal results
    // (mrOk = IDOK = 1).
    const int result = ::MessageBoxW(nullptr, text.c_str(), Caption(request.DlgType), style);
    if (result > 0) return result;
    // No desktop to show a window on (a service, a session without a display).
    std::fprintf(stderr, "%s: %s\n", DialogKindWord(request.DlgType), Utf16ToUtf8Lossy(request.Msg).c_str());
    if (!request.Detail.empty()) std::fprintf(stderr, "  %s\n", Utf16ToUtf8Lossy(request.Detail).c_str());
    return mrOk;
}

}  // namespace Kestro
