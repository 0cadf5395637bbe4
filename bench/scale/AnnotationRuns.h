// The measured annotations and assistance: a completion list from the application's
// handler, and many diagnostics set at once on a large document.
#pragma once

#include "bench/scale/Samples.h"

#include <cstddef>

namespace KestroBench {

class TEditorSession;

/// The page asks for completions (the editor's suggest action, as Ctrl+Space does) and a
/// handler answers at once, in milliseconds; each a median over the requests.
struct TCompletionFigures {
    std::size_t DocumentSize = 0;  ///< UTF-16 units of the document shown
    int Items = 0;                 ///< items per answer
    TSamples RequestToShown;       ///< the page's request until the list is on the page (its rows in the DOM)
    TSamples RequestToAnswer;      ///< the page's request until its answer reached the page's kestroAnswer
    TSamples AnswerToListed;       ///< the answer until the editor's suggest widget was handed the list
    TSamples AnswerToFrame;        ///< the answer until the page's next animation frame began
};

/// SetDiagnostics with many diagnostics on the document shown, in milliseconds.
struct TMarkerFigures {
    std::size_t DocumentSize = 0;
    int Markers = 0;
    TSamples Call;           ///< the SetDiagnostics call: check, build and hand over the script
    TSamples UntilShown;     ///< from the call until the page has every marker and draws squiggles
};

/// Asks for completions `repetitions` times in the document open now, at its end.
[[nodiscard]] TCompletionFigures MeasureCompletion(TEditorSession& session, int items, int repetitions);
/// Sets `markers` diagnostics on the document open now `repetitions` times, clearing them between.
[[nodiscard]] TMarkerFigures MeasureMarkers(TEditorSession& session, int markers, int repetitions);

}  // namespace KestroBench
