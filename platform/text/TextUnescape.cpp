// The inverse of the escape in one pass over the text: a portable loop, and on x86-64
// processors with AVX2 a loop over blocks of eight units. What it knows of the table
// (which letter follows a backslash in a two-unit sequence, which digits follow "\u"),
// it derives here from EscapeTable.h at compile time.
#include "platform/text/TextEscape.h"

#include "platform/text/CpuFeatures.h"
#include "platform/text/EscapeTable.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Kestro {
namespace {

// Drops one enclosing pair of double quotes; anything between them stays as it is.
std::u16string_view Unquote(std::u16string_view s) noexcept {
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') return s.substr(1, s.size() - 2);
    return s;
}

// ---- What the table gives the inverse --------------------------------------------------

// The two-unit sequences: a backslash and a letter.
struct TTwoUnitSequence {
    char16_t Letter;
    char16_t Character;
    TLetterCase ReadBack;
};
constexpr std::size_t TwoUnitCount = [] {
    std::size_t count = 0;
    for (const TEscapeRow& row : EscapeTable) count += row.Sequence.size() == 2 ? 1 : 0;
    return count;
}();
constexpr std::array<TTwoUnitSequence, TwoUnitCount> TwoUnitSequences = [] {
    std::array<TTwoUnitSequence, TwoUnitCount> sequences{};
    std::size_t count = 0;
    for (const TEscapeRow& row : EscapeTable)
        if (row.Sequence.size() == 2) sequences[count++] = {row.Sequence[1], row.Character, row.ReadBack};
    return sequences;
}();

// The six-unit sequences ("\u" and four digits) are told by their four digits read as
// one number, compared at once.
constexpr std::uint64_t Digits(const char16_t* digits) noexcept {
    return std::uint64_t{digits[0]} | std::uint64_t{digits[1]} << 16 | std::uint64_t{digits[2]} << 32 |
           std::uint64_t{digits[3]} << 48;
}
// The same number read from the text: one load where the units lie in memory in that order.
inline std::uint64_t DigitsAt(const char16_t* digits) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t number;
        std::memcpy(&number, digits, sizeof number);
        return number;
    } else {
        return Digits(digits);
    }
}

// What a backslash begins, looked up by the unit after it (0: no two-unit sequence; none
// stands for character 0), and by the last unit of a six-unit sequence. One object, so
// that the decoding loop keeps one address for both.
struct TSequenceTables {
    std::array<char16_t, 128> ByLetter{};
    struct TLong {
        std::uint64_t Digits = ~std::uint64_t{0};  // no text matches: its last unit is below 128
        char16_t Character = 0;
        TLetterCase ReadBack = TLetterCase::Exact;
    };
    std::array<TLong, 128> ByLastUnit{};
};
constexpr TSequenceTables Sequences = [] {
    TSequenceTables tables;
    for (const TTwoUnitSequence& sequence : TwoUnitSequences) {
        if (sequence.Letter >= 128 || sequence.Character == 0) throw "a two-unit sequence the table cannot hold";  // fails the build
        tables.ByLetter[sequence.Letter] = sequence.Character;
        if (sequence.ReadBack == TLetterCase::Either) tables.ByLetter[CapitalOf(sequence.Letter)] = sequence.Character;
    }
    for (const TEscapeRow& row : EscapeTable) {
        if (row.Sequence.size() != 6) continue;
        TSequenceTables::TLong& entry = tables.ByLastUnit[row.Sequence[5] & 0x7F];
        if (entry.Digits != ~std::uint64_t{0}) throw "two six-unit sequences end in the same unit";  // fails the build
        entry = {Digits(row.Sequence.data() + 2), row.Character, row.ReadBack};
    }
    return tables;
}();

// Decodes the escape sequence that begins with the backslash at `p`: writes its character
// at `out` and gives the position after the sequence; a backslash that begins no
// sequence is written as it is. `end` bounds the text.
inline const char16_t* DecodeSequence(const char16_t* p, const char16_t* end, char16_t*& out) noexcept {
    const std::size_t available = static_cast<std::size_t>(end - p);
    if (available >= 2) {
        const char16_t letter = p[1];
        if (letter < 128 && Sequences.ByLetter[letter] != 0) {
            *out++ = Sequences.ByLetter[letter];
            return p + 2;
        }
        if ((letter == u'u' || letter == u'U') && available >= 6 && p[5] < 128) {
            const TSequenceTables::TLong& sequence = Sequences.ByLastUnit[p[5]];
            if (DigitsAt(p + 2) == sequence.Digits && (letter == u'u' || sequence.ReadBack == TLetterCase::Either)) {
                *out++ = sequence.Character;
                return p + 6;
            }
        }
    }
    *out++ = u'\\';
    return p + 1;
}

