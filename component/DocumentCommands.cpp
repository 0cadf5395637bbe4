// Documents in one editor (Documents.h): opening, showing, closing and saving documents
// beside the one on show, the late edits of documents set aside, and the page's reports
// of their view states.
#include "component/KestroEditor.h"

#include "component/DocumentScripts.h"
#include "component/MessageFields.h"
#include "component/data/PageData.h"
#include "platform/files/FileServices.h"
#include "platform/text/TextEscape.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kestroeditor {
namespace {

// The number of a document in a page message: plain decimal digits, not 0.
TDocumentId DocumentNumber(std::u16string_view field) noexcept { return TDocumentId{DecimalToUInt64(field).value_or(0)}; }

std::uint64_t Key(TDocumentId id) { return static_cast<std::uint64_t>(id); }

// The number of a document in the page's data.
std::int64_t JsonNumber(TDocumentId id) { return static_cast<std::int64_t>(id); }

// True when `text` is `held`, unit for unit.
bool HoldsText(std::u16string_view held, const Kestro::TPlainText& text) {
    const std::size_t mark = text.ByteOrderMark ? 1 : 0;
    if (held.size() != text.Size()) return false;
    if (text.ByteOrderMark && held.front() != u'\xFEFF') return false;
    return held.substr(mark, text.Front.size()) == text.Front && held.substr(mark + text.Front.size()) == text.Back;
}

}  // namespace

TDocumentInfo TKestroEditor::DocumentInfo(TDocumentId document) const {
    if (document == fDocuments.Shown()) return {document, fFileName, fLanguage, fContent, true, fEdits.Modified()};
    if (const TSetAsideDocument* aside = fDocuments.FindSetAside(document))
        return {document, aside->FileName, aside->Language, aside->Content, false, aside->Modified};
    return {};
}

void TKestroEditor::ExchangeShownTexts(TSetAsideDocument& document) noexcept {
    fContent.swap(document.Content);
    fOriginalContent.swap(document.OriginalContent);
    fFileName.swap(document.FileName);
    fOriginalFileName.swap(document.OriginalFileName);
    fLanguage.swap(document.Language);
    fSelectedContent.swap(document.SelectedContent);
}

void TKestroEditor::ExchangeShownAnnotations(TSetAsideDocument& document) noexcept {
    fAnnotations.ExchangeDocument(document.Annotations);
}

void TKestroEditor::SendShowDocument(TDocumentId show, TDocumentId aside, bool kept, std::u16string_view view,
                                     bool modified) {
    TJsonObject request;
    request.Number("show", JsonNumber(show));
    if (aside == NoDocument) request.Null("aside");
    else request.Number("aside", JsonNumber(aside));
    request.Flag("kept", kept);
    if (view.empty()) request.Null("view");
    else request.Text("view", view);
    // A kept model shown again has its own save point: the page's reports name a new
    // number from the moment it is on show, and a model that has none yet takes the one
    // the editor holds (Content() on its basis).
    if (kept && fEdits.SavePointTracked()) request.Raw("savePoint", fEdits.SavePointData(modified, fEdits.NextSavePoint()));
    ExecuteScript(LiteralCall(DocumentScripts::ShowBegin, request.Json()));
}

