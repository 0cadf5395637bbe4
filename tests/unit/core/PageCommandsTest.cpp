// The scripts of every page command, byte for byte, and the state each command stores.
#include "support/TestSupport.h"
#include "unit/core/ModeScripts.h"

#include "component/PageScripts.h"

#include <set>

namespace {

using namespace KestroTest;
using Kestroeditor::emCompare;
using Kestroeditor::emEditor;
namespace Scripts = Kestroeditor::PageScripts;

// The fixed texts exactly as the page expects them, trailing blanks included.
TEST(PageScripts, FixedTextsAreExact) {
    // The expected texts are spelled out here, while ModeScripts takes its own from PageScripts. A
    // changed constant therefore fails this test, whereas the tests that compare with ModeScripts
    // would follow the change.
    EXPECT_EQ(ModeScripts(emEditor), (std::vector<std::u16string>{
        u"if (diffeditor != null) { diffeditor.dispose(); diffeditor = null; } ",
        u"editor = monaco.editor.create(document.getElementById('container'), { id: 'editor', value: '    ', theme: 'vs-dark', automaticLayout: true, lineNumbers: 'off', lineDecorationsWidth: 0, lineNumbersMinChars: 0, formatOnPaste: true, formatOnType: true, }); ",
        u"editor.onKeyUp(editorKeyUp);",
        u"editor.onKeyDown(editorKeyDown);",
        u"editor.onMouseUp(editorMouseUp);",
        u"editor.onMouseDown(editorMouseDown);",
        u"editor.onMouseMove(editorMouseMove);",
        u"editor.onContextMenu(editorContextMenu);",
        u"editor.onDidChangeModelContent(editorDidChangeModelContent);",
        u"editor.onDidChangeModelLanguage(editorDidChangeModelLanguage);",
        u"editor.onDidChangeCursorSelection(editorDidChangeCursorSelection);",
    }));
    // The handlers sit on the modified side of the comparison; no script here wires the original
    // side.
    EXPECT_EQ(ModeScripts(emCompare), (std::vector<std::u16string>{
        u"if (editor != null) { editor.dispose(); editor = null; } ",
        u"diffeditor = monaco.editor.createDiffEditor(document.getElementById('container'), { id: 'diffeditor', theme: 'vs-dark', automaticLayout: true, lineNumbers: 'off', lineDecorationsWidth: 10, lineNumbersMinChars: 0, formatOnPaste: true, formatOnType: true, enableSplitViewResizing: false, }); ",
        u"diffeditor.getModifiedEditor().onKeyUp(modifiedEditorKeyUp);",
        u"diffeditor.getModifiedEditor().onKeyDown(modifiedEditorKeyDown);",
        u"diffeditor.getModifiedEditor().onMouseUp(modifiedEditorMouseUp);",
        u"diffeditor.getModifiedEditor().onMouseDown(modifiedEditorMouseDown);",
        u"diffeditor.getModifiedEditor().onMouseMove(modifiedEditorMouseMove);",
        u"diffeditor.getModifiedEditor().onContextMenu(modifiedEditorContextMenu);",
        u"diffeditor.getModifiedEditor().onDidChangeModelContent(modifiedEditorDidChangeModelContent);",
        u"diffeditor.getModifiedEditor().onDidChangeModelLanguage(modifiedEditorDidChangeModelLanguage);",
        u"diffeditor.getModifiedEditor().onDidChangeCursorSelection(modifiedEditorDidChangeCursorSelection);",
    }));
}

// Both arguments must already be escaped, since they are placed between the quotes as they are.
// The blank at the end belongs to the script.
std::u16string LanguageTransfer(std::u16string_view encodedText, std::u16string_view encodedLanguage) {
    return u"editor.setModel(monaco.editor.createModel('" + std::u16string(encodedText) + u"', '" +
           std::u16string(encodedLanguage) + u"')); ";
}

// Cuts `text` at the next occurrence of `marker` after `at`: gives what lies between and
// moves `at` past the marker; fails the test when the marker is missing. An encoded text
// holds no raw apostrophe, so the markers, which all begin with one, cannot occur in it.
std::string Between(const std::string& text, std::size_t& at, std::string_view marker) {
    const std::size_t found = text.find(marker, at);
    if (found == std::string::npos) {
        ADD_FAILURE() << "no '" << marker << "' in: " << text;
        // Moving to the end makes a later search for another marker fail as well, so no piece is
        // cut from the wrong place.
        at = text.size();
        return {};
    }
    std::string piece = text.substr(at, found - at);
    at = found + marker.size();
    return piece;
}

// For a text shorter than the prefix, substr gives what there is, so the comparison fails without
// reading past the end.
void ExpectPrefix(const std::string& text, std::string_view prefix) {
    EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
}

// Splits a file-form transfer into its encoded text and model name; fails the test if
// the script has another form.
struct TFileTransfer {
    // Both pieces are UTF-8 and still escaped, just as they stood in the script.
    std::string Text, ModelName;
};
TFileTransfer ParseFileTransfer(const std::u16string& script) {
    const std::string text = U8(script);
    constexpr std::string_view prefix = "editor.setModel(monaco.editor.createModel('";
    ExpectPrefix(text, prefix);
    // A wrong prefix does not stop the parsing, so this position may lie beyond a short script.
    // The search in Between then finds nothing and reports a failure before any substr is taken.
    std::size_t at = prefix.size();
    TFileTransfer transfer;
    transfer.Text = Between(text, at, "', undefined, monaco.Uri.file('");
    transfer.ModelName = Between(text, at, "'))); ");
    // Proves that the script ends with the last marker, with no further statement after it.
    EXPECT_EQ(at, text.size()) << text;
    return transfer;
}

struct TDiffTransfer {
    std::string Original, OriginalName, Modified, ModifiedName;
};
// The same marker stands before both model names, so the four cuts must follow the order of the
// script, each starting where the one before it stopped.
TDiffTransfer ParseDiffTransfer(const std::u16string& script) {
    const std::string text = U8(script);
    constexpr std::string_view prefix = "diffeditor.setModel({ original: monaco.editor.createModel('";
    ExpectPrefix(text, prefix);
    std::size_t at = prefix.size();
    TDiffTransfer transfer;
    transfer.Original = Between(text, at, "', undefined, monaco.Uri.file('");
    // This marker runs from the end of the original's name to the opening quote of the modified
    // text.
    transfer.OriginalName = Between(text, at, "')), modified: monaco.editor.createModel('");
    transfer.Modified = Between(text, at, "', undefined, monaco.Uri.file('");
    transfer.ModifiedName = Between(text, at, "')) });");
    EXPECT_EQ(at, text.size()) << text;
    return transfer;
}

// Digits below 1000000 without leading zeros, then `extension`.
void ExpectModelName(const std::string& name, const std::string& extension) {
    // Counts the leading digits; what follows them must be the extension. For "4711.cpp" the count
    // is 4 and the rest is ".cpp".
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // Leaves this helper when no digit leads the name, as the checks below are about the digits.
    // The calling test goes on.
    ASSERT_GE(digits, 1u) << name;
    EXPECT_LE(digits, 6u) << name;
    // A single "0" is a valid number, but "042" is not.
    EXPECT_TRUE(digits == 1 || name[0] != '0') << name;
    EXPECT_EQ(name.substr(digits), extension) << name;
}

using ModeTest = EditorTest;

TEST_F(ModeTest, EachChangeSendsTheElevenScriptsOfTheNewView) {
    auto& editor = Create();
    editor.SetMode(emCompare);
    EXPECT_EQ(Scripts(), ModeScripts(emCompare));
    EXPECT_EQ(editor.Mode(), emCompare);

    Page().ClearScripts();
    // Switched on so that the last check can show that leaving compare mode resets it.
    editor.SetInlineCompare(true);
    Page().ClearScripts();
    editor.SetMode(emEditor);
    EXPECT_EQ(Scripts(), ModeScripts(emEditor));
    EXPECT_EQ(editor.Mode(), emEditor);
    EXPECT_FALSE(editor.InlineCompare());
}

TEST_F(ModeTest, TheCurrentModeChangesNothing) {
    auto& editor = Create();
    editor.SetMode(emEditor);
    EXPECT_TRUE(Scripts().empty());
    editor.SetMode(emCompare);
    // A mode change that ran again would reset this flag, so its value at the end shows that the
    // repeated call was ignored.
    editor.SetInlineCompare(true);
    Page().ClearScripts();
    editor.SetMode(emCompare);
    EXPECT_TRUE(Scripts().empty());
    EXPECT_TRUE(editor.InlineCompare());
}

TEST_F(ModeTest, AModeChangeSendsNoContentAndKeepsTheText) {
    auto& editor = Create();
    editor.SetContent(u"kept");
    editor.SetMode(emCompare);
    editor.SetMode(emEditor);
    // The text is held by the component, not by the view, so it outlasts both views being
    // disposed.
    EXPECT_EQ(editor.Content(), u"kept");
}

using TransferTest = EditorTest;

TEST_F(TransferTest, ATextNoFileBacksCarriesTheLanguage) {
    auto& editor = Create();
    const auto folder = Folder / "a-folder.cpp";
    fs::create_directories(folder);
    // In none of the three cases is there a file: no name, a folder, and a path that does not
    // exist. The last two end in .cpp, which shows that an extension alone does not select the
    // file form.
    for (const std::u16string& fileName : {std::u16string(), U16(folder), U16(Folder / "missing.cpp")}) {
        Page().ClearScripts();
        editor.SetFileName(fileName);
        editor.SetLanguage(u"cpp");
        editor.SetContent(u"int x;");
        EXPECT_EQ(Scripts(), std::vector<std::u16string>{LanguageTransfer(u"int x;", u"cpp")}) << U8(fileName);
    }
    Page().ClearScripts();
    editor.SetLanguage(u"");
    editor.SetContent(u"");
    // The missing path from the last pass is still set, so this is the language form again, sent
    // even when text and language are both empty.
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{LanguageTransfer(u"", u"")});
}

