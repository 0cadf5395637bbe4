// The widget for assistive technologies, offscreen: nothing of it reaches the page while
// none is active; with accessibility on, Monaco's accessibility support, the editors named
// after their documents (the diff editor's sides apart), and announcements. The names,
// the text differences and the renderer flags as tables. (The real screen-reader session
// is tests/accessibility.)
#include "tests/qt/WidgetTestSupport.h"

#include "platform/qt/Accessibility.h"
#include "platform/qt/AccessibleTextChanges.h"
#include "widget/WidgetAccessibility.h"

#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <sys/types.h>

#include <string>

namespace KestroQtTest {
namespace {

using KestroQt::TAccessibility;
using KestroQt::TKestroEditorWidget;

TEST(AccessibleNamesTest, NameTheDocumentItsStateAndTheSides) {
    struct TCase {
        const char* file;
        const char* original;
        bool compare;
        bool modified;
        const char* widget;
        const char* editor;
        const char* originalSide;
        const char* modifiedSide;
    };
    // Without a comparison the two side names stay empty. With one, the editor takes the name of
    // the modified side, and the mark for unsaved changes goes to that side alone. An empty path
    // is named Untitled on either side.
    const TCase cases[] = {
        {"/src/main.cpp", "", false, false, "main.cpp", "main.cpp", "", ""},
        {"/src/main.cpp", "", false, true, "main.cpp, modified", "main.cpp, modified", "", ""},
        {"", "", false, false, "Untitled", "Untitled", "", ""},
        {"/src/new.cpp", "/src/old.cpp", true, false, "Original: old.cpp, Modified: new.cpp", "Modified: new.cpp",
         "Original: old.cpp", "Modified: new.cpp"},
        {"/src/new.cpp", "", true, true, "Original: Untitled, Modified: new.cpp, modified", "Modified: new.cpp, modified",
         "Original: Untitled", "Modified: new.cpp, modified"},
    };
    for (const TCase& c : cases) {
        // The cases share the same checks, so the trace tells which pair of files a failure
        // belongs to.
        SCOPED_TRACE(std::string(c.file) + " against " + c.original);
        const KestroQt::TAccessibleNames names = KestroQt::AccessibleNamesFor(
            QString::fromUtf8(c.file), QString::fromUtf8(c.original), c.compare, c.modified, QStringLiteral("cpp"));
        EXPECT_EQ(names.Widget, QString::fromUtf8(c.widget));
        EXPECT_EQ(names.Editor, QString::fromUtf8(c.editor));
        EXPECT_EQ(names.Original, QString::fromUtf8(c.originalSide));
        EXPECT_EQ(names.Modified, QString::fromUtf8(c.modifiedSide));
        EXPECT_TRUE(names.Description.endsWith(QStringLiteral(", cpp")));
    }
}

TEST(AccessibleTextChangesTest, TheDifferenceIsWhatWasTypedOrDeletedWithSurrogatePairsWhole) {
    struct TCase {
        QString before, after;
        int position;
        QString removed, inserted;
    };
    // Positions count UTF-16 units, and the common start is taken before the common end: from
    // "aaa" to "aaaa" the insertion is at 3, not at 0. Equal texts give their length as the
    // position, with nothing removed or inserted.
    const TCase cases[] = {
        {QStringLiteral("int a;"), QStringLiteral("int qa;"), 4, QString(), QStringLiteral("q")},
        {QStringLiteral("int qa;"), QStringLiteral("int a;"), 4, QStringLiteral("q"), QString()},
        {QStringLiteral("aaa"), QStringLiteral("aaaa"), 3, QString(), QStringLiteral("a")},  // the end of a run
        {QStringLiteral("abc"), QStringLiteral("aXc"), 1, QStringLiteral("b"), QStringLiteral("X")},
        {QStringLiteral("same"), QStringLiteral("same"), 4, QString(), QString()},
        {QString(), QStringLiteral("new"), 0, QString(), QStringLiteral("new")},
        // U+1F600 and U+1F601 share their high surrogate: the pair is replaced whole.
        {QStringLiteral("a\U0001F600b"), QStringLiteral("a\U0001F601b"), 1, QStringLiteral("\U0001F600"),
         QStringLiteral("\U0001F601")},
        // U+1F600 and U+10600 share their low surrogate.
        {QStringLiteral("a\U0001F600b"), QStringLiteral("a\U00010600b"), 1, QStringLiteral("\U0001F600"),
         QStringLiteral("\U00010600")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " -> " + c.after.toStdString());
        const KestroQt::TTextDifference difference = KestroQt::DifferenceOf(c.before, c.after);
        EXPECT_EQ(difference.Position, c.position);
        EXPECT_EQ(difference.Removed, c.removed);
        EXPECT_EQ(difference.Inserted, c.inserted);
        // Putting Inserted in the place of Removed must turn the old text into the new one. This
        // ties the three fields together, whatever the table says.
        QString rebuilt = c.before;
        rebuilt.replace(difference.Position, difference.Removed.size(), difference.Inserted);
        EXPECT_EQ(rebuilt, c.after);
    }
}

TEST(AccessibilityFlagsTest, OnAndOffForceTheRendererAndTheProcessOwnFlagWins) {
    struct TCase {
        TAccessibility choice;
        const char* flags;
        const char* expected;
    };
    // The flag is added behind the flags already there, with a space only if there are some. If
    // either accessibility flag is present, the string stays as it was, even when it says the
    // opposite of the choice.
    const TCase cases[] = {
        {TAccessibility::Automatic, "--process-per-site", "--process-per-site"},
        {TAccessibility::On, "", "--force-renderer-accessibility"},
        {TAccessibility::On, "--process-per-site", "--process-per-site --force-renderer-accessibility"},
        {TAccessibility::Off, "--process-per-site", "--process-per-site --disable-renderer-accessibility"},
        {TAccessibility::Off, "--force-renderer-accessibility", "--force-renderer-accessibility"},
        {TAccessibility::On, "--disable-renderer-accessibility", "--disable-renderer-accessibility"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.flags);
        // AddAccessibilityFlags changes the string in place, so each case works on its own copy.
        std::string flags = c.flags;
        KestroQt::AddAccessibilityFlags(c.choice, flags);
        EXPECT_EQ(flags, c.expected);
    }
}

// The process's choice for one test, put back after it.
class AccessibilityTest : public WidgetTest {
protected:
    // The destructor also runs when an ASSERT leaves the test body early. Without the reset, the
    // tests that follow in this process would start with On.
    ~AccessibilityTest() override { KestroQt::SetAccessibilityChoice(TAccessibility::Automatic); }

