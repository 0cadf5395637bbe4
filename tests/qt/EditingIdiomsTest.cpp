// Qt's editing idioms on the real page: undo and redo availability after typing and
// undoing, an edit group of several widget edits undone at once, a QAction run from a key
// typed into the editor, the selection's range around an emoji, lines and columns in the
// change lists replayed onto a copy, lastError after refusals, isModified following undo
// with nothing connected, the cursor getters right after setCursorPosition, textChanged,
// and the text as lines.
#include "tests/qt/WidgetTestSupport.h"

#include "component/KestroEditor.h"

#include <QAction>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>
#include <QVariantList>
#include <QWebEngineView>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;
using KestroQt::TLineColumn;
using KestroQt::TSelectionRange;

class EditingIdiomsTest : public WidgetTest {
protected:
    /// A widget showing `text`, with the keyboard focus in the editor.
    TKestroEditorWidget& Shown(const QString& text) {
        TKestroEditorWidget& editor = Create();
        editor.setContent(text);
        EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), text.toStdU16String()));
        Focus(editor);
        return editor;
    }
    static void Focus(TKestroEditorWidget& editor) {
        editor.activateWindow();
        editor.focusEditor();
        EXPECT_TRUE(WaitFor([&] { return Evaluate(editor, QStringLiteral("editor.hasTextFocus()")) == QVariant(true); }, 20));
    }
    static void Key(TKestroEditorWidget& editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(editor.view()->focusProxy(), key, modifiers);
    }
    static void Type(TKestroEditorWidget& editor, const QString& text) { QTest::keyClicks(editor.view()->focusProxy(), text); }
    /// The point in the view of the page's [x, y] that `expression` gives.
    static QPoint PagePoint(TKestroEditorWidget& editor, const QString& expression) {
        const QVariantList xy = Evaluate(editor, expression).toList();
        return xy.size() == 2 ? QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())) : QPoint();
    }
    /// Waits until content() is `text` (the page's edits have arrived).
    static ::testing::AssertionResult Holds(TKestroEditorWidget& editor, const QString& text) {
        if (WaitFor([&] { return editor.content() == text; }, 20)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "content() is \"" << editor.content().toStdString() << "\"";
    }
};

TEST_F(EditingIdiomsTest, UndoAndRedoAvailabilityFollowTypingAndUndo) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("text\n"));
    ASSERT_TRUE(WaitFor([&] { return Evaluate(editor, QStringLiteral("editor.getModel().canUndo()")) == QVariant(false); }));
    EXPECT_FALSE(editor.isUndoAvailable());
    EXPECT_FALSE(editor.isRedoAvailable());
    QSignalSpy undo(&editor, &TKestroEditorWidget::undoAvailable);
    QSignalSpy redo(&editor, &TKestroEditorWidget::redoAvailable);

    Type(editor, QStringLiteral("ab"));
    ASSERT_TRUE(Holds(editor, QStringLiteral("abtext\n")));
    ASSERT_TRUE(WaitFor([&] { return editor.isUndoAvailable(); }, 20));
    EXPECT_FALSE(editor.isRedoAvailable());
    ASSERT_EQ(undo.count(), 1) << "one signal for the burst of keys";
    EXPECT_TRUE(undo.at(0).at(0).toBool());

    editor.undo();
    ASSERT_TRUE(Holds(editor, QStringLiteral("text\n")));
    EXPECT_TRUE(WaitFor([&] { return !editor.isUndoAvailable() && editor.isRedoAvailable(); }, 20));
    ASSERT_FALSE(redo.isEmpty());
    EXPECT_TRUE(redo.last().at(0).toBool());
    EXPECT_FALSE(undo.last().at(0).toBool());

    editor.redo();
    ASSERT_TRUE(Holds(editor, QStringLiteral("abtext\n")));
    EXPECT_TRUE(WaitFor([&] { return editor.isUndoAvailable() && !editor.isRedoAvailable(); }, 20));
    // An edit of the application's away from the cursor can be undone too.
    editor.undo();
    ASSERT_TRUE(Holds(editor, QStringLiteral("text\n")));
    ASSERT_TRUE(WaitFor([&] { return !editor.isUndoAvailable(); }, 20));
    ASSERT_TRUE(editor.replaceRange(4, 0, QStringLiteral("!")));
    EXPECT_TRUE(WaitFor([&] { return editor.isUndoAvailable() && !editor.isRedoAvailable(); }, 20));
    EXPECT_EQ(Evaluate(editor, QStringLiteral("editor.getModel().canUndo()")), QVariant(true));
}

