// Writes texts for the editor options together with the component's verdict on each
// (accepted, and the script it then sends) to one JSON file, which run_options.js checks
// against JavaScript's own JSON.parse and the page's options.js in node: the component
// must never accept a text that the page cannot take as an object, and must refuse as
// little as it can.
//
// usage: options_cases <output.json>

#include "JsonText.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace KestroScriptTest;

// Pieces that JSON texts and near-misses are made of.
const std::u16string Pieces[] = {
    u"{", u"}", u"[", u"]", u"\"", u":", u",", u"\"a\"", u"\"fontSize\"", u"1", u"-", u"0", u".5", u"e9", u"1e400",
    u"true", u"null", u"\\", u"\\u00e9", u"\\ud800", u"\\udc00\\ud800", u"\\ud83d\\ude00", u"\\n", u" ", u"\t", u"\n",
    u"\r", std::u16string(1, u'\0'), u"\uFEFF", u"\u00A0", u"\u2028", u"'", u"/*x*/", u"//", std::u16string(1, char16_t(0xD800)),
    u"\U0001F600", u"x", u"');pwned=1;('", u"</script>", u"&", u"\x7F", u"\x1F",
};

// A random JSON value of at most `depth` levels, with random blanks between tokens.
std::u16string Value(std::mt19937& random, int depth);

std::u16string Blank(std::mt19937& random) {
    static const std::u16string blanks[] = {u"", u"", u"", u" ", u"\n", u"\t ", u"\r\n"};
    return blanks[random() % std::size(blanks)];
}

std::u16string String(std::mt19937& random) {
    static const std::u16string parts[] = {u"a", u"on", u"\\\"", u"\\\\", u"\\/", u"'", u"\\u0027", u"\U0001F600",
                                           u"\u2028", u"\\b\\f\\n\\r\\t", u"');pwned=1;('", u"&", u"\u00e9"};
    std::u16string text = u"\"";
    for (unsigned n = random() % 4; n > 0; --n) text += parts[random() % std::size(parts)];
    return text + u"\"";
}

std::u16string Object(std::mt19937& random, int depth) {
    std::u16string text = u"{";  // appended: g++ 12 warns on `u"..." + std::u16string&&` (a false -Wrestrict)
    text += Blank(random);
    for (unsigned n = random() % 4, i = 0; i < n; ++i) {
        if (i) {
            text += u",";
            text += Blank(random);
        }
        text += String(random) + Blank(random) + u":" + Blank(random) + Value(random, depth - 1) + Blank(random);
    }
    return text + u"}";
}

std::u16string Value(std::mt19937& random, int depth) {
    static const std::u16string scalars[] = {u"0", u"-1", u"15", u"1.5e3", u"true", u"false", u"null"};
    switch (depth <= 0 ? random() % 2 : random() % 4) {
        case 0: return scalars[random() % std::size(scalars)];
        case 1: return String(random);
        case 2: return Object(random, depth);
        default: {
            std::u16string text = u"[";
            for (unsigned n = random() % 3, i = 0; i < n; ++i) {
                if (i) text += u",";
                text += Value(random, depth - 1);
            }
            return text + u"]";
        }
    }
}

// `text` with one piece put in, or one unit taken out, at a random place.
std::u16string Mutated(std::mt19937& random, std::u16string text) {
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    if (random() % 2 && at < text.size()) text.erase(at, 1);
    else text.insert(at, Pieces[random() % std::size(Pieces)]);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.json>\n", argv[0]);
        return 2;
    }
    std::vector<std::u16string> texts = {
        u"{}", u" {\"lineNumbers\":\"on\"} ", u"[]", u"\"{}\"", u"null", u"{\"a\":1}{}", u"{\"a\":1}\n\n", u"\uFEFF{}",
        u"{\"a\":\"\\ud800\"}", u"{\"a\":1e400}", u"{\"a\":-0}", u"{\"a\":1.}", u"{\"a\":.5}", u"{\"a\":01}",
        u"{\"a\":\"\t\"}", u"{\"a\":\"\x7F\"}", u"{\"a\":1,\"a\":2}", u"{\"\":0}", u"{\u00A0}", u"{\u2028}",
        std::u16string(u"{}\0", 3), std::u16string(u"{\"a\":\"\0\"}", 9), u"{\"a\":\"\xD800\"}",
    };
    std::mt19937 random(20261223);
    for (int i = 0; i < 1500; ++i) {
        std::u16string object = Object(random, 3);
        texts.push_back(object);
        for (unsigned m = 1 + random() % 3; m > 0; --m) object = Mutated(random, std::move(object));
        texts.push_back(object);
    }
    for (int i = 0; i < 500; ++i) {
        std::u16string text;
        for (unsigned n = 1 + random() % 8; n > 0; --n) text += Pieces[random() % std::size(Pieces)];
        texts.push_back(text);
    }

    // The empty text is no options at all (it clears them), not a text to check.
    std::erase_if(texts, [](const std::u16string& text) { return text.empty(); });

    // The component's verdict, and the script it sends for what it takes.
    KestroTest::TTemporaryFolder folder;
    folder.WriteFile("appdata/Monaco/index.html", "<html></html>");
    KestroTest::TRedirectedAppData appData(folder / "appdata");
    KestroTest::TCapturedDialogs dialogs;
    auto engine = std::make_unique<Kestro::TRecordingBrowserEngine>();
    auto& page = *engine;
    auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));

    std::string json = "{\"cases\":[\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        page.ClearScripts();
        bool accepted = true;
        try {
            editor->Themes().SetOptions(texts[i]);
        } catch (const Kestroeditor::EEditorOptionsError&) {
            accepted = false;
        }
        json.append("{\"text\":").append(JsonText(texts[i])).append(",\"accepted\":").append(accepted ? "true" : "false").append(",\"scripts\":[");
        for (std::size_t k = 0; k < page.Scripts().size(); ++k) json.append(k ? "," : "").append(JsonText(page.Scripts()[k]));
        json += std::string("]}") + (i + 1 < texts.size() ? ",\n" : "\n");
    }
    json += "]}\n";
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << json;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu texts\n", texts.size());
    return 0;
}
