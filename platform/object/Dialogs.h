// The modal message dialog, shown through a handler that the application's toolkit
// (or a test) installs.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/object/Object.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Kestro {

/// Kind of a message dialog.
enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
/// A dialog button.
enum TMsgDlgBtn : std::uint8_t {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose
};
/// The buttons a dialog offers.
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

/// Modal results a handler may give back.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;

/// Everything a message dialog is asked to show.
struct TMessageDialogRequest {
    std::u16string Msg;
    TMsgDlgType DlgType = mtInformation;
    TMsgDlgButtons Buttons;
    int HelpCtx = 0;
    int X = -1;  ///< -1: default placement
    int Y = -1;  ///< -1: default placement
    std::u16string HelpFileName;
    /// More about the message, shown apart from it (a message box's detail text); empty
    /// for none. The component's missing-page dialog gives the path it looked for.
    std::u16string Detail;
};

/// Shows the dialog and gives the modal result of the button pressed.
using TMessageDialogHandler = std::function<int(const TMessageDialogRequest&)>;

/// Shows a modal message dialog through the installed handler and gives its result.
/// With no handler installed the message goes to standard error and the result is mrOk;
/// on Windows it shows in a task-modal MessageBoxW (falling back to standard error where
/// the process has no desktop to show one on), whose result is the button's modal result.
KESTROEDITOR_EXPORT int MessageDlgPosHelp(const std::u16string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpCtx, int X, int Y, const std::u16string& HelpFileName);

/// The same dialog with `Detail` (TMessageDialogRequest::Detail): the message stays as
/// it is, and the detail goes beside it (standard error: on the next line).
KESTROEDITOR_EXPORT int MessageDlgPosHelp(const std::u16string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpCtx, int X, int Y, const std::u16string& HelpFileName, const std::u16string& Detail);

/// Installs `handler` for all later dialogs of the process and gives back the one it
/// replaces; an empty handler restores the standard-error default. Call it on the
/// user-interface thread.
KESTROEDITOR_EXPORT TMessageDialogHandler SetMessageDialogHandler(TMessageDialogHandler handler);

}  // namespace Kestro