TEST_F(EditingIdiomsTest, AnEditGroupIsOneStepAndOneLeftOpenDoesNotTakeTheUsersTyping) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("alpha\nbeta\n"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            KestroQt::TUndoGroup group(editor);
            ASSERT_TRUE(editor.replaceRange(0, 5, QStringLiteral("ALPHA")));
            ASSERT_TRUE(editor.replaceLineRange(2, 1, 2, 5, QStringLiteral("BETA")));
            ASSERT_TRUE(editor.replaceContent(QStringLiteral("ALPHA\nBETA\ngamma\n")));
            ASSERT_TRUE(editor.setCursorPosition(3, 6));
            ASSERT_TRUE(editor.insertText(QStringLiteral("!")));
        }
        ASSERT_TRUE(Holds(editor, QStringLiteral("ALPHA\nBETA\ngamma!\n")));
        ASSERT_TRUE(editor.sync());
        editor.undo();
        ASSERT_TRUE(Holds(editor, QStringLiteral("alpha\nbeta\n"))) << "one undo takes the whole group";
        ASSERT_TRUE(editor.sync());
    }

    // Groups nest; the outer one counts. The user's typing before and after stays apart.
    Focus(editor);
    Key(editor, Qt::Key_End, Qt::ControlModifier);
    Type(editor, QStringLiteral("x"));
    ASSERT_TRUE(Holds(editor, QStringLiteral("alpha\nbeta\nx")));
    editor.beginUndoAction();
    ASSERT_TRUE(editor.replaceRange(0, 1, QStringLiteral("A")));
    editor.beginUndoAction();
    ASSERT_TRUE(editor.replaceRange(6, 1, QStringLiteral("B")));
    EXPECT_TRUE(editor.endUndoAction());
    ASSERT_TRUE(editor.replaceRange(11, 0, QStringLiteral(">")));
    EXPECT_TRUE(editor.endUndoAction());
    ASSERT_TRUE(editor.sync());
    editor.undo();
    ASSERT_TRUE(Holds(editor, QStringLiteral("alpha\nbeta\nx")));
    ASSERT_TRUE(editor.sync());

    // A group left open closes when the event loop runs: the keys typed then are a step
    // of their own.
    editor.beginUndoAction();
    ASSERT_TRUE(editor.replaceRange(0, 5, QStringLiteral("omega")));
    ASSERT_TRUE(editor.sync());  // runs the event loop
    EXPECT_FALSE(editor.endUndoAction()) << "the group was closed already";
    Focus(editor);
    Key(editor, Qt::Key_End, Qt::ControlModifier);
    Type(editor, QStringLiteral("yz"));
    ASSERT_TRUE(Holds(editor, QStringLiteral("omega\nbeta\nxyz")));
    ASSERT_TRUE(editor.sync());
    editor.undo();
    ASSERT_TRUE(Holds(editor, QStringLiteral("omega\nbeta\nx"))) << "the typing is its own step";
    ASSERT_TRUE(editor.sync());
    editor.undo();
    EXPECT_TRUE(Holds(editor, QStringLiteral("alpha\nbeta\nx")));
}

