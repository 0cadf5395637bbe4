// Actions of the editor: its own (find, replace, go to line, format document, toggle line
// comment, fold all, ...), which the application runs by id, and the application's own,
// which the user runs from a key chord or the editor's context menu.
#pragma once

#include "component/KeyChords.h"

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kestroeditor {

/// An action id or an application action that the editor cannot take; the message says
/// why: "no editor action has the id 'x'", "an action id must not be empty", "the
/// application already has an action 'x'", "'x' is the id of one of the editor's own
/// actions", "an action needs a label".
class EEditorActionError : public std::invalid_argument {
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
    /// The key chord that runs it while the editor has the focus (KeyChords.h), one or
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
[[nodiscard]] std::span<const std::u16string_view> EditorActionIds() noexcept;

/// True when `id` is one of EditorActionIds().
[[nodiscard]] bool IsEditorActionId(std::u16string_view id) noexcept;

}  // namespace Kestroeditor
