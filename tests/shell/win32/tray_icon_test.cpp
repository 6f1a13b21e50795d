// The tray icon against a stand-in for the notification area that keeps Shell_NotifyIconW's
// documented rules, and a display scale the test sets. Needs a display: tray_test.py runs it.

#include <windows.h>

#include <shellapi.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "taviq/shell/test/test_shell.hpp"
#include "win32/tray.hpp"

namespace taviq::shell::win32 {
namespace {

const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
constexpr UINT callback_message = WM_APP + 1;

std::string size_of(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return "no icon";
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight);
}

std::string small_icon_at(UINT dpi) {
    return std::to_string(GetSystemMetricsForDpi(SM_CXSMICON, dpi)) + "x" +
           std::to_string(GetSystemMetricsForDpi(SM_CYSMICON, dpi));
}

// The notification area: one entry per icon of a window and id, each at version 0 when added; a
// request about an icon it does not have fails, and so does an add of one it has, a version it does
// not know, or a structure of a size it does not know. A new area (the desktop's shell restarted)
// has no icons.
class NotificationArea {
public:
    BOOL notify(DWORD message, NOTIFYICONDATAW* data) {
        if (data == nullptr || data->cbSize != sizeof(NOTIFYICONDATAW))
            return refuse("bad structure");
        const auto key = std::pair(data->hWnd, data->uID);
        const bool known = icons_.contains(key);
        switch (message) {
            case NIM_ADD:
                if (known)
                    return refuse("add of a known icon");
                if (!(data->uFlags & NIF_ICON) || size_of(data->hIcon) == "no icon")
                    return refuse("add without an icon");
                icons_[key] = 0;
                journal.push_back("add " + size_of(data->hIcon) + tip(*data));
                return TRUE;
            case NIM_MODIFY:
                if (!known)
                    return refuse("modify of an unknown icon");
                journal.push_back("modify" + (data->uFlags & NIF_ICON ? " " + size_of(data->hIcon) : "") +
                                  tip(*data));
                return TRUE;
            case NIM_SETVERSION:
                if (!known ||
                    (data->uVersion != 0 && data->uVersion != 3 && data->uVersion != NOTIFYICON_VERSION_4))
                    return refuse("version");
                icons_[key] = data->uVersion;
                journal.push_back("version " + std::to_string(data->uVersion));
                return TRUE;
            case NIM_SETFOCUS:
                if (!known)
                    return refuse("focus on an unknown icon");
                journal.push_back("focus");
                return TRUE;
            case NIM_DELETE:
                if (!known)
                    return refuse("delete of an unknown icon");
                icons_.erase(key);
                journal.push_back("delete");
                return TRUE;
            default:
                return refuse("unknown request");
        }
    }
    void restart() { icons_.clear(); }
    std::map<std::pair<HWND, UINT>, UINT> icons() const { return icons_; }

    std::vector<std::string> journal;

private:
    BOOL refuse(const std::string& why) {
        journal.push_back("refused: " + why);
        return FALSE;
    }
    static std::string tip(const NOTIFYICONDATAW& data) {
        if (!(data.uFlags & NIF_TIP))
            return "";
        // At version 4 the plain tooltip shows only with NIF_SHOWTIP.
        return (data.uFlags & NIF_SHOWTIP) ? " tip" : " tip-hidden";
    }

    std::map<std::pair<HWND, UINT>, UINT> icons_;
};

// Runs the thread's messages until `done` or a few seconds have gone.
template <class Done>
bool pump_until(Done done) {
    const ULONGLONG deadline = GetTickCount64() + 5000;
    MSG message;
    while (!done() && GetTickCount64() < deadline) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    return done();
}

// What happens while a popup menu is open: the test's timer sees it and closes it.
RECT menu_frame{};
std::vector<WPARAM> keys_for_the_menu;

void CALLBACK act_on_menu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup == nullptr || !IsWindowVisible(popup))
        return;
    KillTimer(nullptr, timer);
    GetWindowRect(popup, &menu_frame);
    if (keys_for_the_menu.empty()) {
        EndMenu();
        return;
    }
    for (const WPARAM key : keys_for_the_menu)
        PostMessageW(popup, WM_KEYDOWN, key, 0);
}

class TrayIconTest : public testing::Test {
protected:
    void SetUp() override {
        image.rgba.assign(32 * 32 * 4, 255);
        menu = std::make_shared<EntryMenu>(std::vector<std::shared_ptr<MenuEntry>>{std::make_shared<MenuEntry>(
            MenuEntry::Kind::Item, "room", "Open the room", Enabled::Yes, Checked::No)});
    }

