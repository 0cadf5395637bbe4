// Opening and comparing large files.
#include "bench/scale/EditorRuns.h"

#include "bench/scale/EditorSession.h"
#include "bench/scale/EventLoopWait.h"
#include "bench/scale/ProcessMemory.h"
#include "component/KestroEditor.h"
#include "platform/files/FileServices.h"
#include "platform/qt/QtText.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QVariantList>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace KestroBench {
namespace {

using namespace std::chrono_literals;

// The diff's line changes once it is computed, -1 before.
constexpr std::u16string_view DiffScript =
    u"(function () { if (typeof diffeditor === 'undefined' || diffeditor === null) return -1;"
    u" var c = diffeditor.getLineChanges(); return c === null ? -1 : c.length; })()";

// Returns once the page holds `length` units and has drawn lines of them. It throws when OpenFile
// returns false, and PollUntil throws when the text does not show up in time.
void OpenUntilShown(TEditorSession& session, const QString& path, std::size_t length) {
    if (!session.Editor().OpenFile(KestroQt::ToU16String(path))) throw std::runtime_error("OpenFile failed");
    session.PollUntil(ShownScript(length), [](const QVariant& value) { return value.toBool(); });
}

}  // namespace

// Each repetition times the floor first and the real open second, both from an empty document and
// both ended by the same ShownScript poll, so the two figures can be compared.
TOpenFigures MeasureOpen(TEditorSession& session, const QString& path, std::size_t length, int repetitions, bool memory) {
    TOpenFigures figures;
    const std::u16string file = KestroQt::ToU16String(path);
    const qint64 self = QCoreApplication::applicationPid();
    // The emptying matters because ShownScript looks only at the length and at drawn lines: text
    // left from the previous round has the same length and could end a poll too early.
    const auto emptyDocument = [&] {
        session.Editor().CloseFile();  // start from an empty document, whose lines draw no text
        session.PollUntil(u"editor.getModel().getValueLength() === 0", [](const QVariant& value) { return value.toBool(); });
        session.Sync();
    };

    // The floor's text, read into the page once (as the page reads a text out of band).
    const std::u16string url = KestroQt::ToU16String(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    // The load must report exactly `length` units. Otherwise every floor round is skipped, Floor
    // and FloorInPage stay empty, and the opens are still measured.
    const bool floor = session.Evaluate(u"kestroBenchProbe.load('" + url + u"')").toLongLong() == static_cast<long long>(length);
    if (!floor) std::cerr << "  the page could not read the file for the floor" << std::endl;

    for (int repetition = 0; repetition < repetitions; ++repetition) {
        if (floor) {
            emptyDocument();
            session.Evaluate(u"kestroBenchProbe.bare(true)");
            auto inPage = std::make_shared<QVariantList>();  // a result that comes late finds it still there
            const auto start = TClock::now();
            session.EvaluateLater(u"kestroBenchProbe.floor('floor.cpp')",
                                  [inPage](const QVariant& value, TClock::time_point) { *inPage = value.toList(); });
            const auto shown = session.PollUntil(ShownScript(length), [](const QVariant& value) { return value.toBool(); });
            figures.Floor.Add(Milliseconds(start, shown));
            // The reply holds the begin and end stamps, so 120.0 and 185.5 add 65.5 ms. A reply of
            // another shape adds no sample.
            if (inPage->size() == 2) figures.FloorInPage.Add(inPage->at(1).toDouble() - inPage->at(0).toDouble());
            session.Evaluate(u"kestroBenchProbe.bare(false)");
        }

        emptyDocument();
        {
            // The call's first steps alone: the read and the decode.
            auto begun = TClock::now();
            QFile bytes(path);
            // Opening and reading both happen in the condition, before the end time is taken, so
            // the sample covers both. A file that cannot be opened adds none.
            if (bytes.open(QIODevice::ReadOnly) && bytes.readAll().size() >= 0) figures.FileRead.Add(Milliseconds(begun, TClock::now()));
            begun = TClock::now();
            const std::u16string decoded = Kestro::TFile::ReadAllText(file);
            figures.FileText.Add(Milliseconds(begun, TClock::now()));
        }
        Settle(std::chrono::milliseconds(100));
        session.Evaluate(u"kestroBenchProbe.take()");  // forget earlier stamps
        if (memory) {
            session.Evaluate(u"kestroBenchProbe.heap()");  // a full collection
            Settle(std::chrono::milliseconds(300));
            // A reading that is not available is recorded as -1, here and in the two host figures,
            // so the sample counts stay equal.
            figures.RendererEmpty.Add(static_cast<double>(ResidentBytes(session.RendererPid()).value_or(-1)));
            figures.HostEmpty.Add(static_cast<double>(ResidentBytes(self).value_or(-1)));
            // Reset after the empty reading and just before the call, so that HostPeak covers this
            // open and not an earlier one.
            ResetPeakResident(self);
        }
        auto page = std::make_shared<std::pair<double, double>>(-1, -1);  // when the page began and ended the transfer
        // The page stamps are compared with epoch time and the host's moments with TClock. Reading
        // both clocks side by side gives one starting point in each.
        const double startEpoch = EpochMilliseconds();
        const auto start = TClock::now();
        // Handed over in the same turn as the transfer, these run right before and after it.
        session.EvaluateLater(u"kestroBenchProbe.now()", [page](const QVariant& value, TClock::time_point) { page->first = value.toDouble(); });
        if (!session.Editor().OpenFile(file)) throw std::runtime_error("OpenFile failed");
        session.EvaluateLater(u"kestroBenchProbe.now()", [page](const QVariant& value, TClock::time_point) { page->second = value.toDouble(); });
        // Taken after the second stamp script is handed over, so Call includes handing over both
        // stamp scripts.
        const auto returned = TClock::now();
        const auto shown = session.PollUntil(ShownScript(length), [](const QVariant& value) { return value.toBool(); });
        figures.Call.Add(Milliseconds(start, returned));
        figures.UntilShown.Add(Milliseconds(start, shown));
        // Must come before the peak is read, since HostPeak is meant to include the engine's copy
        // of the text.
        if (!session.Sync()) throw std::runtime_error("the engine did not come to hold the opened text");
        figures.Settled.Add(Milliseconds(shown, TClock::now()));
        if (memory) figures.HostPeak.Add(static_cast<double>(PeakResidentBytes(self).value_or(-1)));

        // A stamp still at -1 means no usable time came back. The breakdown is then left out for
        // this round, so its samples can be fewer than those of UntilShown.
        if (page->first > 0 && page->second > 0) {
            figures.ToPage.Add(page->first - startEpoch);
            figures.InPage.Add(page->second - page->first);
            // The three parts add up to UntilShown. With startEpoch 1000, stamps 1040 and 1100,
            // and lines seen after 150 ms, ToPage is 40, InPage 60 and ToDrawn 150 - 100 = 50.
            figures.ToDrawn.Add(Milliseconds(start, shown) - (page->second - startEpoch));
            const QJsonObject stamps =
                QJsonDocument::fromJson(session.Evaluate(u"kestroBenchProbe.take()").toString().toUtf8()).object();
            // Sums the begin and end pairs of all texts read: (10, 14) and (20, 23) give 7 ms.
            // Without any pairs the sum stays 0 and is still added.
            double reading = 0;
            for (const QJsonValue& value : stamps.value(QStringLiteral("texts")).toArray()) {
                const QJsonArray text = value.toArray();
                reading += text.at(1).toDouble() - text.at(0).toDouble();
            }
            figures.ReadText.Add(reading);
        }
    }
    session.Evaluate(u"kestroBenchProbe.dropFloor()");
    return figures;
}

TCompareFigures MeasureCompare(TEditorSession& session, const QString& path, const QString& originalPath,
                               std::size_t length, int repetitions) {
    TCompareFigures figures;
    const std::u16string original = KestroQt::ToU16String(originalPath);
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        // Without this, the diff of the previous run could answer DiffScript at once and end the
        // next wait too early.
        OpenUntilShown(session, path, length);  // back to the single editor with the file

        int changes = -1;
        const auto start = TClock::now();
        if (!session.Editor().CompareFile(original)) throw std::runtime_error("CompareFile failed");
        // A result of -1 keeps the poll going, while 0 ends it, so two files without differences
        // finish with zero changes.
        const auto shown = session.PollUntil(std::u16string(DiffScript), [&changes](const QVariant& value) {
            changes = value.toInt();
            return changes >= 0;
        });
        figures.UntilShown.Add(Milliseconds(start, shown));
        figures.LineChanges = changes;
    }
    // Leaves the single editor with the file for the caller, also when `repetitions` is 0 and
    // LineChanges stays -1.
    OpenUntilShown(session, path, length);
    return figures;
}

}  // namespace KestroBench
