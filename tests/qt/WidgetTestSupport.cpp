/*
 * Lets tests drive a live editor widget synchronously: script answers arrive through callbacks, so
 * every read here runs the event loop until the answer is in or time runs out. PageShows polls
 * PageString, which reads through Evaluate, which blocks in WaitFor. The fixture redirects the
 * application-data folder before a widget can exist and keeps it redirected until the widget is
 * gone.
 */
#include "tests/qt/WidgetTestSupport.h"

#include "tests/support/EventLoopWait.h"

#include "platform/files/ShellFolders.h"
#include "platform/text/Unicode.h"
#include "platform/qt/QtText.h"

#include <QEventLoop>
#include <QTimer>

namespace KestroQtTest {

bool WaitFor(const std::function<bool()>& done, int seconds) { return KestroTest::WaitWithEventLoop(done, seconds); }

QVariant Evaluate(KestroQt::TKestroEditorWidget& editor, const QString& script) {
    // Shared ownership, because the callback may still run after a timed-out wait has returned;
    // references to locals would then dangle.
    auto result = std::make_shared<QVariant>();
    auto finished = std::make_shared<bool>(false);
    editor.engine().EvaluateScript(KestroQt::ToU16String(script), [result, finished](const QVariant& value) {
        *result = value;
        *finished = true;
    });
    // A timeout records a failure but does not stop the test; the caller then gets an invalid
    // QVariant.
    EXPECT_TRUE(WaitFor([&] { return *finished; })) << "the page did not answer " << script.toStdString();
    return *result;
}

std::u16string PageString(KestroQt::TKestroEditorWidget& editor, const QString& expression) {
    // Hexadecimal ASCII, four digits a unit, survives any path unchanged.
    const QString script = QStringLiteral(
                               "(function (s) { if (typeof s !== 'string') return 'not a string';"
                               " var h = ''; for (var i = 0; i < s.length; i++)"
                               " h += (s.charCodeAt(i) + 0x10000).toString(16).slice(1); return h; })(%1)")
                               .arg(expression);
    const QString hex = Evaluate(editor, script).toString();
    // The marker cannot be mistaken for page text, which arrives as hex digits only.
    if (hex == QStringLiteral("not a string")) return u"<not a string>";
    std::u16string text;
    // "0041D83D" gives the units 0x0041 and 0xD83D, so an unpaired surrogate survives.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) text += static_cast<char16_t>(hex.mid(i, 4).toUShort(nullptr, 16));
    return text;
}

::testing::AssertionResult PageShows(KestroQt::TKestroEditorWidget& editor, const QString& expression,
                                     const std::u16string& expected) {
    std::u16string seen;
    const bool shown = WaitFor([&] {
        // A throwing expression becomes an "error: " string, so it counts as a mismatch to poll
        // again and appears in the failure message.
        seen = PageString(editor, QStringLiteral("(function () { try { return %1; } catch (e) { return 'error: ' + e; } })()").arg(expression));
        return seen == expected;
    }, 30);
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression.toStdString() << " is \"" << Kestro::Utf16ToUtf8Lossy(seen)
                                         << "\", not \"" << Kestro::Utf16ToUtf8Lossy(expected) << "\"";
}

WidgetTest::WidgetTest() {
    Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, Kestro::Utf8ToUtf16(KESTRO_PAGE_TEST_FOLDER));
}

WidgetTest::~WidgetTest() {
    // Destroyed explicitly, since members outlive this body and the widget would otherwise still
    // exist when the redirection is cleared.
    fWidget.reset();
    Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA);
}

KestroQt::TKestroEditorWidget& WidgetTest::Create() {
    // A second call destroys the previous widget, so references returned earlier become invalid.
    fWidget = std::make_unique<KestroQt::TKestroEditorWidget>();
    fWidget->resize(800, 600);
    fWidget->show();
    EXPECT_TRUE(WaitFor([this] { return fWidget->engine().IsPageReady(); })) << "the editor page did not become ready";
    EXPECT_TRUE(WaitFor([this] { return Evaluate(*fWidget, QStringLiteral("editor != null")) == QVariant(true); }))
        << "the page has no editor";
    return *fWidget;
}

QString WidgetTest::WriteFile(const std::string& name, std::string_view text) const {
    return QString::fromStdString(Folder.WriteFile(name, text).string());
}

}  // namespace KestroQtTest