bool TKestroEditor::SwitchTo(TDocumentId document, bool keepOutgoing) {
    const TSetAsideDocument* target = fDocuments.FindSetAside(document);
    if (target == nullptr) return false;
    // A text to hand over that the page cannot take is refused before anything changes.
    if (!target->InPage && EditorTransferLength(target->Content, target->FileName, target->Language) > LongestScript())
        return false;
    // The documents live in the single editor.
    if (fMode == emCompare) SetMode(emEditor);
    const TDocumentId outgoing = fDocuments.Shown();
    const bool keepsModel = keepOutgoing && fDocuments.ShownInPage();

    TSetAsideDocument aside;
    ExchangeShownTexts(aside);
    ExchangeShownAnnotations(aside);
    aside.Id = keepOutgoing ? outgoing : NoDocument;
    aside.InPage = keepsModel;
    aside.ViewState = fDocuments.ShownView();
    aside.Modified = fEdits.Modified();
    aside.Edits = fEdits.Tracking().SetAside();
    TSetAsideDocument incoming = fDocuments.Show(document, std::move(aside));
    ExchangeShownTexts(incoming);
    ExchangeShownAnnotations(incoming);
    const TDocumentId asideInPage = keepsModel ? outgoing : NoDocument;
    if (incoming.InPage) {
        // The model keeps its undo history, annotations and save point; the application's
        // edits go on from the basis its text was taken from.
        fEdits.Tracking().Resume(std::move(incoming.Edits));
        BeginKeptDocument(Key(document), Kestro::TDocumentStart::ShowsKept);
        SendShowDocument(document, asideInPage, true, {}, incoming.Modified);
        fDocuments.KeptModelShown();
    } else {
        SendShowDocument(document, asideInPage, false, incoming.ViewState);
        // The application's copy of the changes (OnEditorTextChanges) still holds the text
        // of the document set aside: the new model's whole text replaces all of it.
        const TEditorEdits::TReport reported = fEdits.Report();
        SendEditorContent(fContent, fFileName, fLanguage, fEdits.NextSavePoint(), incoming.Modified);
        fEdits.SetReport(reported);
        fAnnotations.ApplyToDocument();
        fDocuments.SetShownView(std::move(incoming.ViewState));  // the view goes on with its text
    }
    fAnnotations.RangesReplaced();  // the lines are the incoming document's
    fEdits.ShowModifiedState(incoming.Modified);
    if (!keepOutgoing) {
        fDocuments.Remove(outgoing);
        ForgetKeptDocument(Key(outgoing));
    }
    return true;
}

TDocumentId TKestroEditor::OpenDocument(std::u16string strFileName) {
    TSetAsideDocument opened;
    try {
        if (fMode == emCompare) SetMode(emEditor);
        if (!Kestro::FileExists(strFileName)) return NoDocument;
        opened.Content = Kestro::TFile::ReadAllText(strFileName);
        // The language the page reports for the file follows the one last reported.
        opened.Language = fLanguage;
        if (EditorTransferLength(opened.Content, strFileName, opened.Language) > LongestScript()) return NoDocument;
        opened.FileName = std::move(strFileName);
    } catch (...) {
        return NoDocument;
    }
    const TDocumentId id = fDocuments.Add(std::move(opened));
    SwitchTo(id, true);
    RaiseDocumentChange();
    return id;
}

TDocumentId TKestroEditor::NewDocument(std::u16string strLanguage) {
    TSetAsideDocument created;
    created.Language = std::move(strLanguage);
    const TDocumentId id = fDocuments.Add(std::move(created));
    SwitchTo(id, true);
    RaiseDocumentChange();
    return id;
}

bool TKestroEditor::ShowDocument(TDocumentId document) {
    if (document == fDocuments.Shown()) return true;
    if (!SwitchTo(document, true)) return false;
    RaiseDocumentChange();
    return true;
}

bool TKestroEditor::CloseDocument(TDocumentId document) {
    if (!fDocuments.Contains(document)) return false;
    if (document != fDocuments.Shown()) {
        const bool inPage = fDocuments.FindSetAside(document)->InPage;
        fDocuments.Remove(document);
        if (inPage) {
            ExecuteScript(LiteralCall(DocumentScripts::CloseBegin, TJsonObject().Number("close", JsonNumber(document)).Json()));
        }
        ForgetKeptDocument(Key(document));
        RaiseDocumentChange();
        return true;
    }
    TDocumentId next = fDocuments.Neighbour(document);
    // The neighbour's text may be too long to hand over now: a new empty document then
    // takes the closed one's place, as for the only one.
    if (next == NoDocument || !SwitchTo(next, false)) {
        TSetAsideDocument created;
        created.Language = fLanguage;
        next = fDocuments.Add(std::move(created));
        SwitchTo(next, false);
    }
    RaiseDocumentChange();
    return true;
}

