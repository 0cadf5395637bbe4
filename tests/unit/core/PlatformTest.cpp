// The platform services the component relies on.
#include "support/TestSupport.h"

#include "support/MessageBoxAnswerer.h"

#include "package/KestroEditorPack.h"
#include "platform/files/FileServices.h"
#include "platform/files/InstallLocation.h"
#include "platform/object/Dialogs.h"
#include "platform/object/Component.h"
#include "platform/files/Paths.h"

#include <optional>
#include <string>

namespace {

using namespace KestroTest;
using Kestro::TPathStyle;

// Runs single platform services against real files, process-wide settings and fixed tables, one
// behaviour to a test. Table tests walk rows of input and expected result and print the input with
// a failure, so a new case is usually just a new row. The message dialog handler is shared by the
// whole process, so the tests that replace it keep the earlier one and put it back before they
// end.
TEST(FileExists, OnlyExistingFilesLinksFollowed) {
    TTemporaryFolder folder;
    const auto file = folder.WriteFile("file.txt", "x");
    fs::create_directories(folder / "dir");
#ifndef _WIN32  // making links on Windows needs a privilege (and under Wine they lead nowhere)
    fs::create_symlink(file, folder / "link");
    // Nothing ever creates "gone", so following this link finds no file. The link itself is there,
    // yet the answer has to be false.
    fs::create_symlink(folder / "gone", folder / "dangling");
    fs::create_directory_symlink(folder / "dir", folder / "dirlink");
#endif
    struct Case {
        std::u16string path;
        bool exists;
    };
    // Folders count as missing even when reached through a link. The lone surrogate U+D800 has no
    // UTF-8 form and must give false, not an exception.
    const Case cases[] = {
        {U16(file), true}, {U16(folder / "dir"), false},
#ifndef _WIN32
        {U16(folder / "link"), true}, {U16(folder / "dangling"), false}, {U16(folder / "dirlink"), false},
#endif
        {U16(folder / "missing"), false}, {u"", false}, {std::u16string(u"\xD800", 1), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Kestro::FileExists(c.path), c.exists) << U8(c.path);
}

TEST(SpecialFolder, RedirectedFolderIsCreatedWhenMissing) {
    TTemporaryFolder folder;
    // None of the three levels exists yet, so the call has to create the whole chain and not just
    // the last folder.
    const auto target = folder / "a/b/c";
    TRedirectedAppData appData(target);
    std::u16string path;
    ASSERT_TRUE(Kestro::SHGetSpecialFolderPath(path, Kestro::CSIDL_COMMON_APPDATA, true));
    EXPECT_EQ(path, U16(target));
    EXPECT_TRUE(fs::is_directory(target));
}

TEST(SpecialFolder, UnknownCodesAndUncreatableFoldersFail) {
    // A recognisable value, so that the last check can show that neither failed call wrote to its
    // output argument.
    std::u16string path = u"untouched";
    EXPECT_FALSE(Kestro::SHGetSpecialFolderPath(path, 12345, true));
    TTemporaryFolder folder;
    // A plain file stands where a parent folder would be needed, so creating "a-file/below" fails
    // whatever rights the user has.
    const auto file = folder.WriteFile("a-file", "x");
    TRedirectedAppData appData(file / "below");
    EXPECT_FALSE(Kestro::SHGetSpecialFolderPath(path, Kestro::CSIDL_COMMON_APPDATA, true));
    EXPECT_EQ(path, u"untouched");
}

TEST(SpecialFolder, DefaultIsTheInstallationDataFolder) {
    std::u16string path;
    // Passing false asks for no creation, so the test adds nothing to the machine's real data
    // folder.
    ASSERT_TRUE(Kestro::SHGetSpecialFolderPath(path, Kestro::CSIDL_COMMON_APPDATA, false));
    EXPECT_FALSE(path.empty());
    // The path comes without a closing delimiter, so a name joined to it needs one put in first.
    EXPECT_NE(path.back(), Kestro::PathDelim(Kestro::NativePathStyle()));
}

// The installation's data folder, found from the folder its library lies in.
#ifndef _WIN32
// POSIX only: on Windows the folder is the shell's, wherever the library lies.
TEST(SpecialFolder, InstalledDataFolderFollowsWhereTheLibraryLies) {
    struct Case {
        const char* libraryFolder;
        const char* libDir;
        const char* dataDir;
        // Empty when no installation prefix can be worked out from the other three values.
        std::optional<std::string> data;
    };
    // The library folder must end in libDir, matched by whole folder names; what is left is the
    // prefix, and dataDir is added to it. So "/usr/lib/x86_64-linux-gnu" without
    // "lib/x86_64-linux-gnu" leaves "/usr" and gives "/usr/share". A closing slash or a "." part
    // makes no difference. A relative library folder, an absolute libDir or dataDir, and an empty
    // libDir all give nothing.
    const Case cases[] = {
        {"/usr/lib/x86_64-linux-gnu", "lib/x86_64-linux-gnu", "share", "/usr/share"},
        {"/opt/moved/prefix/lib", "lib", "share", "/opt/moved/prefix/share"},
        {"/opt/app/lib/", "lib", "share", "/opt/app/share"},
        {"/opt/app/./lib", "lib", "share/data", "/opt/app/share/data"},
        {"/lib", "lib", "share", "/share"},
        {"/opt/app/lib64", "lib", "share", std::nullopt},               // another library folder
        {"/build/package", "lib/x86_64-linux-gnu", "share", std::nullopt},  // a build tree
        {"/opt/x86_64-linux-gnu", "lib/x86_64-linux-gnu", "share", std::nullopt},
        {"relative/lib", "lib", "share", std::nullopt},
        {"/opt/app/lib", "/opt/app/lib", "share", std::nullopt},
        {"/opt/app/lib", "lib", "/usr/share", std::nullopt},
        {"/opt/app/lib", "", "share", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kestro::InstalledDataFolder(c.libraryFolder, c.libDir, c.dataDir), c.data) << c.libraryFolder << " " << c.libDir;
}

// The default handler: the message on standard error, its detail on the next line (on
// Windows a message box, WindowsDialogTest.cpp).
TEST(MessageDialog, WithoutAHandlerTheMessageAndItsDetailGoToStandardError) {
    // An empty handler selects the default one.
    const Kestro::TMessageDialogHandler before = Kestro::SetMessageDialogHandler({});
    testing::internal::CaptureStderr();
    const int plain = Kestro::MessageDlgPosHelp(u"Plain", Kestro::mtWarning, Kestro::TMsgDlgButtons{Kestro::mbOK}, 0, -1, -1, u"");
    const int detailed = Kestro::MessageDlgPosHelp(u"Missing", Kestro::mtError, Kestro::TMsgDlgButtons{Kestro::mbOK}, 0, -1, -1, u"", u"at /x/\u00e9");
    // Both messages are read back as one string, so their order and line ends are checked
    // together.
    const std::string printed = testing::internal::GetCapturedStderr();
    Kestro::SetMessageDialogHandler(before);
    EXPECT_EQ(plain, Kestro::mrOk);
    EXPECT_EQ(detailed, Kestro::mrOk);
    EXPECT_EQ(printed, "warning: Plain\nerror: Missing\n  at /x/\xc3\xa9\n");
}
#endif

TEST(ExtractFileExt, BothPathStyles) {
    struct Case {
        std::u16string path;
        TPathStyle style;
        std::u16string extension;
    };
    // The extension runs from the last dot to the end, provided no delimiter follows that dot.
    // Windows style treats the backslash and the colon as delimiters, Posix style neither, so
    // "a.:b" has no extension in the first and ".:b" in the second.
    const Case cases[] = {
        {u"C:\\Docs\\a.txt", TPathStyle::Windows, u".txt"},
        {u"C:\\Docs.d\\readme", TPathStyle::Windows, u""},
        {u"C:.x", TPathStyle::Windows, u".x"},
        {u"a.:b", TPathStyle::Windows, u""},
        {u"/home/u/a.tar.gz", TPathStyle::Posix, u".gz"},
        {u"/home/u.d/readme", TPathStyle::Posix, u""},
        {u"a.:b", TPathStyle::Posix, u".:b"},
        {u"a.b\\c", TPathStyle::Posix, u".b\\c"},
        {u".bashrc", TPathStyle::Posix, u".bashrc"},
        {u"name.", TPathStyle::Posix, u"."},
        {u"", TPathStyle::Posix, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(Kestro::ExtractFileExt(c.path, c.style), c.extension) << U8(c.path);
}

TEST(Package, RegistersTheEditorOnOdrinSoftAndCarriesItsIdentity) {
    Kestroeditor::Register();
    // Registering again must not add a second palette entry; the count below stays at 1.
    Kestroeditor::Register();
    const auto entries = Kestro::RegisteredComponents();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), Kestro::TPaletteEntry{u"Odrin Soft", u"TKestroEditor"}), 1);
    EXPECT_EQ(Kestroeditor::PackageDescription(), u"KestroEditorPack");
    EXPECT_EQ(Kestroeditor::PackageFileVersion(), u"1.0.1.0");
    EXPECT_EQ(Kestroeditor::PackageProductVersion(), u"1.0.1.0");
}

TEST(Dialog, WithoutAHandlerTheDefaultAnswersOk) {
    auto previous = Kestro::SetMessageDialogHandler(nullptr);
#ifdef _WIN32
    // A message box blocks its caller, so the answerer has to be in place before the call.
    KestroTest::TMessageBoxAnswerer user(L"Information", IDOK);  // Windows shows a message box
#endif
    EXPECT_EQ(Kestro::MessageDlgPosHelp(u"shown on standard error", Kestro::mtInformation, {Kestro::mbOK}, 0, -1, -1, u""),
              Kestro::mrOk);
    Kestro::SetMessageDialogHandler(std::move(previous));
}

TEST(ShiftState, IsASetOfTheFirstBits) {
    Kestro::TShiftState shift{Kestro::ssShift, Kestro::ssCtrl};
    // The two members occupy bits 0 and 2, so this check fixes their positions in the enumeration
    // and not only their membership.
    EXPECT_EQ(shift.Bits(), 0b101u);
    EXPECT_TRUE(shift.Contains(Kestro::ssCtrl));
    EXPECT_FALSE(shift.Contains(Kestro::ssAlt));
    // Exclude has to return the set itself: if it returned a copy, the second call would change
    // that copy and ssCtrl would stay in shift.
    shift.Exclude(Kestro::ssShift).Exclude(Kestro::ssCtrl);
    EXPECT_TRUE(shift.Empty());
}

TEST(Unicode, StrictConversionsRoundTripAndRejectUnpairedSurrogates) {
    // One character for each UTF-8 length from one to four bytes: a, U+00E9, U+2028 and U+1F600.
    const std::string utf8 = "a\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80";
    EXPECT_EQ(Kestro::Utf16ToUtf8(Kestro::Utf8ToUtf16(utf8)), utf8);
    EXPECT_THROW(Kestro::Utf16ToUtf8(std::u16string(u"x\xDC00", 2)), Kestro::EEncodingError);
    // The lossy form puts U+FFFD, bytes EF BF BD, where the strict form throws.
    EXPECT_EQ(Kestro::Utf16ToUtf8Lossy(std::u16string(u"x\xDC00", 2)), "x\xEF\xBF\xBD");
}

}  // namespace
