/*
 * Reads written key chords into strokes and writes strokes back as normal text or as JSON.
 * ParseKeyChord cuts the text at blanks, drops separating commas, checks the stroke count and
 * hands each piece to ParseStroke, which splits it at '+' and looks up the one name that is no
 * modifier through KeyNamed. Every refusal goes through Refuse, which throws, so a caller gets a
 * complete chord or an exception, and no half-read one.
 */
#include "component/actions/EditorActions.h"

#include "component/data/PageData.h"
#include "platform/text/Unicode.h"

#include <array>
#include <optional>

namespace Kestroeditor {
namespace {

struct TKeyName {
    std::u16string_view Name;       // the normal form
    std::u16string_view Alias;      // another name read (empty: none)
    std::u16string_view EditorKey;  // Monaco's KeyCode
    std::uint16_t VirtualKey;
};

// KeyNamed searches this after letters, digits and function keys, so those have no rows. '+' has
// none either: ParseStroke cuts at every '+' and could not pass it on. The array size must grow
// with the rows.
constexpr std::array<TKeyName, 26> NamedKeys = {{
    {u"Enter", u"Return", u"Enter", 13},      {u"Esc", u"Escape", u"Escape", 27},
    {u"Tab", u"", u"Tab", 9},                 {u"Space", u"", u"Space", 32},
    {u"Backspace", u"", u"Backspace", 8},     {u"Del", u"Delete", u"Delete", 46},
    {u"Ins", u"Insert", u"Insert", 45},       {u"Home", u"", u"Home", 36},
    {u"End", u"", u"End", 35},                {u"PgUp", u"PageUp", u"PageUp", 33},
    {u"PgDown", u"PageDown", u"PageDown", 34}, {u"Left", u"", u"LeftArrow", 37},
    {u"Up", u"", u"UpArrow", 38},             {u"Right", u"", u"RightArrow", 39},
    {u"Down", u"", u"DownArrow", 40},         {u";", u"", u"Semicolon", 186},
    {u"=", u"", u"Equal", 187},               {u",", u"", u"Comma", 188},
    {u"-", u"", u"Minus", 189},               {u".", u"", u"Period", 190},
    {u"/", u"", u"Slash", 191},               {u"`", u"", u"Backquote", 192},
    {u"[", u"", u"BracketLeft", 219},         {u"\\", u"", u"Backslash", 220},
    {u"]", u"", u"BracketRight", 221},        {u"'", u"", u"Quote", 222},
}};

// Changes ASCII letters only, whatever the locale; any other character comes back as it is.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    // Empty names match nothing, so a row with an empty alias is found by its normal name alone.
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// Widens char by char, which is right for ASCII only; here it gets the digits of std::to_string.
std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// The key named `name`, in the stroke's fields; nothing for an unknown name.
std::optional<TKeyStroke> KeyNamed(std::u16string_view name) {
    TKeyStroke stroke;
    // A single "F" is the letter key and ends here; the function key branch below needs at least
    // two characters.
    if (name.size() == 1 && ((Upper(name[0]) >= u'A' && Upper(name[0]) <= u'Z') || (name[0] >= u'0' && name[0] <= u'9'))) {
        const char16_t c = Upper(name[0]);
        const bool letter = c >= u'A';
        stroke.Key = std::u16string(1, c);
        // "k" gives Key "K", EditorKey "KeyK" and code 75; "7" gives "7", "Digit7" and 55.
        stroke.EditorKey = (letter ? u"Key" : u"Digit") + stroke.Key;
        stroke.VirtualKey = c;  // the legacy key codes of letters and digits are their capitals
        return stroke;
    }
    // Returning nothing from inside this branch loses no named key, as no name or alias of two or
    // three characters in NamedKeys starts with F.
    if (name.size() >= 2 && name.size() <= 3 && Upper(name[0]) == u'F') {
        int number = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < u'0' || name[i] > u'9') return std::nullopt;
            number = number * 10 + (name[i] - u'0');
        }
        // A leading zero is refused, so "F5" has no second spelling "F05". "F12" gives 111 + 12 =
        // 123; "F25" is out of range.
        if (name[1] == u'0' || number < 1 || number > 24) return std::nullopt;
        stroke.Key = u"F" + Ascii(std::to_string(number));
        stroke.EditorKey = stroke.Key;
        stroke.VirtualKey = static_cast<std::uint16_t>(111 + number);  // F1 is 112
        return stroke;
    }
    for (const TKeyName& key : NamedKeys) {
        if (!SameName(name, key.Name) && !SameName(name, key.Alias)) continue;
        stroke.Key = key.Name;
        stroke.EditorKey = key.EditorKey;
        stroke.VirtualKey = key.VirtualKey;
        return stroke;
    }
    return std::nullopt;
}

[[noreturn]] void Refuse(std::u16string_view chord, const std::string& why) {
    throw EKeyChordError("the key chord '" + Kestro::Utf16ToUtf8Lossy(chord) + "' " + why);
}

