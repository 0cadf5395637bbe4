/*
 * Finds spaces and tabs at line ends and hands them to the editor as diagnostics. A content change
 * starts a 300 ms timer that runs Check, and a direct call to Check does the same work at once.
 */
#include "WhitespaceProblems.h"

#include "widget/KestroEditorWidget.h"

namespace KestroExample {
namespace {

const QString Owner = QStringLiteral("whitespace");

}  // namespace

TWhitespaceProblems::TWhitespaceProblems(KestroQt::TKestroEditorWidget& editor, QObject* parent) : QObject(parent), fEditor(editor) {
    fLater.setSingleShot(true);
    fLater.setInterval(300);
    connect(&fLater, &QTimer::timeout, this, &TWhitespaceProblems::Check);
    // Each change restarts the single-shot timer, so a burst of typing ends in one check.
    connect(&editor, &KestroQt::TKestroEditorWidget::contentChanged, &fLater, qOverload<>(&QTimer::start));
}

void TWhitespaceProblems::Check() {
    fLater.stop();
    const QString text = fEditor.content();
    fEditor.setDiagnostics(Owner, text.size() <= LongestText ? Findings(text) : QList<KestroQt::TDiagnosticItem>());
}

QList<KestroQt::TDiagnosticItem> TWhitespaceProblems::Findings(const QString& text) {
    QList<KestroQt::TDiagnosticItem> findings;
    int line = 1;
    qsizetype start = 0;
    // Runs one past the last character, so that a last line without a line break is checked too.
    for (qsizetype i = 0; i <= text.size() && findings.size() < MostFindings; ++i) {
        const bool end = i == text.size() || text[i] == u'\n' || text[i] == u'\r';
        if (!end) continue;
        qsizetype blank = i;
        while (blank > start && (text[blank - 1] == u' ' || text[blank - 1] == u'\t')) --blank;
        // Columns count from 1 and the end is exclusive: "ab" and two spaces give blank 2 and i 4,
        // so columns 3 to 5.
        if (blank < i)
            findings.append({Kestroeditor::dsInformation,
                             {line, static_cast<int>(blank - start) + 1, line, static_cast<int>(i - start) + 1},
                             QStringLiteral("Trailing whitespace"),
                             Owner,
                             {}});
        // Takes CR LF as one line end; otherwise the LF would count as another line.
        if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        ++line;
        start = i + 1;
    }
    return findings;
}

}  // namespace KestroExample