TEST_F(TransferTest, AnExistingFileNamesTheModelAfterItsExtension) {
    auto& editor = Create();
    struct Case {
        const char* file;
        std::string extension;
    };
    // The extension starts at the last dot of the file name. The dot in dir.d does not count, and
    // a.b.txt gives .txt.
    for (const Case& c : {Case{"main.cpp", ".cpp"}, Case{"Makefile", ""}, Case{"dir.d/README", ""}, Case{"a.b.txt", ".txt"}}) {
        const auto path = Folder.WriteFile(c.file, "on disk");
        Page().ClearScripts();
        editor.SetFileName(U16(path));
        // Differs from what was written to the file, so the checks show that the text comes from
        // the property and the file serves for its name alone.
        editor.SetContent(u"not what is on disk");
        ASSERT_EQ(Scripts().size(), 1u);
        const auto transfer = ParseFileTransfer(Scripts()[0]);
        EXPECT_EQ(transfer.Text, "not what is on disk");
        ExpectModelName(transfer.ModelName, c.extension);
        EXPECT_EQ(editor.Content(), u"not what is on disk");
    }
}

#ifndef _WIN32
// Making links on Windows needs a privilege that tests do not have (and Wine's lead nowhere).
TEST_F(TransferTest, ASymbolicLinkToAFileCountsAsTheFile) {
    auto& editor = Create();
    const auto target = Folder.WriteFile("target.py", "x");
    fs::create_symlink(target, Folder / "link.js");
    editor.SetFileName(U16(Folder / "link.js"));
    editor.SetContent(u"y");
    // The model takes the extension of the link, .js, and not that of its target, .py.
    ExpectModelName(ParseFileTransfer(Scripts().at(0)).ModelName, ".js");
}
#endif

