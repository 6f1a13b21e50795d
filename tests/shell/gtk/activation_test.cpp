/*
 * Checks how a launch token is found and chosen: tokens are read out of a block of environment
 * entries, and the kind of display then decides which of them is of use.
 */
#include "gtk/activation.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace taviq::shell::gtk {
namespace {

TEST(ActivationTest, TokenForTheDisplay) {
    using enum DisplayKind;
    // Wayland prefers the activation token and falls back to the startup id. X11 takes the startup
    // id or nothing, and a display of another kind gets no token even when both are there.
    struct Case {
        const char* name;
        LaunchTokens tokens;
        DisplayKind display;
        std::optional<std::string> token;
    } cases[] = {
        {"Wayland takes the activation token", {"wl", "x"}, Wayland, "wl"},
        {"Wayland takes a startup id when that is all", {"", "x"}, Wayland, "x"},
        {"X11 takes the startup id", {"wl", "x"}, X11, "x"},
        {"X11 has no use for an activation token", {"wl", ""}, X11, std::nullopt},
        {"nothing given", {"", ""}, Wayland, std::nullopt},
        {"another display", {"wl", "x"}, Other, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(token_for(c.tokens, c.display), c.token) << c.name;
}

TEST(ActivationTest, LaunchTokensInAnEnvironmentBlock) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        // Entries are separated by NUL bytes, so the literals need the s suffix: built from a
        // plain pointer, the string would end at the first NUL. A value that is not UTF-8 is
        // dropped without losing the entry after it.
        std::string block;
        std::string activation_token, startup_id;
    } cases[] = {
        {"both", "HOME=/h\0XDG_ACTIVATION_TOKEN=a1\0DESKTOP_STARTUP_ID=s_TIME9\0"s, "a1", "s_TIME9"},
        {"the last entry without its NUL", "DESKTOP_STARTUP_ID=s"s, "", "s"},
        {"a name that only begins the same", "XDG_ACTIVATION_TOKENS=no\0MY_DESKTOP_STARTUP_ID=no\0"s, "", ""},
        {"not text", "XDG_ACTIVATION_TOKEN=\xff\xfe\0DESKTOP_STARTUP_ID=ok\0"s, "", "ok"},
        {"empty", ""s, "", ""},
    };
    for (const auto& c : cases) {
        const LaunchTokens tokens = launch_tokens_in(c.block);
        EXPECT_EQ(tokens.activation_token, c.activation_token) << c.name;
        EXPECT_EQ(tokens.startup_id, c.startup_id) << c.name;
    }
}

}  // namespace
}  // namespace taviq::shell::gtk
