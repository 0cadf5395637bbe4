#include "bench/scale/SourceText.h"

#include <array>
#include <random>
#include <string_view>

namespace KestroBench {
namespace {

// Lines in the manner of real C++ sources; %d in a line stands for a running number so
// that no two stretches of the text are the same (the diff and the word index see
// distinct lines, as in a real file).
constexpr std::array<std::u16string_view, 16> Lines{{
    u"#include <string>\n",
    u"// Reads the settings file & applies the user's choices.\n",
    u"static const char* const DefaultPath = \"C:\\\\Program Files\\\\Kestro\\\\settings.ini\";\n",
    u"int ParseLine#(const std::string& line, std::map<std::string, std::string>& values) {\n",
    u"\tconst auto separator = line.find('=');\n",
    u"\tif (separator == std::string::npos && !line.empty()) return -1;\n",
    u"\tstd::printf(\"%s=%s\\n\", key.c_str(), value.c_str());\n",
    u"    for (std::size_t i = 0; i < values.size(); ++i) total# += weights[i] * 0.5;\n",
    u"\t\tthrow std::runtime_error(\"unexpected '\\\\' in \\\"\" + name + \"\\\"\");\n",
    u"    }\n",
    u"\n",
    u"}  // namespace settings\n",
    u"class TRecord# final : public TBase {\n",
    u"    [[nodiscard]] int Count() const noexcept { return fCount; }\n",
    u"    std::vector<std::pair<int, double>> fItems#;\n",
    u"template <class T> T Clamp#(T v, T lo, T hi) { return v < lo ? lo : (hi < v ? hi : v); }\n",
}};

void AppendLine(std::u16string& text, std::u16string_view line, std::size_t number) {
    for (const char16_t c : line) {
        if (c != u'#') {
            text += c;
            continue;
        }
        const std::string digits = std::to_string(number);
        text.append(digits.begin(), digits.end());
    }
}

}  // namespace

std::u16string GeneratedSource(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, Lines.size() - 1);
    std::u16string text;
    text.reserve(length + 256);
    for (std::size_t number = 0; text.size() < length; ++number) AppendLine(text, Lines[pick(random)], number);
    text.resize(length);
    if (!text.empty()) text.back() = u'\n';
    return text;
}

std::u16string EditedSource(const std::u16string& text, std::size_t stride) {
    std::u16string edited = text;
    std::size_t line = 0;
    for (std::size_t start = 0; start < edited.size(); ++line) {
        std::size_t end = edited.find(u'\n', start);
        if (end == std::u16string::npos) end = edited.size();
        // Same length, different letters: the line count and size stay, the lines differ.
        if (line % stride == stride / 2) {
            for (std::size_t i = start; i < end; ++i) {
                if (edited[i] >= u'a' && edited[i] <= u'y') edited[i] = static_cast<char16_t>(edited[i] + 1);
            }
        }
        start = end + 1;
    }
    return edited;
}

}  // namespace KestroBench
