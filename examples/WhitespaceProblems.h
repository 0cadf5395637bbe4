// A small "Problems" check of the example editor: spaces and tabs at the ends of lines,
// shown as diagnostics under the text (owner "whitespace") a moment after the text
// changes. It shows how an application puts its own checker's findings into the editor.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "widget/EditorAnnotations.h"

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TWhitespaceProblems : public QObject {
    Q_OBJECT

public:
    /// The most findings shown, and the longest text checked (a longer one is left alone).
    static constexpr int MostFindings = 1000;
    static constexpr qsizetype LongestText = 4 << 20;

    TWhitespaceProblems(KestroQt::TKestroEditorWidget& editor, QObject* parent);

    /// Checks the text on show now (after a new document, which raises no change).
    void Check();

    /// The trailing spaces and tabs of `text`, one finding per line that has them.
    [[nodiscard]] static QList<KestroQt::TDiagnosticItem> Findings(const QString& text);

private:
    KestroQt::TKestroEditorWidget& fEditor;
    QTimer fLater;
};

}  // namespace KestroExample
