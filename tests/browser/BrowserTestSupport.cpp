/*
 * Runs a real editor page inside a test and turns its asynchronous answers into plain return
 * values. A fixture creates the engine and editor, waits until the page is ready, and records the
 * editor's events and the browser's console for the test to check. Scripts go to the page through
 * Evaluate, which runs the event loop until the result arrives; strings that must keep every
 * UTF-16 unit travel as hex digits. Settle waits until the page has no message under way, both
 * after creation and before teardown reads the console, so late problems still count against their
 * own test.
 */
#include "tests/browser/BrowserTestSupport.h"

#include "tests/support/EventLoopWait.h"

#include "platform/files/ShellFolders.h"
#include "platform/text/Unicode.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLayout>
#include <QStringList>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <QWebEngineView>

namespace KestroBrowserTest {

bool WaitFor(const std::function<bool()>& done, int seconds) { return KestroTest::WaitWithEventLoop(done, seconds); }

std::u16string JsLiteral(std::u16string_view text) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string literal = u"'";
    for (const char16_t unit : text) {
        const bool plain = unit >= 0x20 && unit < 0x7f && unit != u'\'' && unit != u'\\';
        if (plain) {
            literal += unit;
            continue;
        }
        literal += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4) literal += digits[(unit >> shift) & 0xf];
    }
    literal += u'\'';
    return literal;
}

std::u16string HexOf(std::u16string_view expression) {
    // Adding 0x10000 and cutting the first digit keeps leading zeros: "a" is 0x61, which gives
    // 10061 and then 0061. FromHex relies on exactly four digits for each unit.
    std::u16string script =
        u"(function (s) { var h = ''; for (var i = 0; i < s.length; i++) "
        u"h += (s.charCodeAt(i) + 0x10000).toString(16).slice(1); return h; })(";
    script += expression;
    script += u")";
    return script;
}

std::u16string FromHex(const QString& hex) {
    std::u16string text;
    // Takes four digits at a time, so "00e94e2d" gives U+00E9 and U+4E2D. A remainder shorter than
    // four is ignored, and empty input gives an empty text.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += static_cast<char16_t>(hex.mid(i, 4).toUShort(nullptr, 16));
    return text;
}

std::u16string HardText() {
    // Line breaks all CR LF: a text model keeps one line-break style and gives a lone
    // CR or LF back as that style.
    std::u16string text = u"a\\b\r\nc\r\nd\"e'f&g\th\bi\fj";
    // Appended as a single unit, because a NUL inside the literal would end the text there.
    text += char16_t{0};
    text += u"k;content_change;mouse_up \\n \\u0027 \u00e9\u4e2d";
    text += u"\U0001F600";                       // a surrogate pair
    // Unpaired surrogates can't be written as escapes in a C++ literal, so they are added as
    // numbers.
    text += char16_t{0xD800};                    // unpaired high surrogate
    text += u"x";
    text += char16_t{0xDC00};                    // unpaired low surrogate
    text += u"\u2028\u2029 end";
    text += char16_t{0xDBFF};                    // high surrogate at the very end
    return text;
}

QVariant Evaluate(KestroQt::TQtWebEngineBrowserEngine& engine, const std::u16string& script) {
    // Shared with the callback, not held on the stack: if the wait gives up, the callback may
    // still run after this function has returned.
    auto result = std::make_shared<QVariant>();
    auto finished = std::make_shared<bool>(false);
    engine.EvaluateScript(script, [result, finished](const QVariant& value) {
        *result = value;
        *finished = true;
    });
    const bool done = WaitFor([&] { return *finished; });
    // A timeout is recorded as a failure but doesn't stop the test; the caller then gets an
    // invalid QVariant.
    EXPECT_TRUE(done) << "the page did not answer " << Kestro::Utf16ToUtf8Lossy(script);
    return *result;
}

void TConsoleRecorder::Attach(KestroQt::TQtWebEngineBrowserEngine& engine) {
    static const bool echo = qEnvironmentVariableIsSet("KESTRO_TEST_CONSOLE");
    // The handler captures the message list, not the recorder. Attaching several engines puts all
    // their messages into one list, so a single Problems() call covers them.
    engine.SetConsoleMessageHandler([messages = fMessages](const KestroQt::TConsoleMessage& message) {
        if (echo) std::fprintf(stderr, "console %d: %s\n", message.Level, message.Message.left(500).toUtf8().constData());
        messages->push_back(message);
    });
}

