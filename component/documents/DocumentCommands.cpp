// Documents in one editor (EditorDocuments.h): opening, showing, closing and saving documents
// beside the one on show, the late edits of documents set aside, and the page's reports
// of their view states.
#include "component/documents/EditorDocuments.h"
#include "component/documents/EditorDocuments_p.h"

#include "component/EditorPage_p.h"
#include "component/annotations/EditorAnnotations.h"
#include "component/edits/EditorEdits.h"
#include "component/edits/TextEdits.h"
#include "component/KestroEditor.h"
#include "component/documents/DocumentScripts.h"
#include "component/MessageFields.h"
#include "component/data/JsonWriter.h"
#include "component/data/PageData.h"
#include "platform/files/FileServices.h"
#include "platform/text/TextEscape.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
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

TEditorDocuments::TEditorDocuments(TEditorPage& page) : fPage(page), fRecords(std::make_unique<TDocumentRecords>()) {}
TEditorDocuments::~TEditorDocuments() = default;

TDocumentId TEditorDocuments::Shown() const noexcept { return fRecords->Shown(); }
const std::vector<TDocumentId>& TEditorDocuments::List() const noexcept { return fRecords->Order(); }

TDocumentInfo TEditorDocuments::Info(TDocumentId document) const {
    if (document == fRecords->Shown()) return {document, fPage.ShownFileName(), fPage.ShownLanguage(), fPage.ShownText(), true, fPage.EditsPart().Modified()};
    if (const TSetAsideDocument* aside = fRecords->FindSetAside(document))
        return {document, aside->FileName, aside->Language, aside->Content, false, aside->Modified};
    return {};
}

void TEditorDocuments::SendShowDocument(TDocumentId show, TDocumentId aside, bool kept, std::u16string_view view,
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
    if (kept && fPage.EditsPart().SavePointTracked()) request.Raw("savePoint", fPage.EditsPart().SavePointData(modified, fPage.EditsPart().NextSavePoint()));
    fPage.RunScript(LiteralCall(DocumentScripts::ShowBegin, request.Json()));
}

bool TEditorDocuments::SwitchTo(TDocumentId document, bool keepOutgoing) {
    const TSetAsideDocument* target = fRecords->FindSetAside(document);
    if (target == nullptr) return false;
    // A text to hand over that the page cannot take is refused before anything changes.
    if (!target->InPage && !fPage.TextFits(target->Content, target->FileName, target->Language)) return false;
    // The documents live in the single editor.
    fPage.LeaveCompareView();
    const TDocumentId outgoing = fRecords->Shown();
    const bool keepsModel = keepOutgoing && fRecords->ShownInPage();

    TSetAsideDocument aside;
    fPage.ExchangeShownTexts(aside);
    fPage.AnnotationsPart().ExchangeDocument(aside.Annotations);
    aside.Id = keepOutgoing ? outgoing : NoDocument;
    aside.InPage = keepsModel;
    aside.ViewState = fRecords->ShownView();
    aside.Modified = fPage.EditsPart().Modified();
    aside.Edits = fPage.EditsPart().Tracking().SetAside();
    TSetAsideDocument incoming = fRecords->Show(document, std::move(aside));
    fPage.ExchangeShownTexts(incoming);
    fPage.AnnotationsPart().ExchangeDocument(incoming.Annotations);
    const TDocumentId asideInPage = keepsModel ? outgoing : NoDocument;
    if (incoming.InPage) {
        // The model keeps its undo history, annotations and save point; the application's
        // edits go on from the basis its text was taken from.
        fPage.EditsPart().Tracking().Resume(std::move(incoming.Edits));
        fPage.BeginKeptDocument(Key(document), Kestro::TDocumentStart::ShowsKept);
        SendShowDocument(document, asideInPage, true, {}, incoming.Modified);
        fRecords->KeptModelShown();
    } else {
        SendShowDocument(document, asideInPage, false, incoming.ViewState);
        // The application's copy of the changes (OnEditorTextChanges) still holds the text
        // of the document set aside: the new model's whole text replaces all of it.
        const TEditorEdits::TReport reported = fPage.EditsPart().Report();
        fPage.SendShownText(fPage.EditsPart().NextSavePoint(), incoming.Modified);
        fPage.EditsPart().SetReport(reported);
        fPage.AnnotationsPart().ApplyToDocument();
        fRecords->SetShownView(std::move(incoming.ViewState));  // the view goes on with its text
    }
    fPage.AnnotationsPart().RangesReplaced();  // the lines are the incoming document's
    fPage.EditsPart().ShowModifiedState(incoming.Modified);
    if (!keepOutgoing) {
        fRecords->Remove(outgoing);
        fPage.ForgetKeptDocument(Key(outgoing));
    }
    return true;
}

