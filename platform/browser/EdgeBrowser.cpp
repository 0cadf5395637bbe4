/*
 * Joins a browser control to the engine it owns. Calls from the application go straight down to
 * the engine, while page messages and script results come back up through the host interface and
 * end in the two event slots. The link upwards is a plain pointer, set in the constructor and
 * cleared in the destructor.
 */
#include "platform/browser/EdgeBrowser.h"

#include "platform/text/ScriptPieces.h"

#include <stdexcept>

namespace Kestro {

// Defined here because BrowserEngine.h only declares TScriptPiece; joining needs its full
// definition.
void TBrowserEngine::ExecuteScriptPieces(std::span<const TScriptPiece> pieces) { ExecuteScript(JoinScriptPieces(pieces)); }

TCustomEdgeBrowser::TCustomEdgeBrowser(TComponent* aOwner, std::unique_ptr<TBrowserEngine> engine)
    : TComponent(aOwner), fEngine(std::move(engine)) {
    // A throw here skips the destructor, which would otherwise call Attach through the null
    // pointer.
    if (!fEngine) throw std::invalid_argument("TCustomEdgeBrowser needs a browser engine");
    fEngine->Attach(this);
}

TCustomEdgeBrowser::~TCustomEdgeBrowser() {
    // No report may reach a control that is being torn down.
    fEngine->Attach(nullptr);
}

void TCustomEdgeBrowser::Navigate(const std::u16string& target) { fEngine->Navigate(target); }

void TCustomEdgeBrowser::ExecuteScript(std::u16string script) { fEngine->ExecuteScript(std::move(script)); }
void TCustomEdgeBrowser::ExecuteScriptPieces(std::span<const TScriptPiece> pieces) { fEngine->ExecuteScriptPieces(pieces); }

void TCustomEdgeBrowser::BeginDocument() { fEngine->BeginDocument(); }

void TCustomEdgeBrowser::BeginKeptDocument(std::uint64_t key, TDocumentStart start) { fEngine->BeginKeptDocument(key, start); }

void TCustomEdgeBrowser::ForgetKeptDocument(std::uint64_t key) { fEngine->ForgetKeptDocument(key); }

std::size_t TCustomEdgeBrowser::LongestScript() const noexcept { return fEngine->LongestScript(); }

void TCustomEdgeBrowser::SetDocumentChangesWanted(TDocumentChangesWanted wanted) { fEngine->SetDocumentChangesWanted(wanted); }

bool TCustomEdgeBrowser::AnswerPageRequest(std::uint32_t id, std::u16string_view answer) {
    return fEngine->AnswerPageRequest(id, answer);
}

void TCustomEdgeBrowser::EngineWebMessageReceived(TWebMessageReceivedEventArgs& args) {
    // A copy, so that a handler may replace the slot (or run a nested event loop that
    // does) while it is being called.
    if (auto handler = fOnWebMessageReceived) handler(*this, args);
}

void TCustomEdgeBrowser::EngineScriptCompleted(HRESULT result, const std::u16string& resultAsJson) {
    // Copied for the same reason as the message handler; with an empty slot the result is dropped.
    if (auto handler = fOnExecuteScript) handler(*this, result, resultAsJson);
}

}  // namespace Kestro
