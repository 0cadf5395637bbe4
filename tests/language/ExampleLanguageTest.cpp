// The example window with the language servers on the machine: the server's state in the
// status bar, Go > Go to Definition and Find References in the bottom panel.
#include "tests/qt/ExampleTestSupport.h"

#include "LanguageServers.h"
#include "language/LanguageClient.h"

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>

namespace KestroQtTest {
namespace {

using ExampleLanguageTest = ExampleTest;

TEST_F(ExampleLanguageTest, ClangdsStateShowsAndGoCommandsNavigateAndListReferences) {
    if (QStandardPaths::findExecutable(QStringLiteral("clangd")).isEmpty()) {
        GTEST_SKIP() << "clangd is not installed (scripts/install-prerequisites.sh installs it)";
    }
    const std::filesystem::path project = Folder / "project";
    std::filesystem::create_directories(project / "src");
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(project / name, std::ios::binary | std::ios::trunc) << text;
        return QString::fromStdString((project / name).string());
    };
    // Only main.cpp is in the project's commands: the definition clangd knows is the
    // header's declaration, in a file that no tab holds yet.
    const QString shapes = write("src/shapes.h", "#pragma once\nint area(int w, int h);\n");
    const QString main = write("src/main.cpp", "#include \"shapes.h\"\nint main() { return area(2, 3) + area(1, 1); }\n");
    write("compile_commands.json", "[{\"directory\":\"" + (project / "src").string() + "\",\"command\":\"clang++ -c main.cpp\",\"file\":\"main.cpp\"}]");

    KestroExample::TEditorWindow& window = Window();
    KestroExample::TLanguageServers& servers = window.UseLanguageServers();
    ASSERT_TRUE(window.OpenPath(main));
    ASSERT_TRUE(WaitFor([&] { return servers.Client(QStringLiteral("cpp")) != nullptr; }));   // once the page names the language
    EXPECT_EQ(servers.Client(QStringLiteral("cpp"))->server().rootFolder(), QString::fromStdString(project.string()));
    auto* state = window.findChild<QLabel*>(QStringLiteral("languageServerState"));
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(WaitFor([&] { return state->text() == QStringLiteral("clangd: ready") || state->text() == QStringLiteral("clangd: indexing"); }))
        << state->text().toStdString();

    ASSERT_TRUE(window.Editor().sync());
    ASSERT_TRUE(window.Editor().setCursorPosition(2, 23));   // on the first `area`
    Command(QStringLiteral("Go to Definition\tF12")).trigger();
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(window.Editor().fileName()) == QFileInfo(shapes); })) << window.Editor().fileName().toStdString();
    EXPECT_EQ(window.Editor().cursorLine(), 2);

    // The references of `area` from main.cpp, which clangd has parsed from the start: its
    // two calls and the header's declaration, in the bottom panel.
    auto* panel = window.findChild<QDockWidget*>(QStringLiteral("referencesPanel"));
    ASSERT_NE(panel, nullptr);
    auto* list = panel->findChild<QListWidget*>();
    ASSERT_TRUE(window.OpenPath(main));
    ASSERT_TRUE(window.Editor().sync());
    ASSERT_TRUE(window.Editor().setCursorPosition(2, 23));
    Command(QStringLiteral("Find References\tShift+F12")).trigger();
    ASSERT_TRUE(WaitFor([&] { return list->count() == 3; })) << list->count();
    EXPECT_TRUE(panel->isVisible());
}

}  // namespace
}  // namespace KestroQtTest
