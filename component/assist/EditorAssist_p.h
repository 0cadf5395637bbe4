// The state of the application's completion and hover requests, shared by the editor's
// assist part and the replies (TEditorAssist, TAssistReply): internal, not installed.
#pragma once

#include "component/assist/AssistRequest.h"

#include <functional>

namespace Kestroeditor {

/// The state of one request, shared by the editor and the replies (not for applications).
struct TAssistCall {
    TAssistRequest Request;
    TEditorAssist* Assist = nullptr;  // null once it is answered, cancelled, or the editor is gone
    bool Cancelled = false;
    std::function<void()> OnCancel;
};

/// The request as the page's arguments give it (AnnotationScripts.h): missing or
/// malformed fields are empty, numbers 0.
[[nodiscard]] TAssistRequest AssistRequestFrom(const Kestro::TPageRequest& request);

}  // namespace Kestroeditor