namespace {

// Monaco stops its worker as soon as no model is left (a transfer's script disposes the old
// model, a later one creates the new); a worker stopped while it was still starting (slow
// under load) is reported so, and the next request starts a new one. Not the page's fault.
// Two notes tell of it: Monaco's own on the page, and the worker's (its bootstrap, a blob,
// whose import of Monaco's editor worker was cut short).
bool IsMonacosOwnNote(const QString& source, const QString& message) {
    if (message.startsWith(QLatin1String("Worker failed to load"))) return true;
    // All four signs must be present, so that any other failed import in a blob worker is still
    // reported.
    return source.startsWith(QLatin1String("blob:")) && message.contains(QLatin1String("Failed to execute 'importScripts'")) &&
           message.contains(QLatin1String("/monaco-editor/")) && message.contains(QLatin1String("/editor.worker"));
}

}  // namespace

std::string TConsoleRecorder::Problems() const {
    std::string errors;
    std::size_t count = 0;
    for (const auto& message : *fMessages) {
        // Levels below 1 are plain information and don't count.
        if (message.Level < 1 || IsMonacosOwnNote(message.SourceId, message.Message)) continue;
        // Only the first five are spelled out, but all are counted: seven problems give five lines
        // and "... 7 in all".
        if (++count <= 5)
            errors += message.SourceId.toStdString() + ":" + std::to_string(message.LineNumber) + ": " +
                      message.Message.left(300).toStdString() + "\n";
    }
    if (count > 5) errors += "... " + std::to_string(count) + " in all\n";
    return errors;
}

void TConsoleRecorder::Forget(const QString& expected) {
    std::erase_if(*fMessages, [&](const KestroQt::TConsoleMessage& message) {
        return message.Message.contains(expected);
    });
}

namespace {

// Counts the page's messages that the host has not taken yet, so that a test can wait
// until every posted message has been handled.
constexpr char16_t CountPendingMessages[] =
    u"(function () { var post = kestroPost; window.kestroTestPending = 0;"
    u"  kestroPost = function (message) { var answer = post(message); window.kestroTestPending++;"
    u"    var taken = function () { window.kestroTestPending--; };"
    u"    answer.then(taken, taken); return answer; }; })(); true";

// No message may be on its way and no read content or selection may wait to be sent. The typeof
// test lets this work on a page without a change stream.
constexpr char16_t NothingPending[] =
    u"window.kestroTestPending === 0 && !kestroContentMessage.inFlight && kestroContentMessage.read === null"
    u" && !kestroSelectionMessage.inFlight && kestroSelectionMessage.read === null"
    u" && (typeof kestroChangeStream === 'undefined' || kestroChangeStream.idle())";

}  // namespace

BrowserEditorTest::BrowserEditorTest() {
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, Kestro::Utf8ToUtf16(KESTRO_PAGE_TEST_FOLDER));
}

BrowserEditorTest::~BrowserEditorTest() {
    // The editor goes first, while the folder redirection it was created under still holds.
    fEditor.reset();
    Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
}

void BrowserEditorTest::TearDown() {
    // A page that is gone can't answer, so settling would only run into its timeout.
    if (fEngine != nullptr && !PageGone) Settle();
    EXPECT_EQ(Console.Problems(), "") << "the browser console showed warnings or errors";
}

