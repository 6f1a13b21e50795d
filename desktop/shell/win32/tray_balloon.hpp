#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace taviq::shell::win32 {

// What a notification from the tray icon shows, as Shell_NotifyIcon takes it: plain text, each part
// cut to its field of NOTIFYICONDATAW (room for the terminator left), an ellipsis where it was cut.
struct BalloonText {
    std::wstring title;
    std::wstring text;

    bool operator==(const BalloonText&) const = default;
};

// What becomes of a notification from the tray icon. `closed` comes once, last, whatever ended it:
// the user dismissed it or it timed out, it was clicked, withdrawn or replaced, or the notification
// area that showed it is gone.
struct BalloonReports {
    std::function<void()> shown;
    std::function<void()> clicked;
    std::function<void()> closed;
};

using BalloonId = unsigned long long;

// The title and body a page gave. An empty text would take the notification back, so a notification
// with a title alone shows the title as its text.
BalloonText balloon_text(std::wstring_view title, std::wstring_view body);

// At most `room` UTF-16 units of `text`, never half a surrogate pair, ending in "…" when cut; control
// characters but line breaks shown as spaces.
std::wstring cut_to(std::wstring_view text, std::size_t room);

}  // namespace taviq::shell::win32