TEST_F(EditingIdiomsTest, AQActionRunsFromItsShortcutAndItsMenuEntryInTheEditorAndFollowsItsState) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("text\n"));
    auto action = std::make_unique<QAction>(QStringLiteral("&Sort Lines"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));
    int triggered = 0;
    QObject::connect(action.get(), &QAction::triggered, [&] { ++triggered; });
    ASSERT_TRUE(editor.addEditorAction(action.get())) << editor.lastError().toStdString();
    ASSERT_EQ(editor.editor().EditorActions().List().size(), 1u);
    EXPECT_EQ(editor.editor().EditorActions().List().front().Label, u"Sort Lines");
    EXPECT_EQ(editor.editor().EditorActions().List().front().KeyChord, u"Ctrl+Shift+Y");
    ASSERT_TRUE(editor.sync());

    for (int press = 1; press <= 3; ++press) {
        Key(editor, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(WaitFor([&] { return triggered == press; }, 20)) << triggered << " triggers after " << press << " presses";
    }
    EXPECT_EQ(editor.content(), QStringLiteral("text\n")) << "the editor did not take the key for itself";

    // Disabled, it is not in the editor; enabled again with a new shortcut, it is.
    action->setEnabled(false);
    EXPECT_TRUE(editor.editor().EditorActions().List().empty());
    action->setEnabled(true);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
    ASSERT_EQ(editor.editor().EditorActions().List().size(), 1u);
    EXPECT_EQ(editor.editor().EditorActions().List().front().KeyChord, u"Ctrl+Shift+J");
    ASSERT_TRUE(editor.sync());
    Key(editor, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return triggered == 4; }, 20));
    // Run by its id, as its context-menu entry runs it.
    ASSERT_TRUE(editor.runAction(QString::fromStdU16String(editor.editor().EditorActions().List().front().Id)));
    ASSERT_TRUE(WaitFor([&] { return triggered == 5; }, 20));
    // Its entry in the editor's context menu, opened and clicked with the mouse.
    const QPoint inText = PagePoint(editor, QStringLiteral("(function () { var p = editor.getScrolledVisiblePosition({ lineNumber: 1, column: 2 });"
                                                           " var r = editor.getDomNode().getBoundingClientRect();"
                                                           " return [r.left + p.left, r.top + p.top + p.height / 2]; })()"));
    QTest::mouseClick(editor.view()->focusProxy(), Qt::RightButton, Qt::NoModifier, inText);
    // The entry's label in the menu (in a shadow root): its centre, or whether the pointer is on it.
    const QString label = QStringLiteral(
        "(function () { var found = null; function walk(root) { root.querySelectorAll('*').forEach(function (e) {"
        " if (e.shadowRoot) walk(e.shadowRoot);"
        " if (!found && e.classList.contains('action-label') && e.textContent === 'Sort Lines') found = e; }); }"
        " walk(document); if (!found) return null; %1 })()");
    const QString entry = label.arg(QStringLiteral("var r = found.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];"));
    const QString hovered = label.arg(QStringLiteral("return !!found.closest('.action-item.focused');"));
    ASSERT_TRUE(WaitFor([&] { return !Evaluate(editor, entry).isNull(); }, 20)) << "no context menu with the action";
    // The pointer goes over the entry first, as a hand does; the menu takes the button's release.
    const QPoint onEntry = PagePoint(editor, entry);
    QTest::mouseMove(editor.view()->focusProxy(), onEntry);
    ASSERT_TRUE(WaitFor([&] { return Evaluate(editor, hovered) == QVariant(true); }, 20)) << "the entry is not under the pointer";
    // The menu takes a click only a moment after it shows: clicked until it has taken one.
    for (int click = 0; click < 20 && triggered == 5; ++click) {
        if (Evaluate(editor, entry).isNull()) break;  // the menu is gone: the click was taken
        QTest::mouseClick(editor.view()->focusProxy(), Qt::LeftButton, Qt::NoModifier, onEntry);
        WaitFor([&] { return triggered == 6; }, 1);
    }
    ASSERT_TRUE(WaitFor([&] { return triggered == 6; }, 20)) << triggered;
    EXPECT_TRUE(Evaluate(editor, entry).isNull()) << "the menu closed";

    // Destroyed, it goes from the editor.
    action.reset();
    EXPECT_TRUE(editor.editor().EditorActions().List().empty());
    EXPECT_FALSE(editor.removeEditorAction(static_cast<QAction*>(nullptr)));

    // An action the editor cannot take.
    QAction unnamed;
    EXPECT_FALSE(editor.addEditorAction(&unnamed));
    EXPECT_FALSE(editor.lastError().isEmpty());
    QAction threeStrokes(QStringLiteral("Three"));
    threeStrokes.setShortcut(QKeySequence(QStringLiteral("Ctrl+K, Ctrl+L, Ctrl+M")));
    EXPECT_FALSE(editor.addEditorAction(&threeStrokes));
    EXPECT_TRUE(editor.editor().EditorActions().List().empty());
}

