// The base protocol's frames and the conversions of LspText.h, without a server.
#include "language/JsonRpcFraming.h"
#include "language/LspText.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace KestroQt;

// One piece can complete several frames, so Next() is drained after each Append: with a piece of
// 1000 bytes all three frames of the first test come out of a single call. The reader is the
// caller's, so its Skipped() and Buffered() can still be checked afterwards. pieceSize must be
// above zero, or the loop does not move forward.
std::vector<QByteArray> ReadAll(TFrameReader& reader, const QByteArray& stream, qsizetype pieceSize) {
    std::vector<QByteArray> bodies;
    for (qsizetype at = 0; at < stream.size(); at += pieceSize) {
        reader.Append(stream.mid(at, pieceSize));
        while (auto body = reader.Next()) bodies.push_back(*body);
    }
    return bodies;
}

TEST(FrameReaderTest, GivesEveryWholeFrameHoweverTheBytesAreSplit) {
    // The second frame has an extra header line before its length, and the third spells the
    // header's name in lower case. The second body is 10 bytes but 9 characters, as \xc3\xa9 is
    // one letter in UTF-8: a length counted in characters would cut off its closing brace.
    const QByteArray stream = Frame(QByteArray("{\"a\":1}")) + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" +
                              Frame(QByteArray("{\"b\":\"\xc3\xa9\"}")) + "content-length: 2\r\n\r\n{}";
    // A piece of 1 splits inside every \r\n and inside the two-byte letter; 1000 is longer than
    // the whole stream.
    for (const qsizetype piece : {1, 2, 7, 1000}) {
        TFrameReader reader;
        const auto bodies = ReadAll(reader, stream, piece);
        ASSERT_EQ(bodies.size(), 3u) << "pieces of " << piece;
        EXPECT_EQ(bodies[0], "{\"a\":1}");
        EXPECT_EQ(bodies[1], "{\"b\":\"\xc3\xa9\"}");
        EXPECT_EQ(bodies[2], "{}");
        EXPECT_EQ(reader.Skipped(), 0u);
        EXPECT_EQ(reader.Buffered(), 0);
    }
}

TEST(FrameReaderTest, SkipsMalformedAndOversizedFramesAndReadsOnAfterThem) {
    // Each garbage is followed by one good frame, which must still be read. The cases without a
    // usable length give the reader nothing to tell where a body would end.
    const struct {
        const char* name;
        QByteArray garbage;
    } cases[] = {
        {"no length", "Content-Type: x\r\n\r\n{\"lost\":1}"},
        {"length not a number", "Content-Length: lots\r\n\r\n"},
        {"negative length", "Content-Length: -5\r\n\r\n"},
        {"header without end", QByteArray(TFrameReader::LongestHeader * 2, 'x')},
        {"oversized body", "Content-Length: 5000\r\n\r\n" + QByteArray(5000, 'y')},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : {3, 100000}) {
            // The limit of 1024 refuses the declared 5000 bytes and leaves room for the 10 bytes
            // of the kept body.
            TFrameReader reader(1024);
            const auto bodies = ReadAll(reader, c.garbage + Frame(QByteArray("{\"kept\":1}")), piece);
            // Stops here when nothing was read, as back() on an empty vector is undefined. Only
            // the last body is compared, so the test leaves open whether the garbage gave one
            // before it.
            ASSERT_FALSE(bodies.empty()) << c.name;
            EXPECT_EQ(bodies.back(), "{\"kept\":1}") << c.name << ", pieces of " << piece;
            EXPECT_GE(reader.Skipped(), 1u) << c.name;
            EXPECT_LE(reader.Buffered(), TFrameReader::LongestHeader) << c.name;
        }
    }
}

TEST(FrameReaderTest, NeverHoldsAnOversizedBody) {
    TFrameReader reader(1024);
    reader.Append("Content-Length: 100000000\r\n\r\n");
    // 100 pieces of 1048576 bytes are 104857600, more than the declared 100000000. The body ends
    // within the 96th piece; the bytes after it look like a header that never ends, and they must
    // not pile up either.
    for (int i = 0; i < 100; ++i) {
        reader.Append(QByteArray(1 << 20, 'z'));
        EXPECT_FALSE(reader.Next());
        EXPECT_LT(reader.Buffered(), 2048);
    }
    // Valid JSON is not enough: an array is refused just like broken text, and only the object
    // passes as a message.
    EXPECT_FALSE(ParseMessage("[1,2]"));
    EXPECT_FALSE(ParseMessage("{broken"));
    EXPECT_TRUE(ParseMessage("{\"id\":1}"));
}

