// CutFileName: the folder part of a path, in both path styles.
#include "component/ContractTexts_p.h"
#include "platform/files/Paths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Kestro::TPathStyle;

// Runs one table of paths through CutFileName in both styles, then through the component's own
// function. The cut falls just after the last delimiter, so "docs/sub\\a.txt" gives "docs/sub\\"
// in Windows style and "docs/" in Posix style. A path without a delimiter gives an empty text, and
// in Windows style neither "/" nor a drive's colon counts as one.
struct TCase {
    std::u16string_view Path;
    std::u16string_view Windows;
    std::u16string_view Posix;
};

constexpr TCase Cases[] = {
    {u"C:\\Docs\\a.txt", u"C:\\Docs\\", u""},
    {u"C:\\Docs\\", u"C:\\Docs\\", u""},
    {u"a.txt", u"", u""},
    {u"C:/Docs/a.txt", u"", u"C:/Docs/"},
    {u"", u"", u""},
    {u"C:a.txt", u"", u""},
    {u"\\\\server\\share\\x", u"\\\\server\\share\\", u""},
    {u"/home/me/a.txt", u"", u"/home/me/"},
    {u"/", u"", u"/"},
    {u"docs/sub\\a.txt", u"docs/sub\\", u"docs/"},
    {u"\u00E9\U0001F600/\u00FC.txt", u"", u"\u00E9\U0001F600/"},
};

TEST(CutFileName, GivesThePathUpToAndIncludingItsLastFolderDelimiter) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(KestroTest::U8(c.Path));
        EXPECT_EQ(Kestro::CutFileName(c.Path, TPathStyle::Windows), c.Windows);
        EXPECT_EQ(Kestro::CutFileName(c.Path, TPathStyle::Posix), c.Posix);
    }
}

TEST(CutFileName, TheComponentsMemberUsesTheNativeStyle) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(KestroTest::U8(c.Path));
        // The component's function takes no style, so the expected column depends on the platform
        // the test runs on.
        EXPECT_EQ(Kestroeditor::ContractTexts::CutFileName(c.Path),
                  Kestro::NativePathStyle() == TPathStyle::Windows ? c.Windows : c.Posix);
    }
}

}  // namespace
