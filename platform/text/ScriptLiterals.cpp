#include "platform/text/ScriptLiterals.h"

#include <algorithm>
#include <optional>

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define KESTRO_LITERALS_SSE2 1
#include <emmintrin.h>
#else
#define KESTRO_LITERALS_SSE2 0
#endif

namespace Kestro {
namespace {

constexpr bool IsRawLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }
constexpr bool IsLineTerminator(char16_t c) { return IsRawLineBreak(c) || c == 0x2028 || c == 0x2029; }
constexpr bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || IsLineTerminator(c) || c == 0xFEFF || c == 0xA0; }
constexpr bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// UTF-8 written into a string, pairing surrogates; an unpaired one fails the text. The
// string reserves once for the longest an ASCII text could be (escapes only shorten it)
// and grows its size a step ahead of the writes, so that no page is touched twice and
// none that the text does not need; Finish cuts it to what was written.
class TUtf8Writer {
public:
    TUtf8Writer(std::string& out, std::size_t units) : fOut(out) { fOut.reserve(units); }

    bool Unit(char16_t u) {
        if (fHigh != 0) {
            if (!IsLow(u)) return false;
            const char32_t code = 0x10000 + ((static_cast<char32_t>(fHigh) - 0xD800) << 10) + (u - 0xDC00);
            fHigh = 0;
            Put(code);
            return true;
        }
        if (IsHigh(u)) {
            fHigh = u;
            return true;
        }
        if (IsLow(u)) return false;
        Put(u);
        return true;
    }
    bool CodePoint(char32_t code) {
        if (code < 0x10000) return Unit(static_cast<char16_t>(code));
        if (fHigh != 0) return false;
        Put(code);
        return true;
    }
    /// An ASCII character (no surrogate waits).
    void Ascii(char c) { *Room(1) = c, ++fAt; }
    /// Room for `bytes` more bytes at the place Wrote counts from.
    char* Room(std::size_t bytes) {
        if (fAt + bytes > fOut.size()) {
            constexpr std::size_t Step = std::size_t{1} << 20;
            std::size_t size = std::max(fAt + bytes, fOut.size() + Step);
            if (size > fOut.capacity()) size = std::max(fAt + bytes, fOut.capacity() + fOut.capacity() / 2);
            fOut.resize(size);
        }
        return fOut.data() + fAt;
    }
    /// `bytes` written at the place Room gave.
    void Wrote(std::size_t bytes) noexcept { fAt += bytes; }
    /// True while no high surrogate waits for its partner (a run of ASCII may follow).
    [[nodiscard]] bool Complete() const noexcept { return fHigh == 0; }
    void Finish() { fOut.resize(fAt); }

private:
    void Put(char32_t code) {
        char* out = Room(4);
        std::size_t n = 0;
        if (code < 0x80) {
            out[n++] = static_cast<char>(code);
        } else if (code < 0x800) {
            out[n++] = static_cast<char>(0xC0 | (code >> 6));
            out[n++] = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out[n++] = static_cast<char>(0xE0 | (code >> 12));
            out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out[n++] = static_cast<char>(0xF0 | (code >> 18));
            out[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (code & 0x3F));
        }
        fAt += n;
    }

    std::string& fOut;
    std::size_t fAt = 0;
    char16_t fHigh = 0;
};

#if KESTRO_LITERALS_SSE2
// The units of a literal that end a plain run, eight at a time: its quote, a backslash and
// the raw line breaks.
class TLiteralStops {
public:
    explicit TLiteralStops(char16_t quote) noexcept
        : fQuote(_mm_set1_epi16(static_cast<short>(quote))), fBackslash(_mm_set1_epi16(u'\\')),
          fLineFeed(_mm_set1_epi16(u'\n')), fCarriageReturn(_mm_set1_epi16(u'\r')) {}
    // Each lane of `units` that is one of them, all ones.
    [[nodiscard]] __m128i In(__m128i units) const noexcept {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, fQuote), _mm_cmpeq_epi16(units, fBackslash)),
                            _mm_or_si128(_mm_cmpeq_epi16(units, fLineFeed), _mm_cmpeq_epi16(units, fCarriageReturn)));
    }

