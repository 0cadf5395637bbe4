// Diff navigation: the scripts that move through the differences and make the page
// report them.
#include "component/KestroEditor.h"

#include "component/AnnotationScripts.h"

namespace Kestroeditor {

// True means only that the script was sent to the page, not that a difference was there to move
// to.
bool TKestroEditor::NextDifference() {
    if (fMode != emCompare) return false;
    ExecuteScript(std::u16string(AnnotationScripts::NextDifference));
    return true;
}

bool TKestroEditor::PreviousDifference() {
    if (fMode != emCompare) return false;
    ExecuteScript(std::u16string(AnnotationScripts::PreviousDifference));
    return true;
}

void TKestroEditor::SetOnEditorDifferencesChange(TEditorDifferencesChangeEvent handler) {
    const bool reports = static_cast<bool>(handler);
    FOnEditorDifferencesChange = std::move(handler);
    // Clearing the handler leaves the watch on, so setting another one later does not send the
    // script again.
    if (!reports || fAnnotations.WatchDifferences) return;
    fAnnotations.WatchDifferences = true;
    // In other modes the flag alone is kept, and ApplyViewAnnotations sends the script for a later
    // compare view.
    if (fMode == emCompare) ExecuteScript(std::u16string(AnnotationScripts::WatchDifferences));
}

}  // namespace Kestroeditor