TEST(LspTextTest, SnippetsReadAsTheirPlainText) {
    // A placeholder gives its default text, also when nested; a choice gives its first entry; a
    // stop without text gives nothing; and a backslash keeps the next character as it is.
    const struct {
        QString snippet, plain;
    } cases[] = {
        {QStringLiteral("push_back(${1:const T &value})$0"), QStringLiteral("push_back(const T &value)")},
        {QStringLiteral("f(${1:int a}, ${2:int b})"), QStringLiteral("f(int a, int b)")},
        {QStringLiteral("for ${1:x} in ${2:${3:items}}:"), QStringLiteral("for x in items:")},
        {QStringLiteral("${1|one,two|} \\$1 \\}"), QStringLiteral("one $1 }")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("$1$2"), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainTextOfSnippet(c.snippet), c.plain) << c.snippet.toStdString();
}

TEST(LspTextTest, EditsApplyLastFirstWhateverOrderTheServerGives) {
    const QString text = QStringLiteral("int foo;\r\nfoo = 1;\nreturn foo;");
    // The edits come in mixed order, and each range refers to the text before any edit. The last
    // one ends at character 99 of a line with 8 characters: it is cut at the line's end, so the
    // \r\n stays.
    const QJsonArray edits = QJsonDocument::fromJson(R"([
        {"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":3}},"newText":"bar"},
        {"range":{"start":{"line":0,"character":4},"end":{"line":0,"character":7}},"newText":"bar"},
        {"range":{"start":{"line":2,"character":7},"end":{"line":2,"character":10}},"newText":"bar"},
        {"range":{"start":{"line":0,"character":8},"end":{"line":0,"character":99}},"newText":" // end"}
    ])").array();
    const QList<TLspEdit> parsed = EditsOf(edits);
    ASSERT_EQ(parsed.size(), 4);
    EXPECT_EQ(parsed[0].start, (TLspPlace{2, 1}));
    EXPECT_EQ(Applied(text, parsed), QStringLiteral("int bar; // end\r\nbar = 1;\nreturn bar;"));
    // From the end of the text to its start the places are {3, 8}, {2, 1}, {1, 9}, {1, 5}. In this
    // order an edit cannot move the place of one that is still to come.
    const QList<TLspEdit> ordered = LastFirst(parsed);
    EXPECT_EQ(ordered.first().start, (TLspPlace{3, 8}));
    EXPECT_EQ(ordered.last().start, (TLspPlace{1, 5}));
}

TEST(LspTextTest, LocationsAndLinksAndHoverContents) {
    const auto value = QJsonDocument::fromJson(R"([
        {"uri":"file:///tmp/a%20b.cpp","range":{"start":{"line":2,"character":4},"end":{"line":2,"character":7}}},
        {"targetUri":"file:///tmp/c.cpp","targetRange":{"start":{"line":0,"character":0},"end":{"line":9,"character":0}},
         "targetSelectionRange":{"start":{"line":5,"character":1},"end":{"line":5,"character":2}}}
    ])").array();
    const QList<TLspLocation> locations = LocationsOf(value);
    ASSERT_EQ(locations.size(), 2);
    EXPECT_EQ(locations[0].path, QStringLiteral("/tmp/a b.cpp"));
    EXPECT_EQ(locations[0].start, (TLspPlace{3, 5}));
    // For a link the start comes from targetSelectionRange, 5 and 1 counted from 0; targetRange
    // would have given {1, 1}.
    EXPECT_EQ(locations[1].start, (TLspPlace{6, 2}));
    EXPECT_EQ(UriOfPath(QStringLiteral("/tmp/a b.cpp")), QStringLiteral("file:///tmp/a%20b.cpp"));

    EXPECT_EQ(MarkdownOf(QJsonObject{{"kind", "markdown"}, {"value", "**f**"}}), QStringList{QStringLiteral("**f**")});
    // An array may mix both forms: an object with a language becomes a fenced code block, a bare
    // string is taken as it is.
    EXPECT_EQ(MarkdownOf(QJsonArray{QJsonObject{{"language", "cpp"}, {"value", "int f()"}}, "text"}),
              (QStringList{QStringLiteral("```cpp\nint f()\n```"), QStringLiteral("text")}));
    // Plain text is escaped, or its asterisk could be read as Markdown.
    EXPECT_EQ(MarkdownOf(QJsonObject{{"kind", "plaintext"}, {"value", "a*b"}}), QStringList{QStringLiteral("a\\*b")});
}

}  // namespace
