// Actions of the editor: its own (find, replace, go to line, format document, toggle line
// comment, fold all, ...), which the application runs by id, and the application's own,
// which the user runs from a key chord or the editor's context menu; and the host keys,
// the chords the editor leaves to the application. TEditorActions is the component's part
// that holds them (TKestroEditor::EditorActions()).
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/object/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

// ---- Key chords -------------------------------------------------------------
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

/// An action id or an application action that the editor cannot take; the message says
/// why: "no editor action has the id 'x'", "an action id must not be empty", "the
/// application already has an action 'x'", "'x' is the id of one of the editor's own
/// actions", "an action needs a label".
class KESTROEDITOR_EXPORT EEditorActionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// An action of the application's in the editor's view.
struct TEditorAction {
    /// Its id: any text but empty, unique among the application's actions and none of
    /// EditorActionIds(). Triggering the action raises OnEditorAction with it.
    std::u16string Id;
    /// What the context menu and the command palette show.
    std::u16string Label;
    /// The key chord that runs it while the editor has the focus (above), one or
    /// two strokes; empty: none. Stored in the normal form.
    std::u16string KeyChord;
    /// Whether the editor's context menu offers it (in a group of the application's
    /// actions, in the order added).
    bool ContextMenu = false;
    friend bool operator==(const TEditorAction&, const TEditorAction&) = default;
};

/// The most application actions of an editor, and the longest label (UTF-16 units). The
/// page adds each action to the view and its context menu, and all of them to every new
/// view; AddAction refuses more (EEditorActionError), with nothing stored or sent.
inline constexpr std::size_t MostActions = 256;
inline constexpr std::size_t LongestActionLabel = 256;

/// The ids of the editor's own actions that RunAction takes, among them "actions.find",
/// "editor.action.startFindReplaceAction", "editor.action.gotoLine",
/// "editor.action.formatDocument", "editor.action.commentLine", "editor.foldAll",
/// "editor.unfoldAll", "editor.action.selectAll", "undo" and "redo" (the full list is in
/// EditorActions.cpp). A format action does something only for a language that has a
/// formatter in the editor library (JSON, HTML, CSS, JavaScript, TypeScript, ...).
[[nodiscard]] KESTROEDITOR_EXPORT std::span<const std::u16string_view> EditorActionIds() noexcept;

/// True when `id` is one of EditorActionIds().
[[nodiscard]] KESTROEDITOR_EXPORT bool IsEditorActionId(std::u16string_view id) noexcept;

/// The user ran the application's action `actionId` (from its key chord or the menu).
using TEditorActionEvent = std::function<void(Kestro::TObject& Sender, std::u16string actionId)>;

class TEditorPage;

/// The actions and host keys of one editor. What it holds belongs to that editor only and
/// is sent again after every view the component creates and after a restored page. Each
/// call returns at once; the page follows in order. Owned by the component, which it must
/// not outlive.
class KESTROEDITOR_EXPORT TEditorActions {
public:
    /// Sends nothing until it is used.
    explicit TEditorActions(TEditorPage& page) noexcept : fPage(page) {}
    TEditorActions(const TEditorActions&) = delete;
    TEditorActions& operator=(const TEditorActions&) = delete;

    /// Runs one of the editor's own actions (EditorActionIds()) or an application action
    /// by its id (one script). Throws EEditorActionError for any other id.
    void Run(std::u16string_view id);
    /// Adds an application action to the view, and to every view the component creates
    /// from now on (and a restored page): its key chord runs it while the editor has the
    /// focus, and the context menu offers it when asked. Running it raises OnTriggered with
    /// its id. Throws EEditorActionError for an empty id, an id in use (the application's
    /// or the editor's own), an empty label or one longer than LongestActionLabel, or when
    /// the editor has MostActions already, and EKeyChordError for a chord that cannot be
    /// read; then nothing is stored or sent.
    void Add(TEditorAction action);
    /// Takes the application action `id` away; false when there is none.
    bool Remove(std::u16string_view id);
    /// The application's actions, in the order added (chords in the normal form).
    [[nodiscard]] const std::vector<TEditorAction>& List() const noexcept { return fActions; }
    /// True when the application has an action `id`.
    [[nodiscard]] bool Has(std::u16string_view id) const noexcept;
    /// Raised when the user runs an application action. Empty by default.
    [[nodiscard]] const TEditorActionEvent& OnTriggered() const noexcept { return fOnTriggered; }
    void SetOnTriggered(TEditorActionEvent handler) { fOnTriggered = std::move(handler); }

    /// Key chords of one stroke that the editor must not take, so that they reach the
    /// application's shortcuts (the page lets them pass unhandled; the widget also lets
    /// them past the browser view to Qt's shortcuts). Replaces the list (one script when it
    /// changes). Throws EKeyChordError for a chord that cannot be read, and then the list
    /// stays as it was.
    void SetHostKeys(const std::vector<std::u16string>& chords);
    /// The host keys in the normal form (above), without repeats.
    [[nodiscard]] const std::vector<std::u16string>& HostKeys() const noexcept { return fHostKeys; }

    /// For the component: sends what every new view (and a restored page) gets.
    void ApplyToView();
    /// For the component: the page reports that the user ran the action `id`; an id the
    /// application no longer has is ignored.
    void Triggered(std::u16string id);

private:
    void SendAction(std::size_t index);
    void SendHostKeys();

    TEditorPage& fPage;
    std::vector<TEditorAction> fActions;
    std::vector<std::u16string> fHostKeys;
    std::u16string fHostKeysJson;
    TEditorActionEvent fOnTriggered;
};

}  // namespace Kestroeditor
