// The browser control: a component that shows one page through a browser engine.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/browser/BrowserEngine.h"
#include "platform/object/Component.h"

#include <functional>
#include <span>
#include <memory>
#include <optional>
#include <string>

namespace Kestro {

class TCustomEdgeBrowser;

/// Handler of page messages: called once per message the page posts.
using TWebMessageReceivedEvent =
    std::function<void(TCustomEdgeBrowser& Sender, TWebMessageReceivedEventArgs& Args)>;
/// Handler of finished scripts: the result code and the script's result as JSON text.
using TExecuteScriptEvent =
    std::function<void(TCustomEdgeBrowser& Sender, HRESULT AResult, const std::u16string& AResultObjectAsJson)>;

/// A browser control over a pluggable engine. It owns the engine; the engine reports
/// to the control until the control is destroyed. The two event slots may be empty.
class KESTROEDITOR_EXPORT TCustomEdgeBrowser : public TComponent, private TBrowserEngineHost {
public:
    /// Throws std::invalid_argument when `engine` is null.
    TCustomEdgeBrowser(TComponent* aOwner, std::unique_ptr<TBrowserEngine> engine);
    ~TCustomEdgeBrowser() override;

    /// Starts loading `target` (a plain local path) and returns at once.
    void Navigate(const std::u16string& target);
    /// Hands `script` to the page and returns at once; see TBrowserEngine::ExecuteScript.
    void ExecuteScript(std::u16string script);
    /// Hands the script that `pieces` make to the page; see TBrowserEngine::ExecuteScriptPieces.
    void ExecuteScriptPieces(std::span<const TScriptPiece> pieces);
    /// Tells the engine that the next script hands the page a new document; see
    /// TBrowserEngine::BeginDocument.
    void BeginDocument();
    /// Tells the engine that the next script begins the kept document `key`; see
    /// TBrowserEngine::BeginKeptDocument.
    void BeginKeptDocument(std::uint64_t key, TDocumentStart start);
    /// Tells the engine that the kept document `key` is closed; see TBrowserEngine::ForgetKeptDocument.
    void ForgetKeptDocument(std::uint64_t key);
    /// The longest script the page can run; see TBrowserEngine::LongestScript.
    [[nodiscard]] std::size_t LongestScript() const noexcept;
    /// Whether DocumentChanged should be called; see TBrowserEngine::SetDocumentChangesWanted.
    void SetDocumentChangesWanted(TDocumentChangesWanted wanted);
    /// Answers the page's request `id` with its own reply when the engine can; see
    /// TBrowserEngine::AnswerPageRequest.
    [[nodiscard]] bool AnswerPageRequest(std::uint32_t id, std::u16string_view answer);

    [[nodiscard]] const TWebMessageReceivedEvent& OnWebMessageReceived() const noexcept { return fOnWebMessageReceived; }
    void SetOnWebMessageReceived(TWebMessageReceivedEvent handler) { fOnWebMessageReceived = std::move(handler); }
    [[nodiscard]] const TExecuteScriptEvent& OnExecuteScript() const noexcept { return fOnExecuteScript; }
    void SetOnExecuteScript(TExecuteScriptEvent handler) { fOnExecuteScript = std::move(handler); }

    /// The engine this control drives.
    [[nodiscard]] TBrowserEngine& Engine() const noexcept { return *fEngine; }

protected:
    /// The engine lost the page; see TBrowserEngineHost::EnginePageLost. Does nothing here.
    virtual void PageLost() {}
    /// The page is back after a loss; scripts handed over here run before those that
    /// waited. Does nothing here.
    virtual void PageRestored() {}
    /// The page cannot show what it should; `what` says why. Does nothing here.
    virtual void PageFailed(const std::u16string& what) { (void)what; }
    /// Whether this control's document is the page's shown text (the byte order mark
    /// when `byteOrderMark`, then `front`, then `back`). Yes here.
    virtual bool HoldsShownText(bool byteOrderMark, std::u16string_view front, std::u16string_view back) {
        (void)byteOrderMark, (void)front, (void)back;
        return true;
    }
    /// One verified change event of the shown document (while wanted); see
    /// TBrowserEngineHost::EngineDocumentChanged. Does nothing here.
    virtual void DocumentChanged(TDocumentChanges& changes) { (void)changes; }
    /// The page asks for an answer (TPageRequest, BrowserEngine.h). Ignored here.
    virtual void PageRequest(const TPageRequest& request) { (void)request; }
    /// A document this control keeps aside has the text `text` (valid for the call), the
    /// page's model at `version` when known; see TBrowserEngineHost::EngineKeptDocumentChanged.
    /// Nothing here.
    virtual void KeptDocumentChanged(std::uint64_t key, const TPlainText& text, std::optional<std::uint64_t> version) {
        (void)key, (void)text, (void)version;
    }

private:
    void EngineWebMessageReceived(TWebMessageReceivedEventArgs& args) override;
    void EngineScriptCompleted(HRESULT result, const std::u16string& resultAsJson) override;
    void EnginePageLost() override { PageLost(); }
    void EnginePageRestored() override { PageRestored(); }
    void EnginePageFailed(const std::u16string& what) override { PageFailed(what); }
    bool EngineHoldsShownText(bool byteOrderMark, std::u16string_view front, std::u16string_view back) override {
        return HoldsShownText(byteOrderMark, front, back);
    }
    void EngineDocumentChanged(TDocumentChanges& changes) override { DocumentChanged(changes); }
    void EnginePageRequest(const TPageRequest& request) override { PageRequest(request); }
    void EngineKeptDocumentChanged(std::uint64_t key, const TPlainText& text, std::optional<std::uint64_t> version) override {
        KeptDocumentChanged(key, text, version);
    }

    std::unique_ptr<TBrowserEngine> fEngine;
    TWebMessageReceivedEvent fOnWebMessageReceived;
    TExecuteScriptEvent fOnExecuteScript;
};

/// The browser control as applications use it.
class KESTROEDITOR_EXPORT TEdgeBrowser : public TCustomEdgeBrowser {
public:
    using TCustomEdgeBrowser::TCustomEdgeBrowser;
};

}  // namespace Kestro