    // A QVariant without a value reads as false here, so the tests that expect "off" first wait
    // until the page shows its text.
    static bool PageIsOn(TKestroEditorWidget& editor) { return Evaluate(editor, QStringLiteral("kestroAccessibility.on")).toBool(); }
    // Monaco's option as the editor holds it: 2 is "on" (AccessibilitySupport.Enabled).
    static int Support(TKestroEditorWidget& editor, const QString& codeEditor) {
        // codeEditor is a JavaScript expression, not a name to look up: "editor", or one side of
        // the diff editor such as "diffeditor.getModifiedEditor()".
        return Evaluate(editor, codeEditor + QStringLiteral(".getOption(monaco.editor.EditorOption.accessibilitySupport)")).toInt();
    }
};

TEST_F(AccessibilityTest, WithoutAssistiveTechnologyNothingReachesThePageAndTheRendererFlagIsOff) {
    // Both are preconditions: with an active assistive technology, the automatic choice would
    // rightly turn the page on, and the checks below would mean nothing.
    ASSERT_FALSE(QAccessible::isActive());  // offscreen: no accessibility bridge
    ASSERT_FALSE(KestroQt::AssistiveTechnologyActive());
    EXPECT_FALSE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("force-renderer-accessibility"));
    auto& editor = Create();
    const QString a = WriteFile("a.cpp", "int a;\n");
    const QString b = WriteFile("b.cpp", "int b;\n");
    ASSERT_TRUE(editor.openFile(a));
    // b becomes the shown document, so comparing with a puts a on the original side and b on the
    // modified side.
    editor.openDocument(b);
    ASSERT_TRUE(editor.compareFile(a));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("diffeditor.getModifiedEditor().getValue()"), u"int b;\n"));
    EXPECT_FALSE(PageIsOn(editor));
    EXPECT_NE(Support(editor, QStringLiteral("diffeditor.getModifiedEditor()")), 2);
    EXPECT_EQ(Evaluate(editor, QStringLiteral("document.querySelector('.kestro-announcement') === null")), QVariant(true));
    // Joining the two values checks both at once: the result is empty only if neither the label
    // nor the modified mark was sent.
    EXPECT_EQ(Evaluate(editor, QStringLiteral("kestroAccessibility.label + kestroAccessibility.modified")), QVariant(QString()));
    EXPECT_NE(Evaluate(editor, QStringLiteral("diffeditor.getModifiedEditor().getOption(monaco.editor.EditorOption.ariaLabel)")),
              QVariant(QStringLiteral("Modified: b.cpp")));
    // The widget's own name costs nothing and is there for whoever asks.
    EXPECT_TRUE(WaitFor([&] { return editor.accessibleName() == QStringLiteral("Original: a.cpp, Modified: b.cpp"); }, 10))
        << editor.accessibleName().toStdString();
}

