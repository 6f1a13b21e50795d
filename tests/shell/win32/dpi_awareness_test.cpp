// The process's DPI awareness: declared with the newest call the system has, and by the platform as
// it is made, before the shell makes any window.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/dpi_awareness.hpp"
#include "win32/platform.hpp"

namespace taviq::shell::win32 {
namespace {

// What the calls below were asked, and the windows made on this thread, in order.
std::vector<std::string> journal;
bool refuse = false;

BOOL WINAPI set_context(DPI_AWARENESS_CONTEXT context) {
    journal.push_back(context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 ? "per-monitor v2"
                                                                            : "other context");
    return refuse ? FALSE : TRUE;
}

HRESULT WINAPI set_awareness(int awareness) {
    journal.push_back(awareness == 2 ? "per-monitor" : "other awareness");
    return refuse ? E_ACCESSDENIED : S_OK;
}

BOOL WINAPI set_aware() {
    journal.push_back("system");
    return refuse ? FALSE : TRUE;
}

TEST(DpiAwareness, TakesTheNewestCallThatIsThereAndAccepted) {
    struct Case {
        const char* name;
        DpiAwarenessCalls calls;
        bool refused;
        DpiAwareness declared;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"all there",
         {set_context, set_awareness, set_aware},
         false,
         DpiAwareness::PerMonitorV2,
         {"per-monitor v2"}},
        {"before Windows 10 1703",
         {nullptr, set_awareness, set_aware},
         false,
         DpiAwareness::PerMonitor,
         {"per-monitor"}},
        {"before Windows 8.1", {nullptr, nullptr, set_aware}, false, DpiAwareness::System, {"system"}},
        {"every call refused",
         {set_context, set_awareness, set_aware},
         true,
         DpiAwareness::Unaware,
         {"per-monitor v2", "per-monitor", "system"}},
        {"none there", {}, false, DpiAwareness::Unaware, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        refuse = c.refused;
        EXPECT_EQ(declare_dpi_awareness(c.calls), c.declared);
        EXPECT_EQ(journal, c.asked);
    }
}

LRESULT CALLBACK note_window(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = L"";
        GetClassNameW(reinterpret_cast<HWND>(wparam), name, static_cast<int>(std::size(name)));
        journal.push_back("window " + std::string(name, name + std::wcslen(name)));
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(DpiAwareness, ThePlatformDeclaresItBeforeTheShellMakesAWindow) {
    journal.clear();
    refuse = false;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, note_window, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    {
        // The single-instance claim's receiving window, under names of the test's own.
        Win32Platform platform(DpiAwarenessCalls{set_context, set_awareness, set_aware});
        Builder builder;
        builder.add_on(SingleInstance{[](App&, const std::vector<std::string>&, const std::string&) {}});
        auto app = platform.build(std::move(builder),
                                  Context{"TAVIQ", "1.0.4", "com.orenvaltis.taviq-dpi-test", {}, {}});
        ASSERT_TRUE(app);
    }
    UnhookWindowsHookEx(hook);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "per-monitor v2");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "window com.orenvaltis.taviq-dpi-test-sic"),
              journal.end())
        << "the receiving window was not made";
}

}  // namespace
}  // namespace taviq::shell::win32
