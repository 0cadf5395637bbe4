/*
 * Finds out when a given line of text first shows in a web page, by running the same script in the
 * page again and again until it answers with a result. The script keeps its findings in the page's
 * window between polls, so a moment once noted is not overwritten. The host side then passes the
 * moments and the long tasks on as epoch times, and calls the caller's function with true, or with
 * false when the time is up. All of it runs through callbacks and timers, so an event loop must be
 * running.
 */
#include "bench/startup/DrawnLineProbe.h"

#include "bench/startup/StartupMarks.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>

#include <memory>

namespace KestroStartup {
namespace {

// Lets the JSON writer do the escaping, then strips the array's brackets: a"b becomes ["a\"b"] and
// then "a\"b", which is also a valid JavaScript literal.
QString Quoted(const QString& text) {
    const QString array = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

// Gives null until the line was drawn, then the page's moments.
QString PollScript(const TDrawnLineProbe& probe) {
    QStringList moments, conditions;
    for (const auto& [name, condition] : probe.Moments) {
        moments << Quoted(name);
        conditions << QStringLiteral("function () { return %1; }").arg(condition);
    }
    // The first poll sets up the probe and later ones reuse it. When the line is found, an
    // animation frame is requested, and a task posted from that frame sets drawn. Moments are kept
    // relative to the page's time origin and converted at the end: an origin of 1000000 and 250 ms
    // give 1000250, and -1 stands for not known. A name in Moments equal to a built-in one, such
    // as seen, replaces it. One arg call fills all four places, so a %2 inside the line stays as
    // it is.
    return QStringLiteral(
               "(function (line, drawnText, names, conditions) {"
               " var p = window.kestroStartupProbe;"
               " if (!p) {"
               "   p = window.kestroStartupProbe = { seen: -1, frame: -1, drawn: -1, moments: {}, tasks: [] };"
               "   try { new PerformanceObserver(function (list) { list.getEntries().forEach(function (e) {"
               "     p.tasks.push([e.startTime, e.duration]); }); }).observe({ type: 'longtask', buffered: true }); } catch (e) {}"
               " }"
               " names.forEach(function (name, i) {"
               "   if (p.moments[name] === undefined) { try { if (conditions[i]()) p.moments[name] = performance.now(); } catch (e) {} } });"
               " if (p.seen < 0) {"
               "   var text = drawnText();"
               "   if (typeof text === 'string' && text.replace(/\u00a0/g, ' ').indexOf(line) >= 0) {"
               "     p.seen = performance.now();"
               "     requestAnimationFrame(function () {"
               "       p.frame = performance.now();"
               "       var mark = function () { p.drawn = performance.now(); };"
               "       if (window.scheduler && typeof scheduler.postTask === 'function') scheduler.postTask(mark, { priority: 'user-blocking' });"
               "       else { var after = new MessageChannel(); after.port1.onmessage = mark; after.port2.postMessage(null); } });"
               "   }"
               " }"
               // Long tasks are reported a little after they end: a moment more for them.
               " if (p.drawn < 0 || performance.now() < p.drawn + 400) return null;"
               " var at = function (ms) { return ms > 0 ? performance.timeOrigin + ms : -1; };"
               " var n = performance.getEntriesByType('navigation')[0];"
               " var result = { navigation: performance.timeOrigin, parsed: n ? at(n.domContentLoadedEventEnd) : -1,"
               "   loaded: n ? at(n.loadEventEnd) : -1, seen: at(p.seen), frame: at(p.frame), drawn: at(p.drawn) };"
               " names.forEach(function (name) { result[name] = p.moments[name] === undefined ? -1 : at(p.moments[name]); });"
               " return { moments: result, tasks: p.tasks.map(function (t) { return [at(t[0]), t[1]]; }) };"
               "})(%1, function () { return %2; }, [%3], [%4])")
        .arg(Quoted(probe.Line), probe.DrawnText, moments.join(u','), conditions.join(u','));
}

// Shared by the pending callback and timer, which keep it alive between polls; the page is not
// owned.
struct TWatch {
    QWebEnginePage* Page;
    QString Script;
    std::function<void(bool)> Done;
    QElapsedTimer Clock;
    int TimeoutMs;
    bool Finished = false;
};

// Only one poll is under way at a time, since the next is set up from the answer to the last.
// Finished is set before Done is called, so Done runs once.
void Ask(const std::shared_ptr<TWatch>& watch) {
    if (watch->Finished) return;
    if (watch->Clock.elapsed() > watch->TimeoutMs) {
        watch->Finished = true;
        watch->Done(false);
        return;
    }
    watch->Page->runJavaScript(watch->Script, [watch](const QVariant& result) {
        if (watch->Finished) return;
        // Null means not drawn yet or long tasks still awaited. The timer has the page as its
        // context, so it does not fire once the page is gone.
        if (result.typeId() != QMetaType::QVariantMap) {
            QTimer::singleShot(2, watch->Page, [watch] { Ask(watch); });
            return;
        }
        const QVariantMap moments = result.toMap().value(QStringLiteral("moments")).toMap();
        // The map goes by name, not by time, and moments that were not reached are passed on as
        // -1.
        for (auto moment = moments.begin(); moment != moments.end(); ++moment)
            MarkEpoch(moment.key().toUtf8().constData(), moment.value().toDouble());
        for (const QVariant& task : result.toMap().value(QStringLiteral("tasks")).toList())
            TaskEpoch(task.toList().value(0).toDouble(), task.toList().value(1).toDouble());
        watch->Finished = true;
        watch->Done(true);
    });
}

}  // namespace

// Returns without waiting for the line. The timeout must also leave room for the 400 ms the script
// waits after drawing.
void WatchForDrawnLine(QWebEnginePage& page, const TDrawnLineProbe& probe, std::function<void(bool drawn)> done, int timeoutMs) {
    auto watch = std::make_shared<TWatch>();
    watch->Page = &page;
    watch->Script = PollScript(probe);
    watch->Done = std::move(done);
    watch->TimeoutMs = timeoutMs;
    watch->Clock.start();
    Ask(watch);
}

QString FirstDrawnLine(const QString& text) {
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // Only the part before the first tab is used, so a line that starts with a tab counts as
        // empty and is skipped.
        const QString cut = line.left(line.indexOf(u'\t') >= 0 ? line.indexOf(u'\t') : line.size()).trimmed().toString();
        // Trimmed again because the cut may end in a space: "static const int Limits = 4;" is cut
        // after 24 characters, the last a space, and gives "static const int Limits".
        if (!cut.isEmpty()) return cut.left(24).trimmed();
    }
    return QString();
}

}  // namespace KestroStartup
