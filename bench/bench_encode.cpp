// JavaScriptStringEncode on 1 MiB and 10 MiB texts (sizes in bytes of UTF-16: 524288 and
// 5242880 code units), side by side with memcpy of the same bytes and with the naive
// encoding of ten replace-all passes, one per character of the escape table, each pass
// making a new string. Two texts: typical C++ source, and a text made only of escaped
// characters. The ratios are printed at the end, with the goals:
//   encode / memcpy       on source code:  at most 4
//   ten passes / encode   on every text:   at least 10
//
// For context, without goals: the encoding appended to a string that keeps its buffer
// (encode_reused: no fresh memory for the result) and a plain copy into a new string
// (copy_new). Fresh memory is costly where page faults are (virtual machines): for the
// 10 MiB text of escaped characters the 42 MB result alone can take longer than the
// encoding; GLIBC_TUNABLES=glibc.malloc.hugetlb=1 lets glibc use huge pages for it.
//
//   bench_encode --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Before measuring, the naive passes and the encoder must give the same text for every
// input; the program aborts otherwise.
#include "platform/text/TextEscape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---- Inputs ----------------------------------------------------------------------------

constexpr std::size_t MiB = 1024 * 1024;

// One line of made-up C++; `random` varies names, numbers and which line comes.
std::u16string SourceLine(std::mt19937& random) {
    static constexpr std::array<std::u16string_view, 8> Names{u"value", u"count", u"fileName", u"options",
                                                              u"buffer", u"line", u"index", u"result"};
    std::uniform_int_distribution<std::size_t> pickName(0, Names.size() - 1);
    std::uniform_int_distribution<int> pickNumber(0, 999);
    const std::u16string name(Names[pickName(random)]);
    const std::u16string other(Names[pickName(random)]);
    std::u16string number;
    for (const char c : std::to_string(pickNumber(random))) number += static_cast<char16_t>(c);
    switch (std::uniform_int_distribution<int>(0, 15)(random)) {
    case 0: return u"#include <" + name + u".h>\n";
    case 1: return u"// Reads the " + name + u" & checks it's not empty; \"" + other + u"\" is kept.\n";
    case 2: return u"static const char* const " + name + u"Path = \"C:\\\\Program Files\\\\Kestro\\\\" + other + u".ini\";\n";
    case 3: return u"int Parse" + name + u"(const std::string& " + name + u", std::vector<int>& " + other + u") {\n";
    case 4: return u"\tconst auto separator = " + name + u".find('=');\n";
    case 5: return u"\tif (" + name + u" == std::string::npos && !" + other + u".empty()) return -" + number + u";\n";
    case 6: return u"\tstd::printf(\"%s=%d\\n\", " + name + u".c_str(), " + other + u");\n";
    case 7: return u"    for (std::size_t i = 0; i < " + name + u".size(); ++i) " + other + u" += " + name + u"[i] * " + number + u";\n";
    case 8: return u"\t\tthrow std::runtime_error(\"unexpected '\\\\' in \\\"\" + " + name + u" + \"\\\"\");\n";
    case 9: return u"\t\tif (c == '\\'' || c == '\\t') ++" + name + u";\n";
    case 10: return u"    " + name + u" = " + other + u" & 0x" + number + u"u;  // mask\n";
    case 11: return u"    }\n";
    case 12: return u"\n";
    case 13: return u"}  // namespace " + name + u"\n";
    case 14: return u"    return " + name + u" ? " + other + u" : " + number + u";\n";
    default: return u"class T" + name + u" final : public TBase<" + other + u"> {\n";
    }
}

// Typical source code of `units` UTF-16 code units.
std::u16string SourceText(std::size_t units) {
    std::mt19937 random(20261222);
    std::u16string text;
    text.reserve(units + 256);
    while (text.size() < units) text += SourceLine(random);
    text.resize(units);
    return text;
}

// `units` code units, each one of the ten characters of the escape table.
std::u16string EscapedText(std::size_t units) {
    static constexpr std::array<char16_t, 10> Escaped{u'\\', u'\r', u'\n', u'"', u'\'', u'&', u'\t', u'\b', u'\f', u'\0'};
    std::mt19937 random(20261223);
    std::uniform_int_distribution<std::size_t> pick(0, Escaped.size() - 1);
    std::u16string text(units, u'\0');
    for (char16_t& unit : text) unit = Escaped[pick(random)];
    return text;
}

// ---- The naive reference ---------------------------------------------------------------

// A new string: `s` with every `from` replaced by `to`, scanning from the start; what
// was put in is not looked at again.
std::u16string ReplaceAll(const std::u16string& s, char16_t from, std::u16string_view to) {
    std::u16string result;
    std::size_t start = 0;
    for (std::size_t hit = s.find(from); hit != std::u16string::npos; hit = s.find(from, start)) {
        result.append(s, start, hit - start);
        result.append(to);
        start = hit + 1;
    }
    result.append(s, start, std::u16string::npos);
    return result;
}

// The escape table applied as ten passes, in table order, each on the previous result.
std::u16string TenPasses(const std::u16string& s) {
    std::u16string r = ReplaceAll(s, u'\\', u"\\\\");
    r = ReplaceAll(r, u'\r', u"\\r");
    r = ReplaceAll(r, u'\n', u"\\n");
    r = ReplaceAll(r, u'"', u"\\\"");
    r = ReplaceAll(r, u'\'', u"\\u0027");
    r = ReplaceAll(r, u'&', u"\\u0026");
    r = ReplaceAll(r, u'\t', u"\\t");
    r = ReplaceAll(r, u'\b', u"\\u0008");
    r = ReplaceAll(r, u'\f', u"\\u000C");
    r = ReplaceAll(r, u'\0', u"\\u0000");
    return r;
}

