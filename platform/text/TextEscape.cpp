// The escape in one pass over the text: a portable loop, and on x86-64 processors with
// AVX2 a loop that finds the escaped characters of 32 units at a time and copies the runs
// between them with vector stores. What it knows of the table, it derives here from
// EscapeTable.h at compile time.
#include "platform/text/TextEscape.h"

#include "platform/text/CpuFeatures.h"
#include "platform/text/EscapeTable.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Kestro {
namespace {

// The sequence of every ASCII character (empty: it passes unchanged), padded to eight
// units so that it can be stored with one 16-byte write; characters from 128 up never
// change.
struct TEscape {
    std::array<char16_t, 8> Units{};
    std::uint8_t Length = 0;
};
static_assert(MaxEscapeSequenceLength <= std::tuple_size_v<decltype(TEscape::Units)>);

constexpr std::array<TEscape, 128> MakeEscapes() {
    std::array<TEscape, 128> escapes{};
    for (const TEscapeRow& row : EscapeTable) {
        TEscape& escape = escapes[row.Character];
        for (std::size_t i = 0; i < row.Sequence.size(); ++i) escape.Units[i] = row.Sequence[i];
        escape.Length = static_cast<std::uint8_t>(row.Sequence.size());
    }
    return escapes;
}
constexpr std::array<TEscape, 128> Escapes = MakeEscapes();

// Extra length that each ASCII character adds (0 for those that pass unchanged).
constexpr std::array<std::uint8_t, 128> MakeGrowth() {
    std::array<std::uint8_t, 128> growth{};
    for (std::size_t c = 0; c < 128; ++c) growth[c] = Escapes[c].Length == 0 ? 0 : static_cast<std::uint8_t>(Escapes[c].Length - 1);
    return growth;
}
constexpr std::array<std::uint8_t, 128> Growth = MakeGrowth();

inline bool NeedsEscape(char16_t c) noexcept { return c < 128 && Growth[c] != 0; }

// ---- Portable: one unit at a time ------------------------------------------------------

std::size_t EncodedLengthScalar(const char16_t* p, const char16_t* end) noexcept {
    std::size_t length = static_cast<std::size_t>(end - p);
    for (; p != end; ++p) length += *p < 128 ? Growth[*p] : 0;
    return length;
}

// Writes the encoding of [p, end) at `out`, which has room for it; gives the end.
char16_t* EncodeScalar(char16_t* out, const char16_t* p, const char16_t* end) noexcept {
    while (p != end) {
        // Copy the run of characters that pass unchanged in one go.
        const char16_t* run = p;
        while (p != end && !NeedsEscape(*p)) ++p;
        const auto runLength = static_cast<std::size_t>(p - run);
        std::memcpy(out, run, runLength * sizeof(char16_t));
        out += runLength;
        if (p == end) break;
        const TEscape& escape = Escapes[*p];
        std::memcpy(out, escape.Units.data(), escape.Length * sizeof(char16_t));
        out += escape.Length;
        ++p;
    }
    return out;
}

#if KESTRO_TEXT_AVX2
// ---- AVX2: 32 units at a time ----------------------------------------------------------
//
// Each unit is clamped to 0xFF and packed to a byte; a byte is one of the escaped
// characters exactly when the class bits looked up by its low nibble and by its high
// nibble share a bit. A class is the escaped characters that share a high nibble and a
// sequence length (for the table today: 09 0A 0D, 00 08 0C, 22, 26 27, 5C), so a byte's
// bits also tell how much it grows.

struct TClassMasks {
    std::array<std::uint8_t, 16> ByLow{};
    std::array<std::uint8_t, 16> ByHigh{};
    std::uint8_t GrowsByFive = 0;  // the classes of six-unit sequences
};

constexpr TClassMasks MakeClassMasks() {
    TClassMasks masks;
    struct TClass {
        unsigned High;
        std::size_t Length;
    };
    std::array<TClass, 8> classes{};
    std::size_t count = 0;
    for (const TEscapeRow& row : EscapeTable) {
        const unsigned high = row.Character >> 4;
        std::size_t index = 0;
        while (index < count && !(classes[index].High == high && classes[index].Length == row.Sequence.size())) ++index;
        if (index == count) {
            if (count == classes.size()) throw "more classes than bits in a byte";  // not a constant: fails the build
            classes[count++] = {high, row.Sequence.size()};
        }
        const auto bit = static_cast<std::uint8_t>(1u << index);
        masks.ByLow[row.Character & 0x0F] |= bit;
        masks.ByHigh[high] |= bit;
        if (row.Sequence.size() == 6) masks.GrowsByFive |= bit;
    }
    return masks;
}
constexpr TClassMasks ClassMasks = MakeClassMasks();

// The masks find exactly the escaped bytes (units from 0xFF up are clamped to 0xFF, which
// is none of them), and GrowsByFive exactly those of six units; every other sequence is
// two units long (EscapeTable.h), which the length count relies on.
constexpr bool ClassMasksAreExact() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const unsigned bits = ClassMasks.ByLow[byte & 0x0F] & ClassMasks.ByHigh[byte >> 4];
        const std::size_t length = byte < 128 ? Escapes[byte].Length : 0;
        if ((bits != 0) != (length != 0)) return false;
        if (((bits & ClassMasks.GrowsByFive) != 0) != (length == 6)) return false;
    }
    return true;
}
static_assert(ClassMasksAreExact());

template <std::size_t... I>
KESTRO_AVX2_CODE inline __m256i Broadcast(const std::array<std::uint8_t, 16>& bytes, std::index_sequence<I...>) noexcept {
    return _mm256_setr_epi8(static_cast<char>(bytes[I])..., static_cast<char>(bytes[I])...);
}

