/*
 * Turns the measured figures of many editors and many documents into report text, first as
 * descriptive rows and then as goals with limits. Both printers take their figures from the same
 * results and only write to the stream; nothing is measured here. Groups of rows whose figures are
 * absent are left out, whereas a goal is still written, with NAN as its value and a flag that says
 * it is not known. The key figures taken with other editors open are paired by index with the
 * small, large and huge sizes, so those orders must stay the same.
 */
#include "bench/scale/ManyReport.h"

#include "bench/scale/ReportLines.h"
#include "bench/scale/ScaleReport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KestroBench {
namespace {

// One takes the singular and any other count the plural: "1 editor", "8 editors".
std::string Editors(int count) { return std::to_string(count) + (count == 1 ? " editor" : " editors"); }

// Writes one renderer arrangement, named by `how`, so that the shared and the separate runs get
// rows of the same form and can be compared.
void EditorsRow(std::ostream& out, const TEditorsMemory& e, const char* how) {
    out << "  " << how << ": " << Mb(e.One) << " with 1 editor, " << Mb(e.All) << " with " << e.Editors << " (" << e.Renderers
        << (e.Renderers == 1 ? " renderer" : " renderers") << "): " << Mb(e.PerExtra()) << " per extra editor, of it the host "
        << Mb(e.HostPerExtra()) << "\n";
}

// The key presses with other editors open, beside those of the editor alone.
void BesideRows(std::ostream& out, const TScaleResults& results) {
    const TBesideFigures& beside = results.Many.Beside;
    // Same order as beside.Keys: index 0 is small, 1 large, 2 huge.
    const TSizeFigures* sizes[] = {&results.Small, &results.Large, &results.Huge};
    bool any = false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!beside.Keys[i]) continue;
        // The heading waits for the first size that has figures, so that nothing at all is written
        // when no size was measured.
        if (!any) out << "\nKey to OnEditorContentChange with " << Editors(beside.Editors) << " open in the same renderer (median; alone):";
        // The figure in brackets is the same size's median with the editor alone, or NAN when that
        // run was not made.
        out << (any ? "," : "") << " " << SizeName(sizes[i]->Size) << " " << Ms(beside.Keys[i]->KeyToEvent.Median()) << " ("
            << Ms(sizes[i]->Keys ? sizes[i]->Keys->KeyToEvent.Median() : NAN) << ")";
        any = true;
    }
    if (any) out << "\n";
}

}  // namespace

void PrintManyRows(std::ostream& out, const TScaleResults& results) {
    const TManyFigures& many = results.Many;
    if (many.Editors || many.EditorsApart) {
        // Either run may be absent. The heading takes its file size from the shared run if there
        // is one, else from the separate one.
        const TEditorsMemory& any = many.Editors ? *many.Editors : *many.EditorsApart;
        out << "\nEditors in one window, each showing the same " << SizeName(any.FileUnits)
            << " file (resident memory, host + renderers, after a full collection):\n";
        if (many.Editors) EditorsRow(out, *many.Editors, "one renderer for all (the default)");
        if (many.EditorsApart) EditorsRow(out, *many.EditorsApart, "a renderer for each  ");
    }
    if (many.Documents) {
        const TDocumentFigures& d = *many.Documents;
        // Size counts UTF-16 units of two bytes each, so 1,000,000 units are 2,000,000 bytes of
        // text.
        const double text = 2.0 * static_cast<double>(d.Size);
        // Growth is divided by the number of added documents, not by all that are open: a host
        // going from 100 MB to 160 MB with 20 more costs 3 MB each, which is 1.5 times a text of 2
        // MB. Documents must not be zero. The floor figures are already per model and are not
        // divided again.
        out << "\nDocuments of " << SizeName(d.Size) << " (UTF-16 text " << Mb(text) << ") in one editor, a process of its own: host "
            << Mb(d.HostBefore) << " + renderer " << Mb(d.RendererBefore) << " with one, " << Mb(d.HostAfter) << " + "
            << Mb(d.RendererAfter) << " with " << d.Documents << " more;\n  per extra document: host "
            << Mb((d.HostAfter - d.HostBefore) / d.Documents) << " (" << Ratio((d.HostAfter - d.HostBefore) / d.Documents / text)
            << " the text; allocated and not freed " << Mb((d.HostAllocatedAfter - d.HostAllocatedBefore) / d.Documents) << ", "
            << Ratio((d.HostAllocatedAfter - d.HostAllocatedBefore) / d.Documents / text) << "), renderer "
            << Mb((d.RendererAfter - d.RendererBefore) / d.Documents) << " ("
            << Ratio((d.RendererAfter - d.RendererBefore) / d.Documents / text) << ");\n  of the renderer's, the page's JavaScript heap "
            << Mb((d.HeapAfter - d.HeapBefore) / d.Documents) << " against " << Mb(d.FloorModelHeap)
            << " for a bare Monaco model of the text, " << Mb(d.FloorTokenizedHeap) << " once tokenized to its end (the floor)\n"
            << "  the floor in a process of its own, bare Monaco models (a copy of the text each, tokenized) held beside the first"
            << " document, per model: host " << Mb(d.FloorHostPerModel) << ", renderer " << Mb(d.FloorRendererPerModel)
            << ", JavaScript heap " << Mb(d.FloorHeldHeapPerModel) << "\n";
        const std::vector<double>& values = d.SwitchUntilDrawn.Values();
        // Without a switch there is no smallest or largest value, and the iterators below could
        // not be dereferenced.
        if (!values.empty()) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            out << "  ShowDocument until the next frame is drawn: median " << Ms(d.SwitchUntilDrawn.Median()) << " over " << values.size()
                << " switches (" << Ms(*low) << " to " << Ms(*high) << "); the document's own cursor and scroll back after "
                << d.ViewsRestored << " of " << d.Switches << "\n";
            // The three parts add up to the whole for each single switch, but their medians need
            // not: parts of 1, 1, 5 then 1, 5, 1 then 5, 1, 1 total 7 each time, while the medians
            // add up to 3.
            out << "    the call until the page runs the show " << Ms(d.SwitchToPage.Median()) << ", the show in the page "
                << Ms(d.SwitchInPage.Median()) << ", the show until after the next frame " << Ms(d.SwitchToFrame.Median()) << " (medians)\n"
                << "    bare Monaco floor, two models in an editor of its own: setModel + restoreViewState " << Ms(d.FloorInPage.Median())
                << ", until after the next frame " << Ms(d.FloorUntilDrawn.Median()) << "; the next frame with nothing changed "
                << Ms(d.IdleFrame.Median()) << "; from the host's call until after the next frame "
                << Ms(d.FloorFromCall.Median()) << "\n";
        }
    }
    BesideRows(out, results);
}

