// The language client against real servers (Debian's clangd and pylsp, skipped when one is
// missing) on small projects the tests write, and against a scripted fake server that
// misbehaves: malformed frames, floods, late answers.
#include "language/LanguageClient.h"
#include "language/LspText.h"
#include "tests/qt/WidgetTestSupport.h"

#include "component/KestroEditor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>

namespace KestroQtTest {
namespace {

using KestroQt::TKestroEditorWidget;
using KestroQt::TLanguageClient;
using KestroQt::TLanguageServer;

/// The messages of the editor's diagnostics of `owner` on show, as the component holds them.
QStringList DiagnosticMessages(TKestroEditorWidget& editor, const QString& owner) {
    // The list is empty both when the owner has an entry without diagnostics and when it has no
    // entry at all, so a wait for an empty list proves something only after an earlier step saw a
    // message.
    QStringList messages;
    const auto& all = editor.editor().Diagnostics();
    const auto found = all.find(owner.toStdU16String());
    if (found == all.end()) return messages;
    for (const auto& diagnostic : found->second) messages.append(QString::fromStdU16String(diagnostic.Message));
    return messages;
}

/// Types `text` at line, column with real keys ("\n": Return, which indents as the
/// editor does).
void TypeAt(TKestroEditorWidget& editor, int line, int column, const QString& text) {
    // A failed ASSERT leaves only this function. The calling test goes on unless it checks
    // HasFatalFailure itself.
    ASSERT_TRUE(editor.setCursorPosition(line, column));
    // Focus is needed twice: the widget must have it in Qt and the editor must have it inside the
    // page, or the key events below would not end up as text.
    editor.focusEditor();
    Evaluate(editor, QStringLiteral("editor.focus();"));
    // The text is cut at its newlines and Return is pressed between the pieces. "\np." gives an
    // empty piece and "p.", so Return comes first and then two keys; "// typed\n" gives the text,
    // then Return, then nothing more.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Keys go to the web view's focus proxy, the child widget that takes the input of a
        // QWebEngineView, and not to the view itself.
        if (i > 0) QTest::keyClick(editor.view()->focusProxy(), Qt::Key_Return);
        if (!lines[i].isEmpty()) QTest::keyClicks(editor.view()->focusProxy(), lines[i]);
    }
}

// Waits until the server can take requests. Indexing counts as ready, because a server that still
// builds its index already answers; a result that needs another file parsed may therefore still be
// incomplete after this returns true.
bool WaitReady(TLanguageClient& client, int seconds = 60) {
    return WaitFor([&] { return client.state() == TLanguageServer::Ready || client.state() == TLanguageServer::Indexing; }, seconds);
}

// Common ground for the tests with real servers: it writes small projects into the fixture's
// folder, opens them with a client attached and waits for what the server sends back. The helpers
// that return void use ASSERT, which ends only the helper, so a test checks HasFatalFailure after
// calling one before it relies on the result.
class LanguageClientTest : public WidgetTest {
protected:
    /// Skips the test when `program` is not installed.
    static bool Missing(const char* program) { return QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(); }

    /// A C++ project: compile_commands.json and three files that use one function.
    QString WriteCppProject() {
        const QString root = QString::fromStdString(Folder.Path().string());
        WriteFile("shapes.h", "#pragma once\nstruct Point { int x; int y; };\nint area(Point p);\n");
        WriteFile("shapes.cpp", "#include \"shapes.h\"\nint area(Point p) { return p.x * p.y; }\n");
        WriteFile("main.cpp", "#include \"shapes.h\"\nint main() {\n    Point p{2, 3};\n    return area(p);\n}\n");
        QString commands = QStringLiteral("[");
        for (const char* file : {"shapes.cpp", "main.cpp"}) {
            // The string starts as "[", so a size above 1 means that an entry is already there and
            // a comma must come first. JSON allows no comma after the last entry.
            if (commands.size() > 1) commands += QLatin1Char(',');
            // Both values go into one arg() call, which fills all places in a single pass; with
            // chained calls, a percent sign and digit within the root path would be taken for
            // another place.
            commands += QStringLiteral("{\"directory\":\"%1\",\"command\":\"clang++ -std=c++17 -c %2\",\"file\":\"%1/%2\"}")
                            .arg(root, QString::fromLatin1(file));
        }
        commands += QLatin1Char(']');
        WriteFile("compile_commands.json", commands.toStdString());
        return root;
    }
    QString PathOf(const char* name) const { return QString::fromStdString((Folder.Path() / name).string()); }

