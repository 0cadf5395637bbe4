// Completion lists from the application (AssistRequest.h says how requests and replies
// work): a handler per language gives the items the editor offers at the cursor.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "component/annotations/EditorAnnotations.h"
#include "component/assist/AssistRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestroeditor {

/// The icon the editor shows beside an item.
enum class TCompletionItemKind : std::uint8_t {
    ckText, ckMethod, ckFunction, ckConstructor, ckField, ckVariable, ckClass, ckStruct, ckInterface, ckModule,
    ckProperty, ckEvent, ckOperator, ckUnit, ckValue, ckConstant, ckEnum, ckEnumMember, ckKeyword, ckColor,
    ckFile, ckReference, ckFolder, ckTypeParameter, ckSnippet,
};
inline constexpr TCompletionItemKind ckText = TCompletionItemKind::ckText;
inline constexpr TCompletionItemKind ckMethod = TCompletionItemKind::ckMethod;
inline constexpr TCompletionItemKind ckFunction = TCompletionItemKind::ckFunction;
inline constexpr TCompletionItemKind ckVariable = TCompletionItemKind::ckVariable;
inline constexpr TCompletionItemKind ckClass = TCompletionItemKind::ckClass;
inline constexpr TCompletionItemKind ckKeyword = TCompletionItemKind::ckKeyword;
inline constexpr TCompletionItemKind ckSnippet = TCompletionItemKind::ckSnippet;

struct TCompletionItem {
    TCompletionItem() = default;
    /// An item of `label` and `kind`; the other fields in the order below, each optional.
    TCompletionItem(std::u16string_view label, TCompletionItemKind kind = TCompletionItemKind::ckText,
                    std::u16string_view insertText = {}, bool insertAsSnippet = false, std::u16string_view detail = {},
                    std::u16string_view documentation = {})
        : Label(label), Kind(kind), InsertText(insertText), InsertAsSnippet(insertAsSnippet), Detail(detail),
          Documentation(documentation) {}

    /// What the list shows, and what the editor filters and sorts by; not empty.
    std::u16string Label;
    TCompletionItemKind Kind = TCompletionItemKind::ckText;
    /// What goes into the text in place of the word before the cursor; empty: the label.
    std::u16string InsertText;
    /// InsertText is a snippet: "for (${1:int i} = 0; $1 < ${2:n}; ++$1) {\n\t$0\n}", whose
    /// tab stops the user then walks with Tab.
    bool InsertAsSnippet = false;
    /// A short line beside the label (a signature, a type); may be empty.
    std::u16string Detail;
    /// Markdown shown beside the list for the selected item; may be empty.
    std::u16string Documentation;
};

/// The most items of one completion list, and the most UTF-16 units of all their texts
/// together (label, insert text, detail, documentation). Language servers send up to a
/// few hundred items (clangd 100 unless told otherwise; a module's members can be a few
/// thousand). The page builds and scores the whole list at once, on the page's one
/// thread, which every editor of the process shares; its list shows only what is in view.
/// At these bounds a list holds that thread for tens of milliseconds, never for seconds
/// (the browser tests log the figures).
inline constexpr std::size_t MostCompletionItems = 5000;
inline constexpr std::size_t LongestCompletionText = std::size_t{1} << 19;

/// An answer of the page's completion request.
class KESTROEDITOR_EXPORT TCompletionReply : public TAssistReply {
public:
    /// Sends `items` to the page, once: true when they went. False when the request is
    /// no longer pending (answered, cancelled, timed out, the page or the editor gone),
    /// or when an item has an empty label or an unknown kind; an answer refused for its
    /// items tells the page that there is nothing, so that it stops waiting. Throws
    /// EAnnotationError for more than MostCompletionItems items or more than
    /// LongestCompletionText units in their texts; nothing of the list is sent, and the
    /// page, when it still waits, is told there is nothing (the request ends as answered).
    bool Answer(const std::vector<TCompletionItem>& items);

private:
    friend class TEditorAssist;
    using TAssistReply::TAssistReply;
};

/// The application's completion handler: answer through `Reply`, now or later.
using TCompletionHandler = std::function<void(Kestro::TObject& Sender, const TAssistRequest& Request, TCompletionReply Reply)>;

/// The name the page gives `kind` (Monaco's name of the item kind), or empty for a value
/// outside the enumeration.
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string_view CompletionKindName(TCompletionItemKind kind) noexcept;

// ---- Signature help and completion details -------------------------------------------
// Signature help and completion details from the application (AssistRequest.h says how
// requests and replies work).
//
//     editor->Assist().SetSignatureHelpHandler(u"sql", [](TObject&, const TAssistRequest& request, TSignatureHelpReply reply) {
//         TSignatureHelp help;
//         help.Signatures.push_back({u"substr(text, from, count)", u"Part of `text`.", {{u"text"}, {u"from"}, {u"count"}}});
//         help.ActiveParameter = 1;
//         reply.Answer(help);   // at once, or later
//     });
//
// Signature help: while the user types a call's arguments, the editor shows the
// signatures of the function and marks the parameter at the cursor. The page asks when
// one of the handler's trigger characters is typed (by default "(" and ","), again
// (Retrigger) while the signatures show and one of its retrigger characters (")") or
// any other change is typed, and when the user asks (Ctrl+Shift+Space). Nothing is
// registered in the page until a handler is set.
//
// Completion details: with a resolve handler for a language, the page asks for the
// detail and documentation of the completion item the user selects (the list's items
// may then come without them, which makes the list cheap to build). The request names the
// completion request whose list holds the item and the item's place in it. A selection
// that moves on cancels the request; an answer that comes later is dropped.

