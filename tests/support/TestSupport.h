// Shared helpers of the unit tests: a temporary folder, the application-data folder
// redirected into it, a dialog handler that records, and an editor on the recording
// engine.
#pragma once

#include "component/KestroEditor.h"
#include "platform/object/Dialogs.h"
#include "platform/browser/RecordingBrowserEngine.h"
#include "platform/files/ShellFolders.h"
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace KestroTest {

namespace fs = std::filesystem;

/// UTF-16 from UTF-8 (test data is written in UTF-8 literals).
inline std::u16string U16(std::string_view utf8) { return Kestro::Utf8ToUtf16(utf8); }
/// Printable UTF-8 of a UTF-16 text, for messages.
inline std::string U8(std::u16string_view utf16) { return Kestro::Utf16ToUtf8Lossy(utf16); }
/// UTF-16 of a file-system path. On Windows in the system's own form, "\" between the
/// folders, as the paths that the component builds are.
inline std::u16string U16(const fs::path& path) {
#ifdef _WIN32
    return fs::path(path).make_preferred().u16string();
#else
    return Kestro::Utf8ToUtf16(path.string());
#endif
}
/// The file-system path of a UTF-8 name: narrow strings are in the system's code page on
/// Windows, so names outside ASCII go this way.
inline fs::path PathOf(std::string_view utf8) { return fs::path(Kestro::Utf8ToUtf16(utf8)); }
/// The UTF-8 of a file-system path (a name outside ASCII included, on Windows too).
inline std::string Utf8Name(const fs::path& path) { return Kestro::Utf16ToUtf8Lossy(path.u16string()); }

/// A fresh folder below the system's temporary folder, removed with everything in it.
class TTemporaryFolder {
public:
    TTemporaryFolder() {
        std::random_device random;
        fPath = fs::temp_directory_path() / ("kestro-test-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(fPath);
    }
    ~TTemporaryFolder() {
        std::error_code error;
        fs::permissions(fPath, fs::perms::owner_all, fs::perm_options::add, error);
#ifdef _WIN32
        // Windows deletes no read-only file.
        std::error_code ignored;
        for (fs::recursive_directory_iterator it(fPath, error), end; !error && it != end; it.increment(error))
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
#endif
        fs::remove_all(fPath, error);
    }
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    [[nodiscard]] const fs::path& Path() const noexcept { return fPath; }
    [[nodiscard]] fs::path operator/(const fs::path& name) const { return fPath / name; }

    /// Writes `bytes` to the file `name` below the folder and gives its path.
    fs::path WriteFile(const fs::path& name, std::string_view bytes) const {
        const fs::path path = fPath / name;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    fs::path fPath;
};

/// The bytes of a file.
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Records every dialog instead of showing it, while it lives.
class TCapturedDialogs {
public:
    TCapturedDialogs()
        : fPrevious(Kestro::SetMessageDialogHandler([this](const Kestro::TMessageDialogRequest& request) {
              fRequests.push_back(request);
              return Kestro::mrOk;
          })) {}
    ~TCapturedDialogs() { Kestro::SetMessageDialogHandler(std::move(fPrevious)); }
    TCapturedDialogs(const TCapturedDialogs&) = delete;
    TCapturedDialogs& operator=(const TCapturedDialogs&) = delete;

    [[nodiscard]] const std::vector<Kestro::TMessageDialogRequest>& Requests() const noexcept { return fRequests; }

private:
    std::vector<Kestro::TMessageDialogRequest> fRequests;
    Kestro::TMessageDialogHandler fPrevious;
};

/// Redirects the common application-data folder while it lives.
class TRedirectedAppData {
public:
    explicit TRedirectedAppData(const fs::path& folder) {
        Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, U16(folder));
    }
    ~TRedirectedAppData() { Kestro::ClearSpecialFolderRedirection(Kestro::CSIDL_COMMON_APPDATA); }
    TRedirectedAppData(const TRedirectedAppData&) = delete;
    TRedirectedAppData& operator=(const TRedirectedAppData&) = delete;
};

/// An editor on the recording engine, with the editor page present (an empty
/// index.html in a redirected application-data folder) and dialogs recorded.
/// `Page()` is the engine; its scripts are cleared after start-up unless asked.
class EditorTest : public ::testing::Test {
protected:
    TTemporaryFolder Folder;
    TCapturedDialogs Dialogs;

    EditorTest() : fAppData(Folder / "appdata") { Folder.WriteFile("appdata/Monaco/index.html", "<html></html>"); }

    /// Creates the editor (once per test) and gives it.
    Kestroeditor::TKestroEditor& Create(bool keepStartupScripts = false) {
        auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
        fPage = engine.get();
        fEditor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
        if (!keepStartupScripts) fPage->ClearScripts();
        return *fEditor;
    }

    [[nodiscard]] Kestroeditor::TKestroEditor& Editor() const { return *fEditor; }
    [[nodiscard]] Kestro::TRecordingBrowserEngine& Page() const { return *fPage; }
    [[nodiscard]] const std::vector<std::u16string>& Scripts() const { return fPage->Scripts(); }

private:
    TRedirectedAppData fAppData;
    Kestro::TRecordingBrowserEngine* fPage = nullptr;
    std::unique_ptr<Kestroeditor::TKestroEditor> fEditor;
};

}  // namespace KestroTest