    /// Attaches `client` to `editor` (with the assist timeout `assistTimeout`, when not 0,
    /// for a server whose first answer waits for a parse) and opens `file` of the project,
    /// once the server runs.
    void OpenWithServer(TKestroEditorWidget& editor, TLanguageClient& client, const char* file, int assistTimeout = 0) {
        // The client is attached before the document opens, and the wait for the server comes
        // last. Ready says that the server runs, not that it holds the document: tests that depend
        // on that also wait for serves() or documentVersion().
        client.attach(editor);
        if (assistTimeout != 0) {
            ASSERT_TRUE(editor.setAssistTimeout(assistTimeout));
        }
        // openDocument gives the document's number, and 0 stands for failure.
        ASSERT_NE(editor.openDocument(PathOf(file)), 0u);
        ASSERT_TRUE(WaitReady(client));
    }
    static constexpr int AssistTimeout = 15000;
    /// Waits until the server's diagnostics in `editor` mention `text`.
    static ::testing::AssertionResult DiagnosticsMention(TKestroEditorWidget& editor, TLanguageClient& client, const QString& text) {
        // The messages are joined to one text and searched for a part of it, so the server's exact
        // wording and the number of its messages do not matter.
        if (WaitFor([&] { return DiagnosticMessages(editor, client.owner()).join(QLatin1Char('\n')).contains(text); })) {
            return ::testing::AssertionSuccess();
        }
        // Read afresh after the wait ran out, so that the failure shows what the editor holds at
        // the end.
        return ::testing::AssertionFailure() << "the diagnostics say: " << DiagnosticMessages(editor, client.owner()).join(QLatin1Char('\n')).toStdString();
    }
    /// A Python project of two modules (helpers.py as given; app.py prints its greeting),
    /// app.py open in `editor` with `client` (pylsp on the project) attached, once the
    /// server has it.
    void OpenPythonProject(TKestroEditorWidget& editor, TLanguageClient& client, const char* helpers) {
        WriteFile("helpers.py", helpers);
        WriteFile("app.py", "import helpers\n\nprint(helpers.greeting('you'))\n");
        OpenWithServer(editor, client, "app.py", AssistTimeout);
        // A fatal failure within OpenWithServer came back here as a normal return; without this
        // check the wait below would run on a document that may not be open.
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(WaitFor([&] { return client.serves(editor, editor.shownDocument()); }));
    }
    /// Types `helpers.gr` on a new line after `line`:`column` and asks for completion:
    /// whether the list offers greeting(name).
    ::testing::AssertionResult CompletionOffersGreeting(TKestroEditorWidget& editor, int line, int column) {
        // The leading newline makes TypeAt press Return first, so the word lands on a line of its
        // own below the given one.
        TypeAt(editor, line, column, QStringLiteral("\nhelpers.gr"));
        // The list is asked for outright, so the result does not depend on whether the page opens
        // it by itself while the word is typed.
        Evaluate(editor, QStringLiteral("editor.trigger('test', 'editor.action.triggerSuggest', {});"));
        // Reads the labels of the visible rows from the page and joins them with commas, so an
        // expected text without a comma stands for a list of one row.
        return PageShows(editor, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.suggest-widget.visible .monaco-list-row .label-name'),"
                                                " function (e) { return e.textContent.trim(); }).join()"),
                         u"greeting(name)");
    }
};

// Goes the whole way round: a key in the page, the change sent to clangd, its diagnostics stored
// in the editor under the client's owner name, and their removal once the text is right again.
TEST_F(LanguageClientTest, ClangdDiagnosticsArriveForAnErrorAndGoWhenFixed) {
    if (Missing("clangd")) GTEST_SKIP() << "clangd is not installed (scripts/install-prerequisites.sh installs it)";
    const QString root = WriteCppProject();
    TKestroEditorWidget& editor = Create();
    // The client is a local of the test and the editor is held by the fixture, so the client is
    // destroyed first, while the editor still exists.
    TLanguageClient client({QStringLiteral("clangd")}, root);
    OpenWithServer(editor, client, "main.cpp");
    if (HasFatalFailure()) return;
    // A version of 1 or more tells that the client has a version on record for this document; the
    // typing below is then a change to a document under way and not part of its opening.
    ASSERT_TRUE(WaitFor([&] { return client.documentVersion(editor, editor.shownDocument()) >= 1; }));
    // The second round shows that diagnostics still arrive after they have been cleared once.
    for (int round = 0; round < 2; ++round) {
        TypeAt(editor, 4, 18, QStringLiteral("q"));   // area(pq): an unknown name
        ASSERT_TRUE(DiagnosticsMention(editor, client, QStringLiteral("pq")));
        QTest::keyClick(editor.view()->focusProxy(), Qt::Key_Backspace);
        // An empty list means something here because the step before has just seen a message.
        ASSERT_TRUE(WaitFor([&] { return DiagnosticMessages(editor, client.owner()).isEmpty(); }))
            << DiagnosticMessages(editor, client.owner()).join(QLatin1Char('\n')).toStdString();
    }
    // content() is the component's copy, which the page updates by its reports. sync() brings in
    // the keys not yet reported, so the comparison sees the last Backspace.
    ASSERT_TRUE(editor.sync());
    EXPECT_EQ(editor.content(), QStringLiteral("#include \"shapes.h\"\nint main() {\n    Point p{2, 3};\n    return area(p);\n}\n"));
}