Kestroeditor::TKestroEditor& BrowserEditorTest::Create(QWidget* window) {
    auto engine = std::make_unique<KestroQt::TQtWebEngineBrowserEngine>(window);
    // Taken before the engine is moved into the editor, which owns it from then on. The console is
    // attached before the editor exists, so messages from loading the page are recorded too.
    fEngine = engine.get();
    Console.Attach(*fEngine);
    QWidget* shown = window != nullptr ? window : fEngine->View();
    if (window != nullptr && window->layout() != nullptr) window->layout()->addWidget(fEngine->View());
    shown->resize(1280, 720);
    shown->show();
    fEditor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    using Kestroeditor::TObject;
    fEditor->SetOnEditorContentChange([this](TObject&, std::u16string content) {
        // All events share one record type; fields that an event doesn't have get neutral values,
        // such as mbLeft for the button.
        Events.push_back({"content", std::move(content), 0, Kestro::mbLeft, {}, 0, 0});
    });
    fEditor->SetOnEditorLanguageChange([this](TObject&, std::u16string language) {
        Events.push_back({"language", std::move(language), 0, Kestro::mbLeft, {}, 0, 0});
    });
    auto mouse = [this](const char* kind) {
        return [this, kind](TObject&, Kestro::TMouseButton button, Kestro::TShiftState shift, std::int32_t x, std::int32_t y) {
            Events.push_back({kind, {}, 0, button, shift, x, y});
        };
    };
    fEditor->SetOnEditorMouseUp(mouse("mouse_up"));
    fEditor->SetOnEditorMouseDown(mouse("mouse_down"));
    fEditor->SetOnEditorMouseMove(mouse("mouse_move"));
    auto key = [this](const char* kind) {
        return [this, kind](TObject&, Kestro::Word k, Kestro::TShiftState shift) {
            Events.push_back({kind, {}, k, Kestro::mbLeft, shift, 0, 0});
        };
    };
    fEditor->SetOnEditorKeyUp(key("key_up"));
    fEditor->SetOnEditorKeyDown(key("key_down"));
    EXPECT_TRUE(WaitFor([this] { return fEngine->IsPageReady(); })) << "the editor page did not become ready";
    // Must follow the page's readiness, because it wraps kestroPost, which the page defines.
    // Settle() in turn reads the counter set up here.
    WatchPageMessages();
    Settle();
    return *fEditor;
}

void BrowserEditorTest::WatchPageMessages() const { EXPECT_EQ(Evaluate(CountPendingMessages), QVariant(true)); }

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed assert leaves only this function; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that can't be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned HostHash(std::u16string_view text) {
    // The FNV-1a steps in 32 bits, but taken over whole UTF-16 units instead of bytes. The
    // multiplication wraps around by design, and empty text gives the start value.
    std::uint32_t h = 2166136261u;
    for (const char16_t unit : text) {
        h ^= unit;
        h *= 16777619u;
    }
    return h;
}

QWidget& BrowserEditorTest::Input() const {
    QWebEngineView* view = Engine().View();
    view->activateWindow();
    view->setFocus();
    // Key events must go to the focus proxy, the inner widget that takes the web view's input.
    return *view->focusProxy();
}

std::u16string BrowserEditorTest::PageString(std::u16string_view expression) const {
    return FromHex(Evaluate(HexOf(expression)).toString());
}

void BrowserEditorTest::Settle() const {
    // Each try is itself a script call that runs the event loop, so host handlers for waiting
    // messages get their turn meanwhile.
    EXPECT_TRUE(WaitFor([this] { return Evaluate(NothingPending) == QVariant(true); }))
        << "page messages were still pending";
}

std::vector<TEditorEvent> BrowserEditorTest::EventsOf(const std::string& kind) const {
    std::vector<TEditorEvent> found;
    for (const auto& event : Events)
        if (event.Kind == kind) found.push_back(event);
    return found;
}

namespace {

QStringList& RecordedLog() {
    // Qt's message handler is a plain function without state, so the log is shared by the process.
    static QStringList log;
    return log;
}
QtMessageHandler PreviousLogHandler = nullptr;

void RecordLog(QtMsgType, const QMessageLogContext&, const QString& message) { RecordedLog().append(message); }

}  // namespace

TQtLogRecorder::TQtLogRecorder() {
    RecordedLog().clear();
    // There is one log and one saved handler, so only one recorder may live at a time. While it
    // lives, messages are collected and not passed on.
    PreviousLogHandler = qInstallMessageHandler(RecordLog);
}

TQtLogRecorder::~TQtLogRecorder() {
    qInstallMessageHandler(PreviousLogHandler);
    RecordedLog().clear();
}

// Counts messages that contain the text; several occurrences in one message count once.
int TQtLogRecorder::Count(const QString& text) const {
    int count = 0;
    for (const QString& message : RecordedLog())
        if (message.contains(text)) ++count;
    return count;
}

QString TQtLogRecorder::Text() const { return RecordedLog().join(QLatin1Char('\n')); }

}  // namespace KestroBrowserTest