private:
    __m128i fQuote, fBackslash, fLineFeed, fCarriageReturn;
};
#endif

// The length of the run of plain units (ASCII, but not `quote`, a backslash or a raw line
// break) at the start of [p, end), copied to `out` as bytes; `out` has room for all.
std::size_t CopyPlainRun(const char16_t* p, const char16_t* end, char16_t quote, char* out) noexcept {
    const char16_t* const begin = p;
#if KESTRO_LITERALS_SSE2
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const TLiteralStops stops(quote);
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i special = stops.In(units);
        const __m128i plain = _mm_andnot_si128(special, _mm_cmpeq_epi16(_mm_and_si128(units, nonAscii), zero));
        const int mask = _mm_movemask_epi8(plain);
        if (mask != 0xFFFF) {
            const int count = __builtin_ctz(static_cast<unsigned>(~mask)) / 2;
            for (int k = 0; k < count; ++k) out[k] = static_cast<char>(p[k]);
            return static_cast<std::size_t>(p + count - begin);
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
        p += 8;
        out += 8;
    }
#endif
    while (p != end && *p < 0x80 && *p != quote && *p != u'\\' && !IsRawLineBreak(*p)) *out++ = static_cast<char>(*p++);
    return static_cast<std::size_t>(p - begin);
}

// The offset of the first unit at or after `from` that is `quote`, a backslash or a raw
// line break; the end of `script` when there is none.
std::size_t NextInLiteral(std::u16string_view script, std::size_t from, char16_t quote) noexcept {
    const char16_t* p = script.data() + from;
    const char16_t* const end = script.data() + script.size();
#if KESTRO_LITERALS_SSE2
    const TLiteralStops stops(quote);
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i found = stops.In(units);
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0) return static_cast<std::size_t>(p - script.data()) + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)) / 2);
        p += 8;
    }
#endif
    while (p != end && *p != quote && *p != u'\\' && !IsRawLineBreak(*p)) ++p;
    return static_cast<std::size_t>(p - script.data());
}

// Where the string literal that opens at `open` ends (the unit after its closing quote),
// looking no further than `limit` units into the script: nothing when it does not close on
// its line, `limit` when it reaches that far.
std::optional<std::size_t> LiteralEnd(std::u16string_view script, std::size_t open, std::size_t limit) {
    const char16_t quote = script[open];
    const std::size_t n = std::min(script.size(), limit);
    std::size_t j = open + 1;
    while (j < n) {
        j = NextInLiteral(script.substr(0, n), j, quote);
        if (j == n) break;
        const char16_t c = script[j];
        if (c == quote) return j + 1;
        if (c != u'\\') return std::nullopt;  // a raw line break
        j += 2;  // the backslash and the escaped unit; a CR LF continuation takes both
        if (j < script.size() && script[j - 1] == u'\r' && script[j] == u'\n') ++j;
    }
    if (n == limit && n < script.size()) return limit;
    return std::nullopt;
}

// The outcome of ReadLiteral: where the literal ends, and its text when it can travel.
struct TLiteral {
    std::size_t End = 0;
    std::optional<std::string> Text;
};