TEST_F(LanguageClientTest, ClangdCompletesAMemberAndHoversAFunction) {
    if (Missing("clangd")) GTEST_SKIP() << "clangd is not installed (scripts/install-prerequisites.sh installs it)";
    const QString root = WriteCppProject();
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("clangd")}, root);
    OpenWithServer(editor, client, "main.cpp", AssistTimeout);
    if (HasFatalFailure()) return;
    // Hover on `area` in `return area(p);`.
    Evaluate(editor, QStringLiteral("editor.setPosition({ lineNumber: 4, column: 13 });"
                                    " editor.trigger('test', 'editor.action.showHover', {});"));
    // Looks for the signature as a part of the hover's text, since a hover may hold more than
    // that. The script turns the answer into the text "true" or "false", which PageShows can
    // compare.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(Array.prototype.map.call(document.querySelectorAll('.monaco-hover-content .markdown-hover'),"
                                                 " function (e) { return e.textContent; }).join().indexOf('int area(Point p)') >= 0)"),
                          u"true"));

    // A member after `.`.
    TypeAt(editor, 3, 19, QStringLiteral("\np."));
    Evaluate(editor, QStringLiteral("editor.trigger('test', 'editor.action.triggerSuggest', {});"));
    // The labels are sorted before they are joined, so the order in which the list ranks the two
    // members does not matter.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.suggest-widget.visible .monaco-list-row .label-name'),"
                                                 " function (e) { return e.textContent.trim(); }).sort().join()"),
                          u"x,y"));
}

// Definition and rename both depend on what clangd has parsed, so all three files are opened
// first. The rename then starts from where Go to Definition left the cursor.
TEST_F(LanguageClientTest, ClangdGoesToADefinitionInAnotherFileAndRenamesAcrossThreeDocumentsThenUndoes) {
    if (Missing("clangd")) GTEST_SKIP() << "clangd is not installed (scripts/install-prerequisites.sh installs it)";
    const QString root = WriteCppProject();
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("clangd")}, root);
    client.attach(editor);
    // The order of opening matters: main.cpp comes last and is the document on show. The header
    // and the source stay open behind it, so the rename has to change documents that are not
    // shown.
    const qulonglong header = editor.openDocument(PathOf("shapes.h"));
    const qulonglong source = editor.openDocument(PathOf("shapes.cpp"));
    const qulonglong main = editor.openDocument(PathOf("main.cpp"));
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(WaitReady(client));
    // Each document must be known to the server before the first request, or the rename could miss
    // one of them.
    ASSERT_TRUE(WaitFor([&] { return client.serves(editor, header) && client.serves(editor, source) && client.serves(editor, main); }));

    // F12's call on `area` in main.cpp goes to shapes.cpp's definition. Until clangd has
    // parsed shapes.cpp it knows only the header's declaration: asked again until then.
    std::optional<bool> found;
    // At most 40 attempts with a pause of 250 ms after each that did not reach the source, so
    // clangd gets 10 s of pauses on top of the time its answers take.
    for (int attempt = 0; attempt < 40 && editor.shownDocument() != source; ++attempt) {
        // An attempt that ended in the header has changed the document on show, so every attempt
        // goes back to main.cpp and sets the cursor again; column 13 lies within area.
        ASSERT_TRUE(editor.showDocument(main));
        ASSERT_TRUE(editor.sync());
        ASSERT_TRUE(editor.setCursorPosition(4, 13));
        // Cleared before each request. Otherwise the wait below would end at once on the answer of
        // the attempt before.
        found.reset();
        // Two results are told apart: the return value says whether the request was made, and the
        // callback says later whether a place was found.
        ASSERT_TRUE(client.goToDefinition(editor, [&](bool f) { found = f; }));
        ASSERT_TRUE(WaitFor([&] { return found.has_value(); }));
        // True also when the place is the header's declaration; only the shown document tells
        // which of the two it was.
        ASSERT_TRUE(*found) << client.lastError().toStdString();
        if (editor.shownDocument() != source) QTest::qWait(250);
    }
    EXPECT_EQ(editor.shownDocument(), source);
    EXPECT_EQ(editor.cursorLine(), 2);
    EXPECT_EQ(editor.cursorColumn(), 5);

    // Rename `area` everywhere, then undo in each document.
    std::optional<bool> renamed;
    // No position is passed: the rename takes the name under the cursor, which the jump above has
    // put on area in shapes.cpp.
    ASSERT_TRUE(client.rename(editor, QStringLiteral("surface"), [&](bool applied) { renamed = applied; }));
    ASSERT_TRUE(WaitFor([&] { return renamed.has_value(); }));
    ASSERT_TRUE(*renamed) << client.lastError().toStdString();
    // The rename edits two other documents as well and must leave the one on show as it was.
    EXPECT_EQ(editor.shownDocument(), source);
    for (const qulonglong document : {header, source, main}) {
        // Searches with the opening parenthesis, so the test looks at the function's uses and not
        // at other text that holds the word.
        EXPECT_TRUE(editor.documentContent(document).contains(QStringLiteral("surface(")));
        EXPECT_FALSE(editor.documentContent(document).contains(QStringLiteral("area(")));
    }
    // undo() acts on the document on show, so each one is shown in turn. A single undo in each
    // must take back all of the rename's edits there.
    for (const qulonglong document : {header, source, main}) {
        ASSERT_TRUE(editor.showDocument(document));
        // Waits until the page itself has the renamed text of this document; an undo sent before
        // that could meet the text of the document shown earlier.
        ASSERT_TRUE(PageShows(editor, QStringLiteral("String(editor.getValue().indexOf('surface(') >= 0)"), u"true"));
        editor.undo();
        ASSERT_TRUE(PageShows(editor, QStringLiteral("String(editor.getValue().indexOf('area(') >= 0 && editor.getValue().indexOf('surface') < 0)"), u"true"));
    }
}

