// Recovery: a page that lost what it showed (its renderer ended, it reloaded) is shown
// again from what the component holds, with the scripts the writers send.
#include "component/KestroEditor.h"
#include "component/documents/EditorDocuments_p.h"
#include "component/edits/EditTracking.h"

#include "platform/object/Dialogs.h"

namespace Kestroeditor {

TKestroEditor::TViewState TKestroEditor::HeldViewState() const {
    return TViewState{fMode,     fInlineCompare,     fReadOnly,  fContent, fOriginalContent,
                      fFileName, fOriginalFileName, fLanguage, fTheme,    fEdits.Modified(), fEdits.SavePoint(),
                      fDocuments.Shown(), fDocuments.Records().ShownView()};
}

void TKestroEditor::RestorePage() { SendRestoreScripts(HeldViewState()); }

void TKestroEditor::SendRestoreScripts(const TViewState& state) {
    fAnnotations.ApplyToPage();
    fThemes.ApplyToPage();
    fAssist.ApplyToPage();
    SendViewScripts(state.Mode);
    // Documents in one editor: the transfer is the document's that was on show, with its
    // view state (the others come back when they are shown).
    fDocuments.Records().RestoringAs(state.Document);
    if (state.Mode == emEditor) {
        if (fDocuments.Records().InUse()) fDocuments.SendShowDocument(state.Document, NoDocument, false, state.DocumentView);
        SendEditorContent(state.Content, state.FileName, state.Language, state.SavePoint, state.Modified);
    } else {
        SendCompareContent(state.OriginalContent, state.OriginalFileName, state.Content, state.FileName, state.SavePoint,
                           state.Modified);
        if (state.InlineCompare) SendInlineCompare(true);
    }
    fAnnotations.ApplyToDocument();
    fDocuments.Records().RestoringAs(NoDocument);
    SendTheme(state.Theme);
    // Read-only addresses the single editor only; in the diff editor it did nothing.
    if (state.Mode == emEditor && state.ReadOnly) SendReadOnly(true);
}

bool TKestroEditor::HoldsShownText(bool byteOrderMark, std::u16string_view front, std::u16string_view back) {
    const std::u16string_view content = fContent;
    const std::size_t mark = byteOrderMark ? 1 : 0;
    if (content.size() != mark + front.size() + back.size()) return false;
    if (byteOrderMark && content.front() != u'\xFEFF') return false;
    return content.substr(mark, front.size()) == front && content.substr(mark + front.size()) == back;
}

void TKestroEditor::PageLost() {
    // Everything handed over so far is part of this state; what is handed over from now
    // on waits for the page and then applies on top of it.
    fLostView = HeldViewState();
    fEdits.Tracking().PageLost();
    fAnnotations.FollowPageLost();
    for (TSetAsideDocument& aside : fDocuments.Records().SetAsideDocuments()) aside.Edits.PageLost();
    fAssist.CancelCalls();  // the page that asked is gone
    fDocuments.Records().PageLost();  // no model of a document survives: each is handed over when shown
}

void TKestroEditor::PageRestored() {
    const TViewState state = fLostView ? std::move(*fLostView) : HeldViewState();
    fLostView.reset();
    SendRestoreScripts(state);
}

void TKestroEditor::PageFailed(const std::u16string& what) {
    if (fPageProblemShown) return;
    fPageProblemShown = true;
    std::u16string text(MissingPageMessage);
    if (!what.empty()) text += u"\n\n" + what;
    Kestro::MessageDlgPosHelp(text, Kestro::mtError, Kestro::TMsgDlgButtons{Kestro::mbOK}, 0, -1, -1, std::u16string());
}

}  // namespace Kestroeditor
