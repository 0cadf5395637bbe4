// The check of editor-option texts on arbitrary input, each byte read as one UTF-16
// unit (the top sixteen bytes as units that JSON treats specially: surrogates, the byte
// order mark, the line and paragraph separators, no-break space): it never reads out of
// bounds, it places a fault within the text, and an accepted text has no proper prefix
// that is accepted too (a JSON object ends where its closing brace is).
#include "component/themes/EditorOptions.h"
#include "component/data/JsonObjectCheck.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr std::array<char16_t, 16> Special = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00, 0xFEFF, 0x2028,
                                              0x2029, 0x00A0, 0x0085, 0xFFFF, 0x3000, 0x00E9, 0x1F60, 0x0000};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) text += data[i] >= 0xF0 ? Special[data[i] - 0xF0] : static_cast<char16_t>(data[i]);

    const auto fault = Kestroeditor::JsonObjectFault(text);
    if (fault && fault->Offset > text.size()) __builtin_trap();
    bool thrown = false;
    try {
        Kestroeditor::CheckEditorOptionsText(text);
    } catch (const Kestroeditor::EEditorOptionsError&) {
        thrown = true;
    }
    // The grammar's verdict, and the page's limits on a text without fault.
    const bool refused = fault.has_value() || text.size() > Kestroeditor::LongestEditorOptionsText ||
                         Kestroeditor::JsonNestingDepth(text) > Kestroeditor::DeepestEditorOptionsNesting;
    if (thrown != refused) __builtin_trap();
    if (fault || text.size() > 512) return 0;

    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    if (end == 0 || text[end - 1] != u'}') __builtin_trap();
    for (std::size_t length = 0; length < end; ++length)
        if (!Kestroeditor::JsonObjectFault(std::u16string_view(text).substr(0, length))) __builtin_trap();
    return 0;
}
