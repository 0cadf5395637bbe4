// Drives a real TKestroEditor on the recording engine through content transfers in both
// modes and both single-editor forms, theme changes and new documents, all with
// adversarial texts, and writes every step's scripts together with the texts that the
// page must receive to one JSON file, which run_scripts.js then runs in node.
//
// usage: script_steps <output.json>

#include "AdversarialTexts.h"
#include "JsonText.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace KestroScriptTest;
using Kestroeditor::TKestroEditor;

// What the last script of a step must hand to the page, as JSON (see run_scripts.js).
std::string NoTransfer() { return "null"; }
std::string LanguageTransfer(std::u16string_view content, std::u16string_view language) {
    return "{\"form\":\"language\",\"content\":" + JsonText(content) + ",\"language\":" + JsonText(language) + "}";
}
std::string FileTransfer(std::u16string_view content, std::u16string_view extension) {
    return "{\"form\":\"file\",\"content\":" + JsonText(content) + ",\"extension\":" + JsonText(extension) + "}";
}
std::string CompareTransfer(std::u16string_view original, std::u16string_view originalExtension,
                            std::u16string_view modified, std::u16string_view modifiedExtension) {
    return "{\"form\":\"compare\",\"original\":" + JsonText(original) + ",\"originalExtension\":" + JsonText(originalExtension) +
           ",\"modified\":" + JsonText(modified) + ",\"modifiedExtension\":" + JsonText(modifiedExtension) + "}";
}
std::string ThemeTransfer(std::u16string_view theme) { return "{\"form\":\"theme\",\"theme\":" + JsonText(theme) + "}"; }

/// Collects the steps: each is the scripts that one action sent, the view it leaves the
/// page in, and what its last script must transfer.
class TStepRecorder {
public:
    explicit TStepRecorder(Kestro::TRecordingBrowserEngine& page) : fPage(page) {}

    void Step(const std::string& name, const char* view, const std::string& transfer, const std::function<void()>& action) {
        fPage.ClearScripts();
        action();
        std::string step = "{\"name\":";
        step.append(JsonString(KestroTest::U16(std::string_view(name)))).append(",\"view\":\"").append(view);
        step.append("\",\"transfer\":").append(transfer).append(",\"scripts\":[");
        for (std::size_t i = 0; i < fPage.Scripts().size(); ++i) step.append(i ? "," : "").append(JsonText(fPage.Scripts()[i]));
        step += "]}";
        fSteps.push_back(std::move(step));
    }

    [[nodiscard]] std::string Json() const {
        std::string json = "{\"steps\":[\n";
        for (std::size_t i = 0; i < fSteps.size(); ++i) json += fSteps[i] + (i + 1 < fSteps.size() ? ",\n" : "\n");
        return json + "]}\n";
    }

private:
    Kestro::TRecordingBrowserEngine& fPage;
    std::vector<std::string> fSteps;
};

/// A file name and the extension that its model names must end with.
struct TNamedFile {
    std::u16string Path;
    std::u16string Extension;
};