// ---- Benchmarks ------------------------------------------------------------------------

struct TInput {
    std::string Name;  // "source/1MiB", ...
    std::u16string Text;
};

std::vector<TInput> MakeInputs() {
    std::vector<TInput> inputs;
    for (const std::size_t bytes : {1 * MiB, 10 * MiB}) {
        const std::string size = std::to_string(bytes / MiB) + "MiB";
        inputs.push_back({"source/" + size, SourceText(bytes / sizeof(char16_t))});
        inputs.push_back({"escaped/" + size, EscapedText(bytes / sizeof(char16_t))});
    }
    return inputs;
}

// The encoder and the ten passes must agree on every input before anything is timed.
void CheckSameOutput(const std::vector<TInput>& inputs) {
    for (const TInput& input : inputs) {
        const std::u16string fast = Kestro::EscapeText(input.Text);
        const std::u16string naive = TenPasses(input.Text);
        if (fast != naive) {
            std::size_t at = 0;
            while (at < fast.size() && at < naive.size() && fast[at] == naive[at]) ++at;
            std::fprintf(stderr, "%s: JavaScriptStringEncode differs from the ten passes at unit %zu\n", input.Name.c_str(), at);
            std::abort();
        }
    }
}

void Memcpy(benchmark::State& state, const std::u16string& text) {
    const std::size_t bytes = text.size() * sizeof(char16_t);
    std::vector<char16_t> target(text.size());
    for (auto _ : state) {
        std::memcpy(target.data(), text.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Encode(benchmark::State& state, const std::u16string& text) {
    for (auto _ : state) {
        std::u16string encoded = Kestro::EscapeText(text);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// Context: the encoding into a string that keeps its buffer from run to run, without the
// cost of fresh memory for the result.
void EncodeReused(benchmark::State& state, const std::u16string& text) {
    std::u16string encoded;
    for (auto _ : state) {
        encoded.clear();
        Kestro::AppendEscapedText(encoded, text);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// Context: a copy of the text into a new string, fresh memory included.
void CopyNew(benchmark::State& state, const std::u16string& text) {
    for (auto _ : state) {
        std::u16string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

void TenReplaceAllPasses(benchmark::State& state, const std::u16string& text) {
    for (auto _ : state) {
        std::u16string encoded = TenPasses(text);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// ---- Ratios ----------------------------------------------------------------------------

// Passes everything on to the console and keeps the real time per iteration of each run
// (the mean, when repetitions are asked for).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            fTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    [[nodiscard]] const std::map<std::string, double>& Times() const noexcept { return fTimes; }

private:
    std::map<std::string, double> fTimes;  // benchmark name without aggregate suffix
};

// Prints one ratio, with its goal when it has one; false when it misses the goal.
bool PrintRatio(const std::map<std::string, double>& times, const std::string& over, const std::string& under,
                const char* goal = nullptr, bool (*met)(double) = nullptr) {
    const auto a = times.find(over);
    const auto b = times.find(under);
    if (a == times.end() || b == times.end() || b->second <= 0) return true;  // filtered out
    const double ratio = a->second / b->second;
    const bool ok = met == nullptr || met(ratio);
    std::printf("%-28s / %-28s = %8.2f", over.c_str(), under.c_str(), ratio);
    if (goal != nullptr) std::printf("   goal %s: %s", goal, ok ? "met" : "MISSED");
    std::printf("\n");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<TInput> inputs = MakeInputs();
    CheckSameOutput(inputs);
    for (const TInput& input : inputs) {
        const auto escaped = static_cast<std::size_t>(std::count_if(input.Text.begin(), input.Text.end(), [](char16_t c) {
            return Kestro::EscapedTextLength(std::u16string_view(&c, 1)) > 1;
        }));
        std::printf("%-14s %8zu units, %8zu of them escaped, %9zu units encoded\n", input.Name.c_str(), input.Text.size(), escaped,
                    Kestro::EscapedTextLength(input.Text));
    }
    for (const TInput& input : inputs) {
        benchmark::RegisterBenchmark(("memcpy/" + input.Name).c_str(), Memcpy, std::cref(input.Text))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("encode/" + input.Name).c_str(), Encode, std::cref(input.Text))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("encode_reused/" + input.Name).c_str(), EncodeReused, std::cref(input.Text))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("copy_new/" + input.Name).c_str(), CopyNew, std::cref(input.Text))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ten_passes/" + input.Name).c_str(), TenReplaceAllPasses, std::cref(input.Text))
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios of real time per run:\n");
    bool allMet = true;
    for (const TInput& input : inputs) {
        if (input.Name.rfind("source/", 0) == 0)
            allMet &= PrintRatio(reporter.Times(), "encode/" + input.Name, "memcpy/" + input.Name, "<= 4",
                                 [](double r) { return r <= 4.0; });
    }
    for (const TInput& input : inputs)
        allMet &= PrintRatio(reporter.Times(), "ten_passes/" + input.Name, "encode/" + input.Name, ">= 10",
                             [](double r) { return r >= 10.0; });
    std::printf("Context, without goals:\n");
    for (const TInput& input : inputs) {
        PrintRatio(reporter.Times(), "encode_reused/" + input.Name, "memcpy/" + input.Name);
        PrintRatio(reporter.Times(), "encode/" + input.Name, "copy_new/" + input.Name);
    }
    std::printf("%s\n", allMet ? "All goals met." : "Some goals missed.");
    return 0;
}
