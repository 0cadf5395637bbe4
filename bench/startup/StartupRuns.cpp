/*
 * Starts a child program, turns the lines it prints into times relative to its start, and gathers
 * such runs into figures. RunChild yields one TRun whose Failure text decides its fate: Add keeps
 * the moments of a run without one and just the message of the others. Median and Between then
 * work on the kept runs.
 */
#include "bench/startup/StartupRuns.h"

#include "bench/startup/StartupMarks.h"

#include <QProcess>

#include <cmath>

namespace KestroStartup {

TRun RunChild(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    // Read before the start so that creating the process counts. The child's marks come from the
    // same clock: a start of 1000000000 and a mark of 1012500000 give 12.5 ms.
    const std::int64_t start = MonotonicNs();
    child.start();
    TRun run;
    if (!child.waitForStarted(timeoutMs)) {
        run.Failure = "cannot start " + program.toStdString();
        return run;
    }
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        // Waits for the killed process to end, so that what it printed until then can still be
        // read below.
        child.waitForFinished();
        run.Failure = program.toStdString() + " did not end within " + std::to_string(timeoutMs / 1000) + " s";
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // Other text on standard output, such as a library's messages, fails these shape tests and
        // is passed over. A moment marked twice keeps its later time.
        if (fields.size() == 3 && fields[0] == "mark") {
            bool number = false;
            const long long at = fields[2].toLongLong(&number);
            if (number) run.Moments[fields[1].toStdString()] = static_cast<double>(at - start) / 1e6;
        } else if (fields.size() == 3 && fields[0] == "task") {
            bool number = false;
            const long long at = fields[1].toLongLong(&number);
            if (number) run.Tasks.push_back({static_cast<double>(at - start) / 1e6, fields[2].toDouble()});
        } else if (line.startsWith("failed ")) {
            // The child's own reason replaces a timeout message set above; the checks that follow
            // apply only while no reason is known.
            run.Failure = line.mid(7).trimmed().toStdString();
        }
    }
    if (run.Failure.empty() && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
        run.Failure = program.toStdString() + " ended with status " + std::to_string(child.exitCode());
    if (run.Failure.empty() && run.Moments.count("drawn") == 0) run.Failure = "no first drawn line reported";
    if (!run.Failure.empty()) {
        const QByteArray errors = child.readAllStandardError();
        run.Failure += "; its last error output: " + errors.right(600).toStdString();
    }
    return run;
}

void TProgramFigures::Add(const TRun& run) {
    if (!run.Failure.empty()) {
        Failures.push_back(run.Failure);
        return;
    }
    for (const auto& [moment, ms] : run.Moments) Moments[moment].Add(ms);
    // Kept run by run, because Between has to subtract within one run.
    fRuns.push_back(run.Moments);
    fLast = run;
}

double TProgramFigures::Median(const std::string& moment) const {
    const auto found = Moments.find(moment);
    return found == Moments.end() ? std::nan("") : found->second.Median();
}

double TProgramFigures::Between(const std::string& from, const std::string& to) const {
    KestroBench::TSamples spans;
    for (const auto& moments : fRuns) {
        const auto end = moments.find(to);
        const auto begin = from.empty() ? moments.end() : moments.find(from);
        if (end == moments.end() || (!from.empty() && begin == moments.end())) continue;
        // The median of differences is not the difference of medians: from 10, 20, 60 to 110, 90,
        // 100 the spans are 100, 70, 40 with median 70, while the medians 20 and 100 lie 80 apart.
        spans.Add(end->second - (from.empty() ? 0.0 : begin->second));
    }
    return spans.Median();
}

}  // namespace KestroStartup