TDocumentId TEditorDocuments::Open(std::u16string strFileName) {
    TSetAsideDocument opened;
    try {
        fPage.LeaveCompareView();
        if (!Kestro::FileExists(strFileName)) return NoDocument;
        opened.Content = Kestro::TFile::ReadAllText(strFileName);
        // The language the page reports for the file follows the one last reported.
        opened.Language = fPage.ShownLanguage();
        if (!fPage.TextFits(opened.Content, strFileName, opened.Language)) return NoDocument;
        opened.FileName = std::move(strFileName);
    } catch (...) {
        return NoDocument;
    }
    const TDocumentId id = fRecords->Add(std::move(opened));
    SwitchTo(id, true);
    RaiseChange();
    return id;
}

TDocumentId TEditorDocuments::New(std::u16string strLanguage) {
    TSetAsideDocument created;
    created.Language = std::move(strLanguage);
    const TDocumentId id = fRecords->Add(std::move(created));
    SwitchTo(id, true);
    RaiseChange();
    return id;
}

bool TEditorDocuments::Show(TDocumentId document) {
    if (document == fRecords->Shown()) return true;
    if (!SwitchTo(document, true)) return false;
    RaiseChange();
    return true;
}

bool TEditorDocuments::Close(TDocumentId document) {
    if (!fRecords->Contains(document)) return false;
    if (document != fRecords->Shown()) {
        const bool inPage = fRecords->FindSetAside(document)->InPage;
        fRecords->Remove(document);
        if (inPage) {
            fPage.RunScript(LiteralCall(DocumentScripts::CloseBegin, TJsonObject().Number("close", JsonNumber(document)).Json()));
        }
        fPage.ForgetKeptDocument(Key(document));
        RaiseChange();
        return true;
    }
    TDocumentId next = fRecords->Neighbour(document);
    // The neighbour's text may be too long to hand over now: a new empty document then
    // takes the closed one's place, as for the only one.
    if (next == NoDocument || !SwitchTo(next, false)) {
        TSetAsideDocument created;
        created.Language = fPage.ShownLanguage();
        next = fRecords->Add(std::move(created));
        SwitchTo(next, false);
    }
    RaiseChange();
    return true;
}

bool TEditorDocuments::Save(TDocumentId document) {
    if (document == fRecords->Shown()) return fPage.SaveShown();
    const TSetAsideDocument* aside = fRecords->FindSetAside(document);
    return aside != nullptr && Save(document, aside->FileName);
}

