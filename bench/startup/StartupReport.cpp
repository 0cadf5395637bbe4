/*
 * Turns the figures gathered from the runs of the four programs into a plain-text report. Data
 * flows one way: medians and stretches are asked of each program's figures by moment name, small
 * formatters make strings of them, and fixed-width rows go to the stream. A NaN stands for a
 * figure that could not be had; it passes through the subtractions and divisions unharmed and
 * becomes "-" or "not measured" only when formatted. The moment names in the tables are the link
 * to the child programs, so they must match the names marked there.
 */
#include "bench/startup/StartupReport.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace KestroStartup {
namespace {

std::string Ms(double value) {
    if (std::isnan(value)) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f ms", value);
    return buffer;
}

// The sign is printed for gains too, since this formats a difference: 120.0 against 80.0 gives
// "+40.0 ms". A NaN in either operand has made the difference NaN by then.
std::string Signed(double value) {
    if (std::isnan(value)) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+.1f ms", value);
    return buffer;
}

std::string Ratio(double value) {
    if (std::isnan(value) || value <= 0) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2fx", value);
    return buffer;
}

void Row(std::ostream& out, const std::string& what, const std::string& a, const std::string& b, const std::string& c,
         const std::string& d) {
    // A full row is 58 + 4 * 13 characters and a line feed, 111 in all. The widths are minimums,
    // so a longer label pushes the columns to its right out of line; text beyond the buffer is
    // cut, line feed included.
    char line[256];
    std::snprintf(line, sizeof line, "%-58s %12s %12s %12s %12s\n", what.c_str(), a.c_str(), b.c_str(), c.c_str(), d.c_str());
    out << line;
}

// `verdict` is chosen by the caller with a plain comparison, which is false for NaN and would read
// as "MISSED"; the NaN check here replaces it.
void Goal(std::ostream& out, const std::string& what, double ratio, const std::string& limit, const char* verdict) {
    char line[256];
    std::snprintf(line, sizeof line, "  %-60s %24s   goal %-10s %s\n", what.c_str(), Ratio(ratio).c_str(), limit.c_str(),
                  std::isnan(ratio) ? "not measured" : verdict);
    out << line;
}

// `Name` is the key looked up in the figures, `What` the row's label, which stays aligned up to 58
// characters.
struct TMoment {
    const char* Name;
    const char* What;
};

// In the order they come.
const TMoment Moments[] = {
    {"main", "main() entered (program and its libraries loaded)"},
    {"application", "QApplication made"},
    {"navigation", "page: navigation started (Chromium up)"},
    {"window", "window made and shown"},
    {"opened", "editor: the file opened (read, transfer queued)"},
    {"parsed", "page: document parsed (DOMContentLoaded)"},
    {"monaco", "editor: Monaco's library loaded"},
    {"ready", "editor: page ready (editor made, waiting scripts in)"},
    {"model", "editor: the file's text in Monaco's model"},
    {"seen", "the line is in the page's drawn text"},
    {"frame", "the next animation frame begins"},
    {"drawn", "first drawn line (that frame made)"},
    {"loaded", "page: load event"},
};

// An empty `From` stands for the start of the process.
struct TPhase {
    const char* From;
    const char* To;
    const char* What;
};

// The stretches both browser programs go through; the example's last one split by
// its own moments.
const TPhase SharedPhases[] = {
    {"", "main", "process start to main(): the program and its libraries"},
    {"main", "application", "QApplication"},
    {"application", "navigation", "window and view made, Chromium started"},
    {"navigation", "parsed", "the page's document fetched and parsed"},
    {"parsed", "drawn", "from the parsed document to the first drawn line"},
};
// Each `To` is the next `From`, so the chain covers "parsed" to "drawn" without a gap; keep it so
// when adding a moment. The medians are taken per stretch, so they need not add up to that of the
// whole.
const TPhase ExamplePhases[] = {
    {"parsed", "monaco", "  Monaco's library fetched and run"},
    {"monaco", "ready", "  the editor made, the scripts that waited handed over"},
    {"ready", "model", "  the 1 MiB content transfer run into a model"},
    {"model", "seen", "  its first lines laid out"},
    {"seen", "frame", "  waiting for the next frame"},
    {"frame", "drawn", "  making the frame that shows them"},
};

// The stretch of `moments` that `at` falls in: the last moment at or before it.
std::string StretchOf(const std::map<std::string, double>& moments, double at) {
    // The map is ordered by name, not by time, hence the full scan. With main at 40 and
    // application at 90, a task at 75 falls after "main"; one before every moment keeps "start".
    // Beginning at -1 lets a moment at 0 count.
    std::string name = "start";
    double latest = -1;
    for (const auto& [moment, when] : moments)
        if (when <= at && when > latest) {
            latest = when;
            name = moment;
        }
    return name;
}

}  // namespace

