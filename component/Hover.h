// Hovers from the application (AssistRequest.h says how requests and replies work): a
// handler per language gives what the editor shows while the pointer rests on a word.
#pragma once

#include "component/AssistRequest.h"
#include "component/TextRange.h"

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

/// An answer of the page's hover request.
class THoverReply : public TAssistReply {
public:
    /// Sends `hover` to the page, once: true when it went; false when the request is no
    /// longer pending (answered, cancelled, timed out, the page or the editor gone).
    bool Answer(const THover& hover);

private:
    friend class TKestroEditor;
    using TAssistReply::TAssistReply;
};

/// The application's hover handler: answer through `Reply`, now or later.
using THoverHandler = std::function<void(Kestro::TObject& Sender, const TAssistRequest& Request, THoverReply Reply)>;

}  // namespace Kestroeditor
