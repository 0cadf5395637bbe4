// Windows: with no toolkit handler, the message dialog is Windows' own message box.
#ifdef _WIN32

#include "platform/object/Dialogs.h"

#include "support/MessageBoxAnswerer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestro;

TEST(WindowsDialog, TheMessageBoxShowsTheMessageAndGivesTheButtonPressed) {
    struct TCase {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const wchar_t* Caption;
        int Press;                   // the button the user presses
        std::vector<int> Offered;    // the buttons the box offers
    } const cases[] = {
        {mtError, {mbOK}, L"Error", IDOK, {IDOK}},
        {mtWarning, {mbOK, mbCancel}, L"Warning", IDCANCEL, {IDOK, IDCANCEL}},
        {mtConfirmation, {mbYes, mbNo}, L"Confirm", IDNO, {IDYES, IDNO}},
        {mtConfirmation, {mbYes, mbNo, mbCancel}, L"Confirm", IDYES, {IDYES, IDNO, IDCANCEL}},
        {mtInformation, {mbAbort, mbRetry, mbIgnore}, L"Information", IDRETRY, {IDABORT, IDRETRY, IDIGNORE}},
        {mtCustom, {mbRetry, mbCancel}, L"Message", IDRETRY, {IDRETRY, IDCANCEL}},
        // No set of the message box fits: OK alone.
        {mtError, {mbHelp}, L"Error", IDOK, {IDOK}},
    };
    const auto previous = SetMessageDialogHandler(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(KestroTest::U8(std::u16string(c.Caption, c.Caption + std::wcslen(c.Caption))));
        KestroTest::TMessageBoxAnswerer user(c.Caption, c.Press);
        const int result = MessageDlgPosHelp(u"You have to install Prerequisites_KestroEditor first! \u20AC", c.Type,
                                             c.Buttons, 0, -1, -1, u"");
        ASSERT_TRUE(user.Answered());
        // The modal results are the box's own answers: mrOk is IDOK, and so on.
        EXPECT_EQ(result, c.Press);
        EXPECT_EQ(user.Text(), L"You have to install Prerequisites_KestroEditor first! \u20AC");
        for (const int button : c.Offered) EXPECT_TRUE(user.Offered(button)) << button;
    }
    EXPECT_EQ(IDOK, mrOk);
    SetMessageDialogHandler(previous);
}

}  // namespace

#endif  // _WIN32