TEST_F(TransferTest, WritingTheSameTextSendsItAgain) {
    auto& editor = Create();
    editor.SetContent(u"same");
    editor.SetContent(u"same");
    // An equal text is not skipped as unchanged. The two scripts can be compared because, with no
    // file name set, they hold no random model name.
    EXPECT_EQ(Scripts().size(), 2u);
    EXPECT_EQ(Scripts()[0], Scripts()[1]);
}

TEST_F(TransferTest, PlainFieldsSendNothing) {
    auto& editor = Create();
    // Stores into the same text that Content reads, but without a transfer, which is how it
    // differs from SetContent.
    editor.SetModifiedContent(u"modified");
    editor.SetFileName(u"f.cpp");
    editor.SetOriginalFileName(u"o.cpp");
    editor.SetLanguage(u"cpp");
    editor.SetOriginalContent(u"original");
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(editor.Content(), u"modified");
    EXPECT_EQ(editor.ModifiedContent(), u"modified");
    EXPECT_EQ(editor.FileName(), u"f.cpp");
    EXPECT_EQ(editor.OriginalFileName(), u"o.cpp");
    EXPECT_EQ(editor.Language(), u"cpp");
    EXPECT_EQ(editor.OriginalContent(), u"original");
}

TEST_F(TransferTest, CompareModeSendsBothSidesInOneScript) {
    auto& editor = Create();
    editor.SetMode(emCompare);
    // Neither path exists, yet both sides get a file name with its extension: compare mode goes by
    // the name alone, while the single editor first looks for a file.
    editor.SetOriginalFileName(u"/nowhere/old.h");
    editor.SetFileName(u"/nowhere/new.cpp");
    editor.SetOriginalContent(u"it's old");
    Page().ClearScripts();
    // This is the call that sends both sides, so the original text and both names have to be set
    // before it.
    editor.SetContent(u"new\ntext");
    ASSERT_EQ(Scripts().size(), 1u);
    const auto transfer = ParseDiffTransfer(Scripts()[0]);
    EXPECT_EQ(transfer.Original, "it\\u0027s old");
    EXPECT_EQ(transfer.Modified, "new\\ntext");
    ExpectModelName(transfer.OriginalName, ".h");
    ExpectModelName(transfer.ModifiedName, ".cpp");
    EXPECT_EQ(editor.Content(), u"new\ntext");
}

