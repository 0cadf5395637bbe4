// A completion list from the application's handler, and many diagnostics set at once.
#include "bench/scale/AnnotationRuns.h"

#include "bench/scale/EditorSession.h"
#include "bench/scale/EventLoopWait.h"
#include "component/annotations/DocumentLines.h"
#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTest>

#include <chrono>

#include <stdexcept>
#include <string>
#include <vector>

namespace KestroBench {
namespace {

// Page stamps of the completion path: when the page asked (kestroAsk), when the answer's
// script ran (kestroAnswer), when the editor's suggest widget was handed the list, the
// first animation frame after the answer, and when the list was on the page: its rows in
// the DOM and its widget laid out and visible (the editor marks the widget "visible" only
// 100 ms later, for its own listeners), in the page's milliseconds. The widget's stamp is
// left out where the editor library does not offer its suggest widget by these names.
constexpr char16_t CompletionProbe[] =
    u"(function () {"
    u" if (window.kestroBenchAssist) return true;"
    u" var stamps = window.kestroBenchAssist = { asked: [], answered: [], listed: [], frame: [], shown: [] };"
    u" var ask = kestroAsk; kestroAsk = function () { stamps.asked.push(performance.now()); return ask.apply(this, arguments); };"
    u" var answer = kestroAnswer; kestroAnswer = function () {"
    u"   stamps.answered.push(performance.now());"
    u"   requestAnimationFrame(function () { stamps.frame.push(performance.now()); });"
    u"   return answer.apply(this, arguments); };"
    u" try {"
    u"   var widget = editor.getContribution('editor.contrib.suggestController').widget.value;"
    u"   var show = widget.showSuggestions;"
    u"   if (typeof show === 'function') widget.showSuggestions = function () { stamps.listed.push(performance.now()); return show.apply(this, arguments); };"
    u" } catch (error) {}"
    u" var seen = false;"
    u" new MutationObserver(function () {"
    u"   var shown = kestroBenchSuggestShown();"
    u"   if (shown && !seen) stamps.shown.push(performance.now());"
    u"   seen = shown;"
    u" }).observe(document.body, { subtree: true, childList: true, attributes: true });"
    u" return true; })()";

// True while the suggestion list is on the page: rows, and its widget visible.
constexpr char16_t SuggestShownFunction[] =
    u"function kestroBenchSuggestShown() {"
    u" var widget = document.querySelector('.suggest-widget');"
    u" if (!widget || !widget.querySelector('.monaco-list-row')) return false;"
    u" var box = widget.getBoundingClientRect(); var style = getComputedStyle(widget);"
    u" return style.visibility !== 'hidden' && style.display !== 'none' && box.width > 0 && box.height > 0; }";

constexpr char16_t TakeStamps[] =
    u"JSON.stringify([kestroBenchAssist.asked.splice(0), kestroBenchAssist.answered.splice(0), kestroBenchAssist.shown.splice(0),"
    u" kestroBenchAssist.listed.splice(0), kestroBenchAssist.frame.splice(0)])";

constexpr char16_t SuggestShown[] = u"kestroBenchSuggestShown()";


}  // namespace

TCompletionFigures MeasureCompletion(TEditorSession& session, int items, int repetitions) {
    TCompletionFigures figures;
    Kestroeditor::TKestroEditor& editor = session.Editor();
    figures.DocumentSize = editor.Content().size();
    figures.Items = items;
    std::vector<Kestroeditor::TCompletionItem> answer;
    for (int i = 0; i < items; ++i)
        answer.emplace_back(u"bench_item_" + DecimalText(i), Kestroeditor::ckFunction, u"", false, u"int bench_item(int)", u"An item.");
    const std::u16string language = KestroQt::ToU16String(session.Evaluate(u"editor.getModel().getLanguageId()").toString());
    editor.Assist().SetCompletionHandler(language, [&answer](Kestro::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::TCompletionReply reply) {
        reply.Answer(answer);
    });
    session.Evaluate(SuggestShownFunction);
    if (!session.Evaluate(CompletionProbe).toBool()) throw std::runtime_error("the completion probe did not install");
    session.FocusEditor();
    session.Evaluate(u"editor.trigger('bench', 'hideSuggestWidget', {});"
                     u" editor.setPosition(editor.getModel().getFullModelRange().getEndPosition()); editor.revealLine(editor.getModel().getLineCount()); true");
    session.PollUntil(SuggestShown, [](const QVariant& value) { return !value.toBool(); });
    // The first stamp at or after `from`, or a negative value.
    const auto firstFrom = [](const QJsonArray& stamps, double from) {
        for (const QJsonValue& stamp : stamps)
            if (stamp.toDouble() >= from) return stamp.toDouble();
        return -1.0;
    };
    // Asked as the user asks (Ctrl+Space), and waited for without asking the page meanwhile:
    // a script of the host's on its way to the page when the request comes keeps an answer
    // from going back with the request's own reply, which an application that does not poll
    // its page gets.
    const auto waitUntilShown = [&session] {
        for (int i = 0; i < 200; ++i) {
            Settle(std::chrono::milliseconds(40));
            if (session.Evaluate(SuggestShown).toBool()) return;
        }
        throw std::runtime_error("the completion list did not show");
    };
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        session.Evaluate(TakeStamps);  // whatever an earlier list left
        QTest::keyClick(session.KeyTarget(), Qt::Key_Space, Qt::ControlModifier);
        waitUntilShown();
        const QJsonArray stamps = QJsonDocument::fromJson(session.Evaluate(TakeStamps).toString().toUtf8()).array();
        const QJsonArray asked = stamps.at(0).toArray();
        if (asked.isEmpty()) throw std::runtime_error("the page did not ask");
        const double at = asked.last().toDouble();
        const double answered = firstFrom(stamps.at(1).toArray(), at), shown = firstFrom(stamps.at(2).toArray(), at);
        if (answered < 0 || shown < 0)
            throw std::runtime_error("a completion request was not stamped: " + QJsonDocument(stamps).toJson(QJsonDocument::Compact).toStdString());
        figures.RequestToAnswer.Add(answered - at);
        figures.RequestToShown.Add(shown - at);
        const double listed = firstFrom(stamps.at(3).toArray(), answered), frame = firstFrom(stamps.at(4).toArray(), answered);
        if (listed >= 0) figures.AnswerToListed.Add(listed - answered);
        if (frame >= 0) figures.AnswerToFrame.Add(frame - answered);
        session.Evaluate(u"editor.trigger('bench', 'hideSuggestWidget', {}); true");
        session.PollUntil(SuggestShown, [](const QVariant& value) { return !value.toBool(); });
    }
    editor.Assist().SetCompletionHandler(language, nullptr);
    return figures;
}