bool TKestroEditor::SaveDocument(TDocumentId document) {
    if (document == fDocuments.Shown()) return SaveFile();
    const TSetAsideDocument* aside = fDocuments.FindSetAside(document);
    return aside != nullptr && SaveDocument(document, aside->FileName);
}

bool TKestroEditor::SaveDocument(TDocumentId document, std::u16string strFileName) {
    if (document == fDocuments.Shown()) return SaveFile(std::move(strFileName));
    TSetAsideDocument* aside = fDocuments.FindSetAside(document);
    if (aside == nullptr) return false;
    try {
        Kestro::TFile::WriteAllText(strFileName, aside->Content);
        aside->FileName = std::move(strFileName);
    } catch (...) {
        return false;
    }
    // The text written is its save point. Its kept model cannot change while it is set
    // aside, so the model as it is now is that text, unless late edits of it are still
    // on their way: they make it modified when they come (KeptDocumentChanged).
    if (aside->InPage && fEdits.SavePointTracked()) {
        SendAsideSavePoint(document, false);
        aside->SavedAside = true;
    }
    const std::weak_ptr<const char> alive = fLifetime;  // a handler of the events may delete the editor
    try {
        SetAsideModified(*aside, false);
        if (!alive.expired()) OthersOfFileOutdated(document);
    } catch (...) {
        // The file is written, as the call says.
    }
    return true;
}

void TKestroEditor::OthersOfFileOutdated(TDocumentId saved) {
    const TDocumentInfo written = DocumentInfo(saved);
    if (written.Id == NoDocument || written.FileName.empty()) return;
    const std::u16string fileName(written.FileName);
    const std::u16string text(written.Content);
    // Numbers first: a handler of the events may open, close or save documents.
    std::vector<TDocumentId> outdated;
    for (const TDocumentId document : fDocuments.Order()) {
        if (document == saved) continue;
        const TDocumentInfo other = DocumentInfo(document);
        if (other.FileName == fileName && other.Content != text) outdated.push_back(document);
    }
    const std::weak_ptr<const char> alive = fLifetime;
    for (const TDocumentId document : outdated) {
        if (alive.expired()) return;
        if (document == fDocuments.Shown()) {
            if (DocumentInfo(document).FileName == fileName) SetModified(true);
            continue;
        }
        TSetAsideDocument* aside = fDocuments.FindSetAside(document);
        if (aside == nullptr || aside->FileName != fileName) continue;
        // Its kept model has no save point any more: an undo back to the text it was
        // opened or saved with no longer makes it unmodified.
        aside->SavedAside = false;
        if (aside->InPage && fEdits.SavePointTracked()) SendAsideSavePoint(document, true);
        SetAsideModified(*aside, true);
    }
}

void TKestroEditor::SetAsideModified(TSetAsideDocument& document, bool modified) {
    if (document.Modified == modified) return;
    document.Modified = modified;
    RaiseDocumentModifiedChange(document.Id, modified);
}

void TKestroEditor::SendAsideSavePoint(TDocumentId document, bool modified) {
    ExecuteScript(LiteralCall(DocumentScripts::SavePointBegin,
                              TJsonObject().Number("document", JsonNumber(document)).Flag("modified", modified).Json()));
}

void TKestroEditor::RaiseDocumentChange() {
    try {
        if (auto handler = FOnEditorDocumentChange) handler(*this, fDocuments.Shown());
    } catch (...) {
        // The call's own outcome stands.
    }
}

