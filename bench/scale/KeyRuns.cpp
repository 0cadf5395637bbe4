// Real key input: single presses and a burst at a fixed rate.
#include "bench/scale/EditorRuns.h"

#include "bench/scale/EditorSession.h"
#include "bench/scale/EventLoopWait.h"
#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace KestroBench {
namespace {

using namespace std::chrono_literals;

void PressA(TEditorSession& session) { QTest::keyClick(session.KeyTarget(), Qt::Key_A); }

// Waits for the content change that delivers a text of `length` units.
const TContentArrival& AwaitLength(TEditorSession& session, std::size_t length, std::chrono::milliseconds timeout) {
    const auto find = [&]() -> const TContentArrival* {
        const auto& arrivals = session.Arrivals();
        const auto found = std::find_if(arrivals.begin(), arrivals.end(), [&](const TContentArrival& a) { return a.Length == length; });
        return found == arrivals.end() ? nullptr : &*found;
    };
    if (!WaitUntil([&] { return find() != nullptr; }, timeout))
        throw std::runtime_error("no content change delivered the typed text");
    return *find();
}

// Fills the page-side stages of one press from the probe's stamps.
bool AddStages(TKeyStages& stages, const QJsonObject& stamps, double keyEpoch, const TContentArrival& arrival) {
    const QJsonArray keys = stamps.value(QStringLiteral("keys")).toArray();
    const QJsonArray sends = stamps.value(QStringLiteral("sends")).toArray();
    if (keys.isEmpty()) return false;
    const double keyInPage = keys.first().toDouble();
    // The message that carries the edit: the one at least as long as the text when the
    // page posts whole texts, else the first the page sent after the key.
    const bool wholeTexts = std::any_of(sends.begin(), sends.end(), [&](const QJsonValue& value) {
        return value.toArray().at(2).toDouble() >= static_cast<double>(arrival.Length);
    });
    for (const QJsonValue& value : sends) {
        const QJsonArray send = value.toArray();
        if (wholeTexts ? send.at(2).toDouble() < static_cast<double>(arrival.Length) : send.at(0).toDouble() < keyInPage) continue;
        stages.ToPage.Add(keyInPage - keyEpoch);
        stages.InPage.Add(send.at(0).toDouble() - keyInPage);
        stages.Send.Add(send.at(1).toDouble() - send.at(0).toDouble());
        stages.Delivery.Add(arrival.ReceivedEpoch - send.at(1).toDouble());
        stages.Decode.Add(Milliseconds(arrival.Received, arrival.Raised));
        return true;
    }
    return false;
}

QJsonObject TakeStamps(TEditorSession& session) {
    const QString json = session.Evaluate(u"window.kestroBenchProbe ? kestroBenchProbe.take() : '{}'").toString();
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

double MedianOf(std::vector<double> values) {
    TSamples samples;
    for (const double v : values) samples.Add(v);
    return samples.Median();
}

}  // namespace

TKeyFigures MeasureKeys(TEditorSession& session, int repetitions) {
    TKeyFigures figures;
    session.FocusEditor();
    figures.Stamped = true;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        Settle(300ms);  // nothing of the previous press still on its way
        const std::size_t expected = session.Editor().Content().size() + 1;
        session.ForgetArrivals();
        TakeStamps(session);

        const double keyEpoch = EpochMilliseconds();
        const auto start = TClock::now();
        PressA(session);
        const TContentArrival arrival = AwaitLength(session, expected, 60s);
        figures.KeyToEvent.Add(Milliseconds(start, arrival.Raised));
        if (session.Editor().Content().front() != u'a') throw std::runtime_error("the key press went elsewhere");

        Settle(100ms);
        if (!AddStages(figures.Stages, TakeStamps(session), keyEpoch, arrival)) figures.Stamped = false;
    }
    return figures;
}

