/*
 * Writes the message to standard error, any detail indented below it, and answers mrOk at once,
 * whichever buttons were asked for.
 */
#include "platform/object/DefaultDialog.h"

#include "platform/text/Unicode.h"

#include <cstdio>

namespace Kestro {

int ShowDefaultDialog(const TMessageDialogRequest& request) {
    std::fprintf(stderr, "%s: %s\n", DialogKindWord(request.DlgType), Utf16ToUtf8Lossy(request.Msg).c_str());
    if (!request.Detail.empty()) std::fprintf(stderr, "  %s\n", Utf16ToUtf8Lossy(request.Detail).c_str());
    return mrOk;
}

}  // namespace Kestro
