// Diff navigation: the scripts that move through the differences and make the page
// report them.
#include "component/annotations/EditorAnnotations.h"
#include "component/annotations/EditorAnnotations_p.h"

#include "component/EditorPage_p.h"

#include "component/data/AnnotationScripts.h"

namespace Kestroeditor {

// True means only that the script was handed to the page; nothing here waits for the cursor to
// move.
bool TEditorAnnotations::NextDifference() {
    if (!fPage.Comparing()) return false;
    fPage.RunScript(std::u16string(AnnotationScripts::NextDifference));
    return true;
}

bool TEditorAnnotations::PreviousDifference() {
    if (!fPage.Comparing()) return false;
    fPage.RunScript(std::u16string(AnnotationScripts::PreviousDifference));
    return true;
}

void TEditorAnnotations::SetOnDifferencesChange(TEditorDifferencesChangeEvent handler) {
    // Tested before the move below, which may leave `handler` empty.
    const bool reports = static_cast<bool>(handler);
    fOnDifferencesChange = std::move(handler);
    // The flag is never reset here: clearing the handler sends nothing, and a later handler finds
    // the page's watch already requested.
    if (!reports || d->WatchDifferences) return;
    d->WatchDifferences = true;
    if (fPage.Comparing()) fPage.RunScript(std::u16string(AnnotationScripts::WatchDifferences));
}

}  // namespace Kestroeditor