// `text` is the one stroke to read; `chord` is the whole text the caller gave and serves the error
// messages only.
TKeyStroke ParseStroke(std::u16string_view chord, std::u16string_view text) {
    TKeyStroke stroke;
    bool keyFound = false;
    std::size_t start = 0;
    // The "<=" gives a trailing '+' one more round: after "Ctrl+" start is 5, equal to the size,
    // and the empty part is refused below. Without a trailing '+', start ends one past the size
    // and the loop stops.
    while (start <= text.size()) {
        std::size_t plus = text.find(u'+', start);
        if (plus == std::u16string_view::npos) plus = text.size();
        const std::u16string_view part = text.substr(start, plus - start);
        start = plus + 1;
        if (part.empty()) Refuse(chord, plus == text.size() ? "has no key, only modifiers" : "has an empty name between two '+'");
        // Points at the flag the name stands for, so the checks below serve all four modifiers,
        // and "Ctrl+Control+K" counts as naming one twice.
        bool* modifier = SameName(part, u"Ctrl") || SameName(part, u"Control") ? &stroke.Ctrl
                         : SameName(part, u"Alt")                                ? &stroke.Alt
                         : SameName(part, u"Shift")                              ? &stroke.Shift
                         : SameName(part, u"Meta") || SameName(part, u"Win") || SameName(part, u"Super") ? &stroke.Meta
                                                                                                          : nullptr;
        if (modifier != nullptr) {
            // The key must come last: "K+Ctrl" is refused, not reordered.
            if (keyFound) Refuse(chord, "names a modifier after its key");
            if (*modifier) Refuse(chord, "names " + Kestro::Utf16ToUtf8Lossy(part) + " twice");
            *modifier = true;
            continue;
        }
        if (keyFound) Refuse(chord, "names two keys in one stroke");
        const std::optional<TKeyStroke> key = KeyNamed(part);
        if (!key) Refuse(chord, "names no key '" + Kestro::Utf16ToUtf8Lossy(part) + "'");
        stroke.Key = key->Key;
        stroke.EditorKey = key->EditorKey;
        stroke.VirtualKey = key->VirtualKey;
        keyFound = true;
    }
    // Reached without a key when every part was a modifier, as in "Ctrl+Shift".
    if (!keyFound) Refuse(chord, "has no key, only modifiers");
    return stroke;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

TKeyChord ParseKeyChord(std::u16string_view text, std::size_t mostStrokes) {
    // These are views into `text`; ParseStroke copies the names it keeps, so the chord returned
    // does not depend on the caller's buffer.
    std::vector<std::u16string_view> strokes;
    for (std::size_t i = 0; i < text.size();) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        strokes.push_back(text.substr(i, end - i));
        i = end;
    }
    if (strokes.empty()) Refuse(text, "is empty");
    // "Ctrl+K, Ctrl+C": a comma that ends a stroke before another separates them, unless
    // it is the stroke's key ("Ctrl+,").
    for (std::size_t i = 0; i + 1 < strokes.size(); ++i) {
        // A reference, so that the shortened view stays in the list. "Ctrl+K," becomes "Ctrl+K",
        // "Ctrl+," keeps its comma because a '+' precedes it, and "Ctrl+,," loses only the last
        // one. The final stroke is not touched, so a lone "Ctrl+K," is refused for the unknown key
        // 'K,'.
        std::u16string_view& stroke = strokes[i];
        if (stroke.size() >= 2 && stroke.back() == u',' && stroke[stroke.size() - 2] != u'+') stroke.remove_suffix(1);
    }
    // Counted before any stroke is read, so too many strokes are reported ahead of an unknown name
    // in one of them.
    if (strokes.size() > mostStrokes)
        Refuse(text, mostStrokes == 1 ? "has more than one stroke; only a single stroke is taken here"
                                      : "has more than " + std::to_string(mostStrokes) + " strokes");
    TKeyChord chord;
    for (const std::u16string_view stroke : strokes) chord.Strokes.push_back(ParseStroke(text, stroke));
    return chord;
}

std::u16string TKeyChord::Text() const {
    std::u16string text;
    for (const TKeyStroke& stroke : Strokes) {
        if (!text.empty()) text += u", ";
        if (stroke.Ctrl) text += u"Ctrl+";
        if (stroke.Alt) text += u"Alt+";
        if (stroke.Shift) text += u"Shift+";
        if (stroke.Meta) text += u"Meta+";
        text += stroke.Key;
    }
    return text;
}

std::u16string TKeyChord::Json() const {
    std::u16string json = u"[";
    for (const TKeyStroke& stroke : Strokes) {
        // The opening bracket is already one unit; anything longer means a stroke came before and
        // needs a comma.
        if (json.size() > 1) json += u",";
        TJsonObject object;
        // The page gets EditorKey under "key", not the normal-form name that Text() writes.
        object.Text("key", stroke.EditorKey)
            .Number("code", stroke.VirtualKey)
            .Flag("ctrl", stroke.Ctrl)
            .Flag("alt", stroke.Alt)
            .Flag("shift", stroke.Shift)
            .Flag("meta", stroke.Meta);
        json += object.Json();
    }
    return json + u"]";
}

}  // namespace Kestroeditor
