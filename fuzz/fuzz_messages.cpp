// The page-message handler on arbitrary input: the bytes, read as UTF-16 units, are
// posted as one string message to an editor on the recording engine with every event
// handler set. Nothing may crash, leak or trip a sanitizer, no exception may reach the
// browser control, and each event must see the state its message stored.
#include "component/KestroEditor.h"
#include "platform/object/Dialogs.h"
#include "platform/browser/RecordingBrowserEngine.h"
#include "platform/files/ShellFolders.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The editor page in a folder of its own, and no dialog on standard error.
class TFuzzEnvironment {
public:
    TFuzzEnvironment() {
        char pattern[] = "/tmp/kestro-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        fFolder = pattern;
        fs::create_directories(fFolder / "Monaco");
        std::ofstream(fFolder / "Monaco" / "index.html") << "<html></html>";
        const std::string folder = fFolder.string();
        Kestro::RedirectSpecialFolder(Kestro::CSIDL_COMMON_APPDATA, std::u16string(folder.begin(), folder.end()));
        Kestro::SetMessageDialogHandler([](const Kestro::TMessageDialogRequest&) { return Kestro::mrOk; });
    }
    ~TFuzzEnvironment() {
        std::error_code error;
        fs::remove_all(fFolder, error);
    }

private:
    fs::path fFolder;
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Sets every handler. Each checks what it receives, and some also throw or post a
// nested message, as application handlers may.
void SetHandlers(Kestroeditor::TKestroEditor& editor, Kestro::TRecordingBrowserEngine& page, int& depth) {
    editor.SetOnEditorContentChange([&editor, &page, &depth](Kestro::TObject& sender, std::u16string content) {
        Require(&sender == &editor && content == editor.Content());
        if (content.size() % 3 == 1) throw std::runtime_error("content handler fails");
        if (depth == 0 && content.size() % 5 == 2) {
            ++depth;
            page.PostWebMessageAsString(u"key_up;" + content);
            --depth;
        }
    });
    editor.SetOnEditorLanguageChange([&editor](Kestro::TObject& sender, std::u16string language) {
        Require(&sender == &editor && language == editor.Language());
        if (language.size() % 2 == 1) throw 1;
    });
    auto mouse = [&editor](Kestro::TObject& sender, Kestro::TMouseButton button, Kestro::TShiftState shift, std::int32_t x, std::int32_t) {
        Require(&sender == &editor && button <= Kestro::mbMiddle && (shift.Bits() & ~std::uint32_t{7}) == 0);
        if (x == 13) throw std::bad_alloc();
    };
    editor.SetOnEditorMouseUp(mouse);
    editor.SetOnEditorMouseDown(mouse);
    editor.SetOnEditorMouseMove(mouse);
    auto key = [&editor](Kestro::TObject& sender, Kestro::Word key, Kestro::TShiftState shift) {
        Require(&sender == &editor && (shift.Bits() & ~std::uint32_t{7}) == 0);
        if (key == 13) throw std::logic_error("key handler fails");
    };
    editor.SetOnEditorKeyUp(key);
    editor.SetOnEditorKeyDown(key);
    editor.SetOnEditorSelectionChange([&editor](Kestro::TObject& sender, std::u16string selected) {
        Require(&sender == &editor && selected == editor.SelectedContent());
        if (selected.size() % 4 == 3) throw std::runtime_error("selection handler fails");
    });
    // The additions: an action of the application's, the save point, an edit awaited.
    editor.EditorActions().Add(Kestroeditor::TEditorAction{u"app.x", u"X", u"Ctrl+K", true});
    editor.EditorActions().SetOnTriggered([&editor](Kestro::TObject& sender, std::u16string id) {
        Require(&sender == &editor && id == u"app.x");
        throw std::runtime_error("action handler fails");
    });
    editor.Edits().SetOnModifiedChange([&editor](Kestro::TObject& sender, bool modified) {
        Require(&sender == &editor && modified == editor.Edits().Modified());
    });
    editor.Edits().ReplaceRange(0, 0, u"x");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TFuzzEnvironment environment;

    std::u16string message(size / sizeof(char16_t), u'\0');
    std::memcpy(message.data(), data, message.size() * sizeof(char16_t));

    auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
    Kestro::TRecordingBrowserEngine& page = *engine;
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    int depth = 0;
    SetHandlers(*editor, page, depth);
    page.ClearScripts();

    try {
        page.PostWebMessageAsString(message);
        page.PostWebMessageAsJson(message);
    } catch (...) {
        __builtin_trap();  // the handler lets nothing through
    }
    Require(page.Scripts().empty());  // a message never sends anything to the page
    return 0;
}
