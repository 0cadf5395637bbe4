// Creates the editor on the recording engine and checks the script a theme change sends.
#include <component/KestroEditor.h>
#include <platform/object/Dialogs.h>
#include <platform/browser/RecordingBrowserEngine.h>

#include <cstdio>
#include <memory>

int main() {
    // The page may not be installed where this runs; answer the dialog silently.
    Kestro::SetMessageDialogHandler([](const Kestro::TMessageDialogRequest&) { return Kestro::mrOk; });

    auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
    auto& page = *engine;
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    editor->SetTheme(u"vs");
    if (page.Scripts().back() != u"monaco.editor.setTheme('vs');") {
        std::puts("unexpected script");
        return 1;
    }
    std::puts("consumer: the installed package works");
    return 0;
}