TEST_F(AccessibilityTest, AnAssistiveTechnologyThatStartsLaterIsFollowedWithoutARestart) {
    auto& editor = Create();
    ASSERT_TRUE(editor.openFile(WriteFile("later.cpp", "int later;\n")));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int later;\n"));
    ASSERT_FALSE(PageIsOn(editor));
    // The second round shows that switching off leaves the page able to switch on again. The
    // checks inside are EXPECT, not ASSERT, so that setActive(false) is reached even after a
    // failure and the process is not left active for other tests.
    for (int round = 0; round < 2; ++round) {  // on, off, and on again
        SCOPED_TRACE(round);
        QAccessible::setActive(true);  // as Qt's bridge does when the bus says a screen reader started
        // The page learns of the change some time after the call, hence the wait. The support
        // option is then read just once, so it has to be set by the time the page reports itself
        // on.
        EXPECT_TRUE(WaitFor([&] { return PageIsOn(editor); }, 20));
        EXPECT_EQ(Support(editor, QStringLiteral("editor")), 2);
        EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getOption(monaco.editor.EditorOption.ariaLabel)"), u"later.cpp"));
        QAccessible::setActive(false);
        EXPECT_TRUE(WaitFor([&] { return !PageIsOn(editor); }, 20));
        EXPECT_NE(Support(editor, QStringLiteral("editor")), 2);
    }
}

TEST_F(AccessibilityTest, OnTheEditorsAreReadableNamedAfterTheirDocumentsAndSwitchesAreAnnounced) {
    // No assistive technology is started in this test: the choice alone must turn the page's
    // accessibility on.
    KestroQt::SetAccessibilityChoice(TAccessibility::On);
    auto& editor = Create();
    const QString a = WriteFile("first.cpp", "int a;\n");
    const QString b = WriteFile("second.cpp", "int b;\n");
    ASSERT_TRUE(editor.openFile(a));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;\n"));
    EXPECT_TRUE(PageIsOn(editor));
    EXPECT_EQ(Support(editor, QStringLiteral("editor")), 2);
    EXPECT_EQ(Evaluate(editor, QStringLiteral("editor.getOption(monaco.editor.EditorOption.accessibilityPageSize)")).toInt(),
              KestroQt::TWidgetAccessibility::AccessiblePageSize);
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getOption(monaco.editor.EditorOption.ariaLabel)"), u"first.cpp"));
    // The label has to arrive on the DOM element that takes the input, as that is what a screen
    // reader meets; the option alone would not prove it.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getDomNode().querySelector('textarea').getAttribute('aria-label')"),
                          u"first.cpp"));

    // Alt+F1 and Ctrl+F1 reach the editor: its accessibility help is said.
    for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier}) {
        // Replaces the previous announcement. Otherwise the Ctrl+F1 round could pass on the help
        // text that Alt+F1 left behind.
        Evaluate(editor, QStringLiteral("kestroAnnounce('\"\"')"));
        editor.focusEditor();
        ASSERT_TRUE(WaitFor([&] { return Evaluate(editor, QStringLiteral("editor.hasTextFocus()")) == QVariant(true); }, 20));
        // The key goes to the focus proxy, the child widget through which a QWebEngineView takes
        // its input, and only after the editor has the text focus: a key sent earlier could miss
        // it.
        QTest::keyClick(editor.view()->focusProxy(), Qt::Key_F1, modifier);
        // Only the beginning is compared, as the help text goes on after the document's name.
        EXPECT_TRUE(WaitFor([&] {
            return Evaluate(editor, QStringLiteral("document.querySelector('.kestro-announcement').textContent"))
                .toString()
                .startsWith(QStringLiteral("Accessibility help. first.cpp."));
        }, 20)) << modifier;
    }

    // Typing makes it modified: the name says so.
    Evaluate(editor, QStringLiteral("editor.trigger('keyboard', 'type', { text: 'X' });"));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getOption(monaco.editor.EditorOption.ariaLabel)"), u"first.cpp, modified"));
    EXPECT_EQ(editor.accessibleName(), QStringLiteral("first.cpp, modified"));

    // Another document: named, and announced; and back, announced again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Documents are addressed by number, in the order they were opened: first.cpp is 1 and
        // second.cpp is 2. Round 0 shows the second by opening it, round 1 by switching to it, and
        // both ways must be announced. Opening another file before this point would shift the
        // numbers.
        const qulonglong second = round == 0 ? editor.openDocument(b) : 2;
        if (round == 1) {
            ASSERT_TRUE(editor.showDocument(second));
        }
        EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getOption(monaco.editor.EditorOption.ariaLabel)"), u"second.cpp"));
        EXPECT_TRUE(PageShows(editor, QStringLiteral("document.querySelector('.kestro-announcement').textContent"), u"second.cpp"));
        // The typed X is still unsaved, so the first document is announced with its modified mark
        // each time it comes back.
        ASSERT_TRUE(editor.showDocument(1));
        EXPECT_TRUE(PageShows(editor, QStringLiteral("document.querySelector('.kestro-announcement').textContent"),
                              u"first.cpp, modified"));
    }

    // The diff editor: each side named, the mode change announced.
    ASSERT_TRUE(editor.showDocument(2));
    ASSERT_TRUE(editor.compareFile(a));
    // Document 1 still has its unsaved X, yet the original side's name carries no modified mark.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("diffeditor.getOriginalEditor().getOption(monaco.editor.EditorOption.ariaLabel)"),
                          u"Original: first.cpp"));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("diffeditor.getModifiedEditor().getOption(monaco.editor.EditorOption.ariaLabel)"),
                          u"Modified: second.cpp"));
    EXPECT_EQ(Support(editor, QStringLiteral("diffeditor.getOriginalEditor()")), 2);
    EXPECT_EQ(Support(editor, QStringLiteral("diffeditor.getModifiedEditor()")), 2);
    // The switch to the comparison is announced as a whole: the prefix followed by the widget's
    // own name, which holds both sides.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("document.querySelector('.kestro-announcement').textContent"),
                          u"Compare view: Original: first.cpp, Modified: second.cpp"));
    EXPECT_EQ(editor.accessibleName(), QStringLiteral("Original: first.cpp, Modified: second.cpp"));
}