KESTRO_AVX2_CODE inline __m256i ClassBytes(const char16_t* p, bool inOrder) noexcept {
    const __m256i clamp = _mm256_set1_epi16(0xFF);
    const __m256i a = _mm256_min_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), clamp);
    const __m256i b = _mm256_min_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16)), clamp);
    __m256i bytes = _mm256_packus_epi16(a, b);  // per 128-bit lane: 8 units of a, then 8 of b
    if (inOrder) bytes = _mm256_permute4x64_epi64(bytes, 0xD8);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i byLow = Broadcast(ClassMasks.ByLow, std::make_index_sequence<16>());
    const __m256i byHigh = Broadcast(ClassMasks.ByHigh, std::make_index_sequence<16>());
    const __m256i low = _mm256_and_si256(bytes, nibble);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
    return _mm256_and_si256(_mm256_shuffle_epi8(byLow, low), _mm256_shuffle_epi8(byHigh, high));
}

// Bit i set: the byte i is not zero.
KESTRO_AVX2_CODE inline std::uint32_t NonZero(__m256i bytes) noexcept {
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())));
}

KESTRO_AVX2_CODE inline void Copy32(char16_t* out, const char16_t* p) noexcept {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), b);
}

KESTRO_AVX2_CODE std::size_t EncodedLengthAvx2(const char16_t* p, const char16_t* end) noexcept {
    std::size_t length = static_cast<std::size_t>(end - p);
    for (; end - p >= 32; p += 32) {
        const __m256i classes = ClassBytes(p, false);
        const std::uint32_t escaped = NonZero(classes);
        const std::uint32_t byFive = NonZero(_mm256_and_si256(classes, _mm256_set1_epi8(static_cast<char>(ClassMasks.GrowsByFive))));
        length += static_cast<std::size_t>(_mm_popcnt_u32(escaped)) + 4 * static_cast<std::size_t>(_mm_popcnt_u32(byFive));
    }
    return length + (EncodedLengthScalar(p, end) - static_cast<std::size_t>(end - p));
}

// Encodes the 32-unit blocks of [p, stop) at `out` as EncodeScalar would, as long as 64
// input units remain from the block on (the loads of a block reach up to 63 units past
// its start), and moves `p` past the blocks done; gives the end of the output. Stores
// run up to 32 units past the end of the output, which must have room for them.
KESTRO_AVX2_CODE char16_t* EncodeBlocksAvx2(char16_t* out, const char16_t*& position, const char16_t* stop, const char16_t* end) noexcept {
    // A local copy: the vector stores may alias anything, `position` included, which
    // would keep it in memory.
    const char16_t* p = position;
    while (stop - p >= 32 && end - p >= 64) {
        std::uint32_t escaped = NonZero(ClassBytes(p, true));
        if (escaped == 0) {
            Copy32(out, p);
            out += 32;
            p += 32;
            continue;
        }
        const char16_t* next = p;  // first unit of the block not yet written
        do {
            const char16_t* hit = p + _tzcnt_u32(escaped);
            escaped = _blsr_u32(escaped);
            Copy32(out, next);
            out += hit - next;
            const TEscape& escape = Escapes[*hit];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(escape.Units.data())));
            out += escape.Length;
            next = hit + 1;
        } while (escaped != 0);
        Copy32(out, next);
        out += p + 32 - next;
        p += 32;
    }
    position = p;
    return out;
}

#endif

std::size_t EncodedLength(const char16_t* p, const char16_t* end) noexcept {
#if KESTRO_TEXT_AVX2
    if (HasAvx2()) return EncodedLengthAvx2(p, end);
#endif
    return EncodedLengthScalar(p, end);
}

// Input units encoded per round through the buffer; their encoding, with the room that
// the block encoder's stores run ahead, fits in the buffer.
constexpr std::size_t ChunkUnits = 2048;
constexpr std::size_t ChunkBufferUnits = MaxEscapeSequenceLength * ChunkUnits + 64;

}  // namespace

std::size_t EscapedTextLength(std::u16string_view s) noexcept { return EncodedLength(s.data(), s.data() + s.size()); }

// The text goes in through a small buffer, since growing a string by resize would
// first fill it with zeros.
void ReserveEscapedText(std::u16string& out, std::size_t capacity) {
    // No advice to back it with huge pages: where the system compacts memory for them
    // on demand (the usual setting for pages that ask), taking 200 MB so stalls for far
    // longer than the page faults it spares.
    out.reserve(capacity);
}

void AppendEscapedText(std::u16string& out, std::u16string_view s) {
    ReserveEscapedText(out, out.size() + EscapedTextLength(s));
    AppendEscapedTextInPlace(out, s);
}

void AppendEscapedTextInPlace(std::u16string& out, std::u16string_view s) {
    std::array<char16_t, ChunkBufferUnits> buffer;
    const char16_t* p = s.data();
    const char16_t* const end = p + s.size();
    while (p != end) {
        const char16_t* const stop = end - p > static_cast<std::ptrdiff_t>(ChunkUnits) ? p + ChunkUnits : end;
        char16_t* o = buffer.data();
#if KESTRO_TEXT_AVX2
        if (HasAvx2()) o = EncodeBlocksAvx2(o, p, stop, end);
#endif
        o = EncodeScalar(o, p, stop);
        p = stop;
        out.append(buffer.data(), static_cast<std::size_t>(o - buffer.data()));
    }
}

std::u16string EscapeText(std::u16string_view s) {
    std::u16string escaped;
    AppendEscapedText(escaped, s);
    return escaped;
}

}  // namespace Kestro
