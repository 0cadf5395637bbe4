// The verified changes of the shown document, as the engine reports them: the page's
// version for the application's edits, and the change lists for its handler.
#include "component/KestroEditor.h"

#include <algorithm>

namespace Kestroeditor {

void TKestroEditor::SetOnEditorTextChanges(TEditorTextChangesEvent handler) {
    const bool had = static_cast<bool>(FOnEditorTextChanges);
    FOnEditorTextChanges = std::move(handler);
    if (!had && FOnEditorTextChanges) fReportedLength = fContent.size();
    UpdateDocumentChangesWanted();
}

void TKestroEditor::UpdateDocumentChangesWanted() {
    // The page's versions are always wanted: an application's first edit must know which
    // text of the page Content() is, however long after the user's keys it comes (the
    // versions cost a number per change, no text). Only a handler and ranges that follow
    // the text need the changes' texts.
    using Kestro::TDocumentChangesWanted;
    const TDocumentChangesWanted wanted =
        FOnEditorTextChanges || FollowsRanges() ? TDocumentChangesWanted::Changes : TDocumentChangesWanted::Versions;
    if (wanted == fDocumentChangesWanted) return;
    fDocumentChangesWanted = wanted;
    fEdits.VersionsReported(wanted != TDocumentChangesWanted::None);
    SetDocumentChangesWanted(wanted);
}

void TKestroEditor::DocumentChanged(Kestro::TDocumentChanges& changes) {
    // Nothing may reach the engine: a handler's exception ends this event only.
    try {
        fEdits.VersionNoted(changes.Version);
        FollowChanges(changes);  // before the handler, which may take the texts
        if (changes.WholeText) {
            if (!changes.Changes.empty()) changes.Changes.front().RemovedLength = fReportedLength;
            fReportedLength = 0;
        }
        for (const Kestro::TTextChange& change : changes.Changes)
            fReportedLength = fReportedLength - std::min(change.RemovedLength, fReportedLength) + change.Text.size();
        if (auto handler = FOnEditorTextChanges) handler(*this, changes);
    } catch (...) {
        // Discarded on purpose, as for page messages.
    }
}

}  // namespace Kestroeditor
