// Editor options: the check of the JSON object text.
#include "component/themes/EditorOptions.h"

#include "component/data/JsonObjectCheck.h"

#include <string>

namespace Kestroeditor {

// Accepts the options text silently or throws with the reason. Length is tested first, then the
// JSON form, and the nesting depth only once the text is known to be a JSON object.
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

}  // namespace Kestroeditor