TEST_F(AccessibilityTest, ARestoredPageIsReadableAgainAndSaysSo) {
    KestroQt::SetAccessibilityChoice(TAccessibility::On);
    auto& editor = Create();
    ASSERT_TRUE(editor.openFile(WriteFile("kept.cpp", "int kept;\n")));
    // Waits for the label, not only for the text, so that the page is known to be readable before
    // its process is killed.
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getOption(monaco.editor.EditorOption.ariaLabel)"), u"kept.cpp"));
    // The spies are made after the first page is up, so the signals they count belong to the
    // restored one.
    QSignalSpy restored(&editor, &TKestroEditorWidget::pageRestored);
    QSignalSpy ready(&editor, &TKestroEditorWidget::pageReady);
    // A QPointer turns null if the view is deleted, so the wait below can test it before use.
    QPointer<QWebEngineView> view(editor.view());
    // The process id is 0 while no renderer runs. It must be above zero before the kill, since
    // kill() with 0 signals the whole process group, this test included.
    ASSERT_TRUE(WaitFor([&] { return view && view->page()->renderProcessPid() > 0; }, 30));
    // SIGKILL cannot be caught, so the renderer ends without any chance to save its state or tell
    // the widget.
    ASSERT_EQ(::kill(static_cast<pid_t>(view->page()->renderProcessPid()), SIGKILL), 0);
    // Both signals are awaited, in whichever order they come, before the page is asked anything.
    ASSERT_TRUE(WaitFor([&] { return restored.count() > 0 && ready.count() > 0; }));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("document.querySelector('.kestro-announcement').textContent"),
                          u"The editor was restored: kept.cpp"));
    // The new renderer knows nothing of the old page, so the text, the label and the support
    // option must each have been set again.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int kept;\n"));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getOption(monaco.editor.EditorOption.ariaLabel)"), u"kept.cpp"));
    EXPECT_EQ(Support(editor, QStringLiteral("editor")), 2);
}

}  // namespace
}  // namespace KestroQtTest