// Reads the string literal that opens at `open` to its end, its text as UTF-8 on the
// way; no text when it cannot travel exactly or uses an escape this reading leaves to the
// script engine (its end then comes from LiteralEnd). Nothing when it does not close on
// its line.
std::optional<TLiteral> ReadLiteral(std::u16string_view script, std::size_t open) {
    const char16_t quote = script[open];
    const std::size_t n = script.size();
    const auto undecoded = [&]() -> std::optional<TLiteral> {
        const std::optional<std::size_t> end = LiteralEnd(script, open, n);
        if (!end) return std::nullopt;
        return TLiteral{*end, std::nullopt};
    };
    TLiteral literal;
    literal.Text.emplace();
    TUtf8Writer out(*literal.Text, n - open);
    constexpr std::size_t RunUnits = 64 * 1024;  // the room asked for ahead of one run
    for (std::size_t i = open + 1;;) {
        if (out.Complete()) {
            // Plain ASCII: the common case, many units at a time.
            const std::size_t stop = std::min(n, i + RunUnits);
            const std::size_t run = CopyPlainRun(script.data() + i, script.data() + stop, quote, out.Room(stop - i));
            out.Wrote(run);
            i += run;
            if (i == stop && i < n) continue;
        }
        if (i >= n) return std::nullopt;  // not closed
        const char16_t c = script[i];
        if (c == quote) {
            if (!out.Complete()) return undecoded();
            out.Finish();
            literal.End = i + 1;
            return literal;
        }
        if (IsRawLineBreak(c)) return std::nullopt;
        if (c != u'\\') {
            if (!out.Unit(c)) return undecoded();
            ++i;
            continue;
        }
        if (i + 1 >= n) return std::nullopt;
        const char16_t e = script[i + 1];
        i += 2;
        bool ok = true;
        switch (e) {
            case u'n': ok = out.Unit(u'\n'); break;
            case u'r': ok = out.Unit(u'\r'); break;
            case u't': ok = out.Unit(u'\t'); break;
            case u'b': ok = out.Unit(u'\b'); break;
            case u'f': ok = out.Unit(u'\f'); break;
            case u'v': ok = out.Unit(u'\v'); break;
            case u'0':
                if (i < n && script[i] >= u'0' && script[i] <= u'9') return undecoded();  // a legacy octal escape
                ok = out.Unit(u'\0');
                break;
            case u'1': case u'2': case u'3': case u'4': case u'5': case u'6': case u'7': case u'8': case u'9':
                return undecoded();
            case u'x': {
                if (i + 2 > n) return undecoded();
                const int high = HexValue(script[i]), low = HexValue(script[i + 1]);
                if (high < 0 || low < 0) return undecoded();
                ok = out.Unit(static_cast<char16_t>(high * 16 + low));
                i += 2;
                break;
            }
            case u'u': {
                if (i < n && script[i] == u'{') {
                    char32_t code = 0;
                    std::size_t j = i + 1;
                    for (; j < n && script[j] != u'}'; ++j) {
                        const int digit = HexValue(script[j]);
                        if (digit < 0 || code > 0x10FFFF) return undecoded();
                        code = code * 16 + static_cast<char32_t>(digit);
                    }
                    if (j >= n || j == i + 1 || code > 0x10FFFF) return undecoded();
                    ok = out.CodePoint(code);
                    i = j + 1;
                    break;
                }
                if (i + 4 > n) return undecoded();
                int code = 0;
                for (std::size_t k = 0; k < 4; ++k) {
                    const int digit = HexValue(script[i + k]);
                    if (digit < 0) return undecoded();
                    code = code * 16 + digit;
                }
                ok = out.Unit(static_cast<char16_t>(code));
                i += 4;
                break;
            }
            case u'\r':
                if (i < n && script[i] == u'\n') ++i;  // a line continuation: nothing
                break;
            case u'\n':
            case 0x2028:
            case 0x2029:
                break;
            case u'\'': case u'"': case u'\\':
                if (!out.Complete()) return undecoded();
                out.Ascii(static_cast<char>(e));
                break;
            default:
                ok = out.Unit(e);  // another identity escape
        }
        if (!ok) return undecoded();
    }
}

// True when the literal [begin, end) stands as a property name: after '{' or ',' and
// before ':'.
bool IsPropertyName(std::u16string_view script, std::size_t begin, std::size_t end) {
    std::size_t before = begin;
    while (before > 0 && IsBlank(script[before - 1])) --before;
    std::size_t after = end;
    while (after < script.size() && IsBlank(script[after])) ++after;
    const bool keyStart = before > 0 && (script[before - 1] == u'{' || script[before - 1] == u',');
    return keyStart && after < script.size() && script[after] == u':';
}

