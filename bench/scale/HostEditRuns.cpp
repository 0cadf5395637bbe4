// The application's edits of a large document: what one ReplaceRange call costs the host.
#include "bench/scale/EditorRuns.h"

#include "bench/scale/EditorSession.h"
#include "component/KestroEditor.h"

#include <stdexcept>

namespace KestroBench {

// Each sample times the ReplaceRange call alone, and goes both to its place and to the total over
// all places.
THostEditFigures MeasureHostEdits(TEditorSession& session, int repetitions) {
    THostEditFigures figures;
    Kestroeditor::TKestroEditor& editor = session.Editor();
    if (!session.Sync()) throw std::runtime_error("the engine did not hold the document before the edits");
    // Taken after the sync, this text fixes the three offsets and is what the result is compared
    // with at the end.
    const std::u16string before = editor.Content();
    const std::u16string inserted = u"abc";
    struct TPlace {
        std::size_t Offset;
        TSamples* Samples;
    };
    const TPlace places[] = {{0, &figures.Start}, {before.size() / 2, &figures.Middle}, {before.size(), &figures.End}};
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (const TPlace& place : places) {
            // The insertion must come first: the removal takes out the same three units at the
            // same offset, so the text has its old length again and the next place's offset still
            // fits.
            for (const bool insert : {true, false}) {
                // Built before the clock starts, so that making the string is not timed.
                std::u16string text = insert ? inserted : std::u16string();
                const TClock::time_point start = TClock::now();
                editor.Edits().ReplaceRange(place.Offset, insert ? 0 : inserted.size(), std::move(text));
                const double ms = Milliseconds(start, TClock::now());
                place.Samples->Add(ms);
                figures.All.Add(ms);
                // The page's report and confirmation are handled outside the timed call.
                if (!session.Sync()) throw std::runtime_error("the page did not report an edit");
            }
        }
    }
    // Insertions and removals cancel out, so any difference means an edit was lost or misplaced.
    figures.ContentExact = editor.Content() == before;
    return figures;
}

}  // namespace KestroBench