/// A parameter of a signature: its label, a text of its own or, when Start < End, the
/// UTF-16 units [Start, End) of the signature's label.
struct TSignatureParameter {
    TSignatureParameter() = default;
    /// A parameter of a label of its own.
    TSignatureParameter(std::u16string_view label, std::u16string_view documentation = {}) : Label(label), Documentation(documentation) {}
    /// A parameter that is the units [start, end) of its signature's label.
    TSignatureParameter(std::int32_t start, std::int32_t end, std::u16string_view documentation = {})
        : Start(start), End(end), Documentation(documentation) {}

    std::u16string Label;
    std::int32_t Start = 0;
    std::int32_t End = 0;
    /// Markdown shown for the parameter when it is the active one; may be empty.
    std::u16string Documentation;
};

struct TSignature {
    TSignature() = default;
    /// A signature of `label`; the other fields in the order below, each optional.
    TSignature(std::u16string_view label, std::u16string_view documentation = {}, std::vector<TSignatureParameter> parameters = {},
               std::int32_t activeParameter = -1)
        : Label(label), Documentation(documentation), Parameters(std::move(parameters)), ActiveParameter(activeParameter) {}

    /// What the editor shows: "substr(text, from, count)"; not empty.
    std::u16string Label;
    /// Markdown shown below the label; may be empty.
    std::u16string Documentation;
    std::vector<TSignatureParameter> Parameters;
    /// The parameter at the cursor for this signature (-1: the help's ActiveParameter).
    std::int32_t ActiveParameter = -1;
};

struct TSignatureHelp {
    /// None: nothing is shown (and signatures on show are hidden).
    std::vector<TSignature> Signatures;
    /// The signature shown first, and the parameter marked (from 0).
    std::uint32_t ActiveSignature = 0;
    std::uint32_t ActiveParameter = 0;
};

/// The most signatures of one answer, the most parameters of one signature, and the most
/// UTF-16 units of all their texts together (labels and documentation). Overloads of a
/// standard library function number a few dozen; the page renders the one on show.
inline constexpr std::size_t MostSignatures = 64;
inline constexpr std::size_t MostSignatureParameters = 64;
inline constexpr std::size_t LongestSignatureText = 16384;

/// An answer of the page's signature help request.
class KESTROEDITOR_EXPORT TSignatureHelpReply : public TAssistReply {
public:
    /// Sends `help` to the page, once: true when it went. False when the request is no
    /// longer pending, or when a signature has an empty label or a parameter's range lies
    /// outside its label (the page is told there is nothing). Throws EAnnotationError for
    /// more than MostSignatures signatures, MostSignatureParameters parameters in one,
    /// or LongestSignatureText units in their texts; nothing of it is sent, and the page,
    /// when it still waits, is told there is nothing (the request ends as answered).
    bool Answer(const TSignatureHelp& help);

private:
    friend class TEditorAssist;
    using TAssistReply::TAssistReply;
};

/// The application's signature help handler: answer through `Reply`, now or later. The
/// request's Trigger is ctCharacter (TriggerCharacter says which) or ctInvoked (the user
/// asked, or the text changed while signatures show); Retrigger tells that they show.
using TSignatureHelpHandler = std::function<void(Kestro::TObject& Sender, const TAssistRequest& Request, TSignatureHelpReply Reply)>;

/// The detail and documentation of a completion item.
struct TCompletionDetails {
    /// A short line beside the label (a signature, a type); empty: the list's.
    std::u16string Detail;
    /// Markdown; empty: the list's.
    std::u16string Documentation;
};

/// The most UTF-16 units of an item's detail and documentation together.
inline constexpr std::size_t LongestCompletionDetails = 16384;

/// An answer of the page's request for a completion item's details.
class KESTROEDITOR_EXPORT TCompletionResolveReply : public TAssistReply {
public:
    /// Sends `details` to the page, once: true when they went; false when the request is
    /// no longer pending (the selection moved on, it timed out, the page is gone). Throws
    /// EAnnotationError beyond LongestCompletionDetails units; nothing is sent, and the
    /// page keeps the item as the list gave it.
    bool Answer(const TCompletionDetails& details);

private:
    friend class TEditorAssist;
    using TAssistReply::TAssistReply;
};

/// The application's resolve handler. The request's CompletionId is the Id of the
/// completion request whose list holds the item, ItemIndex its place in the list as
/// answered, Word its label; Line and Column are where that list was asked for.
using TCompletionResolveHandler = std::function<void(Kestro::TObject& Sender, const TAssistRequest& Request, TCompletionResolveReply Reply)>;

}  // namespace Kestroeditor
