// Handling a "content_change" page message of C++ source text (1 and 10 million
// characters, typical and escape-dense), against memcpy of the same message bytes.
// The ratio of each run to the memcpy run of the same message is printed at the end.
//
//   bench_messages --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "platform/text/TextEscape.h"
#include "component/KestroEditor.h"
#include "platform/browser/BrowserEngine.h"
#include "bench/QuietBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Lines of ordinary source code: 4-blank indents, few quotes. Drawn at random, they
// give about one escaped character in 25, as in the standard library's headers.
constexpr std::array<std::u16string_view, 20> TypicalLines{{
    u"#include <vector>\n",
    u"class Parser {\n",
    u"public:\n",
    u"    explicit Parser(std::size_t capacity) : fCapacity(capacity) {}\n",
    u"    // Keeps the last value seen, so that a repeated key costs nothing.\n",
    u"    int Compute(int left, int right) const { return left * right + fOffset; }\n",
    u"    void Reset() noexcept { fCount = 0; }\n",
    u"    for (auto& item : items) {\n",
    u"        total += item.size();\n",
    u"        if (index >= fCapacity) throw std::out_of_range(\"index\");\n",
    u"    static constexpr int DefaultSize = 64;\n",
    u"    std::vector<std::pair<int, int>> ranges;\n",
    u"    return std::accumulate(values.begin(), values.end(), 0);\n",
    u"    if (first != last && *first == value) ++first;\n",
    u"\tconst auto separator = line.find('=');\n",
    u"    std::printf(\"%s=%s\\n\", key.c_str(), value.c_str());\n",
    u"    }\n",
    u"\n",
    u"private:\n",
    u"};  // class Parser\n",
}};

// Lines dense with what the page escapes: paths with backslashes, quoted strings, tabs,
// apostrophes and ampersands; about one escaped character in 12.
constexpr std::array<std::u16string_view, 12> DenseLines{{
    u"#include <string>\n",
    u"// Reads the settings file & applies the user's choices.\n",
    u"static const char* const DefaultPath = \"C:\\\\Program Files\\\\Kestro\\\\settings.ini\";\n",
    u"int ParseLine(const std::string& line, std::map<std::string, std::string>& values) {\n",
    u"\tconst auto separator = line.find('=');\n",
    u"\tif (separator == std::string::npos && !line.empty()) return -1;\n",
    u"\tstd::printf(\"%s=%s\\n\", key.c_str(), value.c_str());\n",
    u"    for (std::size_t i = 0; i < values.size(); ++i) total += weights[i] * 0.5;\n",
    u"\t\tthrow std::runtime_error(\"unexpected '\\\\' in \\\"\" + name + \"\\\"\");\n",
    u"    }\n",
    u"\n",
    u"}  // namespace settings\n",
}};

enum TTextKind : std::int64_t { tkTypical, tkDense };

template <std::size_t N>
std::u16string SourceText(const std::array<std::u16string_view, N>& lines, std::size_t length) {
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, N - 1);
    std::u16string text;
    text.reserve(length + 128);
    while (text.size() < length) text += lines[pick(random)];
    text.resize(length);
    return text;
}

// Delivers one message again and again, as if the page posted the same text each time.
class TReplayEngine : public Kestro::TBrowserEngine {
public:
    explicit TReplayEngine(std::u16string message) : fArgs(Kestro::TWebMessageReceivedEventArgs::FromString(std::move(message))) {}
    void Navigate(const std::u16string&) override {}
    void ExecuteScript(std::u16string) override {}
    void Replay() { DeliverWebMessage(fArgs); }

private:
    Kestro::TWebMessageReceivedEventArgs fArgs;
};

struct TMessage {
    std::u16string Text;  // the whole message
    std::size_t Bytes() const { return Text.size() * sizeof(char16_t); }
};

// The message for the benchmark's arguments: source length, text kind.
const TMessage& ContentMessage(const benchmark::State& state) {
    static std::map<std::pair<std::int64_t, std::int64_t>, TMessage> cache;
    const auto length = static_cast<std::size_t>(state.range(0));
    auto [it, added] = cache.try_emplace({state.range(0), state.range(1)});
    if (added) {
        const std::u16string text = state.range(1) == tkDense ? SourceText(DenseLines, length) : SourceText(TypicalLines, length);
        it->second.Text = u"content_change;" + Kestro::EscapeText(text);
    }
    return it->second;
}

void Memcpy(benchmark::State& state) {
    const TMessage& message = ContentMessage(state);
    std::vector<char16_t> target(message.Text.size());
    for (auto _ : state) {
        std::memcpy(target.data(), message.Text.data(), message.Bytes());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.Bytes()));
}

// The whole handling: the string read, the kind, the cut, the decoding into Content
// and, when `withHandler`, OnEditorContentChange with its own copy of the text.
void HandleContentChange(benchmark::State& state, bool withHandler) {
    const TMessage& message = ContentMessage(state);
    auto engine = std::make_unique<TReplayEngine>(message.Text);
    TReplayEngine& page = *engine;
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    std::size_t seen = 0;
    if (withHandler) editor->SetOnEditorContentChange([&seen](Kestro::TObject&, std::u16string content) { seen += content.size(); });
    for (auto _ : state) {
        page.Replay();
        benchmark::DoNotOptimize(editor->Content().data());
        benchmark::ClobberMemory();
    }
    if (editor->Content().size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("content not decoded");
    benchmark::DoNotOptimize(seen);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.Bytes()));
}

// Decoding alone, into a buffer that is reused as Content's is.
void Decode(benchmark::State& state) {
    const TMessage& message = ContentMessage(state);
    const std::u16string_view escaped = std::u16string_view(message.Text).substr(message.Text.find(u';') + 1);
    std::u16string target;
    for (auto _ : state) {
        Kestro::AssignUnescapedText(target, escaped);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.Bytes()));
}

void HandleWithHandler(benchmark::State& state) { HandleContentChange(state, true); }
void HandleWithoutHandler(benchmark::State& state) { HandleContentChange(state, false); }

constexpr std::int64_t OneMB = 1'000'000;
constexpr std::int64_t TenMB = 10'000'000;

void Sizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t kind : {tkTypical, tkDense})
        for (const std::int64_t length : {OneMB, TenMB}) benchmark->Args({length, kind});
    benchmark->ArgNames({"chars", "dense"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(Decode)->Apply(Sizes);
BENCHMARK(HandleWithHandler)->Apply(Sizes);
BENCHMARK(HandleWithoutHandler)->Apply(Sizes);

// Prints each handling run's time as a multiple of the memcpy run of the same size.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")) continue;
            fTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nTime as a multiple of memcpy of the same message bytes:\n");
        for (const auto& [name, time] : fTimes) {
            const std::size_t slash = name.find('/');
            if (name.rfind("Memcpy", 0) == 0 || slash == std::string::npos) continue;
            std::string baseline = "Memcpy" + name.substr(slash);
            const auto found = fTimes.find(baseline);
            if (found == fTimes.end() || found->second <= 0) continue;
            std::printf("  %-40s %6.2fx\n", name.c_str(), time / found->second);
        }
    }

private:
    std::map<std::string, double> fTimes;
};

}  // namespace

int main(int argc, char** argv) {
    TRatioReporter reporter;
    return KestroBench::RunQuietBenchmarks(argc, argv, &reporter);
}