// Each goal first works out whether its figure is known. If not, the value stays NAN, and since a
// comparison with NAN is false, the goal does not count as met either.
void PrintManyGoals(std::ostream& out, const TScaleOptions& options, const TScaleResults& results) {
    const TManyFigures& many = results.Many;
    {
        // The goal judges the shared renderer; the run with a renderer for each editor has a row
        // but no goal. A negative cost counts as not known.
        const bool known = many.Editors && many.Editors->PerExtra() >= 0;
        const double perExtra = known ? many.Editors->PerExtra() : NAN;
        Goal(out, "resident memory per extra editor (host + renderer, 1 to " + std::to_string(options.Editors) + " editors)",
             Mb(perExtra), "<= 30 MB", known, perExtra <= 30e6);
    }
    {
        // Without document figures the goal lines still need a size to name, and take it from the
        // options.
        const TDocumentFigures* d = many.Documents ? &*many.Documents : nullptr;
        const std::string size = SizeName(d ? d->Size : options.SmallSize);
        const bool known = d && d->PerDocument() >= 0;
        // For 1,000,000 units the text is 2,000,000 bytes, so 5,000,000 bytes per document give
        // 2.5, within the limit of 3.
        const double ratio = known ? d->PerDocument() / (2.0 * static_cast<double>(d->Size)) : NAN;
        Goal(out, "resident memory per extra document, " + size + " / its UTF-16 text", Ratio(ratio), "<= 3x", known, ratio <= 3);
        // The host's share has a known flag of its own, apart from that of the total.
        const bool hostKnown = d && d->HostPerDocument() >= 0;
        const double host = hostKnown ? d->HostPerDocument() / (2.0 * static_cast<double>(d->Size)) : NAN;
        Goal(out, "  of it the host / its UTF-16 text", Ratio(host), "<= 1.1x", hostKnown, host <= 1.1);
        // The renderer is held against bare Monaco models rather than the text, so the floor must
        // be above zero to divide by.
        const bool rendererKnown = d && d->RendererPerDocument() >= 0 && d->FloorRendererPerModel > 0;
        const double renderer = rendererKnown ? d->RendererPerDocument() / d->FloorRendererPerModel : NAN;
        Goal(out, "  of it the renderer / a bare tokenized Monaco model's", Ratio(renderer), "<= 1.2x", rendererKnown, renderer <= 1.2);
        const bool switched = d && d->SwitchUntilDrawn.Count() > 0;
        const double median = switched ? d->SwitchUntilDrawn.Median() : NAN;
        // A single switch that loses its view is enough to fail: 9 restored of 10 misses both
        // switch goals, however fast the median is.
        const bool restored = switched && d->ViewsRestored == d->Switches;
        Goal(out, "switch to another document, " + size + ", until drawn" + (switched && !restored ? " (VIEW NOT RESTORED)" : ""),
             Ms(median), "<= 16 ms", switched, median <= 16 && restored);
        // Both medians run from the host's call until after the next frame, so the ratio compares
        // like with like.
        const bool floorKnown = switched && d->FloorFromCall.Count() > 0;
        const double switchRatio = floorKnown ? median / d->FloorFromCall.Median() : NAN;
        Goal(out, "  the same / bare Monaco's setModel + restoreViewState + frame, from the call", Ratio(switchRatio), "<= 1.2x",
             floorKnown, switchRatio <= 1.2 && restored);
    }
    // The key goals of one editor, with their limits, for each size.
    const std::string beside = ", " + Editors(options.Editors) + " open";
    // Each size has its limit on the ratio beside it, in the index order of Beside.Keys. At 0.5
    // the editor may take at most half of QScintilla's time: 4 ms against 10 ms is 0.4 and meets
    // it, 6 ms does not.
    const std::pair<const TSizeFigures*, double> sizes[] = {{&results.Small, 2}, {&results.Large, 0.5}, {&results.Huge, 0.5}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [figures, limit] = sizes[i];
        const std::optional<TKeyFigures>& keys = many.Beside.Keys[i];
        // The ratio needs two separate runs: the keys with other editors open, and the native
        // figures of the same size.
        const bool known = keys && figures->Native;
        const double ratio = known ? keys->KeyToEvent.Median() / figures->Native->KeyAndReadBack.Median() : NAN;
        Goal(out, "key to OnEditorContentChange / QScintilla key + text(), " + SizeName(figures->Size) + beside, Ratio(ratio),
             "<= " + Format("%gx", limit), known, ratio <= limit);
    }
    // The suffix tells these burst lines apart from those of an editor alone.
    BurstGoals(out, many.Beside.Burst, beside);
}

}  // namespace KestroBench
