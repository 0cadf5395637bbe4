// The table of the start-up benchmark: the moments of each program, where the
// example's time goes beside the bare browser view's, and the goals.
#pragma once

#include "bench/startup/StartupRuns.h"

#include <ostream>
#include <string>

namespace KestroStartup {

struct TStartupResults {
    std::size_t FileBytes = 0;
    std::string Line;  ///< the line whose drawing ends each run
    int Runs = 0;      ///< runs of each program (after one unmeasured run each)
    bool Quick = false;
    TProgramFigures Example, Widget, WebView, QScintilla;
};

/// Prints the medians, the example's extra time stretch by stretch (with the page's
/// long tasks of its last run), and the Goals lines.
void PrintStartupReport(std::ostream& out, const TStartupResults& results);

}  // namespace KestroStartup
