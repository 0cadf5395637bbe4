// bench_startup_qscintilla FILE: the floor of a native editor, a QScintilla window
// with C++ highlighting showing FILE (read and decoded as UTF-8); reports its moments
// up to the first paint of its text, and exits.
#include "bench/startup/StartupMarks.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

// QScintilla that reports when it has painted its text the first time.
class TWatchedScintilla : public QsciScintilla {
protected:
    void paintEvent(QPaintEvent* event) override {
        QsciScintilla::paintEvent(event);
        if (fPainted || length() == 0) return;
        fPainted = true;
        KestroStartup::Mark("drawn");
        QTimer::singleShot(0, [] { QApplication::quit(); });
    }

private:
    bool fPainted = false;
};

}  // namespace

int main(int argc, char** argv) {
    KestroStartup::Mark("main");
    if (argc != 2) {
        KestroStartup::Fail(QStringLiteral("usage: bench_startup_qscintilla FILE"));
        return 2;
    }
    QApplication app(argc, argv);
    KestroStartup::Mark("application");

    TWatchedScintilla editor;
    QsciLexerCPP lexer;
    editor.setLexer(&lexer);
    editor.resize(1100, 700);
    QFile file(QApplication::arguments()[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        KestroStartup::Fail(QStringLiteral("cannot read the file"));
        return 1;
    }
    editor.setText(QString::fromUtf8(file.readAll()));
    editor.show();
    KestroStartup::Mark("window");
    QTimer::singleShot(60000, [] {
        KestroStartup::Fail(QStringLiteral("QScintilla painted nothing"));
        QApplication::exit(1);
    });
    const int status = QApplication::exec();
    editor.setLexer(nullptr);
    return status;
}