void RecordSteps(TStepRecorder& steps, std::unique_ptr<Kestro::TBrowserEngine> owned, const std::vector<TNamedFile>& files) {
    using namespace std::string_literals;
    const std::vector<TNamedText> texts = AdversarialTexts();
    const auto other = [&](std::size_t i, std::size_t by) -> const std::u16string& { return texts[(i + by) % texts.size()].Text; };
    // Model names of a compare transfer come from file names that need not exist.
    const std::vector<std::pair<TNamedFile, TNamedFile>> comparePairs = {
        {{u"", u""}, {u"", u""}},
        {{Units({u'l', u'.', u'o', 0xD800, u'\''}), Units({u'.', u'o', 0xD800, u'\''})}, {u"right.c'pp", u".c'pp"}},
        {{u"no dot", u""}, {u"x.\");pwned=1;(\"\u2028", u".\");pwned=1;(\"\u2028"}},
    };
    const std::vector<std::u16string> themes = {u"vs"s, u"it's"s, u""s, u"vs-dark');globalThis.pwned=1;('"s,
                                                u"a\"b\\c&d\u2028e\0f\U0001F600"s};
    const std::vector<std::u16string> languages = {u"c'pp"s, u"o'; globalThis.pwned=1; '"s, u""s};

    std::unique_ptr<TKestroEditor> editor;
    steps.Step("start-up", "editor", LanguageTransfer(u"", u""), [&] {
        editor = Kestro::CreateComponent<TKestroEditor>(nullptr, std::move(owned));
    });

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TNamedText& text = texts[i];
        const std::u16string& language = other(i, 7);
        steps.Step("editor, language form: " + text.Name, "editor", LanguageTransfer(text.Text, language), [&] {
            editor->SetFileName(u"");
            editor->SetLanguage(language);
            editor->SetContent(text.Text);
        });
        const TNamedFile& file = files[i % files.size()];
        steps.Step("editor, file form: " + text.Name, "editor", FileTransfer(text.Text, file.Extension), [&] {
            editor->SetFileName(file.Path);
            editor->SetContent(text.Text);
        });
    }
    for (const std::u16string& theme : themes)
        steps.Step("editor, theme", "editor", ThemeTransfer(theme), [&] { editor->SetTheme(theme); });
    for (const std::u16string& language : languages)
        steps.Step("editor, new file", "editor", LanguageTransfer(u"", language), [&] { editor->NewFile(language); });

    steps.Step("enter compare mode", "diffeditor", NoTransfer(), [&] { editor->SetMode(Kestroeditor::emCompare); });
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TNamedText& text = texts[i];
        const std::u16string& original = other(i, 1);
        const TNamedFile& originalFile = comparePairs[i % comparePairs.size()].first;
        const TNamedFile& modifiedFile = comparePairs[i % comparePairs.size()].second;
        steps.Step("compare: " + text.Name, "diffeditor",
                   CompareTransfer(original, originalFile.Extension, text.Text, modifiedFile.Extension), [&] {
                       editor->SetOriginalContent(original);
                       editor->SetOriginalFileName(originalFile.Path);
                       editor->SetFileName(modifiedFile.Path);
                       editor->SetContent(text.Text);
                   });
    }
    for (const std::u16string& theme : themes)
        steps.Step("compare, theme", "diffeditor", ThemeTransfer(theme), [&] { editor->SetTheme(theme); });
    // From compare mode a new file re-creates the single editor first (12 scripts).
    steps.Step("compare, new file", "editor", LanguageTransfer(u"", languages[0]), [&] { editor->NewFile(languages[0]); });

    steps.Step("enter compare mode again", "diffeditor", NoTransfer(), [&] { editor->SetMode(Kestroeditor::emCompare); });
    steps.Step("leave compare mode", "editor", NoTransfer(), [&] { editor->SetMode(Kestroeditor::emEditor); });
    steps.Step("editor after compare, file form", "editor", FileTransfer(texts.back().Text, files[0].Extension), [&] {
        editor->SetFileName(files[0].Path);
        editor->SetContent(texts.back().Text);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.json>\n", argv[0]);
        return 2;
    }
    KestroTest::TTemporaryFolder folder;
    folder.WriteFile("appdata/Monaco/index.html", "<html></html>");
    KestroTest::TRedirectedAppData appData(folder / "appdata");
    KestroTest::TCapturedDialogs dialogs;

    // Existing files for the single-editor file form, with the extensions their model
    // names must carry.
    const std::vector<std::pair<std::string, std::u16string>> fileNames = {
        {"main.cpp", u".cpp"},
        {"no extension", u""},
#ifdef _WIN32
        {"it's odd.c'p&p\xF0\x9F\x98\x80", u".c'p&p\U0001F600"},  // Windows allows no '"' in a name
#else
        {"it's \"odd\".c'p\"p&\xF0\x9F\x98\x80", u".c'p\"p&\U0001F600"},
#endif
        {"two.dots.tar.gz", u".gz"},
    };
    std::vector<TNamedFile> files;
    for (const auto& [name, extension] : fileNames)
        files.push_back({KestroTest::U16(folder.WriteFile(KestroTest::PathOf("files/" + name), "text")), extension});

    auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
    Kestro::TRecordingBrowserEngine& page = *engine;
    TStepRecorder steps(page);
    RecordSteps(steps, std::move(engine), files);
    if (!dialogs.Requests().empty()) {
        std::fprintf(stderr, "the editor showed a dialog: the page was not found in the redirected folder\n");
        return 1;
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << steps.Json();
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
