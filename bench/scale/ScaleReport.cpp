/*
 * Formats the medians of one benchmark run as table rows, then as goal lines that hold ratios and
 * absolute figures against fixed limits. PrintScaleReport drives it: rows per document size come
 * first, then those of single sections, the burst and memory paragraphs, and the goals. Sections
 * are optional, so one that did not run leaves its rows out, while its goal is still printed with
 * `known` false. NaN stands for a missing median and passes through divisions, so a ratio with one
 * side missing is NaN as well. The results are only read here.
 */
#include "bench/scale/ScaleReport.h"

#include "bench/scale/ManyReport.h"
#include "bench/scale/ReportLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace KestroBench {
namespace {

std::string Count(const TSamples& samples) { return std::to_string(samples.Count()); }

// Prints the rows of one document size: the open with its breakdown, then the key press with its
// breakdown. Indented labels are parts or variants of the row above them. An empty section prints
// nothing, so a size that was not measured at all adds no rows.
void SizeRows(std::ostream& out, const TSizeFigures& figures) {
    const std::string size = SizeName(figures.Size);
    // The native medians are taken once, before the sections that use them. Without a native run
    // they are NaN, so the editor's own figures still print and only the native and ratio columns
    // lack a value.
    const double nativeSet = figures.Native ? figures.Native->SetText.Median() : NAN;
    const double nativeOpen = figures.Native ? figures.Native->OpenFile.Median() : NAN;
    const double nativeKey = figures.Native ? figures.Native->KeyAndReadBack.Median() : NAN;
    if (figures.Open) {
        const double open = figures.Open->UntilShown.Median();
        Row(out, "OpenFile until shown / QScintilla setText", size, Count(figures.Open->UntilShown), Ms(open), Ms(nativeSet),
            Ratio(open / nativeSet));
        // The editor's column is left blank because its figure is the one in the row above; only
        // the divisor changes, from setText alone to reading, decoding and setText.
        Row(out, "  the same / QScintilla read file + setText", size, "", "", Ms(nativeOpen), Ratio(open / nativeOpen));
        Row(out, "  OpenFile call (read, encode, hand over)", size, Count(figures.Open->Call), Ms(figures.Open->Call.Median()), "", "");
        const TOpenFigures& o = *figures.Open;
        // The stages inside the page are recorded apart from UntilShown and may have no samples,
        // so they have a check of their own.
        if (o.ToPage.Count() > 0) {
            Row(out, "  call until the page runs the transfer", size, Count(o.ToPage), Ms(o.ToPage.Median()), "", "");
            Row(out, "  in page: the transfer (read, create, set)", size, Count(o.InPage), Ms(o.InPage.Median()), "", "");
            Row(out, "    of it: reading the texts out of band", size, Count(o.ReadText), Ms(o.ReadText.Median()), "", "");
            Row(out, "  transfer ran until the host saw it drawn", size, Count(o.ToDrawn), Ms(o.ToDrawn.Median()), "", "");
        }
        Row(out, "  shown until the engine holds its copy", size, Count(o.Settled), Ms(o.Settled.Median()), "", "");
        // This breakdown subtracts medians of several series and sets them beside the floor, so it
        // needs page stages, file stages and a floor run together; with one of them empty the
        // differences would be NaN.
        if (o.ToPage.Count() > 0 && o.FileText.Count() > 0 && o.Floor.Count() > 0) {
            // Each stage of the open beside the floor's (the floor reads nothing and hands nothing over).
            const double read = o.FileRead.Median(), text = o.FileText.Median(), call = o.Call.Median();
            // FileRead, FileText, Call and ToPage are running totals from the start of the open,
            // so each stage is a total minus the one before. With medians of 2, 5, 9 and 12 ms the
            // rows show 2 read, 3 decode, 4 hand over and 3 until the page runs. Reading the text
            // is taken out of InPage because the floor has no such step.
            const double model = o.InPage.Median() - o.ReadText.Median(), floorModel = o.FloorInPage.Median();
            // The floor's frame time is what remains of its whole time after the part in the page:
            // a floor of 40 ms with 25 ms in the page leaves 15 ms to compare with ToDrawn.
            const double frame = o.ToDrawn.Median(), floorFrame = o.Floor.Median() - o.FloorInPage.Median();
            Row(out, "  stages: read the file's bytes", size, Count(o.FileRead), Ms(read), "", "");
            Row(out, "    decode them into UTF-16", size, Count(o.FileText), Ms(text - read), "", "");
            Row(out, "    hand over (the rest of the call)", size, Count(o.Call), Ms(call - text), "", "");
            Row(out, "    until the page runs the transfer", size, Count(o.ToPage), Ms(o.ToPage.Median() - call), "", "");
            Row(out, "    the page reads the text", size, Count(o.ReadText), Ms(o.ReadText.Median()), "", "");
            // Differences of medians are not medians of differences, so these stages need not add
            // up exactly to the median of the whole open.
            Row(out, "    the model made and set / floor's", size, Count(o.InPage), Ms(model), Ms(floorModel), Ratio(model / floorModel));
            Row(out, "    the first frame with it / floor's", size, Count(o.ToDrawn), Ms(frame), Ms(floorFrame), Ratio(frame / floorFrame));
        }
        // The floor is measured apart from the editor's open and can be absent while Open is set;
        // its rows then drop out and the rest stays.
        if (o.Floor.Count() > 0) {
            const double floor = o.Floor.Median();
            Row(out, "bare Monaco floor: create + set until shown", size, Count(o.Floor), Ms(floor), "", "");
            Row(out, "  in page: createModel + setModel", size, Count(o.FloorInPage), Ms(o.FloorInPage.Median()), "", "");
            Row(out, "OpenFile until shown / bare Monaco floor", size, "", Ms(open), Ms(floor), Ratio(open / floor));
        }
    }
    if (figures.Keys) {
        const double key = figures.Keys->KeyToEvent.Median();
        Row(out, "key to OnEditorContentChange / key + text()", size, Count(figures.Keys->KeyToEvent), Ms(key), Ms(nativeKey),
            Ratio(key / nativeKey));
        // The stages of a key press are printed only for a run whose keys carried time stamps;
        // without them only the whole time from key to event is known.
        if (figures.Keys->Stamped) {
            const TKeyStages& s = figures.Keys->Stages;
            Row(out, "  host key to page keydown", size, Count(s.ToPage), Ms(s.ToPage.Median()), "", "");
            Row(out, "  in page: edit, read, escape, serialize", size, Count(s.InPage), Ms(s.InPage.Median()), "", "");
            Row(out, "  in page: channel send", size, Count(s.Send), Ms(s.Send.Median()), "", "");
            Row(out, "  send to component (IPC, Qt, host string)", size, Count(s.Delivery), Ms(s.Delivery.Median()), "", "");
            Row(out, "  component: decode, store, raise", size, Count(s.Decode), Ms(s.Decode.Median()), "", "");
        }
    }
    // QScintilla's medians normally stand in the second figure column of the rows above. They get
    // rows of their own only when the editor has neither an open nor a key figure at this size, so
    // that a purely native run still shows up.
    if (figures.Native && !figures.Open && !figures.Keys) {
        Row(out, "QScintilla setText", size, Count(figures.Native->SetText), "", Ms(nativeSet), "");
        Row(out, "QScintilla key + text()", size, Count(figures.Native->KeyAndReadBack), "", Ms(nativeKey), "");
    }
}

// The application's completion list and many diagnostics at once.
void AnnotationRows(std::ostream& out, const TScaleResults& results) {
    // The first row is the whole wait from the page's request to the visible list, and the
    // indented rows split it at the arrival of the answer. The two parts after the answer are
    // separate series, and each is left out when it has no samples.
    if (results.Completion) {
        const TCompletionFigures& c = *results.Completion;
        const std::string size = SizeName(c.DocumentSize);
        Row(out, "completion: page's request to list shown (" + std::to_string(c.Items) + ")", size, Count(c.RequestToShown),
            Ms(c.RequestToShown.Median()), "", "");
        Row(out, "  page's request to the answer in the page", size, Count(c.RequestToAnswer), Ms(c.RequestToAnswer.Median()), "", "");
        if (c.AnswerToListed.Count() > 0)
            Row(out, "  answer to the list in the suggest widget", size, Count(c.AnswerToListed), Ms(c.AnswerToListed.Median()), "", "");
        if (c.AnswerToFrame.Count() > 0)
            Row(out, "  answer to the next animation frame", size, Count(c.AnswerToFrame), Ms(c.AnswerToFrame.Median()), "", "");
    }
    if (results.Markers) {
        const TMarkerFigures& m = *results.Markers;
        const std::string size = SizeName(m.DocumentSize);
        Row(out, "SetDiagnostics of " + std::to_string(m.Markers) + " until drawn", size, Count(m.UntilShown), Ms(m.UntilShown.Median()),
            "", "");
        Row(out, "  the SetDiagnostics call (check, build, hand over)", size, Count(m.Call), Ms(m.Call.Median()), "", "");
    }
}

// Unlike the table rows, these two lines are printed even when nothing was measured, with "-" in
// place of the size or the number of diagnostics, so the list of goals keeps the same length from
// run to run.
void AnnotationGoals(std::ostream& out, const TScaleResults& results) {
    // A section can be present and still hold no samples, so both are checked before the median is
    // used. For an unknown figure the comparison with NaN below is false, and `known` tells that
    // apart from a missed goal.
    const bool completionKnown = results.Completion && results.Completion->RequestToShown.Count() > 0;
    const double completion = completionKnown ? results.Completion->RequestToShown.Median() : NAN;
    Goal(out, "completion, handler answering at once: request to list shown, " +
                  (completionKnown ? SizeName(results.Completion->DocumentSize) : std::string("-")),
         Ms(completion), "<= 16 ms", completionKnown, completion <= 16);
    const bool markersKnown = results.Markers && results.Markers->UntilShown.Count() > 0;
    const double markers = markersKnown ? results.Markers->UntilShown.Median() : NAN;
    Goal(out, (markersKnown ? std::to_string(results.Markers->Markers) : std::string("-")) + " diagnostics set at once until drawn, " +
                  (markersKnown ? SizeName(results.Markers->DocumentSize) : std::string("-")),
         Ms(markers), "<= 100 ms", markersKnown, markers <= 100);
}

}  // namespace