TEST_F(TransferTest, CompareModeWithoutFileNamesUsesDigitsAlone) {
    auto& editor = Create();
    editor.SetMode(emCompare);
    Page().ClearScripts();
    editor.SetContent(u"");
    const auto transfer = ParseDiffTransfer(Scripts().at(0));
    ExpectModelName(transfer.OriginalName, "");
    ExpectModelName(transfer.ModifiedName, "");
    EXPECT_EQ(transfer.Original, "");
}

// Model names come from one generator seeded once: two names drawn at once differ (a
// clock-seeded draw gives both sides of a compare the same name, which the page refuses).
TEST_F(TransferTest, TheTwoSidesOfACompareGetDifferentModelNames) {
    auto& editor = Create();
    editor.SetMode(emCompare);
    editor.SetOriginalFileName(u"a.cpp");
    editor.SetFileName(u"b.cpp");
    int differing = 0;
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        Page().ClearScripts();
        editor.SetContent(u"x");
        const auto transfer = ParseDiffTransfer(Scripts().at(0));
        // Adds 1 when the two names differ, so the total counts the pairs that do.
        differing += transfer.OriginalName != transfer.ModifiedName;
        names.insert(transfer.OriginalName);
        names.insert(transfer.ModifiedName);
    }
    EXPECT_GE(differing, 19);  // a repeat has odds of one in a million per pair
    // Twenty passes draw 40 names. The bound leaves room for a few chance repeats but fails if the
    // numbers hardly change from one pass to the next.
    EXPECT_GE(names.size(), 35u);
}

using OptionsTest = EditorTest;

TEST_F(OptionsTest, ReadOnlyAddressesTheSingleEditorInBothModesAndStoresNothing) {
    auto& editor = Create();
    editor.SetReadOnly(true);
    editor.SetReadOnly(false);
    editor.SetMode(emCompare);
    Page().ClearScripts();
    // The script addresses the single editor although the comparison is showing.
    editor.SetReadOnly(true);
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{u"editor.updateOptions({readOnly: true});"});
    editor.SetMode(emEditor);
    // The new editor is not made read-only again.
    EXPECT_EQ(Scripts().size(), 12u);
}

TEST_F(OptionsTest, ReadOnlyScripts) {
    auto& editor = Create();
    editor.SetReadOnly(true);
    editor.SetReadOnly(false);
    EXPECT_EQ(Scripts(), (std::vector<std::u16string>{u"editor.updateOptions({readOnly: true});",
                                                      u"editor.updateOptions({readOnly: false});"}));
}

