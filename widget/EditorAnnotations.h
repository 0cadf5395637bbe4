// The widget's annotation and assistance types (TKestroEditorWidget, its block
// "Annotations and assistance"): the component's (component/annotations/EditorAnnotations.h,
// component/assist/Completion.h, Hover.h) with Qt's texts.
//
//     editor->setCompletionSource(QStringLiteral("sql"), [](const KestroQt::TAssistQuery& query, KestroQt::TCompletionAnswer answer) {
//         answer.answer({{QStringLiteral("SELECT"), Kestroeditor::ckKeyword}});   // now, or later from a callback
//     });
#pragma once

#include "platform/qt/KestroEditorQtExport.h"

#include "component/assist/Completion.h"
#include "component/annotations/EditorAnnotations.h"
#include "component/assist/Hover.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace KestroQt {

using Kestroeditor::TTextRange;
using Kestroeditor::TDiagnosticSeverity;
using Kestroeditor::TCompletionItemKind;

/// A diagnostic (component/annotations/EditorAnnotations.h).
struct TDiagnosticItem {
    TDiagnosticSeverity severity = Kestroeditor::dsError;
    TTextRange range;
    QString message;
    QString source;
    QString code;
};

/// An item of a completion list (component/assist/Completion.h).
struct TCompletionEntry {
    TCompletionEntry() = default;
    TCompletionEntry(QString label, TCompletionItemKind kind = TCompletionItemKind::ckText, QString insertText = {}, bool snippet = false,
                     QString detail = {}, QString documentation = {})
        : label(std::move(label)), kind(kind), insertText(std::move(insertText)), snippet(snippet), detail(std::move(detail)),
          documentation(std::move(documentation)) {}
    QString label;
    TCompletionItemKind kind = TCompletionItemKind::ckText;
    QString insertText;     ///< empty: the label
    bool snippet = false;   ///< insertText has tab stops (${1:name}, $0)
    QString detail;
    QString documentation;  ///< markdown
};

/// What the page asks (component/assist/AssistRequest.h, TAssistRequest).
struct TAssistQuery {
    int id = 0;
    QString language;
    int line = 1;
    int column = 1;
    QString word;  ///< completion: the word's part before the cursor; hover: the word under the pointer
    int wordStartColumn = 1;
    int wordEndColumn = 1;
    QString triggerCharacter;  ///< completion, signature help: the trigger character typed, else empty
    bool retrigger = false;    ///< signature help: asked again while signatures show
    int completionId = 0;      ///< completion details: the id of the completion request of the item
    int itemIndex = 0;         ///< completion details: the item's place in that list
};

/// The answer of one completion request; copies share the request. Answer now or later,
/// on the GUI thread; see Kestroeditor::TCompletionReply.
class KESTROEDITORQT_EXPORT TCompletionAnswer {
public:
    explicit TCompletionAnswer(Kestroeditor::TCompletionReply reply);
    [[nodiscard]] const TAssistQuery& query() const noexcept { return fQuery; }
    /// Sends the items once; false when the request is gone or an item has no label, and
    /// false with a warning for a list beyond Kestroeditor::MostCompletionItems or
    /// LongestCompletionText (the page is told there is nothing).
    bool answer(const QList<TCompletionEntry>& items);
    [[nodiscard]] bool isPending() const noexcept { return fReply.Pending(); }
    [[nodiscard]] bool isCancelled() const noexcept { return fReply.Cancelled(); }
    /// Calls `handler` once when the editor gives the request up (at once if it has).
    void onCancelled(std::function<void()> handler) { fReply.SetOnCancel(std::move(handler)); }

private:
    Kestroeditor::TCompletionReply fReply;
    TAssistQuery fQuery;
};

/// The answer of one hover request; see Kestroeditor::THoverReply.
class KESTROEDITORQT_EXPORT THoverAnswer {
public:
    explicit THoverAnswer(Kestroeditor::THoverReply reply);
    [[nodiscard]] const TAssistQuery& query() const noexcept { return fQuery; }
    /// Sends markdown paragraphs (none: nothing is shown) about `range` (none: the word),
    /// once; false when the request is gone, and false with a warning for a hover beyond
    /// Kestroeditor::MostHoverParagraphs or LongestHoverText (the page is told there is nothing).
    bool answer(const QStringList& markdown, std::optional<TTextRange> range = std::nullopt);
    [[nodiscard]] bool isPending() const noexcept { return fReply.Pending(); }
    [[nodiscard]] bool isCancelled() const noexcept { return fReply.Cancelled(); }
    void onCancelled(std::function<void()> handler) { fReply.SetOnCancel(std::move(handler)); }

private:
    Kestroeditor::THoverReply fReply;
    TAssistQuery fQuery;
};

