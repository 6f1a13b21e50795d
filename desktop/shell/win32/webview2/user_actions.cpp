#include "win32/webview2/user_actions.hpp"

#include <windows.h>

namespace taviq::shell::win32 {

UserAction latest_user_action() {
    LASTINPUTINFO input{.cbSize = sizeof(input), .dwTime = 0};
    if (!GetLastInputInfo(&input))
        return UserAction{};
    // The input's 32-bit tick wraps every 49.7 days: it is placed on the 64-bit count, read alongside.
    const ULONGLONG now = GetTickCount64();
    return UserAction{now - static_cast<DWORD>(static_cast<DWORD>(now) - input.dwTime)};
}

}  // namespace taviq::shell::win32
