// The main() of a Google Benchmark program that drives the component: no message box on
// standard error when the editor page is not installed beside the program.
#pragma once

#include "platform/object/Dialogs.h"

#include <benchmark/benchmark.h>

namespace KestroBench {

/// Runs the program's benchmarks with `reporter` (the console's when null).
inline int RunQuietBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    Kestro::SetMessageDialogHandler([](const Kestro::TMessageDialogRequest&) { return Kestro::mrOk; });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (reporter) {
        benchmark::RunSpecifiedBenchmarks(reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace KestroBench
