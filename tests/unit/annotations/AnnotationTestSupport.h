// Helpers of the annotation tests: the data a script hands the page, read back from its
// literal, and a small document to annotate.
#pragma once

#include "support/TestSupport.h"

#include "component/data/AnnotationScripts.h"
#include "platform/text/TextEscape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace KestroTest {

/// The text of the one literal of `script`, a call `<begin>'<literal>');`, as the page
/// reads it; empty (and a test failure) when the script is not such a call.
inline std::string LiteralOf(const std::u16string& script, std::u16string_view begin) {
    namespace Scripts = Kestroeditor::AnnotationScripts;
    const bool framed = script.size() >= begin.size() + Scripts::LiteralEnd.size() && script.compare(0, begin.size(), begin) == 0 &&
                        script.compare(script.size() - Scripts::LiteralEnd.size(), Scripts::LiteralEnd.size(), Scripts::LiteralEnd) == 0;
    EXPECT_TRUE(framed) << U8(script);
    if (!framed) return {};
    const std::u16string_view inside(script.data() + begin.size(), script.size() - begin.size() - Scripts::LiteralEnd.size());
    EXPECT_EQ(inside.find(u'\''), std::u16string_view::npos) << "an apostrophe inside the literal: " << U8(script);
    return U8(Kestro::UnescapeText(inside));
}

/// The literals of every script so far that begins with `begin`.
inline std::vector<std::string> LiteralsOf(const std::vector<std::u16string>& scripts, std::u16string_view begin) {
    std::vector<std::string> literals;
    for (const auto& script : scripts)
        if (script.compare(0, begin.size(), begin) == 0) literals.push_back(LiteralOf(script, begin));
    return literals;
}

/// Scripts as UTF-8, for readable comparisons.
inline std::vector<std::string> Plain(const std::vector<std::u16string>& scripts) {
    std::vector<std::string> out;
    for (const auto& script : scripts) out.push_back(U8(script));
    return out;
}

/// Four lines, the last without a line break; line 2 ends in CR LF, line 3 holds a
/// character beyond U+FFFF (two units) and U+2028, which ends no line.
inline constexpr char16_t FourLines[] = u"int a;\nint bb;\r\nx \U0001F600 \u2028 y\nend";

}  // namespace KestroTest