TEST_F(LanguageClientTest, ClangdFormatsTheDocumentAsOneUndoStepAndGivesItsOutline) {
    if (Missing("clangd")) GTEST_SKIP() << "clangd is not installed (scripts/install-prerequisites.sh installs it)";
    const QString root = WriteCppProject();
    const QString ugly = QStringLiteral("int   f( int a ){return a+1;}\n");
    // ugly.cpp has no entry in compile_commands.json, which WriteCppProject fills with shapes.cpp
    // and main.cpp only.
    WriteFile("ugly.cpp", ugly.toStdString());
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("clangd")}, root);
    OpenWithServer(editor, client, "ugly.cpp");
    if (HasFatalFailure()) return;
    std::optional<bool> formatted;
    // Formatting is a request on the open document, so the server must have it first.
    ASSERT_TRUE(WaitFor([&] { return client.serves(editor, editor.shownDocument()); }));
    ASSERT_TRUE(client.formatDocument(editor, [&](bool applied) { formatted = applied; }));
    ASSERT_TRUE(WaitFor([&] { return formatted.has_value(); }));
    ASSERT_TRUE(*formatted) << client.lastError().toStdString();
    // Checks both copies of the text: content() is the component's and editor.getValue() is the
    // page's. The undo below works on the page, so that one has to be up to date before it.
    EXPECT_EQ(editor.content(), QStringLiteral("int f(int a) { return a + 1; }\n"));
    ASSERT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int f(int a) { return a + 1; }\n"));
    // One undo must bring back the whole first text, although the formatting changes the line in
    // several places.
    editor.undo();
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), ugly.toStdU16String()));

    // The outline: the one function, where it is.
    std::optional<QList<KestroQt::TLspSymbol>> symbols;
    // Asked after the undo, so the outline is that of the unformatted line.
    ASSERT_TRUE(client.documentSymbols(editor, [&](const QList<KestroQt::TLspSymbol>& found) { symbols = found; }));
    ASSERT_TRUE(WaitFor([&] { return symbols.has_value(); }));
    ASSERT_EQ(symbols->size(), 1);
    EXPECT_EQ(symbols->at(0).name, QStringLiteral("f"));
    EXPECT_EQ(symbols->at(0).kind, 12);   // Function
    // Lines are counted from 1 here, as for the cursor, whereas the protocol counts them from 0.
    EXPECT_EQ(symbols->at(0).start.line, 1);
}

// Kills the process outright, so the client gets no shutdown exchange, and types before the new
// one is up. The new server can complain about the typed name only if it was given the current
// text and not the file on disk.
TEST_F(LanguageClientTest, ClangdKilledWhileADocumentIsEditedIsRestartedWithEveryDocument) {
    if (Missing("clangd")) GTEST_SKIP() << "clangd is not installed (scripts/install-prerequisites.sh installs it)";
    const QString root = WriteCppProject();
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("clangd")}, root);
    OpenWithServer(editor, client, "main.cpp");
    if (HasFatalFailure()) return;
    // Made once the first start is over, so it counts restarts alone: 1 after the first round, 2
    // after the second.
    QSignalSpy ready(&client.server(), &TLanguageServer::initialized);
    for (int round = 0; round < 2; ++round) {
        // Read anew in each round, since the restarted server is another process.
        const qint64 pid = client.server().processId();
        ASSERT_GT(pid, 0);
        ::kill(pid_t(pid), SIGKILL);
        // The column moves by one with each round: the first z goes in at 18 and gives area(pz),
        // the second at 19 and gives area(pzz).
        TypeAt(editor, 4, 18 + round, QStringLiteral("z"));   // typed while the server is gone
        ASSERT_TRUE(WaitFor([&] { return ready.count() == round + 1; }));
        // The second round looks for pzz, which no message left over from the first round can
        // contain, so the match has to come from the server started last.
        ASSERT_TRUE(WaitFor([&] { return DiagnosticMessages(editor, client.owner()).join(QLatin1Char('\n')).contains(
                                      round == 0 ? QStringLiteral("pz") : QStringLiteral("pzz")); }))
            << DiagnosticMessages(editor, client.owner()).join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_NE(client.server().processId(), 0);
}

TEST_F(LanguageClientTest, PylspGivesDiagnosticsAndCompletion) {
    if (Missing("pylsp")) GTEST_SKIP() << "pylsp is not installed (scripts/install-prerequisites.sh installs python3-pylsp)";
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("pylsp")}, QString::fromStdString(Folder.Path().string()));
    OpenPythonProject(editor, client, "def greeting(name):\n    return 'Hello ' + name\n");
    if (HasFatalFailure()) return;
    TypeAt(editor, 3, 31, QStringLiteral("\nprint(undefined_name)"));
    ASSERT_TRUE(DiagnosticsMention(editor, client, QStringLiteral("undefined_name")));
    EXPECT_TRUE(CompletionOffersGreeting(editor, 4, 22));
}

