#pragma once

#include "taviq/shell/window.hpp"

namespace taviq::shell::win32 {

// The user's latest action in the session. The runtime's page gets its input in a process of its own,
// so the window never sees a click; the session's last input still tells one action from the next,
// and nothing a page does is input. Any input begins a new action, a pointer's move too: what that
// lets through is at most one more hand-off for each, never a request of the user's held back. Zero
// when the session's last input cannot be read.
UserAction latest_user_action();

}  // namespace taviq::shell::win32
