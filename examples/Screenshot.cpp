#include "Screenshot.h"

#include "widget/KestroEditorWidget.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace KestroExample {
namespace {

// Monaco paints only the lines in view, with no-break spaces; the first line of text
// that has something on it is enough to know the document is shown.
QString FirstTextLine(const QString& text) {
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = line.trimmed().toString();
        if (!trimmed.isEmpty()) return trimmed.left(24);
    }
    return QString();
}

QString ShownScript(const QString& expectedLine) {
    const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{expectedLine}).toJson(QJsonDocument::Compact));
    return QStringLiteral(
               "(function () {"
               " var lines = document.querySelectorAll('.view-lines');"
               " var text = ''; for (var i = 0; i < lines.length; i++) text += lines[i].textContent + '\\n';"
               " text = text.replace(/\\u00a0/g, ' ');"
               " var colours = {}; document.querySelectorAll('.view-lines span[class*=\"mtk\"]').forEach(function (s) {"
               "   s.classList.forEach(function (c) { if (/^mtk\\d+$/.test(c)) colours[c] = true; }); });"
               " return { text: text.indexOf(%1[0]) >= 0, colours: Object.keys(colours).length,"
               "   diff: document.querySelector('.line-insert, .line-delete, .char-insert, .char-delete') != null };"
               "})();")
        .arg(quoted);
}

struct TWait {
    QPointer<QWidget> Window;
    KestroQt::TKestroEditorWidget* Editor;
    QString PngPath;
    std::function<void(const QString&)> Done;
    int TimeoutMs;
    QElapsedTimer Clock;
    QTimer Poll;
    int LastColours = -1;  // colours seen at the last poll
    int SteadyPolls = 0;   // polls in a row with the same colours
    bool Asking = false;   // a question to the page is on its way
};

// Polls with the same colours in a row after which the painting counts as finished,
// when the language is not known to be one that colours.
constexpr int SteadyPollsNeeded = 5;

void Grab(const std::shared_ptr<TWait>& wait) {
    // Give the compositor a moment to paint what the page now holds.
    QTimer::singleShot(500, wait->Window, [wait] {
        const QPixmap picture = wait->Window->grab();
        wait->Done(picture.save(wait->PngPath, "PNG") ? QString() : QStringLiteral("could not write %1").arg(wait->PngPath));
    });
}

void Check(const std::shared_ptr<TWait>& wait) {
    if (wait->Clock.elapsed() > wait->TimeoutMs) {
        wait->Poll.stop();
        wait->Done(QStringLiteral("the page did not show the document within %1 s").arg(wait->TimeoutMs / 1000));
        return;
    }
    KestroQt::TKestroEditorWidget& editor = *wait->Editor;
    if (!editor.engine().IsPageReady() || wait->Asking) return;
    const QString expected = FirstTextLine(editor.content());
    const bool highlighted = !editor.language().isEmpty() && editor.language() != QStringLiteral("plaintext");
    const bool compare = editor.mode() == KestroQt::TKestroEditorWidget::emCompare && editor.originalContent() != editor.content();
    wait->Asking = true;
    editor.engine().EvaluateScript(ShownScript(expected).toStdU16String(), [wait, highlighted, compare](const QVariant& result) {
        wait->Asking = false;
        if (!wait->Poll.isActive()) return;
        const QVariantMap shown = result.toMap();
        const int colours = shown.value(QStringLiteral("colours")).toInt();
        wait->SteadyPolls = colours == wait->LastColours ? wait->SteadyPolls + 1 : 0;
        wait->LastColours = colours;
        const bool painted = highlighted ? colours >= 3 : wait->SteadyPolls >= SteadyPollsNeeded;
        const bool ready = shown.value(QStringLiteral("text")).toBool() && painted &&
                           (!compare || shown.value(QStringLiteral("diff")).toBool());
        if (!ready) return;
        wait->Poll.stop();
        Grab(wait);
    });
}

}  // namespace

void SaveScreenshotWhenShown(QWidget& window, KestroQt::TKestroEditorWidget& editor, const QString& pngPath,
                             std::function<void(const QString& problem)> done, int timeoutMs) {
    auto wait = std::make_shared<TWait>();
    wait->Window = &window;
    wait->Editor = &editor;
    wait->PngPath = pngPath;
    wait->Done = std::move(done);
    wait->TimeoutMs = timeoutMs;
    wait->Clock.start();
    wait->Poll.setInterval(100);
    QObject::connect(&wait->Poll, &QTimer::timeout, &window, [weak = std::weak_ptr<TWait>(wait)] {
        if (auto wait = weak.lock()) Check(wait);
    });
    wait->Poll.start();
    // The wait lives as long as the window.
    QObject::connect(&window, &QObject::destroyed, [wait] {});
}

}  // namespace KestroExample