TEST_F(EditingIdiomsTest, TheSelectionRangeCountsAnEmojiAsTwoUnits) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("a\U0001F600b\nsecond\n"));
    QSignalSpy ranges(&editor, &TKestroEditorWidget::selectionRangeChanged);
    QSignalSpy copy(&editor, &TKestroEditorWidget::copyAvailable);
    Key(editor, Qt::Key_End);
    ASSERT_TRUE(WaitFor([&] { return editor.selectionRange() == TSelectionRange{{1, 5}, {1, 5}}; }, 20));
    for (int i = 0; i < 3; ++i) Key(editor, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return editor.selectionRange() == TSelectionRange{{1, 5}, {1, 1}}; }, 20))
        << editor.selectionRange().active.column;
    EXPECT_EQ(editor.selectionLength(), 4);
    EXPECT_EQ(editor.selectedContent(), QStringLiteral("a\U0001F600b"));
    ASSERT_FALSE(ranges.isEmpty());
    EXPECT_EQ(ranges.last(), (QList<QVariant>{1, 5, 1, 1}));
    ASSERT_EQ(copy.count(), 1);
    EXPECT_TRUE(copy.at(0).at(0).toBool());

    // Down with Shift: the anchor stays, the active end goes to line 2.
    Key(editor, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return editor.selectionRange().active.line == 2; }, 20));
    EXPECT_EQ(editor.selectionRange().anchor, (TLineColumn{1, 5}));
    Key(editor, Qt::Key_Right);
    ASSERT_TRUE(WaitFor([&] { return editor.selectionRange().isEmpty(); }, 20));
    ASSERT_EQ(copy.count(), 2);
    EXPECT_FALSE(copy.at(1).at(0).toBool());
}

TEST_F(EditingIdiomsTest, TheCursorGettersHoldAPlaceSetAtOnce) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("one\ntw\U0001F600o\nthree\n"));
    QSignalSpy moves(&editor, &TKestroEditorWidget::cursorPositionChanged);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const int line = 1 + round % 3;
        ASSERT_TRUE(editor.setCursorPosition(line, 2));
        EXPECT_EQ(editor.cursorLine(), line);
        EXPECT_EQ(editor.cursorColumn(), 2);
        EXPECT_EQ(editor.selectionRange(), (TSelectionRange{{line, 2}, {line, 2}}));
        EXPECT_EQ(editor.selectionLength(), 0);

        // Line 2, columns 3 and 4 are the emoji: the selection from 2,5 back to 2,1 is 4 units.
        ASSERT_TRUE(editor.setSelection(2, 5, 2, 1));
        EXPECT_EQ(editor.selectionRange(), (TSelectionRange{{2, 5}, {2, 1}}));
        EXPECT_EQ(editor.cursorLine(), 2);
        EXPECT_EQ(editor.cursorColumn(), 1);
        EXPECT_EQ(editor.selectionLength(), 4);
    }
    ASSERT_TRUE(editor.sync());
    // The page has the same place, and its report of it raises nothing more.
    ASSERT_TRUE(WaitFor([&] {
        return Evaluate(editor, QStringLiteral("var s = editor.getSelection(); [s.selectionStartLineNumber, s.selectionStartColumn, "
                                               "s.positionLineNumber, s.positionColumn].join()")) == QVariant(QStringLiteral("2,5,2,1"));
    }));
    const qsizetype signalled = moves.count();
    QTest::qWait(300);
    EXPECT_EQ(moves.count(), signalled);
    EXPECT_EQ(editor.selectionRange(), (TSelectionRange{{2, 5}, {2, 1}}));
    EXPECT_FALSE(editor.setCursorPosition(9, 1));
    EXPECT_EQ(editor.cursorLine(), 2) << "a refused place changes nothing";

    // A report the page made before it ran the last placement (still on its way when the
    // call returned) does not take the place back; the page's own later report does count.
    ASSERT_TRUE(editor.setCursorPosition(3, 4));
    ASSERT_TRUE(editor.sync());
    QTest::qWait(100);  // the page's own report of the place has come
    Evaluate(editor, QStringLiteral("window.chrome.webview.kestroCursor(1, 1, 0, 1, 1, 0, 0); true"));
    ASSERT_TRUE(editor.sync());
    QTest::qWait(100);
    EXPECT_EQ(editor.cursorLine(), 3);
    EXPECT_EQ(editor.cursorColumn(), 4);
    Evaluate(editor, QStringLiteral("editor.setPosition({ lineNumber: 1, column: 3 }); true"));
    ASSERT_TRUE(WaitFor([&] { return editor.cursorLine() == 1 && editor.cursorColumn() == 3; }));
}