TEST_F(LanguageClientTest, ClangdShowsTheSignatureOfACallWhileItsArgumentsAreTyped) {
    if (Missing("clangd")) GTEST_SKIP() << "clangd is not installed (scripts/install-prerequisites.sh installs it)";
    const QString root = WriteCppProject();
    // Writes the header again with a function of two parameters, before the server starts, so that
    // the hint has an active parameter that can move.
    WriteFile("shapes.h", "#pragma once\nstruct Point { int x; int y; };\nint area(Point p);\nint scale(Point p, int by);\n");
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("clangd")}, root);
    OpenWithServer(editor, client, "main.cpp", AssistTimeout);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return client.documentVersion(editor, editor.shownDocument()) >= 1; }));
    // Gives the signature and the parameters marked active, parted by a bar, or an empty text
    // while no hint is visible. One comparison thus checks both the signature and the position in
    // it.
    const QString hint = QStringLiteral(
        "(function () { var w = document.querySelector('.parameter-hints-widget.visible'); "
        "return w ? w.querySelector('.signature').textContent + '|' + "
        "Array.prototype.map.call(w.querySelectorAll('.signature .parameter.active'), function (e) { return e.textContent; }).join() : ''; })()");
    // Return indents the new line by four spaces, so "scale(" ends at column 10 and the next text
    // goes in at column 11. After "p, " the active parameter must change from Point p to int by.
    TypeAt(editor, 3, 19, QStringLiteral("\nscale("));
    EXPECT_TRUE(PageShows(editor, hint, u"scale(Point p, int by) -> int|Point p"));
    TypeAt(editor, 4, 11, QStringLiteral("p, "));
    EXPECT_TRUE(PageShows(editor, hint, u"scale(Point p, int by) -> int|int by"));
}

TEST_F(LanguageClientTest, PylspGivesTheSelectedCompletionItemsDocumentationOnSelection) {
    if (Missing("pylsp")) GTEST_SKIP() << "pylsp is not installed (scripts/install-prerequisites.sh installs python3-pylsp)";
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("pylsp")}, QString::fromStdString(Folder.Path().string()));
    OpenPythonProject(editor, client, "def greeting(name):\n    \"\"\"Greets someone warmly.\"\"\"\n    return 'Hello ' + name\n");
    if (HasFatalFailure()) return;
    // An ASSERT, because the steps below need the list to be open with an item selected.
    ASSERT_TRUE(CompletionOffersGreeting(editor, 3, 31));
    // The list came without documentation; the selected item's comes by completionItem/resolve.
    Evaluate(editor, QStringLiteral("editor.trigger('test', 'toggleSuggestionDetails', {});"));
    // The fallbacks in the script give an empty text while there is no details panel, so the
    // answer is then "false" and not a script error.
    EXPECT_TRUE(PageShows(editor, QStringLiteral("String(String((document.querySelector('.suggest-details') || {}).textContent || '')"
                                                 ".indexOf('Greets someone warmly.') >= 0)"),
                          u"true"));
    // Its detail reads as text, not as snippet syntax.
    EXPECT_EQ(Evaluate(editor, QStringLiteral("String((document.querySelector('.suggest-widget.visible .monaco-list-row.focused .details-label') || {}).textContent)"
                                              ".indexOf('${') < 0")),
              QVariant(true));
}

// Needs no installed server and so is not skipped. It checks that attaching and typing work
// without one and that a request is turned down at once.
TEST_F(LanguageClientTest, AMissingServerGivesOneClearStateAndTheEditorWorksOn) {
    TKestroEditorWidget& editor = Create();
    TLanguageClient client({QStringLiteral("no-such-language-server")}, QString::fromStdString(Folder.Path().string()), {QStringLiteral("cpp")});
    client.attach(editor);
    // The state is known right after attach(), before any document is open and without a wait.
    EXPECT_EQ(client.state(), TLanguageServer::NotInstalled);
    EXPECT_TRUE(client.server().problem().contains(QStringLiteral("no-such-language-server")));
    ASSERT_NE(editor.openDocument(WriteFile("a.cpp", "int a;\n")), 0u);
    // The return value false means that no request went out, and lastError() then holds the
    // reason.
    EXPECT_FALSE(client.goToDefinition(editor));
    EXPECT_FALSE(client.lastError().isEmpty());
    TypeAt(editor, 1, 1, QStringLiteral("x"));
    EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"xint a;\n"));
}

