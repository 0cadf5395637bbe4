// The restore of a lost page, on the recording engine: the exact scripts, the state
// they come from, and the dialog of a page that cannot show its editor.
#include "support/TestSupport.h"
#include "unit/core/ModeScripts.h"

#include "component/PageScripts.h"

#include <string_view>

namespace {

using namespace KestroTest;
using Kestroeditor::emCompare;
using Kestroeditor::emEditor;
namespace Scripts = Kestroeditor::PageScripts;

// The scripts with each drawn model name's number written as "N" (the extension stays).
std::vector<std::string> WithoutDrawnNumbers(const std::vector<std::u16string>& scripts) {
    // Ends with the opening quote, so the name's first character stands right after a match.
    static constexpr std::string_view Name = "Uri.file('";
    std::vector<std::string> out;
    for (const auto& script : scripts) {
        std::string text = U8(script);
        // The search goes on from at + 1. This stays valid after a replacement, because only text
        // behind the match has changed. A diff script holds two names, hence the loop.
        for (std::size_t at = text.find(Name); at != std::string::npos; at = text.find(Name, at + 1)) {
            // Takes at most six digits: '123.cpp' becomes 'N.cpp'. A longer number would leave
            // digits behind the N and fail the comparison.
            const std::size_t first = at + Name.size();
            std::size_t last = first;
            while (last < text.size() && last - first < 6 && text[last] >= '0' && text[last] <= '9') ++last;
            // A name without leading digits stays as it is, so a missing number shows up as a
            // difference.
            if (last > first) text.replace(first, last - first, "N");
        }
        out.push_back(std::move(text));
    }
    return out;
}

// For scripts that contain no drawn number; any number in them would be compared as it stands.
std::vector<std::string> Plain(std::vector<std::u16string> scripts) {
    std::vector<std::string> out;
    for (const auto& script : scripts) out.push_back(U8(script));
    return out;
}

// The first list is taken by value and extended, so the caller's list stays unchanged.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using RecoveryTest = EditorTest;

TEST_F(RecoveryTest, SingleEditorComesBackWithItsFileModelThemeAndReadOnly) {
    auto& editor = Create();
    ASSERT_TRUE(editor.OpenFile(U16(Folder.WriteFile("main.cpp", "int a;\n\"x\""))));
    editor.SetTheme(u"vs");
    editor.SetReadOnly(true);
    // Drops what the setup sent, so that the record below holds the restore alone.
    Page().ClearScripts();

    Page().SimulatePageLoss();
    EXPECT_TRUE(Scripts().empty()) << "a loss sends nothing";
    Page().SimulatePageRestored();
    // The order matters: the mode scripts create the editor that setModel and updateOptions then
    // address. The file's line break and quotes arrive escaped inside the literal, and of the name
    // main.cpp only the extension survives.
    const auto expected = Joined(Plain(ModeScripts(emEditor)), {
        "editor.setModel(monaco.editor.createModel('int a;\\n\\\"x\\\"', undefined, monaco.Uri.file('N.cpp'))); ",
        "monaco.editor.setTheme('vs');",
        "editor.updateOptions({readOnly: true});",
    });
    EXPECT_EQ(WithoutDrawnNumbers(Scripts()), expected);
    EXPECT_EQ(editor.Mode(), emEditor);
    EXPECT_TRUE(editor.ReadOnly());
    EXPECT_EQ(editor.Content(), u"int a;\n\"x\"");
}

TEST_F(RecoveryTest, DiffEditorComesBackWithBothSidesInlineAndTheme) {
    auto& editor = Create();
    ASSERT_TRUE(editor.OpenFile(U16(Folder.WriteFile("new.py", "b = 2"))));
    // CompareFile also switches to compare mode, without a SetMode call; the restore below
    // therefore starts with that mode's scripts.
    ASSERT_TRUE(editor.CompareFile(U16(Folder.WriteFile("old.txt", "a = 1"))));
    editor.SetInlineCompare(true);
    editor.SetTheme(u"hc-black");
    editor.SetReadOnly(true);  // addresses the single editor, which compare mode lacks
    Page().ClearScripts();

    // Calls the restore directly, with no loss before it, so it works from what the component
    // holds now.
    editor.RestorePage();
    // The file opened first is the modified side and the compared one the original. Each keeps its
    // own extension, from which Monaco derives the language, since the language argument is
    // undefined. No read-only script is expected.
    const auto expected = Joined(Plain(ModeScripts(emCompare)), {
        "diffeditor.setModel({ original: monaco.editor.createModel('a = 1', undefined, monaco.Uri.file('N.txt')), "
        "modified: monaco.editor.createModel('b = 2', undefined, monaco.Uri.file('N.py')) });",
        "diffeditor.updateOptions({renderSideBySide: 'false'});",
        "monaco.editor.setTheme('hc-black');",
    });
    EXPECT_EQ(WithoutDrawnNumbers(Scripts()), expected);
    EXPECT_TRUE(editor.InlineCompare());
}

TEST_F(RecoveryTest, TextWithoutAFileComesBackInTheLanguageFormAndSideBySideSendsNoOption) {
    auto& editor = Create();
    // No file is involved, so there is no extension to go by, and the model is created with the
    // language id instead of a file URI.
    editor.NewFile(u"rust");
    editor.SetModifiedContent(u"fn main() {}");
    Page().ClearScripts();
    editor.RestorePage();
    EXPECT_EQ(Plain(Scripts()), Joined(Plain(ModeScripts(emEditor)), {
        "editor.setModel(monaco.editor.createModel('fn main() {}', 'rust')); ",
        "monaco.editor.setTheme('vs-dark');",
    }));

    // In compare mode both sides take the URI form, here with bare numbers because neither side
    // has a file name. The original is still empty, and inline compare is off, so no
    // renderSideBySide option follows.
    editor.SetMode(emCompare);
    Page().ClearScripts();
    editor.RestorePage();
    EXPECT_EQ(WithoutDrawnNumbers(Scripts()), Joined(Plain(ModeScripts(emCompare)), {
        "diffeditor.setModel({ original: monaco.editor.createModel('', undefined, monaco.Uri.file('N')), "
        "modified: monaco.editor.createModel('fn main() {}', undefined, monaco.Uri.file('N')) });",
        "monaco.editor.setTheme('vs-dark');",
    }));
}

TEST_F(RecoveryTest, ReadOnlyIsStoredUntilTheNextModeChange) {
    auto& editor = Create();
    EXPECT_FALSE(editor.ReadOnly());
    editor.SetReadOnly(true);
    EXPECT_TRUE(editor.ReadOnly());
    // A mode change resets the flag, here on the way into compare mode and below on the way back.
    editor.SetMode(emCompare);
    EXPECT_FALSE(editor.ReadOnly());
    editor.SetReadOnly(true);
    editor.SetMode(emEditor);
    EXPECT_FALSE(editor.ReadOnly());
    Page().ClearScripts();
    editor.RestorePage();
    // Eleven scripts for the mode, one for the model and one for the theme. A read-only flag that
    // had survived would add a fourteenth.
    EXPECT_EQ(Scripts().size(), 13u) << "view, events, transfer and theme; no read-only";
}

TEST_F(RecoveryTest, WhatIsHandedOverAfterTheLossAppliesOnTopOfTheStateHeldAtTheLoss) {
    auto& editor = Create();
    editor.SetContent(u"before");
    editor.SetTheme(u"vs");
    // The state to restore is fixed at this point: single editor, "before" and the theme vs.
    Page().SimulatePageLoss();
    // A real engine keeps these until the page is back and runs them after the restore.
    editor.SetMode(emCompare);
    editor.SetContent(u"after");
    // The recording engine has already noted the scripts of the two changes above. They are
    // cleared so that only the restore is compared.
    Page().ClearScripts();

    Page().SimulatePageRestored();
    const auto expected = Joined(Plain(ModeScripts(emEditor)), {
        "editor.setModel(monaco.editor.createModel('before', '')); ",
        "monaco.editor.setTheme('vs');",
    });
    EXPECT_EQ(Plain(Scripts()), expected) << "the single editor as it was, not the diff editor asked for since";
    // The restore replays the older state to the page without writing it back into the component,
    // which keeps the later mode and text.
    EXPECT_EQ(editor.Mode(), emCompare);
    EXPECT_EQ(editor.Content(), u"after");

    // A second restore without a loss in between shows what the component holds now.
    Page().ClearScripts();
    // The state held at the loss is used for one restore only, so this one starts from compare
    // mode and "after".
    Page().SimulatePageRestored();
    ASSERT_EQ(Scripts().size(), 13u);
    // Disposing of the single editor is the first step into compare mode.
    EXPECT_EQ(Scripts()[0], Scripts::DisposeEditor);
}

TEST_F(RecoveryTest, APageThatCannotShowItsEditorShowsTheMissingPageDialogOnce) {
    auto& editor = Create();
    (void)editor;
    Page().SimulatePageFailure(u"The editor library did not load: monaco-editor/min/vs/loader.js");
    // A different text, so that the check below also shows which of the two failures was reported.
    Page().SimulatePageFailure(u"again");
    ASSERT_EQ(Dialogs.Requests().size(), 1u);
    // The engine's reason becomes part of the message itself, after a blank line.
    EXPECT_EQ(Dialogs.Requests()[0].Msg, u"You have to install Prerequisites_KestroEditor first!\n\n"
                                         u"The editor library did not load: monaco-editor/min/vs/loader.js");
    EXPECT_EQ(Dialogs.Requests()[0].DlgType, Kestro::mtError);
    EXPECT_TRUE(Scripts().empty());
}

}  // namespace
