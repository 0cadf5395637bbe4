// Ways to hand a long script to a page of Qt WebEngine, measured on a page of their own:
// one runJavaScript call (what the engine does), the script in pieces of runJavaScript
// calls joined and run in the page, and the page fetching the script from a URL scheme
// handler of the host.
#pragma once

#include <string>

namespace KestroBench {

/// Milliseconds from handing over the script until the page has run it (-1: not measured).
struct TTransferWays {
    double Whole = -1;    ///< one runJavaScript call
    double Pieces = -1;   ///< eight runJavaScript calls of literal pieces, joined and run by the page
    double Fetched = -1;  ///< the page fetches the script (UTF-8) from the host's scheme handler and runs it
    std::size_t ScriptLength = 0;  ///< UTF-16 units of the script
};

/// Registers the URL scheme of the measurement; call it before the QApplication exists.
void RegisterTransferScheme();

/// Measures each way `repetitions` times with a script that holds `text`, escaped, as one
/// string literal (a content transfer without the editor); gives the medians.
[[nodiscard]] TTransferWays MeasureTransferWays(const std::u16string& text, int repetitions);

}  // namespace KestroBench
