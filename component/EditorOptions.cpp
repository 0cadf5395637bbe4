// Editor options: the check of the JSON object text, and the script that hands the text
// to the page after each view the component creates.
#include "component/EditorOptions.h"

#include "component/JavaScriptString.h"
#include "component/KestroEditor.h"
#include "component/PageScripts.h"
#include "platform/Unicode.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Kestroeditor {
namespace {

[[noreturn]] void Refuse(const std::string& why) { throw EEditorOptionsError("editor options must be a JSON object: " + why); }

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string ParseProblem(const nlohmann::json::parse_error& error) {
    std::string text = error.what();
    const std::size_t tag = text.find("] ");
    if (text.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) text.erase(0, tag + 2);
    return text;
}

bool IsJsonBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

void CheckEditorOptionsText(std::u16string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsJsonBlank(text[first])) ++first;
    // JSON.parse takes blanks only; the parser here would also skip a byte order mark.
    if (first == text.size()) Refuse("the text is empty");
    if (text[first] != u'{') Refuse("the text does not begin with '{'");
    // The parser here would take a null character for the end of the text.
    if (const std::size_t nul = text.find(u'\0'); nul != std::u16string_view::npos)
        Refuse("a null character at offset " + std::to_string(nul));
    std::string utf8;
    try {
        utf8 = Kestro::Utf16ToUtf8(text);
    } catch (const Kestro::EEncodingError& error) {
        Refuse(std::string(error.what()) + " at offset " + std::to_string(error.Offset()));
    }
    // Checked without building a document; only a refused text is parsed again, for
    // the parser's account of what is wrong where.
    if (nlohmann::json::accept(utf8)) return;
    try {
        (void)nlohmann::json::parse(utf8);
    } catch (const nlohmann::json::parse_error& error) {
        Refuse(ParseProblem(error));
    }
    Refuse("the text is not JSON");
}

void TKestroEditor::SetEditorOptions(std::u16string options) {
    if (!options.empty()) CheckEditorOptionsText(options);
    fEditorOptions = std::move(options);
    ApplyEditorOptions();
}

void TKestroEditor::ApplyEditorOptions() {
    if (fEditorOptions.empty()) return;
    std::u16string script(PageScripts::EditorOptionsBegin);
    AppendJavaScriptStringEncoded(script, fEditorOptions);
    script += PageScripts::EditorOptionsEnd;
    ExecuteScript(std::move(script));
}

}  // namespace Kestroeditor