TEST_F(EditingIdiomsTest, ModifiedFollowsUndoWithNothingConnected) {
    const QString path = WriteFile("saved.txt", "saved\n");
    TKestroEditorWidget& editor = Create();
    ASSERT_TRUE(editor.openFile(path));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"saved\n"));
    Focus(editor);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Type(editor, QStringLiteral("x"));
        ASSERT_TRUE(Holds(editor, QStringLiteral("xsaved\n")));
        EXPECT_TRUE(WaitFor([&] { return editor.isModified(); }, 20));
        editor.undo();
        ASSERT_TRUE(Holds(editor, QStringLiteral("saved\n")));
        EXPECT_TRUE(WaitFor([&] { return !editor.isModified(); }, 20)) << "undone back to the saved text";
        ASSERT_TRUE(editor.sync());
    }
}

// A copy of the text that takes each change by its lines and columns, not its offsets.
class TLineCopy {
public:
    explicit TLineCopy(QString text) : fText(std::move(text)) {}
    void Apply(const KestroQt::TTextChange& change) {
        const qsizetype from = OffsetOf(change.startLine, change.startColumn);
        const qsizetype to = OffsetOf(change.endLine, change.endColumn);
        ASSERT_GE(from, 0);
        ASSERT_GE(to, from);
        EXPECT_EQ(from, change.offset);
        EXPECT_EQ(to - from, change.removedLength);
        fText.replace(from, to - from, change.text);
    }
    [[nodiscard]] const QString& Text() const { return fText; }

private:
    // The offset of `line`, `column` (lines end at CR LF, CR or LF; a leading byte order
    // mark is no column); -1 for none.
    qsizetype OffsetOf(int line, int column) const {
        qsizetype at = fText.startsWith(QChar(0xFEFF)) ? 1 : 0;
        for (int l = 1; l < line; ++l) {
            while (at < fText.size() && fText[at] != u'\r' && fText[at] != u'\n') ++at;
            if (at == fText.size()) return -1;
            at += fText[at] == u'\r' && at + 1 < fText.size() && fText[at + 1] == u'\n' ? 2 : 1;
        }
        return at + column - 1 <= fText.size() ? at + column - 1 : -1;
    }
    QString fText;
};

TEST_F(EditingIdiomsTest, LinesAndColumnsOfTheChangeListsReplayOntoTheText) {
    // Monaco's model keeps one kind of line break: CR LF here, also for the keys.
    TKestroEditorWidget& editor = Shown(QStringLiteral("first\r\nsecond\r\nthird"));
    // The first model's own whole text comes once it is drawn, which may be after Shown():
    // it is in before the count of whole texts starts.
    ASSERT_TRUE(editor.sync());
    std::unique_ptr<TLineCopy> copy = std::make_unique<TLineCopy>(editor.content());
    int wholeTexts = 0;
    QObject::connect(&editor, &TKestroEditorWidget::documentChanged,
                     [&](const QList<KestroQt::TTextChange>& changes, qulonglong, bool wholeText) {
                         if (wholeText) ++wholeTexts;
                         for (const KestroQt::TTextChange& change : changes) copy->Apply(change);
                     });
    ASSERT_TRUE(editor.replaceLineRange(1, 3, 2, 4, QStringLiteral("X\r\nY\U0001F600")));
    ASSERT_TRUE(editor.replaceContent(QStringLiteral("fiX\r\nY\U0001F600ond\r\nthird and more\r\nlines")));
    Key(editor, Qt::Key_End, Qt::ControlModifier);
    Type(editor, QStringLiteral("ab"));
    Key(editor, Qt::Key_Return);
    Type(editor, QStringLiteral("yz"));
    Key(editor, Qt::Key_Backspace);
    ASSERT_TRUE(editor.setSelection(2, 2, 3, 3));
    ASSERT_TRUE(editor.insertText(QStringLiteral("\r\n\r\n")));
    ASSERT_TRUE(editor.sync());
    editor.undo();
    ASSERT_TRUE(editor.sync());
    EXPECT_EQ(copy->Text(), editor.content());
    EXPECT_EQ(Evaluate(editor, QStringLiteral("editor.getValue()")), QVariant(editor.content()));

    // A text handed over starts the copy afresh from content(); the new model's text then
    // comes as one whole text over all of it.
    QList<KestroQt::TTextChange> whole;
    QObject::connect(&editor, &TKestroEditorWidget::documentChanged,
                     [&](const QList<KestroQt::TTextChange>& changes, qulonglong, bool wholeText) {
                         if (wholeText) whole = changes;
                     });
    editor.setContent(QStringLiteral("new\r\ntext\r\n\U0001F600"));
    copy = std::make_unique<TLineCopy>(editor.content());
    ASSERT_TRUE(WaitFor([&] { return wholeTexts == 1; }, 20));
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ((QList<int>{whole[0].startLine, whole[0].startColumn, whole[0].endLine, whole[0].endColumn}), (QList<int>{1, 1, 3, 3}));
    EXPECT_EQ(copy->Text(), QStringLiteral("new\r\ntext\r\n\U0001F600"));
    Focus(editor);
    Key(editor, Qt::Key_End, Qt::ControlModifier);
    Type(editor, QStringLiteral("!"));
    ASSERT_TRUE(Holds(editor, QStringLiteral("new\r\ntext\r\n\U0001F600!")));
    EXPECT_EQ(copy->Text(), editor.content());
}