TEST_F(OptionsTest, InlineCompareOnlyInCompareMode) {
    auto& editor = Create();
    // In editor mode the call is dropped altogether: it sends nothing, and the flag stays false.
    editor.SetInlineCompare(true);
    EXPECT_TRUE(Scripts().empty());
    EXPECT_FALSE(editor.InlineCompare());

    editor.SetMode(emCompare);
    Page().ClearScripts();
    editor.SetInlineCompare(true);
    editor.SetInlineCompare(true);
    editor.SetInlineCompare(false);
    // The value is turned round on its way to the page: inline on is sent as side by side 'false'.
    // Setting the same value twice sends it twice.
    EXPECT_EQ(Scripts(), (std::vector<std::u16string>{u"diffeditor.updateOptions({renderSideBySide: 'false'});",
                                                      u"diffeditor.updateOptions({renderSideBySide: 'false'});",
                                                      u"diffeditor.updateOptions({renderSideBySide: 'true'});"}));
    EXPECT_FALSE(editor.InlineCompare());
}

TEST_F(OptionsTest, ThemeIsStoredAndSentEncoded) {
    auto& editor = Create();
    editor.SetTheme(u"hc-black");
    editor.SetTheme(u"it's");
    EXPECT_EQ(Scripts(), (std::vector<std::u16string>{u"monaco.editor.setTheme('hc-black');",
                                                      u"monaco.editor.setTheme('it\\u0027s');"}));
    EXPECT_EQ(editor.Theme(), u"it's");
    editor.SetMode(emCompare);  // the new view shows vs-dark; the property keeps the name
    EXPECT_EQ(editor.Theme(), u"it's");
}

using DocumentTest = EditorTest;

// Uses setters that store without sending, so it leaves no transfer behind in either mode.
// SetContent would send one.
void FillDocument(Kestroeditor::TKestroEditor& editor) {
    editor.SetFileName(u"f.cpp");
    editor.SetOriginalFileName(u"o.cpp");
    editor.SetModifiedContent(u"text");
    editor.SetOriginalContent(u"original");
    editor.SetLanguage(u"cpp");
}

// The language is left to the callers, because CloseFile keeps the one that was set and NewFile
// replaces it.
void ExpectDocumentCleared(const Kestroeditor::TKestroEditor& editor) {
    EXPECT_EQ(editor.FileName(), u"");
    EXPECT_EQ(editor.Content(), u"");
    EXPECT_EQ(editor.OriginalFileName(), u"");
    EXPECT_EQ(editor.OriginalContent(), u"");
    EXPECT_EQ(editor.Mode(), emEditor);
}

TEST_F(DocumentTest, CloseFileInEditorModeSendsOneEmptyTransfer) {
    auto& editor = Create();
    FillDocument(editor);
    editor.SetTheme(u"vs");
    Page().ClearScripts();
    editor.CloseFile();
    // Closing empties the text and the file names but not the language, so the transfer still
    // names cpp.
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{LanguageTransfer(u"", u"cpp")});
    ExpectDocumentCleared(editor);
    EXPECT_EQ(editor.Language(), u"cpp");
    EXPECT_EQ(editor.Theme(), u"vs");
}

TEST_F(DocumentTest, CloseFileInCompareModeReturnsToTheEditorFirst) {
    auto& editor = Create();
    editor.SetMode(emCompare);
    editor.SetInlineCompare(true);
    FillDocument(editor);
    Page().ClearScripts();
    editor.CloseFile();
    // The view has to change before the empty text is sent: the transfer addresses `editor`, which
    // is null on the page while the comparison is showing.
    auto expected = ModeScripts(emEditor);
    expected.push_back(LanguageTransfer(u"", u"cpp"));
    EXPECT_EQ(Scripts(), expected);
    ExpectDocumentCleared(editor);
    EXPECT_FALSE(editor.InlineCompare());
}

TEST_F(DocumentTest, NewFileSetsTheLanguageThenCloses) {
    for (const auto mode : {emEditor, emCompare}) {
        auto& editor = Create();
        editor.SetMode(mode);
        FillDocument(editor);
        Page().ClearScripts();
        // The language must be stored before the closing step, because the empty transfer sent
        // there carries it.
        editor.NewFile(u"it's lang");
        EXPECT_EQ(editor.Language(), u"it's lang");
        ExpectDocumentCleared(editor);
        EXPECT_EQ(Scripts().back(), LanguageTransfer(u"", u"it\\u0027s lang"));
        // From editor mode there is the empty transfer alone; from compare mode the eleven scripts
        // of the single editor come first, 11 + 1 = 12.
        EXPECT_EQ(Scripts().size(), mode == emEditor ? 1u : 12u);
    }
}

}  // namespace
