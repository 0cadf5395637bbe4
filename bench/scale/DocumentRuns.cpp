// Opening and comparing large files.
#include "bench/scale/EditorRuns.h"

#include "bench/scale/EditorSession.h"
#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"

#include <stdexcept>
#include <string>

namespace KestroBench {
namespace {

using namespace std::chrono_literals;

std::u16string Number(std::size_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// True once the single editor holds a text of `length` units and has drawn lines of it.
std::u16string ShownScript(std::size_t length) {
    return u"(function () { var m = editor && editor.getModel(); if (!m || m.getValueLength() !== " + Number(length) +
           u") return false; var v = document.querySelector('#container .view-lines');"
           u" return !!v && v.textContent.length > 0; })()";
}

// The diff's line changes once it is computed, -1 before.
constexpr std::u16string_view DiffScript =
    u"(function () { if (typeof diffeditor === 'undefined' || diffeditor === null) return -1;"
    u" var c = diffeditor.getLineChanges(); return c === null ? -1 : c.length; })()";

void OpenUntilShown(TEditorSession& session, const QString& path, std::size_t length) {
    if (!session.Editor().OpenFile(KestroQt::ToU16String(path))) throw std::runtime_error("OpenFile failed");
    session.PollUntil(ShownScript(length), [](const QVariant& value) { return value.toBool(); });
}

}  // namespace

TOpenFigures MeasureOpen(TEditorSession& session, const QString& path, std::size_t length, int repetitions) {
    TOpenFigures figures;
    const std::u16string file = KestroQt::ToU16String(path);
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        session.Editor().CloseFile();  // start from an empty document, whose lines draw no text
        session.PollUntil(u"editor.getModel().getValueLength() === 0", [](const QVariant& value) { return value.toBool(); });

        const auto start = TClock::now();
        if (!session.Editor().OpenFile(file)) throw std::runtime_error("OpenFile failed");
        const auto returned = TClock::now();
        const auto shown = session.PollUntil(ShownScript(length), [](const QVariant& value) { return value.toBool(); });
        figures.Call.Add(Milliseconds(start, returned));
        figures.UntilShown.Add(Milliseconds(start, shown));
    }
    return figures;
}

TCompareFigures MeasureCompare(TEditorSession& session, const QString& path, const QString& originalPath,
                               std::size_t length, int repetitions) {
    TCompareFigures figures;
    const std::u16string original = KestroQt::ToU16String(originalPath);
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        OpenUntilShown(session, path, length);  // back to the single editor with the file

        int changes = -1;
        const auto start = TClock::now();
        if (!session.Editor().CompareFile(original)) throw std::runtime_error("CompareFile failed");
        const auto shown = session.PollUntil(std::u16string(DiffScript), [&changes](const QVariant& value) {
            changes = value.toInt();
            return changes >= 0;
        });
        figures.UntilShown.Add(Milliseconds(start, shown));
        figures.LineChanges = changes;
    }
    OpenUntilShown(session, path, length);
    return figures;
}

}  // namespace KestroBench
