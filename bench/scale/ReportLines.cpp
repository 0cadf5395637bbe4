/*
 * Turns figures into the fixed-width text of the report. The formatting helpers yield strings, Row
 * and Goal lay them out in columns, and BurstGoals derives three verdicts from one burst and
 * passes them to Goal. A missing figure travels as NaN or a negative number until Format makes it
 * "-".
 */
#include "bench/scale/ReportLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace KestroBench {

std::string Format(const char* format, double value) {
    // Callers can divide by a NaN median or pass on a figure of -1 without testing first. Mb(-1)
    // becomes -0.000001, which is still negative and prints as "-".
    if (std::isnan(value) || value < 0) return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Ms(double value) { return Format("%.1f ms", value); }
std::string Mb(double bytes) { return Format("%.1f MB", bytes / 1e6); }
std::string Ratio(double value) { return Format("%.2fx", value); }

std::string SizeName(std::size_t size) {
    char buffer[32];
    if (size >= (1u << 20)) std::snprintf(buffer, sizeof buffer, "%zu MiB", size >> 20);
    else std::snprintf(buffer, sizeof buffer, "%zu KiB", size >> 10);
    return buffer;
}

void Row(std::ostream& out, const std::string& what, const std::string& size, const std::string& count, const std::string& editor,
         const std::string& native, const std::string& ratio) {
    char line[256];
    std::snprintf(line, sizeof line, "%-44s %-8s %5s %14s %14s %9s\n", what.c_str(), size.c_str(), count.c_str(), editor.c_str(),
                  native.c_str(), ratio.c_str());
    out << line;
}

void Goal(std::ostream& out, const std::string& what, const std::string& figure, const std::string& limit, bool known, bool met) {
    char line[256];
    // The order of the tests matters: an unknown figure is "not measured" even without a limit,
    // and the limit "none" hides the verdict whatever `met` says.
    std::snprintf(line, sizeof line, "  %-64s %10s   goal %-10s %s\n", what.c_str(), figure.c_str(), limit.c_str(),
                  !known ? "not measured" : limit == "none" ? "-" : met ? "met" : "MISSED");
    out << line;
}

void BurstGoals(std::ostream& out, const std::optional<TBurstFigures>& burst, const std::string& suffix) {
    if (!burst) {
        Goal(out, "burst" + suffix, "-", "", false, false);
        return;
    }
    const TBurstFigures& b = *burst;
    // A quick finish is not enough: the text must also have been verified as equal to the page's.
    Goal(out, "burst: Content equals the page after the last key" + suffix, Ms(b.LastKeyToEqual), "<= 50 ms", true,
         b.Verified && b.LastKeyToEqual <= 50);
    Goal(out, "burst: key sent to the page's keydown, median" + suffix, Ms(b.ToPageMedian), "<= 16 ms", b.ToPageMedian >= 0,
         b.ToPageMedian <= 16);
    // The backlog is of whole-text messages between page and host (none cross when the
    // engine builds them from its copy); how long each key waits for its event is shown
    // beside it.
    const bool grows = b.InTransitLastHalf > std::max(1, b.InTransitFirstHalf);
    // One message in transit is tolerated in the last half: 0 then 1 is no growth, 1 then 2 is
    // growth, and 3 then 3 is none.
    char figure[64];
    std::snprintf(figure, sizeof figure, "%d, %d", b.InTransitFirstHalf, b.InTransitLastHalf);
    Goal(out, "burst: whole-text messages in transit, first half, last half" + suffix, figure, "no growth", b.InTransitFirstHalf >= 0,
         !grows);
}

}  // namespace KestroBench
