// Editor options: the check of the JSON object text, and the script that hands the text
// to the page after each view the component creates.
#include "component/EditorOptions.h"

#include "component/JsonObjectCheck.h"
#include "component/KestroEditor.h"
#include "component/PageScripts.h"
#include "platform/text/TextEscape.h"

#include <string>

namespace Kestroeditor {

void CheckEditorOptionsText(std::u16string_view text) {
    const std::optional<TJsonFault> fault = JsonObjectFault(text);
    if (!fault) return;
    std::size_t line = 1;
    std::size_t lineStart = 0;
    // The second bound keeps the scan inside the text when the fault lies at its very end.
    for (std::size_t i = 0; i < fault->Offset && i < text.size(); ++i)
        if (text[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    throw EEditorOptionsError("editor options must be a JSON object: " + fault->What + " at line " + std::to_string(line) +
                              ", column " + std::to_string(fault->Offset - lineStart + 1) + " (offset " +
                              std::to_string(fault->Offset) + ")");
}

void TKestroEditor::SetEditorOptions(std::u16string options) {
    // The check throws before fEditorOptions is assigned, so a refused text leaves the earlier
    // options in place. Empty means no options and skips the check, which would refuse it.
    if (!options.empty()) CheckEditorOptionsText(options);
    fEditorOptions = std::move(options);
    ApplyEditorOptions();
}

void TKestroEditor::ApplyEditorOptions() {
    if (fEditorOptions.empty()) return;
    std::u16string script(PageScripts::EditorOptionsBegin);
    // Escaping keeps quotes and line breaks in the options from ending the string literal that the
    // two script parts put around them.
    Kestro::AppendEscapedText(script, fEditorOptions);
    script += PageScripts::EditorOptionsEnd;
    ExecuteScript(std::move(script));
}

}  // namespace Kestroeditor
