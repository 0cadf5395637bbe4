// The seam between the browser control and whatever shows the page: a real browser,
// or the recording engine of tests.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/browser/DocumentChanges.h"
#include "platform/object/Object.h"
#include "platform/browser/WebMessage.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kestro {

// ---- The page's requests ----------------------------------------------------
// A request of the page that wants an answer from the host (a completion list, a hover),
// as an engine that offers the page a request channel hands it to the control.
//
//     completion  7  ["cpp", "12", "5", "pri", "3", "character", "."]
//     cancel      7  []
//
// Engines only move requests: what a kind means and what its arguments hold is the
// control's business. The control answers, when it does, with a script of its own.

/// One request of the page: its kind, the number the page gave it (so that the answer
/// and a later cancellation can name it), and its arguments, all texts.
struct TPageRequest {
    std::u16string Kind;
    std::uint32_t Id = 0;
    std::vector<std::u16string> Arguments;
};

/// One piece of a script: code, or a text that the script holds escaped (the engine's own
/// business: platform/text/ScriptPieces.h, internal).
struct TScriptPiece;

/// How a document begins for a control that keeps several documents side by side in one
/// view, each a model of its own in the page (BeginKeptDocument).
enum class TDocumentStart : std::uint8_t {
    NewText,    ///< the next script hands the document a new text: its earlier models' edits end here
    ShowsKept,  ///< the next script shows the document's kept model again: edits of it still count
};

/// What an engine reports back to the control it is attached to.
class KESTROEDITOR_EXPORT TBrowserEngineHost {
public:
    virtual void EngineWebMessageReceived(TWebMessageReceivedEventArgs& args) = 0;
    virtual void EngineScriptCompleted(HRESULT result, const std::u16string& resultAsJson) = 0;
    /// The page is gone (its renderer ended, or it reloaded by itself): what it showed
    /// is lost, and scripts handed over from now on wait for its return. Only engines
    /// that can lose their page call it; the default does nothing.
    virtual void EnginePageLost() {}
    /// The page is back after a loss, empty, and runs nothing yet: scripts handed over
    /// from inside this call run first, before those that waited. The default does nothing.
    virtual void EnginePageRestored() {}
    /// The page cannot show its editor: `what` says what is missing or failed. Scripts
    /// still run there (and fail there). The default does nothing.
    virtual void EnginePageFailed(const std::u16string& what) { (void)what; }
    /// Whether the control's document is the page's shown text: the byte order mark when
    /// `byteOrderMark`, then `front`, then `back`. An engine that keeps a copy of the
    /// page's text asks it before it reports a sync as complete. The default says yes.
    virtual bool EngineHoldsShownText(bool byteOrderMark, std::u16string_view front, std::u16string_view back) {
        (void)byteOrderMark, (void)front, (void)back;
        return true;
    }
    /// One change event of the shown document, as the engine applied it to its copy, in
    /// order, before the content message that holds it. Only engines that keep a copy
    /// call it, and only while the control wants them (TBrowserEngine::
    /// SetDocumentChangesWanted). The host may move the texts out. The default does nothing.
    virtual void EngineDocumentChanged(TDocumentChanges& changes) { (void)changes; }
    /// The page asks for an answer (TPageRequest, above). Only engines that offer the page a
    /// request channel call it; the default ignores the request.
    virtual void EnginePageRequest(const TPageRequest& request) { (void)request; }
    /// A document the control keeps aside (not the one it began last, BeginKeptDocument)
    /// has the whole text `text` now: edits of its model reached the engine after the
    /// control had moved on to another document. `version` is the version of the page's
    /// model that the text is (the one its change frames named), when the engine knows it.
    /// `text` is valid for the call. Only engines that keep a copy of the page's text call
    /// it; the default ignores it.
    virtual void EngineKeptDocumentChanged(std::uint64_t key, const TPlainText& text, std::optional<std::uint64_t> version) {
        (void)key, (void)text, (void)version;
    }

protected:
    ~TBrowserEngineHost() = default;
};

/// A browser engine loads one page and runs scripts in it. Engines only move text:
/// navigation targets and scripts in, page messages and script results out. Every
/// call comes from, and every report goes to, the user-interface thread.
class KESTROEDITOR_EXPORT TBrowserEngine {
public:
    virtual ~TBrowserEngine() = default;
    TBrowserEngine() = default;
    TBrowserEngine(const TBrowserEngine&) = delete;
    TBrowserEngine& operator=(const TBrowserEngine&) = delete;

    /// Starts loading `target`, a plain local file path, and returns at once.
    virtual void Navigate(const std::u16string& target) = 0;
    /// Hands `script` to the page and returns at once. Scripts run in the order in
    /// which they were handed over, each by itself: one that fails does not stop the
    /// next. Completion is reported later through the host.
    virtual void ExecuteScript(std::u16string script) = 0;
    /// Hands the page the script that `pieces` make (ScriptPieces.h): the same script as
    /// ExecuteScript(JoinScriptPieces(pieces)), in the same order with the others. The
    /// default does exactly that; an engine that hands long texts to the page another way
    /// takes them from the pieces, without escaping them first. The pieces' texts are
    /// only needed during the call.
    virtual void ExecuteScriptPieces(std::span<const TScriptPiece> pieces);

