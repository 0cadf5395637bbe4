// The fixed texts of the scripts that the component sends to the editor page. Several
// end with a blank; the blank belongs to the script and is sent.
#pragma once

#include <array>
#include <string_view>

namespace Kestroeditor::PageScripts {

// Views.
inline constexpr std::u16string_view DisposeDiffEditor = u"if (diffeditor != null) { diffeditor.dispose(); diffeditor = null; } ";
// The null test lets this run when no editor exists, and the reset to null keeps a second run from
// disposing the same editor twice.
inline constexpr std::u16string_view DisposeEditor = u"if (editor != null) { editor.dispose(); editor = null; } ";
// Assigns the page variable `editor` that the event wiring, the model transfers and the read-only
// option address, so it has to run before them. The four blanks are only the starting text, until
// a model is set.
inline constexpr std::u16string_view CreateEditor =
    u"editor = monaco.editor.create(document.getElementById('container'), { id: 'editor', value: '    ', "
    u"theme: 'vs-dark', automaticLayout: true, lineNumbers: 'off', lineDecorationsWidth: 0, "
    u"lineNumbersMinChars: 0, formatOnPaste: true, formatOnType: true, }); ";
// No text is given here: a diff editor gets both sides through setModel. It is built in the same
// container element as the single editor.
inline constexpr std::u16string_view CreateDiffEditor =
    u"diffeditor = monaco.editor.createDiffEditor(document.getElementById('container'), { id: 'diffeditor', "
    u"theme: 'vs-dark', automaticLayout: true, lineNumbers: 'off', lineDecorationsWidth: 10, "
    u"lineNumbersMinChars: 0, formatOnPaste: true, formatOnType: true, enableSplitViewResizing: false, }); ";

// Event wiring, in the order in which it is sent.
inline constexpr std::array<std::u16string_view, 9> EditorEvents = {
    u"editor.onKeyUp(editorKeyUp);",
    u"editor.onKeyDown(editorKeyDown);",
    u"editor.onMouseUp(editorMouseUp);",
    u"editor.onMouseDown(editorMouseDown);",
    u"editor.onMouseMove(editorMouseMove);",
    u"editor.onContextMenu(editorContextMenu);",
    u"editor.onDidChangeModelContent(editorDidChangeModelContent);",
    u"editor.onDidChangeModelLanguage(editorDidChangeModelLanguage);",
    u"editor.onDidChangeCursorSelection(editorDidChangeCursorSelection);",
};
// Only the modified side is wired, through the inner editor that getModifiedEditor() returns; the
// original side reports nothing through these. The array size must follow the list: with too few
// entries the rest are empty scripts, and with too many it does not compile.
inline constexpr std::array<std::u16string_view, 9> CompareEditorEvents = {
    u"diffeditor.getModifiedEditor().onKeyUp(modifiedEditorKeyUp);",
    u"diffeditor.getModifiedEditor().onKeyDown(modifiedEditorKeyDown);",
    u"diffeditor.getModifiedEditor().onMouseUp(modifiedEditorMouseUp);",
    u"diffeditor.getModifiedEditor().onMouseDown(modifiedEditorMouseDown);",
    u"diffeditor.getModifiedEditor().onMouseMove(modifiedEditorMouseMove);",
    u"diffeditor.getModifiedEditor().onContextMenu(modifiedEditorContextMenu);",
    u"diffeditor.getModifiedEditor().onDidChangeModelContent(modifiedEditorDidChangeModelContent);",
    u"diffeditor.getModifiedEditor().onDidChangeModelLanguage(modifiedEditorDidChangeModelLanguage);",
    u"diffeditor.getModifiedEditor().onDidChangeCursorSelection(modifiedEditorDidChangeCursorSelection);",
};

// Content transfers: the pieces around the encoded texts.
// editor.setModel(monaco.editor.createModel('<text>', undefined, monaco.Uri.file('<name>'))); 
inline constexpr std::u16string_view FileModelBegin = u"editor.setModel(monaco.editor.createModel('";
// Ends the text literal and opens the one for the name. With `undefined` as language, Monaco picks
// it from the file name in the URI, such as C++ for a.cpp.
inline constexpr std::u16string_view FileModelMiddle = u"', undefined, monaco.Uri.file('";
// The three parentheses close Uri.file, createModel and setModel, in that order.
inline constexpr std::u16string_view FileModelEnd = u"'))); ";
// editor.setModel(monaco.editor.createModel('<text>', '<language>')); 
inline constexpr std::u16string_view LanguageModelBegin = u"editor.setModel(monaco.editor.createModel('";
// Here the language is named outright and the model gets no file URI, so no file name plays a
// part.
inline constexpr std::u16string_view LanguageModelMiddle = u"', '";
// One parenthesis fewer than the file form, as there is no Uri.file call to close.
inline constexpr std::u16string_view LanguageModelEnd = u"')); ";
// diffeditor.setModel({ original: <expression>, modified: <expression> });
inline constexpr std::u16string_view DiffModelBegin = u"diffeditor.setModel({ original: ";
// Each side is a complete model expression, built from the ModelExpression pieces below.
inline constexpr std::u16string_view DiffModelMiddle = u", modified: ";
inline constexpr std::u16string_view DiffModelEnd = u" });";
// monaco.editor.createModel('<text>', undefined, monaco.Uri.file('<name>'))
inline constexpr std::u16string_view ModelExpressionBegin = u"monaco.editor.createModel('";
inline constexpr std::u16string_view ModelExpressionMiddle = u"', undefined, monaco.Uri.file('";
// Closes Uri.file and createModel only, without a semicolon, because the expression stands inside
// the object literal given to setModel.
inline constexpr std::u16string_view ModelExpressionEnd = u"'))";

// Options.
inline constexpr std::u16string_view ReadOnlyBegin = u"editor.updateOptions({readOnly: ";
// Each ending carries the value and the rest of the call, so exactly one of the two follows
// ReadOnlyBegin.
inline constexpr std::u16string_view ReadOnlyTrue = u"true});";
inline constexpr std::u16string_view ReadOnlyFalse = u"false});";
// diffeditor.updateOptions({renderSideBySide: '<true|false>'});
inline constexpr std::u16string_view SideBySideBegin = u"diffeditor.updateOptions({renderSideBySide: '";
// The quotes are part of the pieces, so the option arrives as the string 'true' or 'false', not as
// a bare boolean like readOnly.
inline constexpr std::u16string_view SideBySideEnd = u"'});";
// kestroSetEditorOptions('<options, a JSON object text>');
inline constexpr std::u16string_view EditorOptionsBegin = u"kestroSetEditorOptions('";
inline constexpr std::u16string_view EditorOptionsEnd = u"');";
// Additions: page calls whose one argument is a JSON object text (PageData.h), and one without.
inline constexpr std::u16string_view HostEditCall = u"kestroHostEdit";
// A bare function name, since PageCallScript adds the parentheses, quotes and semicolon: with
// {"edit":2} as data the script calls kestroSavePoint with that text as its one argument.
inline constexpr std::u16string_view SavePointCall = u"kestroSavePoint";
inline constexpr std::u16string_view SelectCall = u"kestroSelect";
inline constexpr std::u16string_view RevealLineCall = u"kestroRevealLine";
// A complete statement, to be sent as it is; passed to PageCallScript it would get a second
// argument list.
inline constexpr std::u16string_view FocusEditor = u"kestroFocusEditor();";
inline constexpr std::u16string_view RunActionCall = u"kestroRunAction";
inline constexpr std::u16string_view AddActionCall = u"kestroAddAction";
inline constexpr std::u16string_view RemoveActionCall = u"kestroRemoveAction";
inline constexpr std::u16string_view HostKeysCall = u"kestroSetHostKeys";
// monaco.editor.setTheme('<theme>');
inline constexpr std::u16string_view ThemeBegin = u"monaco.editor.setTheme('";
// Monaco's theme holds for all editors of the page, so one script serves both views. Both creation
// scripts name 'vs-dark', so another theme has to be sent after them.
inline constexpr std::u16string_view ThemeEnd = u"');";

}  // namespace Kestroeditor::PageScripts
