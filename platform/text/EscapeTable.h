// The escape table: the ten replacements that keep any text inside a quoted string
// literal of a script (of either quote), and with which page messages carry texts. It is
// written here once; the escape, its inverse and their vector loops derive what they need
// from it at compile time, and the assertions below state what they rely on. The page's
// own copy is page/src/escape.js; the node tests hold it to the same sequences.
//
// Escaping applies the rows in order, each to every occurrence of its character in what
// the rows before left; since no sequence holds the character of a later row, one pass
// over the text gives the same result. Every other UTF-16 unit (other control
// characters, characters beyond ASCII, unpaired surrogates) passes unchanged, so an
// escaped text is at most six times as long as the text.
//
// Unescaping reads the sequences back in one pass from the left. A row whose letters read
// back in either case also takes its letter in capitals ("\R", "\N", "\U0027",
// "\U0026"); the others only as written. No sequence begins another, so the order of the
// rows does not matter there; a backslash that begins no sequence stays as it is.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Kestro {

/// Which letter case the inverse of the escape accepts in a row's sequence.
enum class TLetterCase : unsigned char { Exact, Either };

/// One row: the character, its escape sequence, and how the sequence reads back.
struct TEscapeRow {
    char16_t Character;
    std::u16string_view Sequence;
    TLetterCase ReadBack;
};

inline constexpr std::array<TEscapeRow, 10> EscapeTable{{
    // character       sequence     read back
    {u'\\', u"\\\\", TLetterCase::Exact},       // backslash: first, so every backslash of the result begins a sequence
    {u'\r', u"\\r", TLetterCase::Either},       // carriage return
    {u'\n', u"\\n", TLetterCase::Either},       // line feed
    {u'"', u"\\\"", TLetterCase::Exact},        // quotation mark
    {u'\'', u"\\u0027", TLetterCase::Either},   // apostrophe
    {u'&', u"\\u0026", TLetterCase::Either},    // ampersand
    {u'\t', u"\\t", TLetterCase::Exact},        // tab
    {u'\b', u"\\u0008", TLetterCase::Exact},    // backspace
    {u'\f', u"\\u000C", TLetterCase::Exact},    // form feed (capital C)
    {u'\0', u"\\u0000", TLetterCase::Exact},    // null character
}};

/// The capital of a small ASCII letter: the other case a row read back in either case takes.
constexpr char16_t CapitalOf(char16_t smallLetter) { return static_cast<char16_t>(smallLetter - u'a' + u'A'); }

/// The longest sequence of the table: an escaped text is at most this many times as long.
inline constexpr std::size_t MaxEscapeSequenceLength = [] {
    std::size_t longest = 0;
    for (const TEscapeRow& row : EscapeTable) longest = row.Sequence.size() > longest ? row.Sequence.size() : longest;
    return longest;
}();

namespace EscapeTableChecks {

constexpr bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
constexpr bool IsLowerLetter(char16_t c) { return c >= u'a' && c <= u'z'; }

// Every sequence is a backslash and one more unit, or "\u" and four hexadecimal digits;
// a row read back in either case has a small letter where the capital may stand, and
// only there (the digits of its "\u" form hold no letter).
constexpr bool WellFormed() {
    for (const TEscapeRow& row : EscapeTable) {
        const std::u16string_view s = row.Sequence;
        if (row.Character >= 0x80 || s.empty() || s[0] != u'\\') return false;
        if (s.size() == 2) {
            if (s[1] == u'u' || s[1] == u'U') return false;
            if (row.ReadBack == TLetterCase::Either && !IsLowerLetter(s[1])) return false;
        } else if (s.size() == 6) {
            if (s[1] != u'u') return false;
            for (std::size_t i = 2; i < 6; ++i) {
                if (!IsHexDigit(s[i])) return false;
                if (row.ReadBack == TLetterCase::Either && !(s[i] >= u'0' && s[i] <= u'9')) return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// One pass gives what the ordered replacements give: no sequence holds the character of a
// later row, and no character has two rows.
constexpr bool OnePassIsTheOrderedPasses() {
    for (std::size_t i = 0; i < EscapeTable.size(); ++i) {
        for (std::size_t j = i + 1; j < EscapeTable.size(); ++j) {
            if (EscapeTable[i].Character == EscapeTable[j].Character) return false;
            if (EscapeTable[i].Sequence.find(EscapeTable[j].Character) != std::u16string_view::npos) return false;
        }
    }
    return EscapeTable[0].Character == u'\\';
}

// Every way a row's sequence reads back: as written, and with its letter in capitals.
struct TReadBackForm {
    std::array<char16_t, 8> Units{};
    std::size_t Length = 0;
    std::size_t Row = 0;
};
constexpr std::array<TReadBackForm, 2 * EscapeTable.size()> ReadBackForms() {
    std::array<TReadBackForm, 2 * EscapeTable.size()> forms{};
    for (std::size_t row = 0; row < EscapeTable.size(); ++row) {
        const std::u16string_view s = EscapeTable[row].Sequence;
        for (std::size_t form = 0; form < 2; ++form) {
            TReadBackForm& f = forms[2 * row + form];
            f.Row = row;
            f.Length = s.size() < f.Units.size() ? s.size() : f.Units.size();
            for (std::size_t i = 0; i < f.Length; ++i) f.Units[i] = s[i];
            if (form == 1 && EscapeTable[row].ReadBack == TLetterCase::Either)
                f.Units[1] = CapitalOf(f.Units[1]);
        }
    }
    return forms;
}

// No sequence, in any form it reads back in, begins another.
constexpr bool NoSequenceBeginsAnother() {
    constexpr auto forms = ReadBackForms();
    for (const TReadBackForm& a : forms) {
        for (const TReadBackForm& b : forms) {
            if (a.Row == b.Row || a.Length > b.Length) continue;
            bool begins = true;
            for (std::size_t i = 0; i < a.Length; ++i) begins = begins && a.Units[i] == b.Units[i];
            if (begins) return false;
        }
    }
    return true;
}

static_assert(WellFormed(), "every sequence is a backslash and one unit, or \\u and four digits");
static_assert(OnePassIsTheOrderedPasses(), "the backslash comes first and no sequence holds a later row's character");
static_assert(NoSequenceBeginsAnother(), "the inverse reads the sequences in one pass, in any order");

}  // namespace EscapeTableChecks

}  // namespace Kestro