// ---- Portable: one unit or one sequence at a time --------------------------------------

char16_t* UnescapeScalar(char16_t* out, const char16_t* p, const char16_t* const end) noexcept {
    while (p != end) {
        if (*p == u'\\') {
            p = DecodeSequence(p, end, out);
        } else {
            *out++ = *p++;
        }
    }
    return out;
}

#if KESTRO_TEXT_AVX2
// ---- AVX2: eight units at a time -------------------------------------------------------
//
// 128-bit code, but in the AVX encoding: three-operand forms and single-instruction
// blends make the block loop about a fifth shorter than in SSSE3.

// Byte shuffles that gather the units whose bits are set in an 8-bit mask to the front.
struct TGather {
    std::uint8_t Bytes[16];
};
constexpr std::array<TGather, 256> MakeGathers() {
    std::array<TGather, 256> gathers{};
    for (unsigned keep = 0; keep < 256; ++keep) {
        unsigned to = 0;
        for (unsigned unit = 0; unit < 8; ++unit) {
            if ((keep >> unit & 1u) == 0) continue;
            gathers[keep].Bytes[to++] = static_cast<std::uint8_t>(2 * unit);
            gathers[keep].Bytes[to++] = static_cast<std::uint8_t>(2 * unit + 1);
        }
        while (to < 16) gathers[keep].Bytes[to++] = 0x80;  // zero
    }
    return gathers;
}

// The backslashes that begin a sequence, among those of an 8-bit mask, when every
// sequence is two units long: in a run of backslashes every second one is a letter.
constexpr std::array<std::uint8_t, 256> MakeSequenceStarts() {
    std::array<std::uint8_t, 256> starts{};
    for (unsigned backslashes = 0; backslashes < 256; ++backslashes) {
        for (unsigned unit = 0; unit < 8; ++unit) {
            if ((backslashes >> unit & 1u) == 0) continue;
            starts[backslashes] = static_cast<std::uint8_t>(starts[backslashes] | 1u << unit);
            ++unit;  // its letter
        }
    }
    return starts;
}
alignas(16) constexpr std::array<TGather, 256> Gathers = MakeGathers();
constexpr std::array<std::uint8_t, 256> SequenceStarts = MakeSequenceStarts();

KESTRO_AVX2_CODE inline void Copy8(char16_t* to, const char16_t* from) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// One bit per 16-bit lane of a compare result.
KESTRO_AVX2_CODE inline unsigned LaneMask(__m128i lanes) noexcept {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lanes, _mm_setzero_si128())));
}

// Lanes whose unit is the letter of a two-unit sequence, and what each such letter
// stands for (other lanes keep their unit): one compare per letter of the table, the
// letters that read back in either case compared with their case bit set.
template <std::size_t I>
KESTRO_AVX2_CODE inline __m128i IsLetter(__m128i letters, __m128i folded) noexcept {
    constexpr TTwoUnitSequence sequence = TwoUnitSequences[I];
    return _mm_cmpeq_epi16(sequence.ReadBack == TLetterCase::Either ? folded : letters,
                           _mm_set1_epi16(static_cast<short>(sequence.Letter)));
}
template <std::size_t... I>
KESTRO_AVX2_CODE inline __m128i TwoUnitLetters(__m128i letters, __m128i folded, std::index_sequence<I...>) noexcept {
    return (IsLetter<I>(letters, folded) | ...);
}
template <std::size_t I>
KESTRO_AVX2_CODE inline __m128i DecodeLetter(__m128i decoded, __m128i letters, __m128i folded) noexcept {
    constexpr TTwoUnitSequence sequence = TwoUnitSequences[I];
    if constexpr (sequence.Character == sequence.Letter) {
        return decoded;  // stands for itself
    } else {
        return _mm_blendv_epi8(decoded, _mm_set1_epi16(static_cast<short>(sequence.Character)), IsLetter<I>(letters, folded));
    }
}
template <std::size_t... I>
KESTRO_AVX2_CODE inline __m128i DecodedLetters(__m128i letters, __m128i folded, std::index_sequence<I...>) noexcept {
    __m128i decoded = letters;
    ((decoded = DecodeLetter<I>(decoded, letters, folded)), ...);
    return decoded;
}
constexpr auto EveryTwoUnitSequence = std::make_index_sequence<TwoUnitCount>();

