// What a key costs the ranges that follow the text: one change event (a unit typed, then
// taken away again) of a document of 10 000 lines, handed to the editor as the engine
// hands it, with 0, 1 000 or 10 000 diagnostics set, typed at the top of the document (every
// range after it moves) or at its end (none does).
//
//   bench_annotations --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "component/KestroEditor.h"
#include "platform/browser/RecordingBrowserEngine.h"
#include "bench/QuietBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Lines = 10000;
constexpr std::u16string_view Line = u"    int value = Compute(left, right) + offset;\n";

void KeyWithDiagnostics(benchmark::State& state) {
    const auto diagnostics = static_cast<int>(state.range(0));
    const bool atTop = state.range(1) != 0;
    auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
    Kestro::TRecordingBrowserEngine& page = *engine;
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    std::u16string text;
    for (int i = 0; i < Lines; ++i) text += Line;
    editor->SetContent(text);
    if (diagnostics > 0) {
        std::vector<Kestroeditor::TDiagnostic> list;
        for (int i = 0; i < diagnostics; ++i) {
            const int line = 1 + i % Lines;
            list.push_back({Kestroeditor::dsWarning, {line, 9, line, 14}, u"'value' is unused", u"lint", u"W1"});
        }
        editor->Annotations().SetDiagnostics(u"lint", std::move(list));
    }
    page.ClearScripts();
    const std::size_t at = atTop ? 4 : text.size() - 2;
    std::uint64_t version = 1;
    for (auto _ : state) {
        page.SimulateDocumentChanges({++version, false, {{at, 0, u"x"}}});
        page.SimulateDocumentChanges({++version, false, {{at, 1, u""}}});
    }
    if (diagnostics > 0 && editor->Annotations().Diagnostics().at(u"lint").front().Range.StartColumn != 9) state.SkipWithError("the ranges went astray");
    state.SetItemsProcessed(state.iterations() * 2);  // change events
}

}  // namespace

BENCHMARK(KeyWithDiagnostics)->ArgNames({"diagnostics", "atTop"})->ArgsProduct({{0, 1000, 10000}, {1, 0}});

int main(int argc, char** argv) { return KestroBench::RunQuietBenchmarks(argc, argv); }
