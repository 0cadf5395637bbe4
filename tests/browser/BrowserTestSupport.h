// Helpers of the real-browser tests: the editor on the Qt WebEngine engine showing the
// installed page, waiting for the page, and reading page values exactly.
#pragma once

#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KestroBrowserTest {

/// Runs the event loop until `done` gives true or `seconds` have passed; gives `done()`.
bool WaitFor(const std::function<bool()>& done, int seconds = 120);

/// A JavaScript string literal of `text` that holds only ASCII: every other unit as
/// \uXXXX, so the literal reaches the page exactly whatever the path.
std::u16string JsLiteral(std::u16string_view text);

/// A script expression that gives the code units of the string expression
/// `expression` as hexadecimal ASCII (four digits per unit), which any path keeps.
std::u16string HexOf(std::u16string_view expression);
/// The text whose units `hex` holds (as HexOf writes them).
std::u16string FromHex(const QString& hex);

/// Gives every character the escape table treats (line breaks as CR LF), surrogate
/// pairs, unpaired surrogates, U+2028/U+2029, a null character and the message
/// keywords: the characters that a careless path loses.
std::u16string HardText();

/// Runs `script` through `engine` after everything queued before it and gives its result.
QVariant Evaluate(KestroQt::TQtWebEngineBrowserEngine& engine, const std::u16string& script);

/// The console messages of a page, kept for the check that no error appeared.
class TConsoleRecorder {
public:
    /// Records every console message of `engine`'s page from now on.
    void Attach(KestroQt::TQtWebEngineBrowserEngine& engine);
    /// The warnings and errors recorded so far (a worker that cannot start is a
    /// warning), one per line, the first few of them.
    [[nodiscard]] std::string Problems() const;
    /// Forgets messages whose text contains `expected` (for tests that cause them on purpose).
    void Forget(const QString& expected);

private:
    std::shared_ptr<std::vector<KestroQt::TConsoleMessage>> fMessages =
        std::make_shared<std::vector<KestroQt::TConsoleMessage>>();
};

/// Qt's log while it lives: every message is kept here instead of printed.
class TQtLogRecorder {
public:
    TQtLogRecorder();
    ~TQtLogRecorder();
    TQtLogRecorder(const TQtLogRecorder&) = delete;
    TQtLogRecorder& operator=(const TQtLogRecorder&) = delete;
    /// How many messages contain `text`.
    [[nodiscard]] int Count(const QString& text) const;
    /// Every message, one per line.
    [[nodiscard]] QString Text() const;
};

/// Writes `bytes` to a new file at `path` (a failed write fails the test).
void WriteFile(const QString& path, const QByteArray& bytes);
/// The bytes of the file at `path`; empty when it cannot be read.
[[nodiscard]] QByteArray ReadAll(const QString& path);
/// FNV-1a over the UTF-16 units, for a text too long to read back from the page (the page
/// computes the same over its model's text).
[[nodiscard]] unsigned HostHash(std::u16string_view text);

/// One page message as the component passed it on, for checks of the events.
struct TEditorEvent {
    std::string Kind;  ///< "content", "language", "key_up", "key_down", "mouse_up", ...
    std::u16string Text;
    int Key = 0;
    Kestro::TMouseButton Button = Kestro::mbLeft;
    Kestro::TShiftState Shift;
    int X = 0;
    int Y = 0;
};

/// The real component on the real engine and the installed page, shown offscreen at
/// 1280 x 720. The application-data folder points at the page installed in the build
/// tree; every event the component raises is recorded; no console error may appear.
class BrowserEditorTest : public ::testing::Test {
protected:
    BrowserEditorTest();
    ~BrowserEditorTest() override;
    void TearDown() override;

    /// Creates the editor and waits until the page has run the start-up scripts. With a
    /// `window`, the view is its child, added to its layout, and the window is shown.
    Kestroeditor::TKestroEditor& Create(QWidget* window = nullptr);

    [[nodiscard]] Kestroeditor::TKestroEditor& Editor() const { return *fEditor; }
    [[nodiscard]] KestroQt::TQtWebEngineBrowserEngine& Engine() const { return *fEngine; }
    /// The widget that takes the view's keyboard and mouse input, with the focus.
    QWidget& Input() const;

    /// Runs `script` after the component's scripts so far and gives its result.
    QVariant Evaluate(const std::u16string& script) const { return KestroBrowserTest::Evaluate(*fEngine, script); }
    /// The exact value of the string expression `expression` in the page.
    std::u16string PageString(std::u16string_view expression) const;
    /// Counts the page's messages again (Settle needs it), for a page that was loaded
    /// anew after Create (a restored page).
    void WatchPageMessages() const;
    /// Waits until the page and the component have nothing left to exchange: every
    /// queued script has run and every message posted so far has been handled.
    void Settle() const;

    /// Every event raised so far, oldest first.
    std::vector<TEditorEvent> Events;
    /// Events of one kind.
    [[nodiscard]] std::vector<TEditorEvent> EventsOf(const std::string& kind) const;
    TConsoleRecorder Console;
    /// Set by a test that leaves no page behind (nothing to settle at its end).
    bool PageGone = false;

private:
    std::unique_ptr<Kestroeditor::TKestroEditor> fEditor;
    KestroQt::TQtWebEngineBrowserEngine* fEngine = nullptr;  // owned by fEditor
};

}  // namespace KestroBrowserTest