// Eight units at a time. In a block whose every sequence is two units long (a backslash
// and a letter of TwoUnitSequences) each sequence's backslash takes the character that its
// letter stands for, the letters are dropped and the rest is gathered to the front, with
// no branch per sequence. Other blocks go sequence by sequence, copying the runs between
// them eight units at a time.
KESTRO_AVX2_CODE char16_t* UnescapeBlocks(char16_t* out, const char16_t* p, const char16_t* const end) noexcept {
    const __m128i backslash = _mm_set1_epi16(u'\\');
    const __m128i caseBit = _mm_set1_epi16(0x20);
    // Reads reach p + 15 (a run copied from inside the block); writes of 8 units stay
    // inside the output, which is never ahead of the input.
    // 1 when the first unit of the block is the letter of a sequence that began in the
    // block before: it is dropped, and it begins nothing. The next block always starts 8
    // units on, so that its loads never wait for this block's result.
    unsigned carry = 0;
    while (end - p >= 16) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A block without a backslash takes the same way as one with two-unit sequences
        // only: a branch for it would be mispredicted in most source text.
        const unsigned allBackslashes = LaneMask(_mm_cmpeq_epi16(units, backslash));
        // Lane i of `letters` is the unit after unit i.
        const __m128i letters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i folded = _mm_or_si128(letters, caseBit);
        const unsigned twoUnitLetters = LaneMask(TwoUnitLetters(letters, folded, EveryTwoUnitSequence));
        // Both lookups are independent of the carry; only the choice between them is not.
        const unsigned startsAfterCarry = SequenceStarts[allBackslashes & ~1u];
        const unsigned starts = carry != 0 ? startsAfterCarry : SequenceStarts[allBackslashes];
        if ((starts & ~twoUnitLetters) == 0) {
            const __m128i decoded = DecodedLetters(letters, folded, EveryTwoUnitSequence);
            const __m128i laneBits = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
            const __m128i isStart =
                _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(static_cast<short>(starts)), laneBits), laneBits);
            const __m128i merged = _mm_blendv_epi8(units, decoded, isStart);
            const unsigned keep = ~(starts << 1 | carry) & 0xFFu;
            const __m128i gather = _mm_load_si128(reinterpret_cast<const __m128i*>(Gathers[keep].Bytes));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(merged, gather));
            out += __builtin_popcount(keep);
            carry = starts >> 7;  // a sequence in the last unit takes the next one along
            p += 8;
            continue;
        }
        // Sequence by sequence, from after the carried letter; a sequence may end beyond
        // the block, and the next block starts where it ends.
        unsigned mask = allBackslashes & ~carry;
        unsigned done = carry;  // units of the block already decoded
        do {
            const auto at = static_cast<unsigned>(__builtin_ctz(mask));
            Copy8(out, p + done);
            out += at - done;
            done = static_cast<unsigned>(DecodeSequence(p + at, end, out) - p);
            mask = done >= 8 ? 0 : mask & (~0u << done);
        } while (mask != 0);
        if (done < 8) {
            Copy8(out, p + done);
            out += 8 - done;
            done = 8;
        }
        p += done;
        carry = 0;
    }
    p += carry;
    return UnescapeScalar(out, p, end);
}

#endif

// Writes the unescaped form of [p, end) at `out`, which has room for end - p units
// (unescaping never lengthens a text); gives the end of what was written. The output
// may not overlap the input.
char16_t* UnescapeInto(char16_t* out, const char16_t* p, const char16_t* const end) noexcept {
#if KESTRO_TEXT_AVX2
    if (HasAvx2()) return UnescapeBlocks(out, p, end);
#endif
    return UnescapeScalar(out, p, end);
}

}  // namespace

void AssignUnescapedText(std::u16string& out, std::u16string_view s) {
    const std::u16string_view inner = Unquote(s);
    // Growing only fills the part beyond the current length, so a buffer that already
    // holds a text of about this size is reused without touching it twice.
    out.resize(inner.size());
    char16_t* const begin = out.data();
    char16_t* const written = UnescapeInto(begin, inner.data(), inner.data() + inner.size());
    out.resize(static_cast<std::size_t>(written - begin));
}

std::u16string UnescapeText(std::u16string_view s) {
    std::u16string unescaped;
    AssignUnescapedText(unescaped, s);
    return unescaped;
}

}  // namespace Kestro
