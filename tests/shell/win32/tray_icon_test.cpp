// The tray icon against a stand-in for the notification area that keeps Shell_NotifyIconW's
// documented rules, and a display scale the test sets. Needs a display: tray_test.py runs it.

#include <windows.h>

#include <shellapi.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "taviq/shell/test/test_shell.hpp"
#include "notification_area.hpp"
#include "win32/tray.hpp"

namespace taviq::shell::win32 {
namespace {

using stand_in::NotificationArea;
using stand_in::small_icon_at;

// The system hands out this number at run time, the same one for the same string in every program
// of the session, so it cannot be a constexpr.
const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
constexpr UINT callback_message = WM_APP + 1;

// Runs the thread's messages until `done` or a few seconds have gone.
template <class Done>
bool pump_until(Done done) {
    // The condition is tested between rounds of messages, so it may be called many times. Each
    // round empties the queue before the short sleep, and the last call lets a condition met just
    // at the deadline still count.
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
// An empty list closes the menu without a key. The list outlives a test, so a test that opens the
// menu sets it first.
std::vector<WPARAM> keys_for_the_menu;

// An open menu runs its own message loop inside the tray's handler, so pump_until gets no turn
// until it closes; a thread timer is still dispatched there. The callback returns until the menu's
// window, of the system class #32768, is visible, and a later tick tries again. Then it stops the
// timer, so that it acts once.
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
    // Posted keys wait in the queue until this callback returns and the menu's own loop takes
    // them.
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
            // The entry also records whether the target window already existed, since a filter can
            // be set only on a real window.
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
        // The anchor's x goes into the low word and y into the high one, so 300 and 400 travel in
        // one wParam. The message is posted, so nothing happens until the test pumps.
        PostMessageW(window, callback_message, MAKEWPARAM(anchor.x, anchor.y), MAKELPARAM(message, 1));
    }

    test::TestSystem test_system;
    test::MemoryRegistry registry;
    test::TestApp app{test_system, registry};
    Image image{32, 32, {}};
    std::shared_ptr<EntryMenu> menu;
    NotificationArea area;
    UINT dpi = 96;
    // Declared after the app, the image and the area, the tray is destroyed before them, and its
    // final delete still finds a live area.
    std::unique_ptr<TrayIcon> tray;
    HWND window = nullptr;
    std::vector<std::string> chosen;
    std::vector<TrayEvent> events;
};

// The order matters: without the filter entry, a program running with higher rights would miss the
// broadcast of a new taskbar. The version belongs to the added icon, so each add needs its own
// version call.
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
    // If both scales gave the same icon, the comparison below would prove nothing.
    ASSERT_NE(small_icon_at(144), small_icon_at(96));
    // The user changed the display's scale: the desktop's shell makes its area anew and says so.
    area.restart();
    area.journal.clear();
    // The new scale is set before the broadcast, because the tray asks for it while it handles the
    // message.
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
    // The fixture's dpi stays at 96, so the 120 in the expected entry can only come from the
    // message. SendMessageW returns after the handler has run, so no pumping is needed.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    const std::vector<std::string> expected{"modify " + small_icon_at(120)};
    EXPECT_EQ(area.journal, expected);
}