/// The fake server of the tests (FakeLanguageServer.cpp) in `mode`, recording what it gets.
class FakeServerTest : public LanguageClientTest {
protected:
    // The program, its mode and the path of its log: the fake server reads the last two as its
    // first and second arguments.
    QStringList Command(const char* mode) const {
        return {QStringLiteral(KESTRO_FAKE_LANGUAGE_SERVER), QString::fromLatin1(mode), Log(mode)};
    }
    // One log for each mode. The server opens it for appending, so a second process of the same
    // mode would add to the same file, which lets a test count the starts.
    QString Log(const char* mode) const { return PathOf("received-") + QString::fromLatin1(mode) + QStringLiteral(".txt"); }
    // A log that does not exist yet reads as empty text, so a wait that counts messages in it goes
    // on until the server has started.
    QString Received(const char* mode) const {
        QFile file(Log(mode));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The three modes share one course: five quick rounds of typing and asking, a check that the text
// is whole, and then a check of what each fault should have left behind.
TEST_F(FakeServerTest, MalformedFramesFloodsAndLateAnswersNeitherHangNorLoseKeys) {
    for (const char* mode : {"malformed", "flood", "late"}) {
        // Adds the mode to the message of a failure, as the same lines run for all three.
        SCOPED_TRACE(mode);
        TKestroEditorWidget& editor = Create();
        TLanguageClient client(Command(mode), QString::fromStdString(Folder.Path().string()), {QStringLiteral("cpp")});
        client.attach(editor);
        ASSERT_NE(editor.openDocument(WriteFile(std::string(mode) + ".cpp", "int a;\n")), 0u);
        ASSERT_TRUE(WaitReady(client, 20));
        // Completion requests while typing: each key asks, the next supersedes the last.
        for (int i = 0; i < 5; ++i) {
            // "int a;" ends at column 7 and each round adds two characters, so the places are 7,
            // 9, 11, 13 and 15.
            TypeAt(editor, 1, 7 + 2 * i, QStringLiteral("a."));
            Evaluate(editor, QStringLiteral("editor.trigger('test', 'editor.action.triggerSuggest', {});"));
            // Far shorter than the 2 s that the late server takes, so the next request goes out
            // while the one before is unanswered.
            QTest::qWait(50);
        }
        // No item of the list may have slipped into the text either: it must hold the typed keys
        // and nothing else.
        EXPECT_TRUE(PageShows(editor, QStringLiteral("editor.getValue()"), u"int a;a.a.a.a.a.\n"));
        ASSERT_TRUE(editor.sync());
        EXPECT_EQ(editor.content(), QStringLiteral("int a;a.a.a.a.a.\n"));
        // The server heard every change as a range, never the text whole after didOpen.
        ASSERT_TRUE(WaitFor([&] { return Received(mode).count(QStringLiteral("textDocument/didChange")) >= 5; }, 20));
        // QJsonObject writes its keys in alphabetical order, so a change with a range starts with
        // "range" and one that starts with "text" would carry the whole document.
        EXPECT_FALSE(Received(mode).contains(QStringLiteral("\"contentChanges\":[{\"text\""))) << Received(mode).toStdString();
        if (std::string(mode) == "late") {
            EXPECT_TRUE(Received(mode).contains(QStringLiteral("$/cancelRequest")));
        }
        if (std::string(mode) == "flood") {
            // The fake server sends 200,000 diagnostics on didOpen. Some must arrive, and no more
            // than the component's limit for one owner may be kept.
            EXPECT_TRUE(WaitFor([&] { return DiagnosticMessages(editor, client.owner()).size() > 0; }, 20));
            EXPECT_LE(DiagnosticMessages(editor, client.owner()).size(), qsizetype(Kestroeditor::MostDiagnosticsPerOwner));
        }
        if (std::string(mode) == "malformed") {
            // The garbage comes before the answers to the completion requests, so the client has
            // to have skipped some frames and still found the good ones behind them.
            EXPECT_GT(client.server().skippedFrames(), 0u);
        }
    }
}

TEST_F(FakeServerTest, AnAnswerThatComesAfterItsEditorWentIsDropped) {
    // Held by a pointer so that the test can destroy the client at a chosen moment, after the last
    // editor it served has gone.
    auto client = std::make_unique<TLanguageClient>(Command("late"), QString::fromStdString(Folder.Path().string()), QStringList{QStringLiteral("cpp")});
    int outcomes = 0;   // each request's outcome comes once, also for an editor that is gone
    for (int round = 0; round < 3; ++round) {
        TKestroEditorWidget& editor = Create();   // the editor of the round before goes
        client->attach(editor);
        ASSERT_NE(editor.openDocument(WriteFile("late.cpp", "int a;\n")), 0u);
        ASSERT_TRUE(WaitReady(*client, 20));
        ASSERT_TRUE(WaitFor([&] { return client->serves(editor, editor.shownDocument()); }, 20));
        // A failure adds 1 and a success 100. Three rounds with two requests each give 6 only when
        // every outcome is a failure; a single success would take the sum past it for good.
        ASSERT_TRUE(client->goToDefinition(editor, [&](bool found) { outcomes += found ? 100 : 1; }));
        ASSERT_TRUE(client->formatDocument(editor, [&](bool applied) { outcomes += applied ? 100 : 1; }));
    }
    // Replaces the third editor, so none of the six requests has its editor left. Six answers of 2
    // s take at least 12 s, which the limit of 30 s below leaves room for.
    Create();
    // The server answers one request every 2 s, late, for editors that are gone.
    ASSERT_TRUE(WaitFor([&] { return outcomes == 6; }, 30)) << outcomes;
    client.reset();   // shutdown and exit with nothing attached
}

TEST_F(FakeServerTest, ARenameForAnotherVersionIsRefusedWithNothingChanged) {
    TKestroEditorWidget& editor = Create();
    // In each mode but "rename", the fake server answers a rename with an edit for version 999, so
    // this mode serves here as well.
    TLanguageClient client(Command("malformed"), QString::fromStdString(Folder.Path().string()), {QStringLiteral("cpp")});
    client.attach(editor);
    ASSERT_NE(editor.openDocument(WriteFile("stale.cpp", "int a;\n")), 0u);
    ASSERT_TRUE(WaitReady(client, 20));
    ASSERT_TRUE(WaitFor([&] { return client.serves(editor, editor.shownDocument()); }, 20));
    // Set up before the request, so that the signal cannot come unseen.
    QSignalSpy refused(&client, &TLanguageClient::editRefused);
    std::optional<bool> applied;
    ASSERT_TRUE(client.rename(editor, QStringLiteral("b"), [&](bool done) { applied = done; }));
    ASSERT_TRUE(WaitFor([&] { return applied.has_value(); }, 20));
    EXPECT_FALSE(*applied);
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("version 999"))) << client.lastError().toStdString();
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(editor.content(), QStringLiteral("int a;\n"));
    // A name of blanks is turned down at once: the call returns false and no answer is awaited.
    EXPECT_FALSE(client.rename(editor, QStringLiteral(" ")));
}

