/*
 * Checks how PageRecovery answers failed WebView2 processes: what it asks for at once, what it
 * puts off, and what it holds back until the user returns. Each test gives it a TestSystem, whose
 * clock moves only when advanced, and the actions of a Recorder, which turns every request into a
 * line of text. The test then reports failures, retries or user actions and compares the lines in
 * order. No view is made, so a request has no effect beyond its line, and the test itself reports
 * what would follow from it.
 */
#include "win32/webview2/page_recovery.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "taviq/shell/test/test_shell.hpp"

namespace taviq::shell::win32 {
namespace {

// What the recovery asked of the view, in order: "reload", "recreate" (on the page it showed),
// "recreate <address>" or "recreate in <seconds> s".
struct Recorder {
    std::vector<std::string> asked;

    // The actions hold a pointer to this recorder, so it must outlive the recovery that is given
    // them; the tests declare it first for that reason.
    PageRecovery::Actions actions() {
        return {
            [this] { asked.push_back("reload"); },
            [this](std::optional<url::Url> page) {
                asked.push_back(page ? "recreate " + page->href() : "recreate");
            },
            [this](std::chrono::milliseconds wait) {
                // Whole seconds, rounded down: 15000 ms is written as "recreate in 15 s".
                asked.push_back("recreate in " + std::to_string(wait.count() / 1000) + " s");
            },
        };
    }
};

// A lost browser process takes the view with it and needs a new one, while a lost renderer needs
// just a reload. An unresponsive renderer and a lost GPU process must ask for nothing.
TEST(PageRecoveryTest, EachFailedProcessIsAnsweredByItsKind) {
    struct Case {
        COREWEBVIEW2_PROCESS_FAILED_KIND kind;
        std::vector<std::string> asked;
    } cases[] = {
        {COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, {"recreate"}},
        {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, {"reload"}},
        {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE, {}},
        {COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, {}},
    };
    for (const auto& c : cases) {
        test::TestSystem system;
        Recorder recorder;
        PageRecovery recovery(system, recorder.actions());
        recovery.process_failed(c.kind);
        EXPECT_EQ(recorder.asked, c.asked) << c.kind;
    }
}

// The budget is counted on the clock of the System the recovery is given.
TEST(PageRecoveryTest, TheCrashBudgetRunsOnTheSystemsClock) {
    struct Case {
        const char* name;
        std::chrono::minutes between;
        std::size_t reloads;
    } cases[] = {
        {"six at once", std::chrono::minutes(0), crash_budget},
        {"six a window apart", crash_window, crash_budget + 1},
    };
    for (const auto& c : cases) {
        test::TestSystem system;
        Recorder recorder;
        PageRecovery recovery(system, recorder.actions());
        // One failure more than the budget. With no time between them the last gets no reload;
        // with a whole window between them each finds the earlier ones expired, so all
        // crash_budget + 1 are answered.
        for (unsigned i = 0; i <= crash_budget; ++i) {
            recovery.process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
            system.advance(c.between);
        }
        EXPECT_EQ(recorder.asked, std::vector<std::string>(c.reloads, "reload")) << c.name;
    }
}

TEST(PageRecoveryTest, ARecoveryHeldBackIsMadeWhenTheUserComesBack) {
    const auto page = *url::parse("https://orenvaltis.com/read/");
    struct Case {
        const char* name;
        COREWEBVIEW2_PROCESS_FAILED_KIND kind;
        bool by_navigation;
        bool navigation_handled;
        std::string asked;
    } cases[] = {
        {"a lost page, window shown", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, false, false,
         "reload"},
        {"a lost engine, window shown", COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, false, false,
         "recreate"},
        // The page's own load brings a lost page back.
        {"a lost page, a page chosen", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, true, false, ""},
        {"a lost engine, a page chosen", COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, true, true,
         "recreate https://orenvaltis.com/read/"},
    };
    for (const auto& c : cases) {
        test::TestSystem system;
        Recorder recorder;
        PageRecovery recovery(system, recorder.actions());
        // Spends the budget and then fails once more, so that one recovery is held back when the
        // user acts.
        for (unsigned i = 0; i <= crash_budget; ++i)
            recovery.process_failed(c.kind);
        // Drops the requests made within the budget; what is compared below comes from the user's
        // return alone.
        recorder.asked.clear();
        // The result tells whether the recovery took the navigation over. A lost engine is made
        // anew on the chosen address and gives true; a lost page gives false, and the navigation
        // goes ahead by itself.
        if (c.by_navigation)
            EXPECT_EQ(recovery.navigation_requested(page), c.navigation_handled) << c.name;
        else
            recovery.window_shown();
        EXPECT_EQ(recorder.asked,
                  c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked})
            << c.name;
    }
}

// The first recreation and the four waits, doubling from 15 to 120 seconds, use up the budget. The
// last failure therefore schedules nothing, and the closing "recreate" comes from window_shown.
// The waits are only recorded: the test reports each failed attempt itself and moves the clock 30
// seconds between them.
TEST(PageRecoveryTest, AnEngineThatCannotBeMadeAnewIsTriedLaterAndWhenTheUserComesBack) {
    test::TestSystem system;
    Recorder recorder;
    PageRecovery recovery(system, recorder.actions());
    recovery.process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
    for (unsigned i = 1; i < crash_budget; ++i) {
        recovery.recreate_failed();
        system.advance(std::chrono::seconds(30));
    }
    recovery.recreate_failed();
    recovery.window_shown();
    EXPECT_EQ(recorder.asked, (std::vector<std::string>{"recreate", "recreate in 15 s", "recreate in 30 s",
                                                        "recreate in 60 s", "recreate in 120 s", "recreate"}));
}

}  // namespace
}  // namespace taviq::shell::win32
