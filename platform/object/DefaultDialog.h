// The message dialog that shows when no toolkit (and no test) has installed a handler.
#pragma once

#include "platform/object/Dialogs.h"

namespace Kestro {

/// The kind of a dialog in a word: "error", "warning", and so on.
[[nodiscard]] constexpr const char* DialogKindWord(TMsgDlgType type) noexcept {
    switch (type) {
        case mtWarning: return "warning";
        case mtError: return "error";
        case mtInformation: return "information";
        case mtConfirmation: return "confirmation";
        case mtCustom: break;
    }
    return "message";
}

/// Shows `request` the platform's own way and gives the modal result: on Windows a
/// MessageBoxW, elsewhere (and where no message box can be shown) a line on standard
/// error, answered mrOk.
int ShowDefaultDialog(const TMessageDialogRequest& request);

}  // namespace Kestro
