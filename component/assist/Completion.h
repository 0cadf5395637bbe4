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

}  // namespace Kestroeditor