// Where the comment that opens with the slash at `slash` ends: at the line terminator
// that ends a line comment (or the end of the script), after the "*/" of a block comment;
// nothing for a block comment that never closes, or for a slash that opens no comment (a
// division or a regular expression: not told apart here).
std::optional<std::size_t> CommentEnd(std::u16string_view script, std::size_t slash) {
    const std::size_t n = script.size();
    if (slash + 1 < n && script[slash + 1] == u'/') {
        std::size_t i = slash;
        while (i < n && !IsLineTerminator(script[i])) ++i;
        return i;
    }
    if (slash + 1 < n && script[slash + 1] == u'*') {
        const std::size_t close = script.find(u"*/", slash + 2);
        if (close == std::u16string_view::npos) return std::nullopt;
        return close + 2;
    }
    return std::nullopt;
}

}  // namespace

bool StandAsEmptyLiterals(std::u16string_view script, const std::vector<std::size_t>& opens) {
    std::size_t matched = 0;
    const std::size_t n = script.size();
    for (std::size_t i = 0; i < n;) {
        const char16_t c = script[i];
        if (c == u'\'' || c == u'"') {
            const std::optional<std::size_t> end = LiteralEnd(script, i, n);
            if (!end) return false;
            if (matched < opens.size() && opens[matched] == i) {
                if (c != u'\'' || *end != i + 2 || IsPropertyName(script, i, *end)) return false;
                ++matched;
            }
            i = *end;
        } else if (c == u'`') {
            return false;
        } else if (c == u'/') {
            const std::optional<std::size_t> end = CommentEnd(script, i);
            if (!end) return false;
            i = *end;
        } else {
            if (matched < opens.size() && opens[matched] == i) return false;  // inside a comment or another token
            ++i;
        }
    }
    return matched == opens.size();
}

TLiteralsOutOfBand TakeLongLiterals(std::u16string_view script, std::size_t minimumUnits, const TLiteralReference& reference) {
    struct TTaken {
        std::size_t Begin, End;
    };
    std::vector<TTaken> taken;
    TLiteralsOutOfBand result;
    const std::size_t n = script.size();
    for (std::size_t i = 0; i < n;) {
        const char16_t c = script[i];
        if (c == u'\'' || c == u'"') {
            // A literal shorter than `minimumUnits` is only scanned; a longer one is read,
            // its text decoded on the way.
            const std::size_t limit = minimumUnits < n - i ? i + minimumUnits : n;
            const std::optional<std::size_t> shortEnd = LiteralEnd(script, i, limit);
            if (!shortEnd) return {};
            if (*shortEnd - i < minimumUnits) {
                i = *shortEnd;
                continue;
            }
            std::optional<TLiteral> literal = ReadLiteral(script, i);
            if (!literal) return {};
            if (literal->Text && !IsPropertyName(script, i, literal->End)) {
                taken.push_back({i, literal->End});
                result.Texts.push_back(std::move(*literal->Text));
            }
            i = literal->End;
        } else if (c == u'`') {
            return {};  // a template literal: its reading needs more than tokens
        } else if (c == u'/') {
            const std::optional<std::size_t> end = CommentEnd(script, i);
            if (!end) return {};
            i = *end;
        } else {
            ++i;
        }
    }
    if (taken.empty()) return {};
    std::size_t kept = 0;
    for (const TTaken& t : taken) kept += t.Begin - (&t == taken.data() ? 0 : (&t - 1)->End);
    result.Script.reserve(kept + (n - taken.back().End) + taken.size() * 64);
    std::size_t from = 0;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        result.Script.append(script.substr(from, taken[k].Begin - from));
        result.Script.append(reference(k));
        from = taken[k].End;
    }
    result.Script.append(script.substr(from));
    return result;
}

}  // namespace Kestro