    void make_tray() {
        TrayOptions options;
        options.id = "taviq";
        options.icon = &image;
        options.tooltip = "TAVIQ: the room of Oren Valtis";
        options.menu = menu;
        options.on_menu_event = [this](App&, std::string_view id) { chosen.emplace_back(id); };
        options.on_tray_event = [this](App&, const TrayEvent& event) { events.push_back(event); };
        TraySystem system;
        system.notify = [this](DWORD message, NOTIFYICONDATAW* data) { return area.notify(message, data); };
        system.allow_message = [this](HWND target, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
            area.journal.push_back(
                std::string(IsWindow(target) ? "" : "no window: ") +
                (message == taskbar_created ? "allow TaskbarCreated" : "allow another message") +
                (action == MSGFLT_ALLOW ? "" : " (not allowed)"));
            return TRUE;
        };
        system.dpi_of = [this](HWND) { return dpi; };
        auto made = TrayIcon::create(app, std::move(options), std::move(system));
        ASSERT_TRUE(made) << made.error().message;
        tray = std::move(*made);
        window = FindWindowW(L"taviq-tray", nullptr);
        ASSERT_NE(window, nullptr);
    }

    // A notice of the icon at version 4: the message and the icon's id in lParam, the anchor in wParam.
    void notice(UINT message, POINT anchor) {
        PostMessageW(window, callback_message, MAKEWPARAM(anchor.x, anchor.y), MAKELPARAM(message, 1));
    }

    test::TestSystem test_system;
    test::MemoryRegistry registry;
    test::TestApp app{test_system, registry};
    Image image{32, 32, {}};
    std::shared_ptr<EntryMenu> menu;
    NotificationArea area;
    UINT dpi = 96;
    std::unique_ptr<TrayIcon> tray;
    HWND window = nullptr;
    std::vector<std::string> chosen;
    std::vector<TrayEvent> events;
};

TEST_F(TrayIconTest, LetsTaskbarCreatedInBeforeTheFirstAddAndSetsVersion4AfterEveryAdd) {
    make_tray();
    const std::vector<std::string> expected{"allow TaskbarCreated", "add " + small_icon_at(96) + " tip",
                                            "version 4"};
    EXPECT_EQ(area.journal, expected);
    EXPECT_EQ(area.icons().begin()->second, NOTIFYICON_VERSION_4);

    tray.reset();
    EXPECT_EQ(area.journal.back(), "delete");
    EXPECT_TRUE(area.icons().empty());
}

TEST_F(TrayIconTest, ANewNotificationAreaAtANewScaleGetsTheIconDrawnForItAtVersion4) {
    make_tray();
    ASSERT_NE(small_icon_at(144), small_icon_at(96));
    // The user changed the display's scale: the desktop's shell makes its area anew and says so.
    area.restart();
    area.journal.clear();
    dpi = 144;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, taskbar_created, 0, 0, SMTO_NORMAL, 5000, &result);
    ASSERT_TRUE(pump_until([&] { return area.journal.size() >= 2; }));
    const std::vector<std::string> expected{"add " + small_icon_at(144) + " tip", "version 4"};
    EXPECT_EQ(area.journal, expected);
    EXPECT_EQ(area.icons().begin()->second, NOTIFYICON_VERSION_4);
}

TEST_F(TrayIconTest, AScaleChangeRedrawsTheIconInPlace) {
    make_tray();
    area.journal.clear();
    RECT suggested{0, 0, 0, 0};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    const std::vector<std::string> expected{"modify " + small_icon_at(120)};
    EXPECT_EQ(area.journal, expected);
}

TEST_F(TrayIconTest, TheMenuKeyOpensTheMenuAtTheIconAndEscGivesTheKeyboardBack) {
    make_tray();
    area.journal.clear();
    keys_for_the_menu = {VK_ESCAPE};
    menu_frame = {};
    SetTimer(nullptr, 0, 50, act_on_menu);
    notice(WM_CONTEXTMENU, POINT{300, 400});
    ASSERT_TRUE(pump_until([&] { return !area.journal.empty(); }));
    EXPECT_EQ(menu_frame.left, 300);
    EXPECT_EQ(menu_frame.bottom, 400);
    EXPECT_EQ(area.journal, std::vector<std::string>{"focus"});
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(TrayIconTest, AChoiceFromTheMenuRunsItsCommandAndLeavesTheKeyboardWithIt) {
    make_tray();
    area.journal.clear();
    keys_for_the_menu = {VK_DOWN, VK_RETURN};
    SetTimer(nullptr, 0, 50, act_on_menu);
    notice(WM_CONTEXTMENU, POINT{300, 400});
    ASSERT_TRUE(pump_until([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<std::string>{"room"});
    EXPECT_TRUE(area.journal.empty());
}

}  // namespace
}  // namespace taviq::shell::win32
