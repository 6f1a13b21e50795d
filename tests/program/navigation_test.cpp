/*
 * Tests what becomes of an address that a page wants to move to or open in a new window: it stays
 * in the window, goes to the system's browser, or goes nowhere. The tests go from the bare
 * verdicts, through the decisions that carry them out, to the main window of a started program.
 * Decisions for both kinds of request draw on one HandOffLimit, which restrains what a page can
 * open without a new user's action. The test system's clock moves only when a test advances it, so
 * the periods are exact.
 */
#include "window/navigation.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program.hpp"
#include "window/hand_off_limit.hpp"

namespace taviq::testing {
namespace {

using shell::Gesture;
using shell::Initiator;
using shell::UserAction;

// GoogleTest builds a new fixture for each test, so the limit, the action numbers and the list of
// opened addresses start anew every time. Both helpers return whether the engine may go on by
// itself; what went to the browser shows in opened().
class NavigationTest : public ::testing::Test {
protected:
    shell::test::TestSystem system;
    shell::test::MemoryRegistry registry;
    TestApp app{system, registry};
    HandOffLimit limit;
    url::Origin home = url::origin_of(*url::parse("https://orenvaltis.com/?taviqapp"));

    // Each a user's action of its own, unless `action` names one.
    bool navigates(std::string_view target, Gesture gesture = Gesture::User,
                   Initiator initiator = Initiator::Page, std::optional<UserAction> action = {}) {
        // By default every call counts as a new user's action, which goes out whatever the limit
        // holds. A test about the limit must pass Gesture::None or name one action for several
        // calls.
        return decide_navigation(app, home, limit,
                                 {.target = target,
                                  .gesture = gesture,
                                  .initiator = initiator,
                                  .action = action ? *action : fresh()});
    }
    bool opens_window(std::string_view target, Gesture gesture = Gesture::User,
                      std::optional<UserAction> action = {}) {
        return decide_new_window(app, limit,
                                 {.target = target, .gesture = gesture, .action = action ? *action : fresh()});
    }
    // Counts up before use, so the first action is 1 and later ones are always higher. The order
    // matters, because the limit treats a lower number than the last as an action already spent.
    UserAction fresh() { return UserAction{++actions}; }
    std::uint64_t actions = 0;
    std::vector<std::string>& opened() { return app.open_with_system().opened; }
};

TEST_F(NavigationTest, KeepsTheHomeOriginAndTheLocalSchemesAndSendsTheWebToTheBrowser) {
    struct Case {
        std::string target;
        Verdict page;
        Verdict new_window;
    };
    // An origin is scheme, host and port together: ":443" written out is still the home, while
    // "http" with port 443 is not. A blob address is judged by the address inside it, so the https
    // one of the home stays and the http one goes nowhere. A new window never stays, which sends
    // even the home's own pages to the browser.
    const Case cases[] = {
        {"https://orenvaltis.com/read/?from=room#top", Verdict::Stay, Verdict::Browser},
        {"https://orenvaltis.com:443/", Verdict::Stay, Verdict::Browser},
        {"HTTPS://ORENVALTIS.COM/x", Verdict::Stay, Verdict::Browser},
        {"http://orenvaltis.com/", Verdict::Browser, Verdict::Browser},
        {"http://orenvaltis.com:443/", Verdict::Browser, Verdict::Browser},  // the home's port, another scheme
        {"https://orenvaltis.com:8443/", Verdict::Browser, Verdict::Browser},
        {"https://www.orenvaltis.com/", Verdict::Browser, Verdict::Browser},
        {"about:blank", Verdict::Stay, Verdict::Nowhere},
        {"about:srcdoc", Verdict::Stay, Verdict::Nowhere},
        {"data:text/html,<p>hi</p>", Verdict::Stay, Verdict::Nowhere},
        {"blob:https://orenvaltis.com/1f6c-42", Verdict::Stay, Verdict::Nowhere},
        {"blob:http://orenvaltis.com/1f6c-42", Verdict::Nowhere, Verdict::Nowhere},
        {"blob:https://example.com/1f6c-42", Verdict::Nowhere, Verdict::Nowhere},
        {"blob:file:///C:/x", Verdict::Nowhere, Verdict::Nowhere},
        {"blob:nothing", Verdict::Nowhere, Verdict::Nowhere},
        {"mailto:room@orenvaltis.com", Verdict::Nowhere, Verdict::Nowhere},
        {"tel:+3112345678", Verdict::Nowhere, Verdict::Nowhere},
        {"file:///C:/Users/someone/page.html", Verdict::Nowhere, Verdict::Nowhere},
        {"javascript:alert(1)", Verdict::Nowhere, Verdict::Nowhere},
        {"ftp://orenvaltis.com/", Verdict::Nowhere, Verdict::Nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const url::Url target = *url::parse(c.target);
        // The verdicts look at addresses alone. Gesture, initiator and limit come in only with
        // decide_navigation and decide_new_window.
        EXPECT_EQ(navigation_verdict(home, target), c.page);
        EXPECT_EQ(new_window_verdict(target), c.new_window);
    }
}

TEST_F(NavigationTest, CarriesOutEachVerdictWithTheSerialisedAddress) {
    struct Case {
        std::string target;
        bool allowed;
        std::vector<std::string> opened;
    };
    // The opener gets the parsed address written out again, not the text of the page: the space
    // becomes %20 and the two bytes of the accented letter become %C3%A9.
    const Case cases[] = {
        {"https://orenvaltis.com/read/", true, {}},
        {"https://example.com/a b?q=\xc3\xa9", false, {"https://example.com/a%20b?q=%C3%A9"}},
        {"mailto:room@orenvaltis.com", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        opened().clear();
        EXPECT_EQ(navigates(c.target), c.allowed);
        EXPECT_EQ(opened(), c.opened);
    }
    opened().clear();
    EXPECT_FALSE(opens_window("https://orenvaltis.com/read/"));
    EXPECT_FALSE(opens_window("about:blank"));
    // Both new windows are refused to the engine, but only the web address reaches the opener. The
    // list is compared whole, so a hand-off of about:blank would show here.
    EXPECT_EQ(opened(), std::vector<std::string>{"https://orenvaltis.com/read/"});
}

TEST_F(NavigationTest, AnAddressThatDoesNotParseIsRefusedAndOpensNothing) {
    const std::string cases[] = {
        "",                       // the engine reported none, or text that is not valid
        "http://[::1",            // an IPv6 host without its bracket
        "https://\xef\xbf\xbd/",  // a host of U+FFFD only
        "https://exa mple.com/",  // a space in the host
        "https://orenvaltis.com:65536/",
        "http://",
        "not an address",
        "https://orenvaltis.com\xff/",  // not UTF-8
    };
    // Each call carries a user's gesture and an action of its own, so the limit cannot be what
    // holds these back. Only the failed parse can.
    for (const auto& target : cases) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(navigates(target));
        EXPECT_FALSE(opens_window(target));
    }
    EXPECT_EQ(opened(), std::vector<std::string>{});
}

TEST_F(NavigationTest, AFrameOfAnotherOriginMovesThePageOnlyUnderAUsersGesture) {
    struct Case {
        std::string target;
        Gesture gesture;
        Initiator initiator;
        bool allowed;
        std::vector<std::string> opened;
    };
    // Without a gesture, a frame of another origin can neither move the page to its own home nor
    // open the browser. With one, it is treated like the page itself. The page needs no gesture
    // for either, but its hand-offs to the browser then count against the limit.
    const Case cases[] = {
        {"https://example.com/", Gesture::None, Initiator::FrameOfAnotherOrigin, false, {}},
        {"https://orenvaltis.com/", Gesture::None, Initiator::FrameOfAnotherOrigin, false, {}},
        {"https://example.com/",
         Gesture::User,
         Initiator::FrameOfAnotherOrigin,
         false,
         {"https://example.com/"}},
        {"https://orenvaltis.com/", Gesture::User, Initiator::FrameOfAnotherOrigin, true, {}},
        {"https://orenvaltis.com/", Gesture::None, Initiator::Page, true, {}},
        {"https://example.com/", Gesture::None, Initiator::Page, false, {"https://example.com/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        opened().clear();
        // A new limit for each case, so that no hand-off of an earlier row can decide a later one.
        limit = {};
        EXPECT_EQ(navigates(c.target, c.gesture, c.initiator), c.allowed);
        EXPECT_EQ(opened(), c.opened);
    }
}

TEST_F(NavigationTest, AFailingOpenerChangesNothing) {
    app.open_with_system().fail = true;
    EXPECT_FALSE(navigates("https://example.com/"));
    EXPECT_FALSE(opens_window("https://example.com/"));
    // The test opener notes the address before it fails, so two entries show that both calls were
    // tried. A failure must not turn into permission to load the address in the window.
    EXPECT_EQ(opened().size(), 2u);
}

TEST(HandOffLimit, AdmitsAShortBurstOfUnpromptedHandOffs) {
    using shell::Instant;
    struct Case {
        const char* name;
        std::vector<Instant> unprompted;
        Instant now;
        bool allowed;
    };
    // Two unprompted hand-offs are allowed in any ten seconds. With earlier ones at 0s and 1s, a
    // third is refused at 10s less 1ns, since both still count. At 10s exactly the older one has
    // lapsed, one is left, and the request passes. Instants later than now count as recent, so a
    // clock read too early cannot widen the burst.
    const Case cases[] = {
        {"none before", {}, Instant(0s), true},
        {"one before", {Instant(0s)}, Instant(1s), true},
        {"two within the period", {Instant(0s), Instant(1s)}, Instant(2s), false},
        {"at once, two before", {Instant(5s), Instant(5s)}, Instant(5s), false},
        {"just within", {Instant(0s), Instant(1s)}, Instant(10s) - 1ns, false},
        {"the older one a period ago", {Instant(0s), Instant(1s)}, Instant(10s), true},
        {"in any order", {Instant(9s), Instant(0s)}, Instant(10s), true},
        {"both long ago", {Instant(0s), Instant(1s)}, Instant(1h), true},
        {"a clock read before them", {Instant(20s), Instant(21s)}, Instant(10s), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(may_hand_off(c.unprompted, c.now), c.allowed);
    }
}

// Requests in a row, all at one instant, and which of them may hand off: a user's action hands off
// once as the user's, whatever came before; the rest of it meets the limit with the page's own.
TEST(HandOffLimit, OneUsersActionHandsOffOnceAsTheUsers) {
    struct Request {
        Gesture gesture;
        std::uint64_t action;
    };
    constexpr Request page{Gesture::None, 0};
    const auto user = [](std::uint64_t action) { return Request{Gesture::User, action}; };
    struct Case {
        const char* name;
        std::vector<Request> requests;
        std::vector<bool> admitted;
    };
    // Five requests of action 1: the first passes as the user's, the next two fill the burst of
    // two, and the last two are refused. After action 2, requests of action 1 are no longer new
    // and use the burst as well. Action 0 passes as a first action too, so zero cannot serve as a
    // mark for "none yet".
    const Case cases[] = {
        {"one action, five requests", {user(1), user(1), user(1), user(1), user(1)}, {1, 1, 1, 0, 0}},
        {"five actions", {user(1), user(2), user(3), user(4), user(5)}, {1, 1, 1, 1, 1}},
        {"a user's after the page's burst", {page, page, user(1), user(2), page}, {1, 1, 1, 1, 0}},
        {"the rest of an action after the page's burst", {page, page, user(1), user(1)}, {1, 1, 1, 0}},
        {"the page's after an action's rest", {user(1), user(1), user(1), page}, {1, 1, 1, 0}},
        {"an earlier action's late request", {user(2), user(1), user(1), user(1)}, {1, 1, 1, 0}},
        {"the first action of all numbered zero", {user(0), user(0), user(1)}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandOffLimit limit;
        std::vector<bool> admitted;
        // The instant is the same throughout, so no hand-off lapses and the order of requests
        // alone decides.
        for (const Request& request : c.requests)
            admitted.push_back(limit.admit(request.gesture, UserAction{request.action}, shell::Instant(5s)));
        EXPECT_EQ(admitted, c.admitted);
    }
}

TEST_F(NavigationTest, APageOpensTheBrowserByItselfOnlyInAShortBurst) {
    // Ten moves by a script in a row, navigations and new windows alike: the first two go out.
    for (int i = 0; i < 10; ++i) {
        const std::string target = "https://example.com/" + std::to_string(i);
        // Even numbers navigate and odd ones open a window, so the two that go out are one of each
        // kind. The call returns false for all ten, since a hand-off and a refusal both keep the
        // address out of the window.
        EXPECT_FALSE(i % 2 == 0 ? navigates(target, Gesture::None) : opens_window(target, Gesture::None));
        system.advance(100ms);
    }
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.com/0", "https://example.com/1"}));
    // A user's clicks right after still go out, and do not use up the burst.
    opened().clear();
    EXPECT_FALSE(navigates("https://example.com/click"));
    EXPECT_FALSE(opens_window("https://example.com/popup"));
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.com/click", "https://example.com/popup"}));
    // Ten seconds after the first two the page may again: the moves above came 100 ms apart.
    opened().clear();
    // The ten moves took one second, so the clock now stands 10.1s after the first and exactly 10s
    // after the second, and both have lapsed. The refused moves, the latest 9.2s ago, and the two
    // clicks, 9.1s ago, are still within the period. Both addresses below go out only because none
    // of those was counted.
    system.advance(9s + 100ms);
    EXPECT_FALSE(navigates("https://example.com/later", Gesture::None));
    EXPECT_FALSE(navigates("https://example.com/again", Gesture::None));
    EXPECT_FALSE(navigates("https://example.com/third", Gesture::None));
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.com/later", "https://example.com/again"}));
}

TEST_F(NavigationTest, OneClickOpensTheBrowserOnceAsTheUsersAndTheRestOnlyInTheBurst) {
    // A handler that opens a hundred windows, and one that follows ten outside links.
    const UserAction click = fresh();
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(opens_window("https://example.com/popup" + std::to_string(i), Gesture::User, click));
    // The clock has not moved, so the burst is still full. The new action gets link0 out, and the
    // nine links after it find no room.
    const UserAction next = fresh();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(
            navigates("https://example.com/link" + std::to_string(i), Gesture::User, Initiator::Page, next));
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.com/popup0", "https://example.com/popup1",
                                                  "https://example.com/popup2", "https://example.com/link0"}));
}

TEST(MainWindowNavigation, TheWindowStaysWhereItWasWhenALinkLeavesTheSite) {
    Program program;
    program.run([](TestApp& app) {
        TestWindow* window = app.window("main");
        EXPECT_TRUE(window->page_navigates("https://orenvaltis.com/room/"));
        EXPECT_FALSE(window->page_navigates("https://example.com/elsewhere"));
        EXPECT_FALSE(window->page_navigates("http://[::1"));
        // The home's own address in a new window goes to the browser too, while the page of the
        // main window stays put.
        EXPECT_FALSE(window->page_opens_window("https://orenvaltis.com/room/"));
        EXPECT_EQ(window->page(), "https://orenvaltis.com/room/");
        EXPECT_EQ(app.open_with_system().opened,
                  (std::vector<std::string>{"https://example.com/elsewhere", "https://orenvaltis.com/room/"}));
    });
}

TEST(MainWindowNavigation, NavigationsAndNewWindowsOfTheWindowShareOneLimit) {
    Program program;
    program.run([](TestApp& app) {
        TestWindow* window = app.window("main");
        EXPECT_FALSE(window->page_navigates("https://example.com/1", Gesture::None));
        // This new window takes the second place in the burst, after the navigation above. With a
        // count for each kind, the third and fourth requests would also have gone out.
        EXPECT_FALSE(window->page_opens_window("https://example.com/2", Gesture::None));
        EXPECT_FALSE(window->page_opens_window("https://example.com/3", Gesture::None));
        EXPECT_FALSE(window->page_navigates("https://example.com/4", Gesture::None));
        EXPECT_EQ(app.open_with_system().opened,
                  (std::vector<std::string>{"https://example.com/1", "https://example.com/2"}));
    });
}

}  // namespace
}  // namespace taviq::testing
