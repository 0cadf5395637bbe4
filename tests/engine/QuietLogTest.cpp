// The filter in front of Qt's log, and the engine's test for a page that is missing.
#include "platform/qt/MissingPage.h"
#include "platform/qt/QuietWebEngineLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The handler is a plain function and can capture nothing, so it and the test share this list
// through a static made on first use.
QStringList& Passed() {
    static QStringList passed;
    return passed;
}

void Record(QtMsgType, const QMessageLogContext&, const QString& message) { Passed().append(message); }

// Declared under the name that the web engine's own report uses, so the test can log as that
// category without starting the engine.
Q_LOGGING_CATEGORY(WebEngineContext, "qt.webenginecontext")
Q_LOGGING_CATEGORY(Other, "kestro.test")

TEST(QuietWebEngineLog, LeavesOutOnlyTheHarmlessNotesAndPassesTheRestToTheHandlerBefore) {
    // Record has to be in place first: the filter hands what it lets through to the handler it
    // found when it was installed.
    const QtMessageHandler before = qInstallMessageHandler(Record);
    KestroQt::InstallQuietWebEngineLog();
    KestroQt::InstallQuietWebEngineLog();  // once per process: no filter in front of itself
    // Drops whatever was logged while the handlers were set up, so the list holds only the
    // messages below.
    Passed().clear();

    // This and the next three messages are left out. Type, category and text all count, as the
    // later near misses show: each differs from a dropped one in just one of them and passes.
    qWarning("WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed.");
    qCInfo(WebEngineContext, "\n\nGL Type: disabled\nSurface Type: DefaultRenderableType");
    qWarning("No suitable graphics backend found\n");
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("Sandboxing disabled by user.");                      // about the process: stays
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    qCWarning(WebEngineContext, "a real warning of the context");  // not the info report
    qCInfo(Other, "No suitable graphics backend found");           // not a warning
    qWarning("No suitable graphics backend found, and more");      // not the same text
    // Put back before the comparison, so a failure here and the tests after it log in the usual
    // way.
    qInstallMessageHandler(before);

    const QStringList expected = {
        QStringLiteral("Sandboxing disabled by user."),
        QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'"),
        QStringLiteral("a real warning of the context"),
        QStringLiteral("No suitable graphics backend found"),
        QStringLiteral("No suitable graphics backend found, and more"),
    };
    // Comparing the whole list also checks the order and that each message passed once; a filter
    // installed twice in a row must not double them.
    EXPECT_EQ(Passed(), expected);
}

TEST(MissingPage, OnlyALocalFileThatIsNotThereIsMissing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.filePath(QStringLiteral("index.html")));
    // Opening for writing creates the file, and nothing is written: an empty page still counts as
    // present.
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    ASSERT_TRUE(QFile::link(page.fileName(), folder.filePath(QStringLiteral("link.html"))));
    // The link is made although gone.html does not exist, which gives a link that is there with a
    // target that is not.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone.html")), folder.filePath(QStringLiteral("dangling.html"))));
    const auto file = [&](const char* name) { return QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name))); };

    // An empty text means there is no problem. A link to an existing file is followed and counts
    // as that file.
    EXPECT_EQ(KestroQt::MissingPageProblem(file("index.html")), QString());
    EXPECT_EQ(KestroQt::MissingPageProblem(file("link.html")), QString());
    EXPECT_EQ(KestroQt::MissingPageProblem(QUrl(QStringLiteral("qrc:/page.html"))), QString());  // not a local file
    EXPECT_EQ(KestroQt::MissingPageProblem(file("missing.html")),
              QStringLiteral("The editor page %1 does not exist.").arg(folder.filePath(QStringLiteral("missing.html"))));
    // For a dangling link and for a folder only the presence of a problem is checked, not its
    // wording. The folder exists, so existence alone is not enough: the path must lead to a file.
    EXPECT_FALSE(KestroQt::MissingPageProblem(file("dangling.html")).isEmpty());
    EXPECT_FALSE(KestroQt::MissingPageProblem(QUrl::fromLocalFile(folder.path())).isEmpty());  // a folder
}

}  // namespace