TEST_F(EditingIdiomsTest, EveryRefusalKeepsWhyAndASuccessClearsIt) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("one\ntwo\n"));
    struct TRefusal {
        const char* Call;
        std::function<bool()> Run;  // false: refused
    };
    const std::vector<TRefusal> refusals = {
        {"replaceRange", [&] { return editor.replaceRange(99, 0, QStringLiteral("x")); }},
        {"replaceRange", [&] { return editor.replaceRange(-1, 0, QStringLiteral("x")); }},
        {"replaceLineRange", [&] { return editor.replaceLineRange(2, 9, 2, 9, QStringLiteral("x")); }},
        {"setCursorPosition", [&] { return editor.setCursorPosition(9, 1); }},
        {"setSelection", [&] { return editor.setSelection(1, 1, 1, 99); }},
        {"revealLine", [&] { return editor.revealLine(40); }},
        {"runAction", [&] { return editor.runAction(QStringLiteral("no.such.action")); }},
        {"removeEditorAction", [&] { return editor.removeEditorAction(QStringLiteral("no.such.action")); }},
        {"addEditorAction", [&] { return editor.addEditorAction(nullptr); }},
        {"HostKeys", [&] { return editor.setHostKeys(QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+K, Ctrl+C"))}); }},
        {"HostKeys", [&] { return editor.setHostKeys(QStringList{QStringLiteral("Ctrl+Nothing")}); }},
        {"EditorOptions", [&] { return editor.setEditorOptions(QStringLiteral("[1]")); }},
        {"endUndoAction", [&] { return editor.endUndoAction(); }},
        {"line", [&] { return !editor.line(4).isNull() && editor.lastError().isEmpty(); }},
        {"positionAt", [&] { return editor.positionAt(5).isValid() && editor.positionAt(99).isValid(); }},
        {"offsetAt", [&] { return editor.offsetAt(2, 9) >= 0; }},
        {"addMark", [&] { return editor.addMark(QStringLiteral("no-such-kind"), 1) != 0; }},
    };
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.Call);
        ASSERT_TRUE(editor.setCursorPosition(1, 1));
        EXPECT_TRUE(editor.lastError().isEmpty());
        EXPECT_FALSE(refusal.Run());
        EXPECT_TRUE(editor.lastError().startsWith(QLatin1String(refusal.Call) + QStringLiteral(": "))) << editor.lastError().toStdString();
        EXPECT_GT(editor.lastError().size(), qsizetype(std::strlen(refusal.Call)) + 4);
    }
    EXPECT_EQ(editor.content(), QStringLiteral("one\ntwo\n")) << "nothing refused changed the text";
    EXPECT_TRUE(editor.setHostKeys(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_D), QKeySequence(Qt::Key_F7)}));
    EXPECT_TRUE(editor.lastError().isEmpty());
    EXPECT_EQ(editor.hostKeys(), (QStringList{QStringLiteral("Ctrl+D"), QStringLiteral("F7")}));
}

