// Watches a page of Qt WebEngine until a line of text is drawn in it, the moment the
// start-up benchmark measures to: the line is in the page's document where the text
// is drawn (for Monaco, among the lines it draws; for a plain page, in its text), and
// the page's main thread has made the next frame (the rendering update that the next
// animation frame begins: style, layout, paint, commit; the mark is a task of the
// highest priority posted from that animation frame, so that no task of the page's
// own comes between). The compositor shows that frame within its next refresh. Then
// it reports the page's own moments (navigation start, document parsed, loaded, and
// those the probe names) and its long tasks, and calls `done`.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QWebEnginePage;

namespace KestroStartup {

struct TDrawnLineProbe {
    /// A JavaScript expression giving the text in which the line is looked for.
    QString DrawnText;
    /// The line (no tab, no leading or trailing space; no-break spaces count as spaces).
    QString Line;
    /// Moments of the page's own, each a name and a JavaScript condition: the first
    /// question that finds the condition true marks the moment (a few milliseconds late
    /// at most, and never before the task that made it true has ended).
    QList<QPair<QString, QString>> Moments;
};

/// Polls `page` (each question a few milliseconds after the last answer) until the
/// line is drawn; marks "navigation", "parsed", "loaded", the probe's own moments,
/// "seen", "frame" and "drawn", reports the page's long tasks (50 ms or more of its
/// main thread, as Chromium observes them, until 0.4 s after the line was drawn), then
/// calls `done(true)`; `done(false)` when `timeoutMs` pass first.
void WatchForDrawnLine(QWebEnginePage& page, const TDrawnLineProbe& probe, std::function<void(bool drawn)> done,
                       int timeoutMs = 60000);

/// The first line of `text` with something on it, cut at its first tab and to 24
/// characters, trimmed: what the probe looks for.
[[nodiscard]] QString FirstDrawnLine(const QString& text);

}  // namespace KestroStartup
