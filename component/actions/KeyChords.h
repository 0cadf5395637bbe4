// Key chords as the application writes them, in the words of Qt's portable key sequence
// text: modifiers and one key joined by "+", for example "Ctrl+Shift+K", "Alt+F5",
// "Ctrl+/"; and for the editor's actions also a chord of two strokes, "Ctrl+K Ctrl+C"
// (or "Ctrl+K, Ctrl+C"). Names are read in any letter case.
//
// | written                         | key                                         |
// |---------------------------------|---------------------------------------------|
// | A ... Z, 0 ... 9, F1 ... F24    | the letter, digit or function key           |
// | Enter (Return), Esc (Escape),   | the named key                               |
// | Tab, Space, Backspace, Del      |                                             |
// | (Delete), Ins (Insert), Home,   |                                             |
// | End, PgUp (PageUp), PgDown      |                                             |
// | (PageDown), Left, Up, Right,    |                                             |
// | Down                            |                                             |
// | ; = , - . / ` [ \ ] '           | the key that gives it on a US keyboard      |
//
// Modifiers: Ctrl (Control), Alt, Shift, Meta (Win, Super). The normal form writes the
// modifiers in the order Ctrl, Alt, Shift, Meta and the key by its first name above, so
// "shift+ctrl+k" reads as "Ctrl+Shift+K"; a chord of two strokes separates them by ", ".
#pragma once

#include "package/KestroEditorPackExport.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

/// A text that is no key chord; the message says what is wrong: "the key chord
/// 'Ctrl+Foo' names no key 'Foo'", "... has no key, only modifiers", "... names Ctrl twice".
class KESTROEDITOR_EXPORT EKeyChordError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// One stroke of a chord: the modifiers held and the key.
struct TKeyStroke {
    bool Ctrl = false;
    bool Alt = false;
    bool Shift = false;
    bool Meta = false;
    std::u16string Key;         ///< the key's name in the normal form ("K", "PgDown", "/")
    std::u16string EditorKey;   ///< the name of the key in the editor library (Monaco's KeyCode: "KeyK")
    std::uint16_t VirtualKey = 0;  ///< the browser's legacy keyCode of the key (75 for K)
    friend bool operator==(const TKeyStroke&, const TKeyStroke&) = default;
};

/// A chord of one or two strokes.
struct KESTROEDITOR_EXPORT TKeyChord {
    std::vector<TKeyStroke> Strokes;
    /// The normal form ("Ctrl+Shift+K", "Ctrl+K, Ctrl+C").
    [[nodiscard]] std::u16string Text() const;
    /// The chord as JSON for the page: an array of strokes, each
    /// {"key":"KeyK","code":75,"ctrl":true,"alt":false,"shift":true,"meta":false}.
    [[nodiscard]] std::u16string Json() const;
    friend bool operator==(const TKeyChord&, const TKeyChord&) = default;
};

/// Reads `text` as a chord of at most `mostStrokes` strokes (1 or 2). Throws EKeyChordError
/// for an empty text, an unknown name, a stroke without a key or with a key given twice,
/// a modifier given twice, or too many strokes.
[[nodiscard]] KESTROEDITOR_EXPORT TKeyChord ParseKeyChord(std::u16string_view text, std::size_t mostStrokes = 2);

}  // namespace Kestroeditor
