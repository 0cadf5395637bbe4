// What the annotations part holds of what it gave the page (TEditorAnnotations gives it
// out): internal, not installed. Each part is applied again where the page loses it: the document's own
// (diagnostics, marks, highlights) after a compare shows the document anew and after a
// restored page; the view's (the glyph margin, the watch of differences) after each view
// the component creates; the page's (the kinds) after a restored page.
#pragma once

#include "component/annotations/EditorAnnotations.h"
#include "component/annotations/TextFollower.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kestroeditor {

/// The annotations that belong to one document: the one on show's, or one set aside's.
struct TDocumentAnnotations {
    std::map<std::u16string, std::vector<TDiagnostic>> Diagnostics;  // by owner
    std::map<TMarkId, TGutterMark> Marks;                            // by id, where the page last reported them
    std::map<std::u16string, std::vector<TTextRange>> Highlights;    // by kind
    void Swap(TDocumentAnnotations& other) noexcept {
        Diagnostics.swap(other.Diagnostics);
        Marks.swap(other.Marks);
        Highlights.swap(other.Highlights);
    }
};

struct TEditorAnnotationsPrivate {
    // The document's.
    TDocumentAnnotations Document;
    TMarkId NextMarkId = 1;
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
};

}  // namespace Kestroeditor
