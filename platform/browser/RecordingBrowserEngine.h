// A browser engine without a browser, for testing code that drives the editor.
//
//     auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
//     auto& page = *engine;                        // keep a reference; the control owns it
//     auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
//     page.ClearScripts();                         // forget the start-up scripts
//     editor->SetTheme(u"vs");
//     assert(page.Scripts().back() == u"monaco.editor.setTheme('vs');");
//     page.PostWebMessageAsString(u"content_change;typed");   // as if the user typed
//     assert(editor->Content() == u"typed");
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/browser/BrowserEngine.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Kestro {

/// Keeps every navigation target and every script in the order received, runs
/// nothing, and lets the caller post page messages to the control as a page would.
/// Messages are delivered at once, on the caller's thread.
class KESTROEDITOR_EXPORT TRecordingBrowserEngine : public TBrowserEngine {
public:
    void Navigate(const std::u16string& target) override { fNavigations.push_back(target); }
    void ExecuteScript(std::u16string script) override { fScripts.push_back(std::move(script)); }
    /// Notes where a new document begins; no script is recorded for it.
    void BeginDocument() override { fDocumentBegins.push_back(fScripts.size()); }
    /// Notes where a kept document begins (also in DocumentBegins()), with its key and start.
    void BeginKeptDocument(std::uint64_t key, TDocumentStart start) override {
        fKeptBegins.push_back({fScripts.size(), key, start});
        BeginDocument();
    }
    /// Notes that the control closed its kept document `key`.
    void ForgetKeptDocument(std::uint64_t key) override { fForgotten.push_back(key); }
    [[nodiscard]] std::size_t LongestScript() const noexcept override { return fLongestScript; }
    /// Notes whether the control wants the document's changes (DocumentChangesWanted()).
    void SetDocumentChangesWanted(TDocumentChangesWanted wanted) override { fDocumentChangesWanted = wanted; }

    /// Every `Navigate` target so far, oldest first.
    [[nodiscard]] const std::vector<std::u16string>& Navigations() const noexcept { return fNavigations; }
    /// Every script so far, oldest first.
    [[nodiscard]] const std::vector<std::u16string>& Scripts() const noexcept { return fScripts; }
    /// For each new document the control began, the index in Scripts() of the first
    /// script handed over after it (its transfer), oldest first.
    [[nodiscard]] const std::vector<std::size_t>& DocumentBegins() const noexcept { return fDocumentBegins; }
    /// A kept document's begin: where (the index in Scripts() of the script after it), the
    /// control's key for the document, and how it starts.
    struct TKeptBegin {
        std::size_t Script = 0;
        std::uint64_t Key = 0;
        TDocumentStart Start = TDocumentStart::NewText;
        friend bool operator==(const TKeptBegin&, const TKeptBegin&) = default;
    };
    /// Every BeginKeptDocument so far, oldest first.
    [[nodiscard]] const std::vector<TKeptBegin>& KeptBegins() const noexcept { return fKeptBegins; }
    /// Every key ForgetKeptDocument was told of, oldest first.
    [[nodiscard]] const std::vector<std::uint64_t>& ForgottenDocuments() const noexcept { return fForgotten; }
    /// Forgets the scripts recorded so far and the documents begun and forgotten
    /// (navigations are kept).
    void ClearScripts() noexcept {
        fScripts.clear();
        fDocumentBegins.clear();
        fKeptBegins.clear();
        fForgotten.clear();
    }
    /// What the control last said it wants of the document's changes.
    [[nodiscard]] TDocumentChangesWanted DocumentChangesWanted() const noexcept { return fDocumentChangesWanted; }
    /// Makes LongestScript() give `units`, as an engine whose page has that limit.
    void SetLongestScript(std::size_t units) noexcept { fLongestScript = units; }

    /// Posts `message` as the page posts a string.
    void PostWebMessageAsString(std::u16string message) {
        auto args = TWebMessageReceivedEventArgs::FromString(std::move(message));
        DeliverWebMessage(args);
    }
    /// Delivers the text message `kind;<text escaped>` as an engine that holds the text
    /// plainly does (TWebMessageReceivedEventArgs::FromPlainText).
    void PostPlainTextMessage(std::u16string kind, TPlainText text) {
        auto args = TWebMessageReceivedEventArgs::FromPlainText(std::move(kind), text);
        DeliverWebMessage(args);
    }
    /// Posts a structured value, given as JSON text; a control cannot read it as a string.
    void PostWebMessageAsJson(std::u16string json) {
        auto args = TWebMessageReceivedEventArgs::FromJson(std::move(json));
        DeliverWebMessage(args);
    }
    /// Hands the control a request of the page, as an engine with a request channel does.
    void PostPageRequest(TPageRequest request) { DeliverPageRequest(request); }
    /// Reports a finished script to the control's script-completion event.
    void CompleteScript(HRESULT result, const std::u16string& resultAsJson) {
        DeliverScriptCompleted(result, resultAsJson);
    }
    /// Hands the control one change event of the shown document, as an engine that keeps
    /// a copy does before the content message that holds it (whether or not the control
    /// wants them: a test may check that it does).
    void SimulateDocumentChanges(TDocumentChanges changes) { DeliverDocumentChanges(changes); }
    /// Hands the control the text `text` of its kept document `key`, as an engine that
    /// keeps a copy does when edits of a document set aside arrive late; this one knows no
    /// version of the page's model.
    void SimulateKeptDocumentChange(std::uint64_t key, const std::u16string& text) {
        DeliverKeptDocumentChanged(key, TPlainText{false, text, {}}, std::nullopt);
    }
    /// The same, with the version of the page's model that `text` is, as the Qt engine
    /// reports it.
    void SimulateKeptDocumentChange(std::uint64_t key, const std::u16string& text, std::uint64_t version) {
        DeliverKeptDocumentChanged(key, TPlainText{false, text, {}}, version);
    }
    /// Reports the page as lost, as a real engine does when its renderer ends.
    void SimulatePageLoss() { DeliverPageLost(); }
    /// Reports the page as back after a loss; the control's restore scripts are
    /// recorded from here on, like any other.
    void SimulatePageRestored() { DeliverPageRestored(); }
    /// Reports that the page cannot show its editor, for the reason `what`.
    void SimulatePageFailure(const std::u16string& what) { DeliverPageFailed(what); }

private:
    std::vector<std::u16string> fNavigations;
    std::vector<std::u16string> fScripts;
    std::vector<std::size_t> fDocumentBegins;
    std::vector<TKeptBegin> fKeptBegins;
    std::vector<std::uint64_t> fForgotten;
    std::size_t fLongestScript = std::numeric_limits<std::size_t>::max();
    TDocumentChangesWanted fDocumentChangesWanted = TDocumentChangesWanted::None;
};

}  // namespace Kestro
