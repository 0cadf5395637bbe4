// Windows: answers the next message box of this process by pressing one of its buttons,
// as a user would, and keeps what the box showed.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace KestroTest {

/// Watches, while it lives, for a message box with the caption `caption` and presses the
/// button `button` (IDOK, IDNO, ...) of the first one; gives up after five seconds.
class TMessageBoxAnswerer {
public:
    TMessageBoxAnswerer(std::wstring caption, int button)
        : fCaption(std::move(caption)), fButton(button), fThread([this] { Watch(); }) {}
    ~TMessageBoxAnswerer() {
        fStop = true;
        fThread.join();
    }
    TMessageBoxAnswerer(const TMessageBoxAnswerer&) = delete;
    TMessageBoxAnswerer& operator=(const TMessageBoxAnswerer&) = delete;

    /// Whether a box came and was answered.
    [[nodiscard]] bool Answered() const noexcept { return fAnswered; }
    /// The text the box showed.
    [[nodiscard]] const std::wstring& Text() const noexcept { return fText; }
    /// Whether the box offered `button`.
    [[nodiscard]] bool Offered(int button) const noexcept { return (fButtons & (1u << button)) != 0; }

private:
    void Watch() {
        for (int wait = 0; wait < 500 && !fStop; ++wait) {
            if (const HWND box = ::FindWindowW(L"#32770", fCaption.c_str())) {
                wchar_t text[1024] = {};
                ::GetDlgItemTextW(box, 0xFFFF, text, 1024);  // the box's static text
                fText = text;
                for (int id = IDOK; id <= IDNO; ++id)
                    if (::GetDlgItem(box, id) != nullptr) fButtons |= 1u << id;
                ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(fButton, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(box, fButton)));
                fAnswered = true;
                return;
            }
            ::Sleep(10);
        }
    }

    std::wstring fCaption;
    int fButton;
    std::wstring fText;
    unsigned fButtons = 0;
    std::atomic<bool> fAnswered = false;
    std::atomic<bool> fStop = false;
    std::thread fThread;
};

}  // namespace KestroTest

#endif  // _WIN32