void TKestroEditor::KeptDocumentChanged(std::uint64_t key, const Kestro::TPlainText& text, std::optional<std::uint64_t> version) {
    // Nothing of it may reach the engine, as with a page message.
    try {
        const TDocumentId document{key};
        if (document == fDocuments.Shown()) {
            ShownLateText(text, version);
            return;
        }
        TSetAsideDocument* aside = fDocuments.FindSetAside(document);
        if (aside == nullptr) return;  // closed meanwhile
        const bool changed = !HoldsText(aside->Content, text);
        text.AssignTo(aside->Content);
        // The page's own text, newer than any held for an edit: the basis moves to it.
        aside->Edits.LateText(changed, version);
        if (changed) AsideTextChanged(*aside);
        RaiseKeptContentChange(document);
    } catch (...) {
    }
}

void TKestroEditor::ShownLateText(const Kestro::TPlainText& text, std::optional<std::uint64_t> version) {
    // An edit sent since it was shown again comes after this text in the page: its
    // confirmation gives the latest text, as for a content message.
    if (fEdits.Tracking().Awaiting()) {
        std::u16string held;
        text.AssignTo(held);
        fEdits.Tracking().Hold(std::move(held));
        return;
    }
    const bool changed = !HoldsText(fContent, text);
    if (changed) fEdits.ContentReported();  // the page reports it otherwise
    text.AssignTo(fContent);
    // The text held for the edit it awaited when it was set aside is older: when that
    // edit's confirmation comes, it no longer replaces this one.
    fEdits.Tracking().LateText(changed, version);
    if (auto handler = FOnEditorContentChange) handler(*this, fContent);
}

void TKestroEditor::AsideTextChanged(TSetAsideDocument& aside) {
    // A save made while it was set aside wrote an older text than its model's.
    if (aside.SavedAside) {
        aside.SavedAside = false;
        SendAsideSavePoint(aside.Id, true);
    }
    SetAsideModified(aside, true);
}

void TKestroEditor::RaiseKeptContentChange(TDocumentId document) {
    // The handlers of a change before it may have changed the documents: the record is
    // looked up by its number.
    const TSetAsideDocument* aside = fDocuments.FindSetAside(document);
    if (aside == nullptr) return;
    if (auto handler = FOnEditorKeptContentChange) handler(*this, document, aside->Content);
}

bool TKestroEditor::AsideEditConfirmed(std::uint64_t edit) {
    for (TSetAsideDocument& aside : fDocuments.SetAsideDocuments()) {
        if (!aside.Edits.Awaits(edit)) continue;
        std::optional<std::u16string> held = aside.Edits.Confirmed();
        if (!held || *held == aside.Content) return true;  // the edit's own report: its text had it
        aside.Content = std::move(*held);
        const TDocumentId document = aside.Id;
        AsideTextChanged(aside);
        RaiseKeptContentChange(document);
        return true;
    }
    return false;
}

bool TKestroEditor::TakeDocumentMessage(std::u16string_view message) {
    if (message.substr(0, DocumentScripts::ViewMessagePrefix.size()) != DocumentScripts::ViewMessagePrefix) return false;
    std::u16string_view rest = message.substr(DocumentScripts::ViewMessagePrefix.size());
    const std::size_t separator = rest.find(u';');
    if (separator == std::u16string_view::npos) return true;
    const TDocumentId document = DocumentNumber(rest.substr(0, separator));
    const std::u16string_view view = rest.substr(separator + 1);
    if (document == fDocuments.Shown()) {
        std::u16string text;
        Kestro::AssignUnescapedText(text, view);
        fDocuments.SetShownView(std::move(text));
    } else if (TSetAsideDocument* aside = fDocuments.FindSetAside(document)) {
        Kestro::AssignUnescapedText(aside->ViewState, view);
    }
    return true;
}

void TKestroEditor::SetOnEditorDocumentModifiedChange(TEditorDocumentModifiedChangeEvent handler) {
    FOnEditorDocumentModifiedChange = std::move(handler);
    if (FOnEditorDocumentModifiedChange) fEdits.StartSavePointTracking();
}

void TKestroEditor::RaiseDocumentModifiedChange(TDocumentId document, bool modified) {
    try {
        if (auto handler = FOnEditorDocumentModifiedChange) handler(*this, document, modified);
    } catch (...) {
    }
}

}  // namespace Kestroeditor
