// What the component holds of the annotations and assistance it gave the page (not for
// applications: TKestroEditor's readers give it out). Each part is applied again where
// the page loses it: the document's own (diagnostics, marks, highlights) after a compare
// shows the document anew and after a restored page; the view's (the glyph margin, the
// watch of differences) after each view the component creates; the page's (kinds,
// themes, handlers' registrations, the timeout) after a restored page.
#pragma once

#include "component/AssistRequest.h"
#include "component/Completion.h"
#include "component/Diagnostics.h"
#include "component/GutterMarks.h"
#include "component/Hover.h"
#include "component/TextFollower.h"
#include "component/TextRange.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kestroeditor {

struct TAnnotationState {
    TAnnotationState() = default;
    /// Replies kept by the application send nothing once the editor is gone.
    ~TAnnotationState();
    TAnnotationState(const TAnnotationState&) = delete;
    TAnnotationState& operator=(const TAnnotationState&) = delete;

    // The document's.
    std::map<std::u16string, std::vector<TDiagnostic>> Diagnostics;  // by owner
    std::map<TMarkId, TGutterMark> Marks;                            // by id
    TMarkId NextMarkId = 1;
    std::map<std::u16string, std::vector<TTextRange>> Highlights;    // by kind
    // Following the text (TextFollower.h): the lines of the page's text while any range is
    // set, and the lists set while an edit of the application's was on its way (by owner,
    // by kind: that edit's number), which follow the text from its confirmation on.
    TTextFollower Lines;
    std::map<std::u16string, std::uint64_t> DiagnosticsAfterEdit;
    std::map<std::u16string, std::uint64_t> HighlightsAfterEdit;

    // The view's.
    bool GlyphMargin = false;       // shown: a mark was added or the click event set
    bool GlyphClicks = false;       // the page reports presses in it
    bool WatchDifferences = false;  // the page reports the differences
    std::int32_t DifferenceCount = 0;
    std::int32_t CurrentDifference = 0;

    // The page's.
    std::map<std::u16string, TMarkStyle> MarkKinds;            // defined by the application
    std::map<std::u16string, THighlightStyle> HighlightKinds;  // defined by the application
    struct TCompletionEntry {
        TCompletionHandler Handler;
        std::u16string TriggerCharacters;
    };
    std::map<std::u16string, TCompletionEntry> Completion;  // by language
    std::map<std::u16string, THoverHandler> Hover;          // by language
    std::uint32_t AssistTimeout = DefaultAssistTimeout;

    // Requests that wait for the application's answer, by the page's number.
    std::map<std::uint32_t, std::shared_ptr<TAssistCall>> AssistCalls;
};

}  // namespace Kestroeditor