// The fake server applies each didChange to its own copy of the text. A change that is lost, sent
// twice or sent for the wrong document therefore shows as a difference between that copy and the
// editor's.
TEST_F(FakeServerTest, TheServersCopyOfEveryDocumentStaysTheEditorsThroughRenamesKeysAndSwitches) {
    TKestroEditorWidget& editor = Create();
    TLanguageClient client(Command("rename"), QString::fromStdString(Folder.Path().string()), {QStringLiteral("cpp")});
    client.attach(editor);
    // A braced list is evaluated from left to right, so three.cpp is opened last and is on show
    // for the first rename.
    const QList<qulonglong> documents{editor.openDocument(WriteFile("one.cpp", "int a = 1;\nint b;\n")),
                                      editor.openDocument(WriteFile("two.cpp", "int a = 2;\n")),
                                      editor.openDocument(WriteFile("three.cpp", "int a = 3;\n"))};
    ASSERT_TRUE(WaitReady(client, 20));
    // Asks the fake server for its copy by a request of its own. When no answer comes, the
    // placeholder text makes the comparison fail instead of passing on two empty texts.
    const auto serverText = [&](qulonglong document) {
        std::optional<QString> text;
        client.server().request(QStringLiteral("kestro/text"),
                                QJsonObject{{QStringLiteral("uri"), KestroQt::UriOfPath(editor.documentFileName(document))}},
                                [&](const TLanguageServer::TAnswer& answer) { text = answer.result.toString(); });
        WaitFor([&] { return text.has_value(); }, 20);
        return text.value_or(QStringLiteral("(no answer)"));
    };
    // sync() brings in what the page has not reported yet. Then each document is compared,
    // including those not on show, where a stray edit would go unseen otherwise.
    const auto agree = [&] {
        EXPECT_TRUE(editor.sync());
        QTest::qWait(200);   // late edits of documents set aside
        for (const qulonglong document : documents) EXPECT_EQ(serverText(document), editor.documentContent(document)) << document << Received("rename").toStdString();
    };
    for (int round = 0; round < 3; ++round) {
        const QString name = QStringLiteral("n%1").arg(round);
        std::optional<bool> applied;
        ASSERT_TRUE(client.rename(editor, name, [&](bool done) { applied = done; }));
        ASSERT_TRUE(WaitFor([&] { return applied.has_value(); }, 20));
        ASSERT_TRUE(*applied) << client.lastError().toStdString();
        // Only the start is compared, because the fake server replaces a single character at
        // offset 4. "int a = 1;" becomes "int n0 = 1;", then "int n10 = 1;", then "int n210 = 1;":
        // the old digits stay behind the new name.
        for (const qulonglong document : documents) EXPECT_TRUE(editor.documentContent(document).startsWith(QStringLiteral("int ") + name)) << document;
        agree();
        TypeAt(editor, 2, 1, QStringLiteral("// typed\n"));
        // Switches right after typing, with no wait between, so keys of two documents are under
        // way together; each must reach the server under its own document.
        ASSERT_TRUE(editor.showDocument(documents[round]));
        TypeAt(editor, 2, 1, QStringLiteral("x"));
        agree();
    }
}

}  // namespace
}  // namespace KestroQtTest

