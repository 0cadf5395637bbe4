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
    if (text.size() > LongestEditorOptionsText)
        throw EEditorOptionsError("editor options are too long: " + std::to_string(text.size()) +
                                  " UTF-16 units, at most " + std::to_string(LongestEditorOptionsText));
    const std::optional<TJsonFault> fault = JsonObjectFault(text);
    if (!fault) {
        const std::size_t depth = JsonNestingDepth(text);
        if (depth > DeepestEditorOptionsNesting)
            throw EEditorOptionsError("editor options are nested too deeply: " + std::to_string(depth) +
                                      " levels of objects and arrays, at most " + std::to_string(DeepestEditorOptionsNesting));
        return;
    }
    std::size_t line = 1;
    std::size_t lineStart = 0;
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
    if (!options.empty()) CheckEditorOptionsText(options);
    fEditorOptions = std::move(options);
    ApplyEditorOptions();
}

void TKestroEditor::ApplyEditorOptions() {
    if (fEditorOptions.empty()) return;
    std::u16string script(PageScripts::EditorOptionsBegin);
    Kestro::AppendEscapedText(script, fEditorOptions);
    script += PageScripts::EditorOptionsEnd;
    ExecuteScript(std::move(script));
}

}  // namespace Kestroeditor
