/*
 * Times a native QScintilla widget on the operations that the editor is compared with: setting a
 * text, pressing a key and reading everything back, and opening a file. Each repetition runs the
 * three in that order on one shared widget, and each step replaces or extends what the previous
 * one left. Event loop waits between them stay outside the timed spans.
 */
#include "bench/scale/QScintillaRuns.h"

#include "bench/scale/EventLoopWait.h"
#include "platform/qt/QtText.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QTest>

#include <stdexcept>

namespace KestroBench {

using namespace std::chrono_literals;

TQScintillaFigures MeasureQScintilla(const std::u16string& text, const QString& path, int repetitions) {
    QsciScintilla editor;
    QsciLexerCPP lexer;
    editor.setLexer(&lexer);
    editor.resize(1000, 700);
    editor.show();
    Settle(50ms);

    const QString document = KestroQt::ToQString(text);
    const auto size = static_cast<qsizetype>(text.size());
    TQScintillaFigures figures;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        auto start = TClock::now();
        editor.setText(document);
        figures.SetText.Add(Milliseconds(start, TClock::now()));
        Settle(20ms);  // let it paint and style what is visible, as it would on screen

        // The key press must land at the start of the text, because the check below looks for the
        // "a" in front.
        editor.setCursorPosition(0, 0);
        start = TClock::now();
        QTest::keyClick(&editor, Qt::Key_A);
        const QString back = editor.text();
        figures.KeyAndReadBack.Add(Milliseconds(start, TClock::now()));
        if (back.size() != size + 1 || back.front() != QLatin1Char('a'))
            throw std::runtime_error("QScintilla did not take the key press");
        Settle(20ms);

        start = TClock::now();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the generated file");
        editor.setText(QString::fromUtf8(file.readAll()));
        figures.OpenFile.Add(Milliseconds(start, TClock::now()));
        if (editor.length() != size) throw std::runtime_error("QScintilla did not take the file");
        Settle(20ms);
    }
    // Locals are destroyed in reverse order, so the lexer goes before the editor; detaching it
    // keeps the editor from holding a pointer to a destroyed object.
    editor.setLexer(nullptr);
    return figures;
}

}  // namespace KestroBench