TEST_F(TrayIconTest, TheMenuKeyOpensTheMenuAtTheIconAndEscGivesTheKeyboardBack) {
    make_tray();
    area.journal.clear();
    keys_for_the_menu = {VK_ESCAPE};
    // The frame is cleared so that one left by another test cannot satisfy the checks below.
    menu_frame = {};
    // The timer must be running before the notice is handled, since the open menu holds up this
    // test until something closes it.
    SetTimer(nullptr, 0, 50, act_on_menu);
    notice(WM_CONTEXTMENU, POINT{300, 400});
    ASSERT_TRUE(pump_until([&] { return !area.journal.empty(); }));
    // The menu's lower left corner lies on the anchor: it opens upward from 300, 400. The "focus"
    // entry is the keyboard going back to the notification area.
    EXPECT_EQ(menu_frame.left, 300);
    EXPECT_EQ(menu_frame.bottom, 400);
    EXPECT_EQ(area.journal, std::vector<std::string>{"focus"});
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(TrayIconTest, AChoiceFromTheMenuRunsItsCommandAndLeavesTheKeyboardWithIt) {
    make_tray();
    area.journal.clear();
    // Down selects the first entry and Return chooses it. The empty journal shows that the focus
    // is not handed back after a choice, unlike after Esc.
    keys_for_the_menu = {VK_DOWN, VK_RETURN};
    SetTimer(nullptr, 0, 50, act_on_menu);
    notice(WM_CONTEXTMENU, POINT{300, 400});
    ASSERT_TRUE(pump_until([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<std::string>{"room"});
    EXPECT_TRUE(area.journal.empty());
}

struct BalloonFixture : TrayIconTest {
    // Shows a notification and records what becomes of it, as "<name> shown", "<name> clicked" and
    // "<name> closed".
    std::optional<BalloonId> show(const std::string& name, std::wstring title, std::wstring body,
                                  bool silent = false) {
        return tray->show_balloon(TrayBalloon{balloon_text(title, body), silent},
                                  BalloonReports{[this, name] { reports.push_back(name + " shown"); },
                                                 [this, name] { reports.push_back(name + " clicked"); },
                                                 [this, name] { reports.push_back(name + " closed"); }});
    }
    // Refused calls are kept along with the accepted ones, so a request the area turned down shows
    // up in a comparison.
    std::vector<std::string> infos() const {
        std::vector<std::string> found;
        for (const auto& entry : area.journal)
            if (entry.starts_with("info") || entry.starts_with("modify") || entry.starts_with("refused"))
                found.push_back(entry);
        return found;
    }
    void pump_for(std::size_t count) {
        ASSERT_TRUE(pump_until([&] { return reports.size() >= count; })) << testing::PrintToString(reports);
    }

    // Lets notices that should not come have their chance.
    static void settle() {
        // The condition is the time alone, so messages are handled for about 300 ms whatever
        // arrives.
        const ULONGLONG until = GetTickCount64() + 300;
        pump_until([until] { return GetTickCount64() >= until; });
    }

    std::vector<std::string> reports;
};

TEST_F(BalloonFixture, ANotificationIsTheIconsOwnWithItsTextCutAndLeavesTheIconAndTooltipAlone) {
    make_tray();
    area.journal.clear();
    // Markup is text to the area; the body is far longer than its field.
    std::wstring body = L"<b>bold</b> & <i>more</i> ";
    // The body ends above 10,000 units, far over the 255 that fit beside the terminating NUL.
    while (body.size() < 10'000)
        body += L"0123456789";
    ASSERT_TRUE(
        show("first", L"A title that is much longer than the sixty-three characters the area takes", body));
    pump_for(1);
    // 62 characters of the title and 254 of the body, each with an ellipsis; the program's own icon
    // at the large size; no modification of the icon or its tooltip.
    const std::vector<std::string> expected{
        "info\tA title that is much longer than the sixty-three characters th\u2026\t" +
        stand_in::narrow((body.substr(0, 254) + L"\u2026").c_str()) + "\tuser,large"};
    EXPECT_EQ(area.journal, expected);
    EXPECT_EQ(reports, std::vector<std::string>{"first shown"});
}

TEST_F(BalloonFixture, EachNotificationEndsOnceWhateverEndsIt) {
    make_tray();
    struct Case {
        const char* name;
        std::function<void(BalloonId)> end;
        std::vector<std::string> reports;
    } cases[] = {
        {"timed out or dismissed",
         [this](BalloonId) { area.notice(NIN_BALLOONTIMEOUT); },
         {"one shown", "one closed"}},
        {"clicked",
         [this](BalloonId) { area.notice(NIN_BALLOONUSERCLICK); },
         {"one shown", "one clicked", "one closed"}},
        {"withdrawn", [this](BalloonId id) { tray->withdraw_balloon(id); }, {"one shown", "one closed"}},
        {"the area made anew",
         [this](BalloonId) {
             area.restart();
             SendMessageW(window, taskbar_created, 0, 0);
         },
         {"one shown", "one closed"}},
    };
    // One tray serves every case in turn, so each must leave its notification ended before the
    // next begins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        const auto id = show("one", L"Title", L"Body");
        ASSERT_TRUE(id);
        // The end is brought about only after "shown" has been reported, which fixes the order of
        // the reports.
        pump_for(1);
        c.end(*id);
        pump_for(c.reports.size());
        // A late notice of the area, or a second withdrawal, tells nothing more.
        area.notice(NIN_BALLOONTIMEOUT);
        tray->withdraw_balloon(*id);
        settle();
        EXPECT_EQ(reports, c.reports);
    }
}

TEST_F(BalloonFixture, ASecondNotificationReplacesTheFirstAndSilenceIsAsked) {
    make_tray();
    const auto first = show("first", L"One", L"Body");
    pump_for(1);
    const auto second = show("second", L"", L"Quiet", true);
    // Three reports are due by now: the first shown, its closing when it is replaced, and the
    // second shown.
    pump_for(3);
    EXPECT_EQ(reports, (std::vector<std::string>{"first shown", "first closed", "second shown"}));
    ASSERT_EQ(infos().size(), 2u);
    EXPECT_EQ(infos()[1], "info\t\tQuiet\tuser,large,silent");
    // The first is gone: taking it back leaves the second.
    tray->withdraw_balloon(*first);
    EXPECT_EQ(infos().size(), 2u);
    tray->withdraw_balloon(*second);
    EXPECT_EQ(infos().back(), "info withdrawn");
}

TEST_F(BalloonFixture, ATitleAloneIsShownAsTheText) {
    make_tray();
    ASSERT_TRUE(show("one", L"Only a title", L""));
    // With neither title nor body there is no id, and the single entry below shows that the area
    // was not asked.
    ASSERT_FALSE(show("none", L"", L""));
    pump_for(1);
    EXPECT_EQ(infos(), std::vector<std::string>{"info\t\tOnly a title\tuser,large"});
}

}  // namespace
}  // namespace taviq::shell::win32
