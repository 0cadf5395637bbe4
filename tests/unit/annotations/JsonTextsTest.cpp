// The JSON texts the component writes for the page, and the top-level members it reads
// from a theme, each as JSON.parse reads them.
#include "component/data/JsonMembers.h"
#include "component/data/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Kestroeditor;

TEST(JsonTextsTest, StringsEscapeWhatJsonRequiresAndUnpairedSurrogates) {
    std::u16string json;
    AppendJsonString(json, std::u16string(u"a\"b\\c\n\r\t\x01\x1f") + char16_t{0xD800} + u"\u2028' &");
    EXPECT_EQ(json, u"\"a\\\"b\\\\c\\n\\r\\t\\u0001\\u001f\\ud800\u2028' &\"");
    json.clear();
    AppendJsonInteger(json, -2147483648LL);
    json += u',';
    AppendJsonRange(json, {1, 2, 3, 4});
    EXPECT_EQ(json, u"-2147483648,1,2,3,4");
}

TEST(JsonTextsTest, TopLevelMembersAreReadAsJsonParseKeepsThem) {
    const std::u16string text =
        uR"( { "rules" : [ {"base":"nested"}, "]}" ], "\u0062ase":"v\u0073", "n": -1.5e3, "t":true, "colors":{"a":{"b":[]}},)"
        uR"( "inherit" : false, "x":null, "base" : "vs-dark" } )";
    const auto members = JsonTopLevelMembers(text);
    ASSERT_EQ(members.size(), 8u);
    EXPECT_EQ(members[0].Key, u"rules");
    EXPECT_EQ(members[0].Kind, TJsonKind::jkArray);
    EXPECT_EQ(members[1].Key, u"base");
    EXPECT_EQ(members[1].Text, u"vs");
    EXPECT_EQ(members[2].Kind, TJsonKind::jkNumber);
    EXPECT_EQ(members[3].Kind, TJsonKind::jkTrue);
    EXPECT_EQ(members[4].Kind, TJsonKind::jkObject);
    EXPECT_EQ(members[5].Kind, TJsonKind::jkFalse);
    EXPECT_EQ(members[6].Kind, TJsonKind::jkNull);
    // A key written twice: JSON.parse keeps the later one.
    EXPECT_EQ(JsonMember(members, u"base")->Text, u"vs-dark");
    EXPECT_FALSE(JsonMember(members, u"missing").has_value());
    EXPECT_TRUE(JsonTopLevelMembers(u"{}").empty());
}

}  // namespace
