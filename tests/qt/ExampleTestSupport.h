// Helpers of the example window's tests: the window on the real page with its settings in
// the test's own folder, its menu commands by their text, real typing, and answers to its
// questions.
#pragma once

#include "tests/qt/WidgetTestSupport.h"

#include "EditorWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace KestroQtTest {

/// Answers the next message box with `answer` and keeps what it said.
class TBoxAnswer {
public:
    explicit TBoxAnswer(QMessageBox::StandardButton answer) {
        QObject::connect(&fPoll, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            Text = box->text();
            Informative = box->informativeText();
            Shown = true;
            fPoll.stop();
            if (QAbstractButton* button = box->button(answer)) button->click();
            else box->reject();
        });
        fPoll.start(20);
    }
    QString Text;
    QString Informative;
    bool Shown = false;

private:
    QTimer fPoll;
};

/// Answers the message boxes that come, one after the other, with `answers` in turn, and
/// keeps what each said; a box after the last answer is turned down.
class TBoxAnswers {
public:
    explicit TBoxAnswers(QList<QMessageBox::StandardButton> answers) : fAnswers(std::move(answers)) {
        QObject::connect(&fPoll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == fLast) return;
            fLast = box;
            Texts << box->text() + QLatin1Char('\n') + box->informativeText();
            const int index = static_cast<int>(Texts.size()) - 1;
            QAbstractButton* button = index < fAnswers.size() ? box->button(fAnswers[index]) : nullptr;
            if (button != nullptr) button->click();
            else box->reject();
        });
        fPoll.start(20);
    }
    /// Each box's text and informative text, a line break between.
    QStringList Texts;

private:
    QList<QMessageBox::StandardButton> fAnswers;
    QPointer<QMessageBox> fLast;
    QTimer fPoll;
};

/// A window of the example, its settings in the test's folder.
class ExampleTest : public WidgetTest {
protected:
    ExampleTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((Folder / "settings").string()));
    }

    /// A new window, shown, once its page has created the editor.
    KestroExample::TEditorWindow& Window(bool sized = true) {
        fWindow = std::make_unique<KestroExample::TEditorWindow>();
        if (sized) fWindow->resize(1000, 700);
        fWindow->show();
        EXPECT_TRUE(WaitFor([this] { return fWindow->Editor().engine().IsPageReady(); }));
        EXPECT_TRUE(WaitFor([this] { return Evaluate(fWindow->Editor(), QStringLiteral("editor != null")) == QVariant(true); }));
        return *fWindow;
    }

    /// Closes the window as the person would and opens a new one, at the size it keeps.
    KestroExample::TEditorWindow& Restart() {
        EXPECT_TRUE(fWindow->close());
        fWindow.reset();
        return Window(/*sized=*/false);
    }

    /// The window's menu command whose text (without the & marks) is `text`.
    QAction& Command(const QString& text) const {
        for (QAction* action : fWindow->findChildren<QAction*>())
            if (action->text().remove(u'&') == text) return *action;
        ADD_FAILURE() << "no command " << text.toStdString();
        static QAction none;
        return none;
    }

    /// Types `text` at the end of the document with real keys.
    void TypeAtEnd(const QString& text) const {
        QWidget& keys = Keys();
        QTest::keyClick(&keys, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&keys, text);
    }

    /// The keyboard in the editor, as the person types there.
    /// (A message box that just closed gives the focus back a moment later.)
    QWidget& Keys() const {
        KestroQt::TKestroEditorWidget& editor = fWindow->Editor();
        EXPECT_TRUE(WaitFor(
            [&] {
                fWindow->activateWindow();
                editor.view()->setFocus();
                return Evaluate(editor, QStringLiteral("editor.focus(); editor.hasTextFocus()")) == QVariant(true);
            },
            20))
            << "the editor did not take the keyboard";
        return *editor.view()->focusProxy();
    }

    /// Waits until the page's cursor of the single editor is at `line`, `column`.
    ::testing::AssertionResult CursorAt(int line, int column) const {
        return PageShows(fWindow->Editor(), QStringLiteral("editor.getPosition().lineNumber + ',' + editor.getPosition().column"),
                         QStringLiteral("%1,%2").arg(line).arg(column).toStdU16String());
    }

    /// Writes `bytes` as they are to `name` in the temporary folder and gives its path.
    QString WriteBytes(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = Folder / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return QString::fromStdString(path.string());
    }

    std::unique_ptr<KestroExample::TEditorWindow> fWindow;
};

}  // namespace KestroQtTest
