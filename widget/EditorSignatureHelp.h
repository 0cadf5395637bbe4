// The widget's signature help and completion details (TKestroEditorWidget, its block
// "Signature help and completion details"): the component's (component/assist/SignatureHelp.h)
// with Qt's texts.
//
//     editor->setSignatureHelpSource(QStringLiteral("sql"), [](const KestroQt::TAssistQuery&, KestroQt::TSignatureHelpAnswer answer) {
//         KestroQt::TSignatureInfo substr{QStringLiteral("substr(text, from, count)")};
//         substr.parameters = {{QStringLiteral("text")}, {QStringLiteral("from")}, {QStringLiteral("count")}};
//         answer.answer({substr}, 0, 1);   // now, or later from a callback
//     });
#pragma once

#include "component/assist/SignatureHelp.h"
#include "widget/EditorAnnotations.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace KestroQt {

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

/// A signature (component/assist/SignatureHelp.h, TSignature).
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
class TSignatureHelpAnswer {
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
class TCompletionDetailsAnswer {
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
