// The application's edits (ReplaceRange) of a 10 MiB document, the host alone on the
// recording engine: an insertion of three units and its deletion at the text's start,
// middle and end, against memmove of the text after the place (what a flat string must
// move for an edit that changes the length).
//
//   bench_edits --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "component/KestroEditor.h"
#include "platform/browser/RecordingBrowserEngine.h"
#include "bench/QuietBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t Units = 10u << 20;

const std::u16string& Document() {
    static const std::u16string text = [] {
        std::u16string t;
        while (t.size() < Units) t += u"    int value = compute(first, second) + offset; // a comment\n";
        t.resize(Units);
        return t;
    }();
    return text;
}

// Where the edit goes: 0 the start, 1 the middle, 2 the end.
std::size_t Place(const benchmark::State& state) { return Units * static_cast<std::size_t>(state.range(0)) / 2; }

void ReplaceRange(benchmark::State& state) {
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::make_unique<Kestro::TRecordingBrowserEngine>());
    auto& page = static_cast<Kestro::TRecordingBrowserEngine&>(editor->Engine());
    editor->SetContent(Document());
    const std::size_t at = Place(state);
    bool insert = true;
    for (auto _ : state) {
        editor->Edits().ReplaceRange(at, insert ? 0 : 3, insert ? u"abc" : u"");
        insert = !insert;
        state.PauseTiming();
        page.ClearScripts();
        state.ResumeTiming();
    }
    if (editor->Content().size() != Units + (insert ? 0 : 3)) state.SkipWithError("the edits did not apply");
}

void Memmove(benchmark::State& state) {
    std::u16string text = Document();
    text.reserve(Units + 3);
    const std::size_t at = Place(state);
    for (auto _ : state) {
        std::memmove(text.data() + at + 3, text.data() + at, (Units - 3 - at) * sizeof(char16_t));
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
}

void Places(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(0)->Arg(1)->Arg(2)->ArgName("place")->Unit(benchmark::kMicrosecond)->UseRealTime();
}

}  // namespace

BENCHMARK(ReplaceRange)->Apply(Places);
BENCHMARK(Memmove)->Apply(Places);

int main(int argc, char** argv) { return KestroBench::RunQuietBenchmarks(argc, argv); }
