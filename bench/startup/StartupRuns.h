// Runs of the start-up benchmark's child programs and what they report.
#pragma once

#include "bench/scale/Samples.h"

#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace KestroStartup {

/// A long task of a page's main thread: when it began (ms after the start) and how long it ran.
struct TTask {
    double Start = 0;
    double Duration = 0;
};

/// One run of a child program: its moments in milliseconds after it was started.
struct TRun {
    std::map<std::string, double> Moments;
    std::vector<TTask> Tasks;  ///< a page's long tasks, in order
    std::string Failure;       ///< empty when the child reported its first drawn line
};

/// Starts `program` with `arguments`, waits for it (at most `timeoutMs`) and reads the
/// moments it reported on standard output (StartupMarks.h), measured from just before
/// the start. Its standard error goes nowhere, unless the run fails.
[[nodiscard]] TRun RunChild(const QString& program, const QStringList& arguments, int timeoutMs = 90000);

/// Every run of one child program: each moment's values, and the runs that failed.
struct TProgramFigures {
    std::map<std::string, KestroBench::TSamples> Moments;
    std::vector<std::string> Failures;

    void Add(const TRun& run);
    /// The median of `moment`, NaN when it was never reported.
    [[nodiscard]] double Median(const std::string& moment) const;
    /// The median of the time from `from` to `to` (from the program's start when
    /// `from` is empty) over the runs that reported both; NaN when none did.
    [[nodiscard]] double Between(const std::string& from, const std::string& to) const;
    /// The last run that succeeded (none: empty moments).
    [[nodiscard]] const TRun& LastRun() const noexcept { return fLast; }

private:
    std::vector<std::map<std::string, double>> fRuns;
    TRun fLast;
};

}  // namespace KestroStartup