/// The application's completion and hover sources.
using TCompletionSource = std::function<void(const TAssistQuery& query, TCompletionAnswer answer)>;
using THoverSource = std::function<void(const TAssistQuery& query, THoverAnswer answer)>;

/// The query of a component request, with Qt's texts.
[[nodiscard]] KESTROEDITORQT_EXPORT TAssistQuery QueryOf(const Kestroeditor::TAssistRequest& request);

// ---- Signature help and completion details -------------------------------------------
// The widget's signature help and completion details (TKestroEditorWidget, its block
// "Signature help and completion details"): the component's (component/assist/Completion.h)
// with Qt's texts.
//
//     editor->setSignatureHelpSource(QStringLiteral("sql"), [](const KestroQt::TAssistQuery&, KestroQt::TSignatureHelpAnswer answer) {
//         KestroQt::TSignatureInfo substr{QStringLiteral("substr(text, from, count)")};
//         substr.parameters = {{QStringLiteral("text")}, {QStringLiteral("from")}, {QStringLiteral("count")}};
//         answer.answer({substr}, 0, 1);   // now, or later from a callback
//     });

/// A parameter of a signature: `label`, or when start < end the UTF-16 units [start, end)
/// of the signature's label.
struct TSignatureParameterInfo {
    TSignatureParameterInfo() = default;
    TSignatureParameterInfo(QString label, QString documentation = {}) : label(std::move(label)), documentation(std::move(documentation)) {}
    TSignatureParameterInfo(int start, int end, QString documentation = {}) : start(start), end(end), documentation(std::move(documentation)) {}
    QString label;
    int start = 0;
    int end = 0;
    QString documentation;  ///< markdown
};

/// A signature (component/assist/Completion.h, TSignature).
struct TSignatureInfo {
    TSignatureInfo() = default;
    explicit TSignatureInfo(QString label, QString documentation = {}) : label(std::move(label)), documentation(std::move(documentation)) {}
    QString label;
    QString documentation;  ///< markdown
    QList<TSignatureParameterInfo> parameters;
    int activeParameter = -1;  ///< -1: the answer's
};

/// The answer of one signature help request; copies share the request. See
/// Kestroeditor::TSignatureHelpReply.
class KESTROEDITORQT_EXPORT TSignatureHelpAnswer {
public:
    explicit TSignatureHelpAnswer(Kestroeditor::TSignatureHelpReply reply);
    [[nodiscard]] const TAssistQuery& query() const noexcept { return fQuery; }
    /// Sends the signatures (none: nothing is shown), `activeSignature` shown first and
    /// `activeParameter` marked, once; false when the request is gone or a signature has
    /// no label, and false with a warning beyond Kestroeditor::MostSignatures,
    /// MostSignatureParameters or LongestSignatureText (the page is told there is nothing).
    bool answer(const QList<TSignatureInfo>& signatures, int activeSignature = 0, int activeParameter = 0);
    [[nodiscard]] bool isPending() const noexcept { return fReply.Pending(); }
    [[nodiscard]] bool isCancelled() const noexcept { return fReply.Cancelled(); }
    void onCancelled(std::function<void()> handler) { fReply.SetOnCancel(std::move(handler)); }

private:
    Kestroeditor::TSignatureHelpReply fReply;
    TAssistQuery fQuery;
};

/// The answer of one request for a completion item's details; see
/// Kestroeditor::TCompletionResolveReply. query().completionId and itemIndex name the item.
class KESTROEDITORQT_EXPORT TCompletionDetailsAnswer {
public:
    explicit TCompletionDetailsAnswer(Kestroeditor::TCompletionResolveReply reply);
    [[nodiscard]] const TAssistQuery& query() const noexcept { return fQuery; }
    /// Sends the item's `detail` (plain text) and `documentation` (markdown), once; empty
    /// ones keep the list's. False when the request is gone (the selection moved on), and
    /// false with a warning beyond Kestroeditor::LongestCompletionDetails.
    bool answer(const QString& detail, const QString& documentation);
    [[nodiscard]] bool isPending() const noexcept { return fReply.Pending(); }
    [[nodiscard]] bool isCancelled() const noexcept { return fReply.Cancelled(); }
    void onCancelled(std::function<void()> handler) { fReply.SetOnCancel(std::move(handler)); }

private:
    Kestroeditor::TCompletionResolveReply fReply;
    TAssistQuery fQuery;
};

using TSignatureHelpSource = std::function<void(const TAssistQuery& query, TSignatureHelpAnswer answer)>;
using TCompletionDetailsSource = std::function<void(const TAssistQuery& query, TCompletionDetailsAnswer answer)>;

}  // namespace KestroQt