// The order of output is fixed: introduction, table, burst and memory paragraphs, goals, then
// failures and page errors. The rows come before the goals so that a ratio judged below can be
// traced to the figures it was made from.
void PrintScaleReport(std::ostream& out, const TScaleOptions& options, const TScaleResults& results) {
    out << "\nKestroEditor at scale: Qt WebEngine with the installed page, against QScintilla, one process"
        << (options.Quick ? " (quick smoke run: small sizes, single repetitions)" : "") << "\n"
        << "Documents: generated C++ source, ASCII, " << SizeName(results.Small.Size) << " and " << SizeName(results.Large.Size)
        << " of UTF-16 units; figures are medians over n repetitions.\n\n";
    Row(out, "operation", "size", "n", "KestroEditor", "QScintilla", "ratio");
    SizeRows(out, results.Small);
    SizeRows(out, results.Large);
    SizeRows(out, results.Huge);
    if (results.HugeMemory) {
        // Three groups of readings follow: processes started afresh for one open, this host
        // process, and the page's renderer. Most are set against the QScintilla process with the
        // same document; growth over the empty editor is set against the text's own size instead.
        const THugeMemory& m = *results.HugeMemory;
        const std::string huge = SizeName(results.Huge.Size);
        Row(out, "fresh process, opened, a key: renderer", huge, "1", Mb(m.FreshRenderer), Mb(m.Native), Ratio(m.FreshRenderer / m.Native));
        Row(out, "  its host / QScintilla's process", huge, "1", Mb(m.FreshHost), Mb(m.Native), Ratio(m.FreshHost / m.Native));
        Row(out, "resident memory: host / QScintilla's process", huge, "1", Mb(m.Host), Mb(m.Native), Ratio(m.Host / m.Native));
        // A UTF-16 unit takes two bytes, so 100 MiB of units make 209,715,200 bytes of text, shown
        // as about 209.7 MB because Mb counts in units of 10^6 bytes.
        const double document = 2.0 * static_cast<double>(results.Huge.Size);
        Row(out, "  host, empty editor, before the open", huge, "", Mb(m.HostEmpty), "", "");
        // Subtracting the empty editor's reading leaves what the document itself added. A host at
        // 600 MB that began at 200 MB grew by 400 MB, about 1.91 times the text of 209.7 MB.
        Row(out, "  host above that after a key / UTF-16 text", huge, "1", Mb(m.Host - m.HostEmpty), Mb(document),
            Ratio((m.Host - m.HostEmpty) / document));
        Row(out, "  host peak above that in an open / the text", huge, "", Mb(m.HostPeak - m.HostEmpty), Mb(document),
            Ratio((m.HostPeak - m.HostEmpty) / document));
        Row(out, "resident memory: renderer / QScintilla's", huge, "1", Mb(m.Renderer), Mb(m.Native), Ratio(m.Renderer / m.Native));
        Row(out, "  the same after a full collection", huge, "1", Mb(m.RendererCollected), Mb(m.Native),
            Ratio(m.RendererCollected / m.Native));
        Row(out, "  renderer with the empty editor, collected", huge, "", Mb(m.RendererEmpty), "", "");
        Row(out, "  renderer above that / the UTF-16 text", huge, "", Mb(m.RendererCollected - m.RendererEmpty), Mb(document),
            Ratio((m.RendererCollected - m.RendererEmpty) / document));
        Row(out, "resident memory: host + renderer / QScintilla's", huge, "1", Mb(m.Host + m.Renderer), Mb(m.Native),
            Ratio((m.Host + m.Renderer) / m.Native));
    }
    const std::string large = SizeName(results.Large.Size);
    if (results.Compare)
        Row(out, "CompareFile until the diff is shown", large, Count(results.Compare->UntilShown),
            Ms(results.Compare->UntilShown.Median()), "", "");
    // These are single steps run alone, once each, hence the fixed "1" for n. They help to tell
    // which step an open or a key press spends its time in, but they are not stages that add up to
    // either.
    if (results.Costs) {
        Row(out, "host alone: TFile::ReadAllText", large, "1", Ms(results.Costs->HostRead), "", "");
        Row(out, "host alone: Qt parses the channel's JSON", large, "1", Ms(results.Costs->HostJson), "", "");
        Row(out, "  the same, a message with nothing escaped", large, "1", Ms(results.Costs->HostJsonPlain), "", "");
        Row(out, "page alone: createModel", large, "1", Ms(results.Costs->CreateModel), "", "");
        Row(out, "page alone: getValue()", large, "1", Ms(results.Costs->Read), "", "");
        Row(out, "page alone: ten chained regex replaces", large, "1", Ms(results.Costs->Escape), "", "");
        Row(out, "page alone: the page's escape (kestroEscape)", large, "1", Ms(results.Costs->PageEscape), "", "");
        Row(out, "page alone: JSON.stringify of the message", large, "1", Ms(results.Costs->Serialize), "", "");
        Row(out, "host to page: a script of one literal, whole", large, "1", Ms(results.Costs->ScriptTransfer), "", "");
    }
    if (results.HostEdits) {
        const THostEditFigures& h = *results.HostEdits;
        // Three decimals are needed because the goal for one edit is 0.2 ms; with the single
        // decimal of Ms, 0.16 and 0.24 ms would both read as 0.2.
        const auto fine = [](const TSamples& samples) { return Format("%.3f ms", samples.Median()); };
        Row(out, "ReplaceRange of 3 units, the call: at the start", large, Count(h.Start), fine(h.Start), "", "");
        Row(out, "  in the middle", large, Count(h.Middle), fine(h.Middle), "", "");
        Row(out, "  at the end", large, Count(h.End), fine(h.End), "", "");
        // The timings stay in the table even when the text came out different, so this note must
        // go with them; the goal below also counts as missed in that case.
        if (!h.ContentExact) out << "  (Content() was NOT the text it began with after the edits)\n";
    }
    if (results.Transfers) {
        const TTransferWays& t = *results.Transfers;
        // The script's length is given in millions, not as a document size: 12,500,000 prints as
        // "12.5M".
        const std::string units = Format("%.1fM", static_cast<double>(t.ScriptLength) / 1e6);
        Row(out, "script to a page: one runJavaScript", units, "", Ms(t.Whole), "", "");
        // Both alternatives are divided by the single runJavaScript call, so a ratio below 1 means
        // that the alternative was faster: 150 ms against 200 ms is 0.75x.
        Row(out, "  eight runJavaScript pieces, joined, eval", units, "", Ms(t.Pieces), "", Ratio(t.Pieces / t.Whole));
        Row(out, "  fetched from a scheme handler, eval", units, "", Ms(t.Fetched), "", Ratio(t.Fetched / t.Whole));
    }
    if (results.Compare) out << "  the diff found " << results.Compare->LineChanges << " line changes\n";
    AnnotationRows(out, results);

    if (results.Burst) {
        const TBurstFigures& b = *results.Burst;
        char line[1024];
        // The c_str() pointers belong to temporary strings that live until the end of this
        // statement, so they may be used as arguments here but not kept. snprintf cuts text that
        // exceeds the buffer and still ends it with a null; a longer message needs a larger
        // `line`. Arguments must keep the order and types of the format.
        std::snprintf(line, sizeof line,
                      "\nBurst of %d keys at %.0f/s on %s (sent at %.1f/s): Content equal to the page %s after the last key%s\n"
                      "  page messages during the burst %zu; content changes during %zu, after the last key %zu\n"
                      "  key to the first event holding it: median %s over the first quarter of the keys, %s over the last\n"
                      "  key sent to the page's keydown: median %s over the first quarter, %s over the last\n"
                      "  keys sent but not yet in the delivered text: median %.1f at the events of the first half, %.1f of the last\n"
                      "  whole-text messages posted by the page, not yet received: at most %d in the first half, %d in the last\n",
                      b.Keys, b.RequestedRate, large.c_str(), b.AchievedRate, Ms(b.LastKeyToEqual).c_str(),
                      b.Verified ? " (compared with the page's whole text)" : " (NOT equal to the page's text)",
                      b.MessagesDuring, b.ContentChangesDuring, b.ContentChangesAfter, Ms(b.LatencyFirstQuarter).c_str(),
                      Ms(b.LatencyLastQuarter).c_str(), Ms(b.ToPageFirstQuarter).c_str(), Ms(b.ToPageLastQuarter).c_str(), b.StaleFirstHalf, b.StaleLastHalf, b.InTransitFirstHalf, b.InTransitLastHalf);
        out << line;
    }
    if (results.Memory) {
        const TMemoryFigures& m = *results.Memory;
        char line[512];
        // The line states whether a full collection came before each reading, because without one
        // the heap figures may include garbage that is waiting to be collected, and growth then
        // says less about a leak.
        std::snprintf(line, sizeof line,
                      "\nMemory over %d content transfers of %s (%s): JS heap %s after the first, %s after half, %s after all;"
                      " renderer RSS %s, %s; text models %d, %d; %s per transfer (median)\n",
                      m.Transfers, SizeName(results.Small.Size).c_str(),
                      m.CollectionForced ? "full collection before each reading" : "no collection could be forced",
                      Mb(m.HeapFirst).c_str(), Mb(m.HeapMiddle).c_str(), Mb(m.HeapAfter).c_str(), Mb(m.RssFirst).c_str(), Mb(m.RssAfter).c_str(),
                      m.ModelsFirst, m.ModelsAfter, Ms(m.TransferMs.Median()).c_str());
        out << line;
    }

    PrintManyRows(out, results);

    out << "\nGoals (ratios to QScintilla and to the bare Monaco floor in this run):\n";
    // Per size: key to event / QScintilla, open / QScintilla setText, open / floor, open /
    // QScintilla read + setText (no limit: not a goal at that size).
    struct TLimits {
        // Largest allowed ratios for one size, in the order of the initializers below. NaN means
        // that there is no limit, which `limit` and `met` both have to respect.
        double Key, SetText, Floor, ReadAndSetText;
    };
    // Pointers avoid copying the figures and stay valid because `results` outlives the loops. Only
    // the huge document has a limit for read + setText; the other two sizes still print that
    // ratio, for information.
    const std::pair<const TSizeFigures*, TLimits> sizes[] = {
        {&results.Small, {2, 8, 1.3, NAN}}, {&results.Large, {0.5, 2, 1.3, NAN}}, {&results.Huge, {0.5, 3, 2, 3}}};
    // "%g" drops trailing zeros, so 2 becomes "<= 2x" and 1.3 becomes "<= 1.3x". The word "none"
    // is what Goal recognizes as the absence of a limit.
    const auto limit = [](double value) { return std::isnan(value) ? std::string("none") : "<= " + Format("%gx", value); };
    // The test for NaN must come first, since a comparison with NaN is false and a goal without a
    // limit would otherwise count as missed.
    const auto met = [](double ratio, double value) { return std::isnan(value) || ratio <= value; };
    // One loop per kind of goal, not one per size, keeps the three sizes of the same goal next to
    // each other. At the large size the limit is 0.5, so 4 ms against 10 ms gives 0.4 and meets
    // it.
    for (const auto& [figures, limits] : sizes) {
        const bool known = figures->Keys && figures->Native;
        const double ratio = known ? figures->Keys->KeyToEvent.Median() / figures->Native->KeyAndReadBack.Median() : NAN;
        Goal(out, "key to OnEditorContentChange / QScintilla key + text(), " + SizeName(figures->Size), Ratio(ratio),
             limit(limits.Key), known, met(ratio, limits.Key));
    }
    {
        // What a screen reader's user pays: the same keys with the accessibility on.
        const TSizeFigures& small = results.Small;
        // Both key runs must have samples, because this ratio compares the editor with itself and
        // not with QScintilla: 13 ms with accessibility on and 10 ms with it off is exactly at the
        // limit.
        const bool known = small.Keys && small.AccessibleKeys && small.Keys->KeyToEvent.Count() > 0 &&
                           small.AccessibleKeys->KeyToEvent.Count() > 0;
        const double ratio = known ? small.AccessibleKeys->KeyToEvent.Median() / small.Keys->KeyToEvent.Median() : NAN;
        Goal(out, "key to OnEditorContentChange with accessibility on / off, " + SizeName(small.Size), Ratio(ratio), limit(1.3),
             known, met(ratio, 1.3));
    }
    for (const auto& [figures, limits] : sizes) {
        const bool known = figures->Open && figures->Native;
        const double ratio = known ? figures->Open->UntilShown.Median() / figures->Native->SetText.Median() : NAN;
        Goal(out, "OpenFile " + SizeName(figures->Size) + " until shown / QScintilla setText", Ratio(ratio),
             limit(limits.SetText), known, met(ratio, limits.SetText));
    }
    for (const auto& [figures, limits] : sizes) {
        // The floor lies inside the open's figures, so this goal does not depend on a QScintilla
        // run and is known even when the two ratios to QScintilla are not.
        const bool known = figures->Open && figures->Open->Floor.Count() > 0;
        const double ratio = known ? figures->Open->UntilShown.Median() / figures->Open->Floor.Median() : NAN;
        Goal(out, "OpenFile " + SizeName(figures->Size) + " until shown / bare Monaco floor", Ratio(ratio),
             limit(limits.Floor), known, met(ratio, limits.Floor));
    }
    for (const auto& [figures, limits] : sizes) {
        const bool known = figures->Open && figures->Native;
        const double ratio = known ? figures->Open->UntilShown.Median() / figures->Native->OpenFile.Median() : NAN;
        Goal(out, "OpenFile " + SizeName(figures->Size) + " until shown / QScintilla read + setText", Ratio(ratio),
             limit(limits.ReadAndSetText), known, met(ratio, limits.ReadAndSetText));
    }
    {
        const std::string huge = SizeName(results.Huge.Size);
        const double document = 2.0 * static_cast<double>(results.Huge.Size);
        const THugeMemory* m = results.HugeMemory ? &*results.HugeMemory : nullptr;
        // Readings start at -1 for "not read", so both must be positive before they are
        // subtracted; otherwise a host of 500 MB less an unread -1 would pass for real growth.
        const bool afterKnown = m && m->Host > 0 && m->HostEmpty > 0;
        const double after = afterKnown ? (m->Host - m->HostEmpty) / document : NAN;
        // For a text of 209.7 MB the limit of 2.2 allows a growth of about 461 MB after a key. The
        // peak during an open, judged next, may reach 3.5 times the text, about 734 MB.
        Goal(out, "host memory after a key / document size, " + huge, Ratio(after), "<= 2.2x", afterKnown, after <= 2.2);
        const bool peakKnown = m && m->HostPeak > 0 && m->HostEmpty > 0;
        const double peak = peakKnown ? (m->HostPeak - m->HostEmpty) / document : NAN;
        Goal(out, "host memory peak during OpenFile / document size, " + huge, Ratio(peak), "<= 3.5x", peakKnown, peak <= 3.5);
        // The goal uses the renderer of the fresh process, which opened the document once, and not
        // the one that has been through this run's repeated opens and key presses.
        const bool rendererKnown = m && m->FreshRenderer > 0 && m->Native > 0;
        const double renderer = rendererKnown ? m->FreshRenderer / m->Native : NAN;
        Goal(out, "renderer RSS / QScintilla's process, " + huge, Ratio(renderer), "<= 1.2x", rendererKnown, renderer <= 1.2);
    }
    {
        const THostEditFigures* h = results.HostEdits ? &*results.HostEdits : nullptr;
        const bool known = h && h->All.Count() > 0;
        const double median = known ? h->All.Median() : NAN;
        // Speed alone does not meet this goal: the edits must also have left the exact text. `h`
        // may be null here, but then the median is NaN, the comparison is false and
        // `h->ContentExact` is not evaluated.
        Goal(out, "host edit at " + large + ", per call" + (known && !h->ContentExact ? " (CONTENT NOT EXACT)" : ""),
             Format("%.3f ms", median), "<= 0.2 ms", known, median <= 0.2 && h->ContentExact);
    }
    // The optional is passed on as it is, since BurstGoals itself prints the "not measured" line
    // when there was no burst.
    BurstGoals(out, results.Burst, "");
    {
        const bool known = results.Memory && results.Memory->HeapFirst > 0;
        const double ratio = known ? results.Memory->HeapAfter / results.Memory->HeapFirst : NAN;
        // The count comes from the options, not from the memory figures, so the label is complete
        // even when that section did not run.
        Goal(out, "JS heap after " + std::to_string(options.Transfers) + " transfers / after the first", Ratio(ratio), "<= 2x",
             known, ratio <= 2);
        // Heap and resident size are read separately, so one can be known without the other, and
        // each has its own check.
        const bool rssKnown = results.Memory && results.Memory->RssFirst > 0 && results.Memory->RssAfter > 0;
        const double rss = rssKnown ? results.Memory->RssAfter / results.Memory->RssFirst : NAN;
        Goal(out, "renderer RSS, the same", Ratio(rss), "<= 2x", rssKnown, rss <= 2);
    }
    AnnotationGoals(out, results);
    PrintManyGoals(out, options, results);
    // Sections that failed are named after the goals, which gives the reason behind the goals
    // shown as not measured.
    for (const std::string& failure : results.Failures) out << "NOT MEASURED: " << failure << "\n";
    if (!results.PageErrors.empty()) {
        out << "Page console errors (" << results.PageErrors.size() << "), the first:\n";
        // The line above gives the full number of errors, while at most five are listed, so a page
        // that repeats an error cannot bury the report.
        for (std::size_t i = 0; i < results.PageErrors.size() && i < 5; ++i) out << "  " << results.PageErrors[i] << "\n";
    }
    out.flush();
}

}  // namespace KestroBench