TEST_F(EditingIdiomsTest, TextChangedFollowsEveryChangeOfTheContent) {
    TKestroEditorWidget& editor = Shown(QStringLiteral("text"));
    QSignalSpy changed(&editor, &TKestroEditorWidget::textChanged);
    struct TStep {
        const char* What;
        std::function<void()> Run;
        QString Content;
    };
    const std::vector<TStep> steps = {
        {"typed", [&] { Type(editor, QStringLiteral("a")); }, QStringLiteral("atext")},
        {"replaceRange", [&] { editor.replaceRange(0, 1, QStringLiteral("b")); }, QStringLiteral("btext")},
        {"replaceContent", [&] { editor.replaceContent(QStringLiteral("btext!")); }, QStringLiteral("btext!")},
        {"undo", [&] { editor.undo(); }, QStringLiteral("btext")},
        {"setContent", [&] { editor.setContent(QStringLiteral("new")); }, QStringLiteral("new")},
        {"newFile", [&] { editor.newFile(); }, QString()},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        const qsizetype before = changed.count();
        step.Run();
        ASSERT_TRUE(Holds(editor, step.Content));
        EXPECT_TRUE(WaitFor([&] { return changed.count() > before; }, 20));
        ASSERT_TRUE(editor.sync());
        Focus(editor);
    }
    const qsizetype settled = changed.count();
    EXPECT_FALSE(editor.replaceRange(99, 0, QStringLiteral("x")));
    EXPECT_TRUE(editor.replaceRange(0, 0, QString())) << "an edit that changes nothing";
    EXPECT_EQ(changed.count(), settled);
}

TEST_F(EditingIdiomsTest, TheTextAsLinesFollowsTheEditorsLineRules) {
    TKestroEditorWidget& editor = Create();
    // CR LF, a lone CR and LF end lines; U+2028 does not; an emoji counts two units.
    editor.setContent(QStringLiteral("ab\r\nc\rd\U0001F600e\n\u2028x"));
    EXPECT_EQ(editor.lineCount(), 4);
    EXPECT_EQ(editor.length(), 13);
    const QStringList lines = {QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("d\U0001F600e"), QStringLiteral("\u2028x")};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(editor.line(n), lines[n - 1]) << n;
    struct TPlace {
        int Offset;
        TLineColumn Place;
    };
    for (const TPlace& place : {TPlace{0, {1, 1}}, TPlace{2, {1, 3}}, TPlace{4, {2, 1}}, TPlace{6, {3, 1}}, TPlace{9, {3, 4}},
                                TPlace{11, {4, 1}}, TPlace{13, {4, 3}}}) {
        EXPECT_EQ(editor.positionAt(place.Offset), place.Place) << place.Offset;
        EXPECT_EQ(editor.offsetAt(place.Place.line, place.Place.column), place.Offset) << place.Offset;
    }
    // Between CR and LF, inside the surrogate pair, beyond the text: no place.
    for (int offset : {3, 8, 14}) EXPECT_FALSE(editor.positionAt(offset).isValid()) << offset;
    EXPECT_EQ(editor.offsetAt(3, 3), -1) << "inside the surrogate pair";
    EXPECT_EQ(editor.offsetAt(5, 1), -1);

    // The lines follow every change, and a leading byte order mark is no column.
    ASSERT_TRUE(editor.replaceRange(0, 4, QString()));
    EXPECT_EQ(editor.lineCount(), 3);
    EXPECT_EQ(editor.line(1), QStringLiteral("c"));
    editor.setContent(QStringLiteral("\uFEFFone\ntwo"));
    EXPECT_EQ(editor.line(1), QStringLiteral("one"));
    EXPECT_EQ(editor.positionAt(1), (TLineColumn{1, 1}));
    EXPECT_FALSE(editor.positionAt(0).isValid());
    EXPECT_EQ(editor.offsetAt(2, 1), 5);
    EXPECT_EQ(editor.length(), 8);
}

}  // namespace
}  // namespace KestroQtTest
