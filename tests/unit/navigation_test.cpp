/*
 * Checks two decisions, whether a page may move to an address and whether it may open a new
 * window, along with the addresses handed to the system's opener as a result. The fixture's tests
 * call the decision functions directly with a fixed home origin, while the last test goes through
 * a running Program and its main window. The opener's list grows across calls, so the table tests
 * empty it before each row.
 */
#include "window/navigation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.hpp"

namespace taviq::testing {
namespace {

// GoogleTest builds a new fixture for each test, so the opener's list and its fail flag start
// afresh. The app is constructed from system and registry, so those two must stay declared above
// it.
class NavigationTest : public ::testing::Test {
protected:
    shell::test::TestSystem system;
    shell::test::MemoryRegistry registry;
    TestApp app{system, registry};
    url::Origin home = url::origin_of(*url::parse("https://orenvaltis.com/?taviqapp"));

    // The text must parse: the result is dereferenced without a check.
    url::Url parsed(std::string_view text) { return *url::parse(text); }
};

TEST_F(NavigationTest, KeepsTheHomeOriginAndTheLocalSchemesAndSendsTheWebToTheBrowser) {
    struct Case {
        std::string target;
        bool allowed;
        std::vector<std::string> opened;
    };
    // A blob address is judged by the address inside it: the one holding the home origin is
    // allowed, the one with http in place of https is not. Refused addresses that are not http or
    // https reach no opener.
    const Case cases[] = {
        {"https://orenvaltis.com/read/?from=room#top", true, {}},
        {"https://orenvaltis.com:443/", true, {}},
        {"HTTPS://ORENVALTIS.COM/x", true, {}},
        {"http://orenvaltis.com/", false, {"http://orenvaltis.com/"}},
        {"https://orenvaltis.com:8443/", false, {"https://orenvaltis.com:8443/"}},
        {"https://www.orenvaltis.com/", false, {"https://www.orenvaltis.com/"}},
        {"https://example.com/a b?q=\xc3\xa9", false, {"https://example.com/a%20b?q=%C3%A9"}},
        {"about:blank", true, {}},
        {"about:srcdoc", true, {}},
        {"data:text/html,<p>hi</p>", true, {}},
        {"blob:https://orenvaltis.com/1f6c-42", true, {}},
        {"blob:http://orenvaltis.com/1f6c-42", false, {}},
        {"blob:https://example.com/1f6c-42", false, {}},
        {"blob:file:///C:/x", false, {}},
        {"blob:nothing", false, {}},
        {"mailto:room@orenvaltis.com", false, {}},
        {"tel:+3112345678", false, {}},
        {"file:///C:/Users/someone/page.html", false, {}},
        {"javascript:alert(1)", false, {}},
        {"ftp://orenvaltis.com/", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        app.open_with_system().opened.clear();
        EXPECT_EQ(decide_navigation(app, home, parsed(c.target)), c.allowed);
        EXPECT_EQ(app.open_with_system().opened, c.opened);
    }
}

// Both calls still answer false when the opener fails, and the count of 2 shows that each of them
// tried it once.
TEST_F(NavigationTest, AFailingOpenerChangesNothing) {
    app.open_with_system().fail = true;
    EXPECT_FALSE(decide_navigation(app, home, parsed("https://example.com/")));
    EXPECT_FALSE(decide_new_window(app, parsed("https://example.com/")));
    EXPECT_EQ(app.open_with_system().opened.size(), 2u);
}

// Even the home site and about:blank, which may be navigated to, are refused as new windows.
TEST_F(NavigationTest, NewWindowsAreAlwaysRefusedAndWebAddressesHandedOver) {
    struct Case {
        std::string target;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"https://orenvaltis.com/read/", {"https://orenvaltis.com/read/"}},
        {"http://example.com", {"http://example.com/"}},
        {"about:blank", {}},
        {"data:text/plain,x", {}},
        {"mailto:room@orenvaltis.com", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        app.open_with_system().opened.clear();
        EXPECT_FALSE(decide_new_window(app, parsed(c.target)));
        EXPECT_EQ(app.open_with_system().opened, c.opened);
    }
}

TEST(MainWindowNavigation, TheWindowStaysWhereItWasWhenALinkLeavesTheSite) {
    Program program;
    program.run([](TestApp& app) {
        TestWindow* window = app.window("main");
        EXPECT_TRUE(window->page_navigates("https://orenvaltis.com/room/"));
        EXPECT_FALSE(window->page_navigates("https://example.com/elsewhere"));
        EXPECT_FALSE(window->page_opens_window("https://orenvaltis.com/room/"));
        // Still the address of the first, allowed navigation: neither refused request moved the
        // page.
        EXPECT_EQ(window->page(), "https://orenvaltis.com/room/");
        EXPECT_EQ(app.open_with_system().opened,
                  (std::vector<std::string>{"https://example.com/elsewhere", "https://orenvaltis.com/room/"}));
    });
}

}  // namespace
}  // namespace taviq::testing
