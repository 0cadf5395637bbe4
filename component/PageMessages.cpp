// Page messages: what the page reports keeps the component's state current and reaches
// the application's handlers.
#include "component/KestroEditor.h"

#include "component/JavaScriptString.h"

namespace Kestroeditor {

void TKestroEditor::WebMessageReceived(Kestro::TCustomEdgeBrowser&, Kestro::TWebMessageReceivedEventArgs&) {
    // TODO(messages)
}

std::u16string TKestroEditor::JavaScriptStringDecode(std::u16string_view s) { return Kestroeditor::JavaScriptStringDecode(s); }

std::u16string TKestroEditor::SafeCopy(std::u16string_view, std::int32_t, std::int32_t, std::u16string_view defaultText) {
    return std::u16string(defaultText);  // TODO(messages)
}

}  // namespace Kestroeditor