void PrintStartupReport(std::ostream& out, const TStartupResults& results) {
    out << "\nStart-up: from starting the process to the first drawn line of a " << results.FileBytes / 1024
        << " KiB C++ file, each program a process of its own, " << results.Runs << " run" << (results.Runs == 1 ? "" : "s")
        << " each" << (results.Quick ? " (quick smoke run)" : ", after one unmeasured run") << ", interleaved; medians, in ms after the start.\n"
        << "The line drawn: \"" << results.Line << "\"\n"
        << "example: the example editor's window (kestro-example's start-up); widget: TKestroEditorWidget alone, openFile;\n"
        << "bare view: a QWebEngineView showing a static page with the same text in a <pre>; QScintilla: a QsciScintilla\n"
        << "window with C++ highlighting (the first paint of its text).\n\n";
    Row(out, "moment", "example", "widget", "bare view", "QScintilla");
    for (const TMoment& moment : Moments)
        Row(out, moment.What, Ms(results.Example.Median(moment.Name)), Ms(results.Widget.Median(moment.Name)),
            Ms(results.WebView.Median(moment.Name)), Ms(results.QScintilla.Median(moment.Name)));

    out << "\nWhere the example's time goes, beside the bare view's (medians of each stretch):\n";
    Row(out, "stretch", "example", "widget", "bare view", "example-bare");
    for (const TPhase& phase : SharedPhases) {
        const double example = results.Example.Between(phase.From, phase.To);
        const double bare = results.WebView.Between(phase.From, phase.To);
        // The last column is the difference of two medians, not the median of per-run differences;
        // positive means the example took longer.
        Row(out, phase.What, Ms(example), Ms(results.Widget.Between(phase.From, phase.To)), Ms(bare), Signed(example - bare));
    }
    // A page that runs the library while its document is parsed (one script, the bundled
    // page) has it loaded before "parsed": that stretch lies inside the parse, and the
    // split says so instead of showing a negative time.
    const auto split = [](const TProgramFigures& figures, const TPhase& phase) {
        // With "parsed" at 300 and "monaco" at 280 the span is -20 and the words are shown. A NaN
        // fails the comparison and falls through to "-".
        const double span = figures.Between(phase.From, phase.To);
        return span < 0 && std::string(phase.From) == "parsed" ? std::string("in the parse") : Ms(span);
    };
    for (const TPhase& phase : ExamplePhases) Row(out, phase.What, split(results.Example, phase), split(results.Widget, phase), "", "");
    // The example alone decides whether this row appears. It measures from "navigation", which
    // precedes the library's run in either case, so the time stays positive.
    if (results.Example.Between("parsed", "monaco") < 0)
        Row(out, "  (library in the parse: navigation to Monaco's library run)", Ms(results.Example.Between("navigation", "monaco")),
            Ms(results.Widget.Between("navigation", "monaco")), "", "");

    // Tasks belong to a single run and have no median, so they are placed among the moments of
    // that same run rather than the medians above.
    const TRun& last = results.Example.LastRun();
    if (!last.Tasks.empty()) {
        out << "\nThe page's long tasks (50 ms or more) in the example's last run, until 0.4 s after the line was drawn: start\n"
               "after the process start, length, the last moment before it:\n";
        for (const TTask& task : last.Tasks) {
            char line[160];
            std::snprintf(line, sizeof line, "  %8.1f ms  %7.1f ms  after %s\n", task.Start, task.Duration,
                          StretchOf(last.Moments, task.Start).c_str());
            out << line;
        }
    }

    const double example = results.Example.Median("drawn");
    const double bare = results.WebView.Median("drawn");
    const double native = results.QScintilla.Median("drawn");
    out << "\nGoals (ratios in this run):\n";
    // The unrounded ratio is compared: 1.304 prints as "1.30x" and still misses the goal.
    Goal(out, "start to first drawn line / bare QWebEngineView", example / bare, "<= 1.3x", example / bare <= 1.3 ? "met" : "MISSED");
    Goal(out, "start to first drawn line / QScintilla", example / native, "report", "reported");
    const std::pair<const char*, const TProgramFigures*> programs[] = {
        {"example", &results.Example}, {"widget", &results.Widget}, {"bare view", &results.WebView}, {"QScintilla", &results.QScintilla}};
    // Failed runs come last, by program; the same lists make the benchmark's exit status 1.
    for (const auto& [name, figures] : programs)
        for (const std::string& failure : figures->Failures) out << "FAILED RUN (" << name << "): " << failure << "\n";
    out.flush();
}

}  // namespace KestroStartup