TBurstFigures MeasureBurst(TEditorSession& session, int keys, double rate) {
    TBurstFigures figures;
    figures.Keys = keys;
    figures.RequestedRate = rate;
    session.FocusEditor();
    Settle(500ms);
    const std::size_t base = session.Editor().Content().size();
    session.ForgetArrivals();
    TakeStamps(session);
    const std::size_t messagesBefore = session.MessageCount();

    // Each key at its own moment on a fixed schedule, so that a late key does not shift
    // the ones after it.
    std::vector<TClock::time_point> sent;
    std::vector<double> sentEpoch;
    sent.reserve(static_cast<std::size_t>(keys));
    const auto period = std::chrono::duration<double, std::milli>(1000.0 / rate);
    const auto first = TClock::now();
    QObject schedule;  // cancels a pending key when the wait gives up
    std::function<void()> next = [&] {
        sentEpoch.push_back(EpochMilliseconds());
        PressA(session);
        sent.push_back(TClock::now());
        if (static_cast<int>(sent.size()) == keys) return;
        const auto due = first + std::chrono::duration_cast<TClock::duration>(period * static_cast<double>(sent.size()));
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - TClock::now());
        QTimer::singleShot(std::max(wait, 0ms), Qt::PreciseTimer, &schedule, next);
    };
    next();
    if (!WaitUntil([&] { return static_cast<int>(sent.size()) == keys; }, 120s)) throw std::runtime_error("the burst did not finish");
    const TClock::time_point last = sent.back();
    const double lastEpoch = EpochMilliseconds() - Milliseconds(last, TClock::now());
    figures.MessagesDuring = session.MessageCount() - messagesBefore;
    figures.AchievedRate = keys > 1 ? (keys - 1) * 1000.0 / Milliseconds(sent.front(), last) : rate;

    const TContentArrival equal = AwaitLength(session, base + static_cast<std::size_t>(keys), 120s);
    figures.LastKeyToEqual = Milliseconds(last, equal.Raised);
    for (const TContentArrival& arrival : session.Arrivals()) {
        if (arrival.Raised <= last) ++figures.ContentChangesDuring;
        else if (arrival.Raised <= equal.Raised) ++figures.ContentChangesAfter;
    }

    // Latency: from a key to the first event whose text holds it, per quarter of the keys.
    std::vector<double> latency(static_cast<std::size_t>(keys), -1);
    std::vector<double> staleFirst, staleLast;
    const auto middle = sent[sent.size() / 2];
    for (const TContentArrival& arrival : session.Arrivals()) {
        if (arrival.Length < base || arrival.Raised > last) continue;
        const std::size_t shown = std::min(arrival.Length - base, static_cast<std::size_t>(keys));
        for (std::size_t k = 0; k < shown; ++k) {
            if (latency[k] < 0) latency[k] = Milliseconds(sent[k], arrival.Raised);
        }
        // Stale keys: sent, but not yet in the text the event delivers.
        const auto sentSoFar = static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](auto t) { return t <= arrival.Raised; }));
        (arrival.Raised < middle ? staleFirst : staleLast).push_back(static_cast<double>(sentSoFar) - static_cast<double>(shown));
    }
    for (std::size_t k = 0; k < latency.size(); ++k) {
        if (latency[k] < 0) latency[k] = Milliseconds(sent[k], equal.Raised);
    }
    const std::size_t quarter = std::max<std::size_t>(1, latency.size() / 4);
    figures.LatencyFirstQuarter = MedianOf({latency.begin(), latency.begin() + static_cast<std::ptrdiff_t>(quarter)});
    figures.LatencyLastQuarter = MedianOf({latency.end() - static_cast<std::ptrdiff_t>(quarter), latency.end()});
    figures.StaleFirstHalf = MedianOf(staleFirst);
    figures.StaleLastHalf = MedianOf(staleLast);

    // Backlog: whole-text messages the page has handed to the channel that have not yet
    // reached the component, counted at every hand-over during the burst.
    const QJsonObject stamps = TakeStamps(session);
    const QJsonArray sends = stamps.value(QStringLiteral("sends")).toArray();

    // Input delay: from sending a key to the page's keydown, which waits while the page's
    // thread is busy.
    const QJsonArray keyStamps = stamps.value(QStringLiteral("keys")).toArray();
    if (keyStamps.size() == keys) {
        std::vector<double> toPage;
        for (int k = 0; k < keys; ++k) toPage.push_back(keyStamps.at(k).toDouble() - sentEpoch[static_cast<std::size_t>(k)]);
        figures.ToPageFirstQuarter = MedianOf({toPage.begin(), toPage.begin() + static_cast<std::ptrdiff_t>(quarter)});
        figures.ToPageLastQuarter = MedianOf({toPage.end() - static_cast<std::ptrdiff_t>(quarter), toPage.end()});
        figures.ToPageMedian = MedianOf(toPage);
    }
    const double middleEpoch = lastEpoch - Milliseconds(middle, last);
    int inTransitFirst = 0, inTransitLast = 0;
    bool stamped = false;
    for (const QJsonValue& value : sends) {
        const QJsonArray send = value.toArray();
        if (send.at(2).toDouble() < static_cast<double>(base)) continue;  // not a whole text
        const double at = send.at(0).toDouble();
        if (at > lastEpoch) continue;
        stamped = true;
        int posted = 0;
        for (const QJsonValue& other : sends) {
            const QJsonArray o = other.toArray();
            if (o.at(2).toDouble() >= static_cast<double>(base) && o.at(0).toDouble() <= at) ++posted;
        }
        const auto received = static_cast<int>(std::count_if(session.Arrivals().begin(), session.Arrivals().end(),
                                                             [&](const TContentArrival& a) { return a.ReceivedEpoch < at; }));
        int& most = at < middleEpoch ? inTransitFirst : inTransitLast;
        most = std::max(most, posted - received);
    }
    if (stamped) {
        figures.InTransitFirstHalf = inTransitFirst;
        figures.InTransitLastHalf = inTransitLast;
    } else if (!sends.isEmpty()) {
        // The page sent only changes: no whole text was ever in transit.
        figures.InTransitFirstHalf = figures.InTransitLastHalf = 0;
    }

    // Content must hold the page's whole text, not just its length.
    const QVariant page = session.Evaluate(u"editor.getValue()");
    figures.Verified = page.toString() == KestroQt::ToQString(session.Editor().Content());
    if (!figures.Verified) figures.LastKeyToEqual = -1;
    return figures;
}

}  // namespace KestroBench
