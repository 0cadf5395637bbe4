// The ranges the application set on the text (diagnostics, highlights) follow the
// verified changes of the document on show (TextFollower.h), so that what the component
// holds, gives out and shows again is where the page shows them.
//
// A list follows the changes reported after it was set: the page places it in its text
// as it is when the list arrives, and moves it from then on. A list set while an edit of
// the application's is on its way (its result in Content() already) waits for the page's
// confirmation of that edit: the edit's own changes were made before the page got the list.
#include "component/annotations/EditorAnnotations.h"
#include "component/annotations/EditorAnnotations_p.h"

#include "component/EditorPage_p.h"

#include "component/edits/TextEdits.h"

namespace Kestroeditor {

bool TEditorAnnotations::FollowsRanges() const noexcept {
    return !d->Document.Diagnostics.empty() || !d->Document.Highlights.empty();
}

void TEditorAnnotations::RangesSet(std::map<std::u16string, std::uint64_t>& waits, const std::u16string& key, bool set) {
    if (const std::uint64_t edit = fPage.EditOnItsWay(); set && edit != 0) waits[key] = edit;
    else waits.erase(key);
    FollowRangesChanged();
}

void TEditorAnnotations::RangesReplaced() {
    d->DiagnosticsAfterEdit.clear();
    d->HighlightsAfterEdit.clear();
    d->Lines.Forget();
    FollowRangesChanged();
}

void TEditorAnnotations::FollowRangesChanged() {
    TTextFollower& lines = d->Lines;
    if (!FollowsRanges()) {
        lines.Forget();
        d->DiagnosticsAfterEdit.clear();
        d->HighlightsAfterEdit.clear();
    } else if (!lines.Known() && fPage.EditOnItsWay() == 0) {
        // Content() is the page's text but for changes still to be reported, which then
        // come on top of it; while an edit is on its way, its confirmation brings the text.
        lines.Take(fPage.ShownText());
    }
    fPage.ChangesWantedChanged();
}

void TEditorAnnotations::FollowChanges(const Kestro::TDocumentChanges& changes) {
    if (!FollowsRanges()) return;
    TTextFollower& lines = d->Lines;
    if (changes.WholeText) {
        if (changes.Changes.empty()) return;
        // The copy was made afresh (a model shown, a text in doubt, edits the page sent
        // as a whole text): no change says how it came about. When the lines are those of
        // Content(), the text before it, the ranges move over the units between the two
        // texts' common beginning and end (nothing, for the same text shown again);
        // otherwise they keep their lines and columns. Either way they end inside it.
        const std::u16string& text = changes.Changes.front().Text;
        if (lines.Known() && lines.Length() == fPage.ShownText().size()) {
            TTextEdit edit = SmallestEdit(fPage.ShownText(), text);
            if (edit.Length != 0 || !edit.Text.empty()) FollowChange({edit.Offset, edit.Length, std::move(edit.Text)});
        }
        lines.Take(text);
        for (auto& [owner, diagnostics] : d->Document.Diagnostics)
            for (TDiagnostic& diagnostic : diagnostics) lines.Clamp(diagnostic.Range);
        for (auto& [kind, ranges] : d->Document.Highlights)
            for (TTextRange& range : ranges) lines.Clamp(range);
        return;
    }
    for (const Kestro::TTextChange& change : changes.Changes)
        // Lines that the change does not fit are not the page's: the next content taken
        // brings them again.
        if (!FollowChange(change)) return;
}

bool TEditorAnnotations::FollowChange(const Kestro::TTextChange& change) {
    const auto& waitingDiagnostics = d->DiagnosticsAfterEdit;
    const auto& waitingHighlights = d->HighlightsAfterEdit;
    return d->Lines.Follow(change, [&](auto&& move) {
        for (auto& [owner, diagnostics] : d->Document.Diagnostics)
            if (waitingDiagnostics.empty() || waitingDiagnostics.count(owner) == 0)
                for (TDiagnostic& diagnostic : diagnostics) move(diagnostic.Range);
        for (auto& [kind, ranges] : d->Document.Highlights)
            if (waitingHighlights.empty() || waitingHighlights.count(kind) == 0)
                for (TTextRange& range : ranges) move(range);
    });
}

void TEditorAnnotations::FollowContentTaken() {
    if (!FollowsRanges()) return;
    // Every change before this text has been reported: lines of another length are not its.
    TTextFollower& lines = d->Lines;
    if (!lines.Known() || lines.Length() != fPage.ShownText().size()) lines.Take(fPage.ShownText());
}

void TEditorAnnotations::FollowEditConfirmed(std::uint64_t edit) {
    if (!FollowsRanges()) return;
    std::erase_if(d->DiagnosticsAfterEdit, [edit](const auto& wait) { return wait.second <= edit; });
    std::erase_if(d->HighlightsAfterEdit, [edit](const auto& wait) { return wait.second <= edit; });
    if (!d->Lines.Known() && fPage.EditOnItsWay() == 0) d->Lines.Take(fPage.ShownText());
}

void TEditorAnnotations::FollowPageLost() {
    // No confirmation will come; the restored page gets every list with the text held now.
    d->DiagnosticsAfterEdit.clear();
    d->HighlightsAfterEdit.clear();
    if (FollowsRanges() && !d->Lines.Known()) d->Lines.Take(fPage.ShownText());
}

}  // namespace Kestroeditor