TMarkerFigures MeasureMarkers(TEditorSession& session, int markers, int repetitions) {
    TMarkerFigures figures;
    Kestroeditor::TKestroEditor& editor = session.Editor();
    figures.DocumentSize = editor.Content().size();
    figures.Markers = markers;
    std::vector<Kestroeditor::TDiagnostic> diagnostics;
    {
        const Kestroeditor::TDocumentLines lines(editor.Content());
        const std::int32_t count = lines.Count();
        if (count < markers) throw std::runtime_error("the document has fewer lines than markers");
        const std::int32_t step = count / markers;
        for (int i = 0; i < markers; ++i) {
            const std::int32_t line = 1 + i * step;
            const std::int32_t end = std::min(lines.Length(line), 12) + 1;
            diagnostics.push_back({i % 3 == 0 ? Kestroeditor::dsError : Kestroeditor::dsWarning, {line, 1, line, end},
                                   u"bench diagnostic " + DecimalText(i), u"bench", u"B" + DecimalText(i % 100)});
        }
    }
    const std::u16string shown =
        u"monaco.editor.getModelMarkers({ owner: 'bench' }).length === " + DecimalText(markers) +
        u" && document.querySelector('.view-overlays .squiggly-error, .view-overlays .squiggly-warning') !== null";
    const std::u16string cleared = u"monaco.editor.getModelMarkers({ owner: 'bench' }).length === 0 &&"
                                   u" document.querySelector('.view-overlays .squiggly-error, .view-overlays .squiggly-warning') === null";
    session.Evaluate(u"editor.setPosition({ lineNumber: 1, column: 1 }); editor.revealLine(1); true");
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        std::vector<Kestroeditor::TDiagnostic> list = diagnostics;
        const auto start = TClock::now();
        editor.Annotations().SetDiagnostics(u"bench", std::move(list));
        const auto returned = TClock::now();
        const auto drawn = session.PollUntil(shown, [](const QVariant& value) { return value.toBool(); });
        figures.Call.Add(Milliseconds(start, returned));
        figures.UntilShown.Add(Milliseconds(start, drawn));
        editor.Annotations().SetDiagnostics(u"bench", {});
        session.PollUntil(cleared, [](const QVariant& value) { return value.toBool(); });
    }
    return figures;
}

}  // namespace KestroBench
