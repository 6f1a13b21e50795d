// The whole program on the Win32 shell, its tray on the stand-in notification area instead of the
// system's: the area keeps Shell_NotifyIconW's rules, answers a notification shown from the icon as
// a real area does, and writes what it was asked to the stand-in runtime's journal, as "tray" entries.

#include <windows.h>

#include <string>

#include "journal.hpp"
#include "notification_area.hpp"
#include "taviq/shell/entry.hpp"
#include "win32/platform.hpp"
#include "win32/wide_text.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace taviq::shell::win32;
    static taviq::stand_in::NotificationArea area;
    area.on_entry = [](const std::string& entry) { taviq::stand_in::record({L"tray", to_wide_lossy(entry)}); };
    TraySystem tray;
    tray.notify = [](DWORD message, NOTIFYICONDATAW* data) { return area.notify(message, data); };
    Win32Platform platform(system_dpi_awareness_calls(), std::move(tray));
    return taviq::start(platform);
}