namespace KestroQtTest {
namespace {

// The unnamed namespace is the same one as above within this source, which is why FakeServerTest
// can be used here.
TEST_F(FakeServerTest, ARenameAcrossAHeaderAndItsSourcesKeepsEachDocumentOpenOnTheServer) {
    // The page names a header "c" and a source "cpp"; the rename shows each document in
    // turn for its edits.
    TKestroEditorWidget& editor = Create();
    // Both languages are named, since the client has to serve the header as well as the two
    // sources.
    TLanguageClient client(Command("rename"), QString::fromStdString(Folder.Path().string()), {QStringLiteral("cpp"), QStringLiteral("c")});
    client.attach(editor);
    const QList<qulonglong> documents{editor.openDocument(WriteFile("api.h", "int a;\n")), editor.openDocument(WriteFile("api.cpp", "int a = 1;\n")),
                                      editor.openDocument(WriteFile("use.cpp", "int a = 2;\n"))};
    ASSERT_TRUE(WaitReady(client, 20));
    ASSERT_TRUE(WaitFor([&] { return std::all_of(documents.begin(), documents.end(), [&](qulonglong d) { return client.serves(editor, d); }); }, 20));
    QTest::qWait(300);   // the page names each document's language
    // The second rename starts with documents that have already been shown in turn once, so an
    // effect of that on the server's list would show in the log.
    for (int round = 0; round < 2; ++round) {
        std::optional<bool> applied;
        ASSERT_TRUE(client.rename(editor, QStringLiteral("n%1").arg(round), [&](bool done) { applied = done; }));
        ASSERT_TRUE(WaitFor([&] { return applied.has_value(); }, 20));
        ASSERT_TRUE(*applied) << client.lastError().toStdString();
        EXPECT_TRUE(editor.sync());
        QTest::qWait(300);   // the page's reports of the documents shown in turn
    }
    // The rename ends on the document where it began, which is the one opened last.
    EXPECT_EQ(editor.shownDocument(), documents.last());
    const QString received = Received("rename");
    // The log covers both renames: three didOpen, one for each document, and no didClose mean that
    // none was closed and opened again when it was shown.
    EXPECT_EQ(received.count(QStringLiteral("\"method\":\"textDocument/didClose\"")), 0) << received.toStdString();
    EXPECT_EQ(received.count(QStringLiteral("\"method\":\"textDocument/didOpen\"")), 3) << received.toStdString();
}

TEST_F(FakeServerTest, ACompletionAskedBeforeTheLastKeyReachedTheServerIsAskedAgainBehindIt) {
    TKestroEditorWidget& editor = Create();
    // The fake server has no special behaviour for this mode: it answers a completion at once with
    // three items.
    TLanguageClient client(Command("keys"), QString::fromStdString(Folder.Path().string()), {QStringLiteral("cpp")});
    client.attach(editor);
    ASSERT_NE(editor.openDocument(WriteFile("keys.cpp", "int a;\n")), 0u);
    ASSERT_TRUE(WaitReady(client, 20));
    ASSERT_TRUE(WaitFor([&] { return client.documentVersion(editor, editor.shownDocument()) >= 1; }));
    // The key is in the page, not yet reported, when the list is asked for (and the page
    // asks for none of its own as the word is typed).
    ASSERT_TRUE(editor.setCursorPosition(1, 7));
    editor.focusEditor();
    // Besides switching off the page's own requests, this focuses the editor, which the key below
    // needs.
    Evaluate(editor, QStringLiteral("editor.updateOptions({ quickSuggestions: false }); editor.focus();"));
    QTest::keyClick(editor.view()->focusProxy(), Qt::Key_Q);
    int lists = 0;
    // Column 8 lies behind the q that was just typed at column 7, so the request names a place
    // that the server's text does not have until the change arrives.
    ASSERT_TRUE(client.complete(editor, 1, 8, [&](const QList<KestroQt::TCompletionEntry>&) { ++lists; }));
    ASSERT_TRUE(WaitFor([&] { return lists > 0; }, 20));
    // Leaves time for a second delivery, which the count below would reveal: the caller must get
    // one list even if the server was asked twice.
    QTest::qWait(200);
    EXPECT_EQ(lists, 1);
    const QString received = Received("keys");
    const qsizetype change = received.indexOf(QStringLiteral("\"text\":\"q\""));
    // Without this, a missing change would give -1, and any completion request in the log would
    // then count as coming after it.
    ASSERT_GE(change, 0) << received.toStdString();
    // The list delivered is the answer of a request that the server got after the key.
    EXPECT_GT(received.lastIndexOf(QStringLiteral("\"method\":\"textDocument/completion\"")), change) << received.toStdString();
}

TEST_F(FakeServerTest, TwoEditorsOnTwoFilesOfOneProjectShareOneServerProcess) {
    WriteFile("one.cpp", "int one;\n");
    WriteFile("two.cpp", "int two;\n");
    const QString root = QString::fromStdString(Folder.Path().string());
    TKestroEditorWidget& first = Create();
    auto owned = std::make_unique<TKestroEditorWidget>();   // the fixture holds one widget
    TKestroEditorWidget& second = *owned;
    second.show();
    // The page loads in its own time. This widget does not come from Create(), so the test waits
    // for it here.
    ASSERT_TRUE(WaitFor([&] { return second.engine().IsPageReady(); }));
    std::shared_ptr<TLanguageClient> client = TLanguageClient::forProject(Command("shared"), root, {QStringLiteral("cpp")});
    // The same folder spelt another way, from another part of the application.
    std::shared_ptr<TLanguageClient> again = TLanguageClient::forProject(Command("shared"), root + QStringLiteral("/."), {QStringLiteral("cpp")});
    // Compares the pointers: both callers must hold the very same client, not two equal ones.
    EXPECT_EQ(client, again);
    client->attach(first);
    again->attach(second);
    ASSERT_NE(first.openDocument(PathOf("one.cpp")), 0u);
    ASSERT_NE(second.openDocument(PathOf("two.cpp")), 0u);
    ASSERT_TRUE(WaitReady(*client));
    // One log serves all processes of this mode, so two didOpen with a single initialize show that
    // both files went to one server.
    ASSERT_TRUE(WaitFor([&] { return Received("shared").count(QStringLiteral("\"method\":\"textDocument/didOpen\"")) == 2; }));
    EXPECT_EQ(Received("shared").count(QStringLiteral("\"method\":\"initialize\"")), 1);
    // Once nobody holds it, the next caller gets a server of its own.
    const qint64 process = client->server().processId();
    // Both holders must let go, since either would keep the client alive. The two editors are
    // still open at this point, so the client goes while they are attached.
    client.reset();
    again.reset();
    std::shared_ptr<TLanguageClient> fresh = TLanguageClient::forProject(Command("shared"), root, {QStringLiteral("cpp")});
    // No editor is attached to this client, and its server must still get ready.
    ASSERT_TRUE(WaitReady(*fresh));
    EXPECT_NE(fresh->server().processId(), process);
}

}  // namespace
}  // namespace KestroQtTest
