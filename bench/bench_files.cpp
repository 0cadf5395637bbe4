// Whole-file text read and write of 10 MB files, side by side with a plain byte read
// and write of the same bytes.
//
// The plain read is open, fstat, one read into an uncleared buffer, close. The plain
// write is open with O_TRUNC over the existing file, write, close; "Durable" adds one
// fsync of the file, the least a program must do to know its bytes are on the device.
// "PlainReadWidened" adds the cheapest way to make UTF-16 of the bytes (one unit per
// byte, no checks), the floor for any read that gives a UTF-16 text.
// The text write is measured twice: as it runs (temporary file, fsync, rename, fsync of
// the folder) and with both fsync calls replaced by no-ops, which isolates the cost of
// encoding plus temporary file and rename from the cost of durability.
//
// Texts: "Source" is program text, ASCII but for a comment line with two non-ASCII
// characters every three lines; "Cyrillic" is mostly two-byte UTF-8, the slow case.
#include "platform/files/FileServices.h"
#include "platform/files/FileSystemCalls.h"
#include "platform/text/Unicode.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr std::size_t FileSize = 10 * 1000 * 1000;

enum TTextKind { Source = 0, Cyrillic = 1 };

std::string MakeBytes(TTextKind kind) {
    const std::string line = kind == Source
        ? "    for (std::size_t i = 0; i < count; ++i) total += values[i] * weight;\n"
          "    if (total > limit) return Report(total, \"over the limit\");\n"
          "    // caf\xC3\xA9: the weights come from the \xE2\x82\xAC table\n"
        : "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80! "
          "\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 \xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82\xD0\xB0.\n";
    std::string bytes;
    bytes.reserve(FileSize + line.size());
    while (bytes.size() + line.size() <= FileSize) bytes += line;
    return bytes;
}

/// A folder for the benchmark's files on the disk of the temporary folder, removed
/// with everything in it at exit.
struct TBenchFolder {
    fs::path Path = fs::temp_directory_path() / ("kestro-bench-files-" + std::to_string(::getpid()));
    TBenchFolder() { fs::create_directories(Path); }
    ~TBenchFolder() {
        std::error_code error;
        fs::remove_all(Path, error);
    }
};

const fs::path& Folder() {
    static const TBenchFolder folder;
    return folder.Path;
}

struct TFixture {
    std::string Bytes;
    std::u16string Text;
    fs::path Path;
};

const TFixture& Fixture(TTextKind kind) {
    static TFixture fixtures[2];
    TFixture& fixture = fixtures[kind];
    if (fixture.Bytes.empty()) {
        fixture.Bytes = MakeBytes(kind);
        fixture.Text = Kestro::Utf8ToUtf16(fixture.Bytes);
        fixture.Path = Folder() / (kind == Source ? "source.txt" : "cyrillic.txt");
        Kestro::TFile::WriteAllText(Kestro::Utf8ToUtf16(fixture.Path.string()), fixture.Text);
    }
    return fixture;
}

void Label(benchmark::State& state, TTextKind kind) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Fixture(kind).Bytes.size()));
    state.SetLabel(kind == Source ? "Source" : "Cyrillic");
}

// The plain byte read: open, fstat, one read into a buffer that is not cleared, close.
std::unique_ptr<char[]> ReadBytes(benchmark::State& state, const std::string& path, std::size_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    ::fstat(fd, &status);
    size = static_cast<std::size_t>(status.st_size);
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    if (::read(fd, buffer.get(), size) != static_cast<ssize_t>(size)) state.SkipWithError("short read");
    ::close(fd);
    return buffer;
}

void PlainRead(benchmark::State& state) {
    const auto kind = static_cast<TTextKind>(state.range(0));
    const TFixture& fixture = Fixture(kind);
    for (auto _ : state) {
        std::size_t size = 0;
        const auto buffer = ReadBytes(state, fixture.Path, size);
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    Label(state, kind);
}

// The floor for any read that gives UTF-16: the plain read, then every byte widened to
// one unit with no decoding and no checks (right for ASCII only).
void PlainReadWidened(benchmark::State& state) {
    const auto kind = static_cast<TTextKind>(state.range(0));
    const TFixture& fixture = Fixture(kind);
    for (auto _ : state) {
        std::size_t size = 0;
        const auto buffer = ReadBytes(state, fixture.Path, size);
        std::u16string text(buffer.get(), buffer.get() + size);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    Label(state, kind);
}

void TextRead(benchmark::State& state) {
    const auto kind = static_cast<TTextKind>(state.range(0));
    const TFixture& fixture = Fixture(kind);
    const std::u16string path = Kestro::Utf8ToUtf16(fixture.Path.string());
    for (auto _ : state) {
        std::u16string text = Kestro::TFile::ReadAllText(path);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    Label(state, kind);
}

void PlainWrite(benchmark::State& state, bool durable) {
    const auto kind = static_cast<TTextKind>(state.range(0));
    const TFixture& fixture = Fixture(kind);
    const fs::path path = Folder() / "plain.txt";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (::write(fd, fixture.Bytes.data(), fixture.Bytes.size()) != static_cast<ssize_t>(fixture.Bytes.size()))
            state.SkipWithError("short write");
        if (durable) ::fsync(fd);
        ::close(fd);
    }
    Label(state, kind);
}

void TextWrite(benchmark::State& state, bool durable) {
    const auto kind = static_cast<TTextKind>(state.range(0));
    const TFixture& fixture = Fixture(kind);
    const std::u16string path = Kestro::Utf8ToUtf16((Folder() / "text.txt").string());
    Kestro::TFileSystemCalls calls;
    if (!durable) calls.Fsync = [](int) { return 0; };
    const Kestro::TFileSystemCallsOverride without(std::move(calls));
    for (auto _ : state) Kestro::TFile::WriteAllText(path, fixture.Text);
    Label(state, kind);
}

void PlainWriteNoFsync(benchmark::State& state) { PlainWrite(state, false); }
void PlainWriteDurable(benchmark::State& state) { PlainWrite(state, true); }
void TextWriteNoFsync(benchmark::State& state) { TextWrite(state, false); }
void TextWriteDurable(benchmark::State& state) { TextWrite(state, true); }

// Encoding and decoding alone, in memory, for the share of the transcoder.
void DecodeOnly(benchmark::State& state) {
    const auto kind = static_cast<TTextKind>(state.range(0));
    for (auto _ : state) {
        std::u16string text = Kestro::Utf8ToUtf16(Fixture(kind).Bytes);
        benchmark::DoNotOptimize(text.data());
    }
    Label(state, kind);
}
void EncodeOnly(benchmark::State& state) {
    const auto kind = static_cast<TTextKind>(state.range(0));
    for (auto _ : state) {
        std::string bytes = Kestro::Utf16ToUtf8(Fixture(kind).Text);
        benchmark::DoNotOptimize(bytes.data());
    }
    Label(state, kind);
}

BENCHMARK(PlainRead)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainReadWidened)->Arg(Source)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextRead)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeOnly)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainWriteNoFsync)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextWriteNoFsync)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EncodeOnly)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainWriteDurable)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextWriteDurable)->Arg(Source)->Arg(Cyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
