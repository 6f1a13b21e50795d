/*
 * Starts the whole program on the test shell with different values of TAVIQ_URL and checks where
 * the main window opens, or that start-up stops. Each case makes its own Program, sets the
 * variable before run, and looks at the window in the callback that runs once setup is done.
 * Errors and the journal are read after run has returned.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "program.hpp"
#include "taviq/url/origin.hpp"

namespace taviq::testing {
namespace {

TEST(HomeAddress, TheWindowOpensTheResolvedHomeAddressWithTheMarkerQuery) {
    struct Case {
        const char* name;
        std::optional<std::string> taviq_url;  // nullopt: unset
        std::string first_address;
    };
    // The marker replaces the whole query and keeps the fragment: "?x=1&y=2#part" becomes
    // "?taviqapp#part". Text that is not UTF-8 counts as unset, so the default home opens and no
    // error is reported.
    const Case cases[] = {
        {"unset", std::nullopt, "https://orenvaltis.com/?taviqapp"},
        {"not valid text", std::string("https://example.com/\xff"), "https://orenvaltis.com/?taviqapp"},
        {"spaces and upper case", "  HTTPS://OrenValtis.COM/Room  ", "https://orenvaltis.com/Room?taviqapp"},
        {"path, query and fragment", "https://orenvaltis.com/a/b?x=1&y=2#part",
         "https://orenvaltis.com/a/b?taviqapp#part"},
        {"default port written out", "https://orenvaltis.com:443", "https://orenvaltis.com/?taviqapp"},
        {"local http", "http://127.0.0.1:8123/", "http://127.0.0.1:8123/?taviqapp"},
        // The parser reads the host as a scheme and the port as an opaque path.
        {"host:port without scheme", "localhost:8080", "localhost:8080?taviqapp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        if (c.taviq_url)
            program.platform.system_.set_environment("TAVIQ_URL", *c.taviq_url);
        program.run([&](TestApp& app) {
            // A failed ASSERT leaves only this callback, so the check of the errors after run
            // still takes place.
            ASSERT_TRUE(app.window("main"));
            EXPECT_EQ(app.window("main")->options().first_address.href(), c.first_address);
            EXPECT_EQ(app.window("main")->page(), c.first_address);
            // The origin the window's page is kept on goes with the window's description.
            const auto& options = app.window("main")->options();
            EXPECT_EQ(options.home_origin.serialize(), url::origin_of(options.first_address).serialize());
        });
        EXPECT_TRUE(program.platform.errors.empty());
    }
}

TEST(HomeAddress, ARejectedValueEndsStartUpBeforeWindowAndTray) {
    struct Case {
        std::string value;
        std::string error_line;
    };
    // An empty value is set and therefore rejected, while an unset one gives the default home.
    // "orenvaltis.com" has no colon and so no scheme, unlike "localhost:8080" above. 65536 is one
    // past the highest port.
    const Case cases[] = {
        {"", "TAVIQ_URL is not an address: missing-scheme-non-relative-URL"},
        {"orenvaltis.com", "TAVIQ_URL is not an address: missing-scheme-non-relative-URL"},
        {"https://orenvaltis.com:65536/", "TAVIQ_URL is not an address: port-out-of-range"},
        {"https://exa mple.com/", "TAVIQ_URL is not an address: domain-invalid-code-point"},
    };
    for (const auto& [value, error_line] : cases) {
        SCOPED_TRACE(value);
        Program program;
        program.platform.system_.set_environment("TAVIQ_URL", value);
        EXPECT_NE(program.run(), 0);
        // Comparing the whole list also proves that the failure is reported once, with nothing
        // after it.
        EXPECT_EQ(program.platform.errors, std::vector<std::string>{error_line});
        for (const auto& line : program.platform.journal) {
            EXPECT_NE(line, "window main");
            EXPECT_NE(line, "tray taviq");
        }
    }
}

TEST(HomeAddress, TheHomeOriginIsTheResolvedAddresssOrigin) {
    Program program;
    program.platform.system_.set_environment("TAVIQ_URL", "http://127.0.0.1:8123/start");
    program.run([](TestApp& app) {
        TestWindow* window = app.window("main");
        EXPECT_TRUE(window->page_navigates("http://127.0.0.1:8123/other?x#y"));
        // With TAVIQ_URL set, the default home is a foreign site like any other.
        EXPECT_FALSE(window->page_navigates("https://orenvaltis.com/"));
        // Only the port differs, 8124 against 8123, and that is enough for another origin.
        EXPECT_FALSE(window->page_navigates("http://127.0.0.1:8124/"));
        // The two refused moves leave the page at the last one allowed.
        EXPECT_EQ(window->page(), "http://127.0.0.1:8123/other?x#y");
    });
}

}  // namespace
}  // namespace taviq::testing