    /// The control is about to hand the page a new document: the next script is its
    /// transfer. From then on, edits of models that the page showed before are no longer
    /// the document's; an engine that keeps a copy of the page's text ignores them. The
    /// default does nothing (an engine that passes the page's messages on as they come).
    virtual void BeginDocument() {}
    /// For a control that keeps several documents side by side in one view, each named by a
    /// key of its own: the next script begins its document `key`, with a new text or with
    /// the key's kept model shown again (TDocumentStart). Edits of the models of the other
    /// keys the control keeps still count, as that key's (EngineKeptDocumentChanged); those
    /// of a key's models that a new text replaced do not. A control with one document
    /// names one key and begins every document with a new text, which is BeginDocument().
    /// The default calls BeginDocument().
    virtual void BeginKeptDocument(std::uint64_t key, TDocumentStart start) {
        (void)key, (void)start;
        BeginDocument();
    }
    /// The control closed its document `key`: edits of its models no longer count. The
    /// default does nothing.
    virtual void ForgetKeptDocument(std::uint64_t key) { (void)key; }
    /// The longest script, in UTF-16 units, that the page can run; a longer one fails
    /// without running. The default has no limit.
    [[nodiscard]] virtual std::size_t LongestScript() const noexcept { return std::numeric_limits<std::size_t>::max(); }
    /// What the control wants of each verified change of the shown document
    /// (TBrowserEngineHost::EngineDocumentChanged): nothing at first, and then an engine
    /// that keeps a copy gathers nothing for it; the versions only; or the changes. The
    /// default does nothing (an engine without a copy has no changes to give).
    virtual void SetDocumentChangesWanted(TDocumentChangesWanted wanted) { (void)wanted; }
    /// Hands the page `answer` (a JSON text) as the reply of its request `id` itself,
    /// when the engine can: only from inside that request's delivery
    /// (TBrowserEngineHost::EnginePageRequest), at most once, and only while no script
    /// handed over is still on its way (the answer overtakes none). True: the page has the
    /// answer with the request's reply, and nothing else is to be sent for it. False (the
    /// default, and every engine without a request channel): the control answers with a
    /// script of its own.
    virtual bool AnswerPageRequest(std::uint32_t id, std::u16string_view answer) {
        (void)id, (void)answer;
        return false;
    }

    /// Called by the control that owns the engine; null detaches.
    void Attach(TBrowserEngineHost* host) noexcept { fHost = host; }

protected:
    /// Delivers a page message to the attached control; dropped when detached.
    void DeliverWebMessage(TWebMessageReceivedEventArgs& args) {
        if (fHost != nullptr) fHost->EngineWebMessageReceived(args);
    }
    /// Reports a finished script to the attached control; dropped when detached.
    void DeliverScriptCompleted(HRESULT result, const std::u16string& resultAsJson) {
        if (fHost != nullptr) fHost->EngineScriptCompleted(result, resultAsJson);
    }
    /// Tells the attached control that the page is lost; dropped when detached.
    void DeliverPageLost() {
        if (fHost != nullptr) fHost->EnginePageLost();
    }
    /// Tells the attached control that the page is back; dropped when detached.
    void DeliverPageRestored() {
        if (fHost != nullptr) fHost->EnginePageRestored();
    }
    /// Tells the attached control that the page cannot show its editor; dropped when detached.
    void DeliverPageFailed(const std::u16string& what) {
        if (fHost != nullptr) fHost->EnginePageFailed(what);
    }
    /// Hands one change event of the shown document to the attached control; dropped
    /// when detached.
    void DeliverDocumentChanges(TDocumentChanges& changes) {
        if (fHost != nullptr) fHost->EngineDocumentChanged(changes);
    }
    /// Hands the attached control the text of a document it keeps aside, and the page's
    /// version of it when known; dropped when detached.
    void DeliverKeptDocumentChanged(std::uint64_t key, const TPlainText& text, std::optional<std::uint64_t> version) {
        if (fHost != nullptr) fHost->EngineKeptDocumentChanged(key, text, version);
    }
    /// Asks the attached control whether its document is the page's shown text; yes
    /// when detached (nobody holds anything else).
    [[nodiscard]] bool HostHoldsShownText(bool byteOrderMark, std::u16string_view front, std::u16string_view back) {
        return fHost == nullptr || fHost->EngineHoldsShownText(byteOrderMark, front, back);
    }
    /// Hands a request of the page to the attached control; dropped when detached.
    void DeliverPageRequest(const TPageRequest& request) {
        if (fHost != nullptr) fHost->EnginePageRequest(request);
    }

private:
    TBrowserEngineHost* fHost = nullptr;
};

}  // namespace Kestro
