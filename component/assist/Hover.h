// Hovers from the application (AssistRequest.h says how requests and replies work): a
// handler per language gives what the editor shows while the pointer rests on a word.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "component/annotations/EditorAnnotations.h"
#include "component/assist/AssistRequest.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kestroeditor {

struct THover {
    /// Markdown paragraphs, shown one below the other; none: nothing is shown.
    std::vector<std::u16string> Contents;
    /// The range the hover is about (the editor keeps it shown while the pointer is in
    /// it); none: the word under the pointer. A range outside the document is cut to it.
    std::optional<TTextRange> Range;
};

/// The most paragraphs of one hover, and the most UTF-16 units of all its paragraphs
/// together (a function's signature with a long page of its documentation is about
/// 4,000; a language server's hover of a large class a few times that). The editor
/// renders a hover's markdown at once, on the page's one thread, which every editor of
/// the process shares: a hover at these bounds holds it for tens of milliseconds (the
/// browser tests log the figures); 100,000 paragraphs held it for 30 s.
inline constexpr std::size_t MostHoverParagraphs = 16;
inline constexpr std::size_t LongestHoverText = 16384;

/// An answer of the page's hover request.
class KESTROEDITOR_EXPORT THoverReply : public TAssistReply {
public:
    /// Sends `hover` to the page, once: true when it went; false when the request is no
    /// longer pending (answered, cancelled, timed out, the page or the editor gone).
    /// Throws EAnnotationError for more than MostHoverParagraphs paragraphs or more than
    /// LongestHoverText units in them; nothing of the hover is sent, and the page, when it
    /// still waits, is told there is nothing to show (so the request ends as answered).
    bool Answer(const THover& hover);

private:
    friend class TEditorAssist;
    using TAssistReply::TAssistReply;
};

/// The application's hover handler: answer through `Reply`, now or later.
using THoverHandler = std::function<void(Kestro::TObject& Sender, const TAssistRequest& Request, THoverReply Reply)>;

}  // namespace Kestroeditor