bool TEditorDocuments::Save(TDocumentId document, std::u16string strFileName) {
    if (document == fRecords->Shown()) return fPage.SaveShownAs(std::move(strFileName));
    TSetAsideDocument* aside = fRecords->FindSetAside(document);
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
    if (aside->InPage && fPage.EditsPart().SavePointTracked()) {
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

std::uint64_t TEditorDocuments::ApplyEdits(TDocumentId document, std::vector<TTextEdit> edits) {
    if (document == fRecords->Shown()) return fPage.EditsPart().ApplyEdits(std::move(edits));
    TSetAsideDocument* aside = fRecords->FindSetAside(document);
    if (aside == nullptr) throw std::invalid_argument("the editor has no document " + std::to_string(Key(document)));
    std::vector<TTextEdit> ordered = OrderedEdits(aside->Content, std::move(edits));
    std::erase_if(ordered, [&](const TTextEdit& edit) {
        return std::u16string_view(aside->Content).substr(edit.Offset, edit.Length) == edit.Text;
    });
    if (ordered.empty()) return 0;
    TEditTracking& tracking = fPage.EditsPart().Tracking();
    const std::uint64_t edit = tracking.NextEdit();
    // The kept model takes the edit by lines and columns of the text it is computed on;
    // a document whose model the page does not keep gets its text when it is shown.
    std::u16string script;
    if (aside->InPage) {
        const std::u16string list = EditPlacesJson(aside->Content, ordered);
        TJsonObject data;
        data.Number("document", JsonNumber(document)).Number("edit", static_cast<std::int64_t>(edit));
        aside->Edits.AddBasis(data);
        data.Raw("edits", list);
        script = LiteralCall(DocumentScripts::EditBegin, data.Json());
        if (script.size() > fPage.LongestPageScript())
            throw ETextTooLongError("the edit is too long for the editor page: a script of " + std::to_string(script.size()) +
                                    " UTF-16 units, and the page runs at most " + std::to_string(fPage.LongestPageScript()));
    }
    // The text changes in its own buffer (nothing is changed when that fails); nothing can
    // fail after it: the state, then the page.
    ApplyEditsInPlace(aside->Content, ordered);
    tracking.NumberAsideEdit();
    if (aside->InPage) {
        aside->Edits.OwnEditApplied();
        aside->EditAwaited = edit;
        fPage.RunScript(std::move(script));
    }
    SetAsideModified(*aside, true);
    return edit;
}

void TEditorDocuments::OthersOfFileOutdated(TDocumentId saved) {
    const TDocumentInfo written = Info(saved);
    if (written.Id == NoDocument || written.FileName.empty()) return;
    const std::u16string fileName(written.FileName);
    const std::u16string text(written.Content);
    // Numbers first: a handler of the events may open, close or save documents.
    std::vector<TDocumentId> outdated;
    for (const TDocumentId document : fRecords->Order()) {
        if (document == saved) continue;
        const TDocumentInfo other = Info(document);
        if (other.FileName == fileName && other.Content != text) outdated.push_back(document);
    }
    const std::weak_ptr<const char> alive = fLifetime;
    for (const TDocumentId document : outdated) {
        if (alive.expired()) return;
        if (document == fRecords->Shown()) {
            if (Info(document).FileName == fileName) fPage.EditsPart().SetModified(true);
            continue;
        }
        TSetAsideDocument* aside = fRecords->FindSetAside(document);
        if (aside == nullptr || aside->FileName != fileName) continue;
        // Its kept model has no save point any more: an undo back to the text it was
        // opened or saved with no longer makes it unmodified.
        aside->SavedAside = false;
        if (aside->InPage && fPage.EditsPart().SavePointTracked()) SendAsideSavePoint(document, true);
        SetAsideModified(*aside, true);
    }
}

void TEditorDocuments::ShownSaved() { OthersOfFileOutdated(fRecords->Shown()); }

void TEditorDocuments::SetAsideModified(TSetAsideDocument& document, bool modified) {
    if (document.Modified == modified) return;
    document.Modified = modified;
    RaiseModifiedChange(document.Id, modified);
}

void TEditorDocuments::SendAsideSavePoint(TDocumentId document, bool modified) {
    fPage.RunScript(LiteralCall(DocumentScripts::SavePointBegin,
                              TJsonObject().Number("document", JsonNumber(document)).Flag("modified", modified).Json()));
}

void TEditorDocuments::RaiseChange() {
    try {
        if (auto handler = fOnChange) handler(fPage.EventSender(), fRecords->Shown());
    } catch (...) {
        // The call's own outcome stands.
    }
}

void TEditorDocuments::KeptDocumentChanged(std::uint64_t key, const Kestro::TPlainText& text, std::optional<std::uint64_t> version) {
    // Nothing of it may reach the engine, as with a page message.
    try {
        const TDocumentId document{key};
        if (document == fRecords->Shown()) {
            ShownLateText(text, version);
            return;
        }
        TSetAsideDocument* aside = fRecords->FindSetAside(document);
        if (aside == nullptr) return;  // closed meanwhile
        // Older than the application's edit that its model took since: the page's
        // confirmation of that edit brings the model's text if Content lacks any of it.
        if (aside->EditAwaited != 0) {
            aside->Edits.Superseded();
            return;
        }
        const bool changed = !HoldsText(aside->Content, text);
        text.AssignTo(aside->Content);
        // The page's own text, newer than any held for an edit: the basis moves to it.
        aside->Edits.LateText(changed, version);
        if (changed) AsideTextChanged(*aside);
        RaiseKeptContentChange(document);
    } catch (...) {
    }
}

void TEditorDocuments::ShownLateText(const Kestro::TPlainText& text, std::optional<std::uint64_t> version) {
    // An edit sent since it was shown again comes after this text in the page: its
    // confirmation gives the latest text, as for a content message.
    if (fPage.EditsPart().Tracking().Awaiting()) {
        if (HoldsText(fPage.ShownText(), text)) {
            fPage.EditsPart().Tracking().HoldShown();
            return;
        }
        std::u16string held;
        text.AssignTo(held);
        fPage.EditsPart().Tracking().Hold(std::move(held));
        return;
    }
    const bool changed = !HoldsText(fPage.ShownText(), text);
    if (changed) fPage.EditsPart().ContentReported();  // the page reports it otherwise
    fPage.AssignShownText(text);
    // The text held for the edit it awaited when it was set aside is older: when that
    // edit's confirmation comes, it no longer replaces this one.
    fPage.EditsPart().Tracking().LateText(changed, version);
    fPage.RaiseContentChange();
}

void TEditorDocuments::AsideTextChanged(TSetAsideDocument& aside) {
    // A save made while it was set aside wrote an older text than its model's.
    if (aside.SavedAside) {
        aside.SavedAside = false;
        SendAsideSavePoint(aside.Id, true);
    }
    SetAsideModified(aside, true);
}

void TEditorDocuments::RaiseKeptContentChange(TDocumentId document) {
    // The handlers of a change before it may have changed the documents: the record is
    // looked up by its number.
    const TSetAsideDocument* aside = fRecords->FindSetAside(document);
    if (aside == nullptr) return;
    if (auto handler = fOnKeptContentChange) handler(fPage.EventSender(), document, aside->Content);
}

bool TEditorDocuments::AsideEditConfirmed(std::uint64_t edit) {
    for (TSetAsideDocument& aside : fRecords->SetAsideDocuments()) {
        if (!aside.Edits.Awaits(edit)) continue;
        if (aside.EditAwaited != 0) {
            // Its held text lacks the application's later edit: the page's confirmation of
            // that edit decides.
            aside.Edits.Superseded();
            (void)aside.Edits.Confirmed();
            return true;
        }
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

bool TEditorDocuments::MessageReceived(std::u16string_view message) {
    if (message.substr(0, DocumentScripts::EditedMessagePrefix.size()) == DocumentScripts::EditedMessagePrefix) {
        // The page's confirmation of an edit of a document set aside (ApplyEdits).
        std::u16string_view fields = message.substr(DocumentScripts::EditedMessagePrefix.size());
        // <document>;<edit>, then ;<why>;<version>;<text> when the page's text is to be taken.
        const auto next = [&fields]() {
            const std::size_t separator = fields.find(u';');
            const std::u16string_view field = fields.substr(0, separator);
            fields = separator == std::u16string_view::npos ? std::u16string_view() : fields.substr(separator + 1);
            return std::pair{field, separator != std::u16string_view::npos};
        };
        const TDocumentId document = DocumentNumber(next().first);
        const auto [editField, withText] = next();
        const std::uint64_t edit = DecimalToUInt64(editField).value_or(0);
        TSetAsideDocument* aside = fRecords->FindSetAside(document);
        // A document shown again, closed or brought back by a restored page meanwhile gets
        // the page's text by those ways.
        if (aside == nullptr || edit == 0 || aside->EditAwaited == 0) return true;
        if (edit == aside->EditAwaited) aside->EditAwaited = 0;
        if (!withText) return true;
        const std::u16string_view why = next().first;
        const std::optional<std::uint64_t> version = DecimalToUInt64(next().first);
        std::u16string text;
        Kestro::AssignUnescapedText(text, fields);
        // The page's text after the edit (placed over changes the editor had not received, or
        // refused): newer than any late text, and the basis of the next edit.
        aside->Edits.PageTextTaken(version);
        const bool changed = text != aside->Content;
        aside->Content = std::move(text);
        const std::weak_ptr<const char> alive = fLifetime;
        if (changed) AsideTextChanged(*aside);
        if (!why.empty() && !alive.expired()) {
            try {
                fPage.EditsPart().RaiseEditRefused(edit, EditRefusalReason(why));
            } catch (...) {
            }
        }
        if (changed && !alive.expired()) RaiseKeptContentChange(document);
        return true;
    }
    if (message.substr(0, DocumentScripts::ViewMessagePrefix.size()) != DocumentScripts::ViewMessagePrefix) return false;
    std::u16string_view rest = message.substr(DocumentScripts::ViewMessagePrefix.size());
    const std::size_t separator = rest.find(u';');
    if (separator == std::u16string_view::npos) return true;
    const TDocumentId document = DocumentNumber(rest.substr(0, separator));
    const std::u16string_view view = rest.substr(separator + 1);
    if (document == fRecords->Shown()) {
        std::u16string text;
        Kestro::AssignUnescapedText(text, view);
        fRecords->SetShownView(std::move(text));
    } else if (TSetAsideDocument* aside = fRecords->FindSetAside(document)) {
        Kestro::AssignUnescapedText(aside->ViewState, view);
    }
    return true;
}

void TEditorDocuments::SetOnModifiedChange(TEditorDocumentModifiedChangeEvent handler) {
    fOnModifiedChange = std::move(handler);
    if (fOnModifiedChange) fPage.EditsPart().StartSavePointTracking();
}

void TEditorDocuments::RaiseModifiedChange(TDocumentId document, bool modified) {
    try {
        if (auto handler = fOnModifiedChange) handler(fPage.EventSender(), document, modified);
    } catch (...) {
    }
}

}  // namespace Kestroeditor
