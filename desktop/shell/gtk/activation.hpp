#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <string_view>

namespace taviq::shell::gtk {

// What a launcher gives a start of the program so that its window may come forward: an
// xdg-activation token on Wayland, a startup notification id on X11 (some launchers give both).
struct LaunchTokens {
    std::string activation_token;  // XDG_ACTIVATION_TOKEN
    std::string startup_id;        // DESKTOP_STARTUP_ID
};

// The keys under which a second start hands them to the running copy, as GApplication platform data.
inline constexpr const char* activation_token_key = "activation-token";
inline constexpr const char* startup_id_key = "desktop-startup-id";

enum class DisplayKind { Wayland, X11, Other };

// The token that brings a window forward on a display of that kind. GTK 4.8 on Wayland takes a
// startup id for an activation token, as launchers that set both give them the same value.
std::optional<std::string> token_for(const LaunchTokens& tokens, DisplayKind display);

// The launcher's tokens in an environment block as the kernel keeps it ("NAME=value", each ended by
// a NUL).
LaunchTokens launch_tokens_in(std::string_view environment_block);
// This process's, from the environment it was started with: GDK takes DESKTOP_STARTUP_ID out of the
// environment before main runs.
LaunchTokens launch_tokens_of_this_process();

DisplayKind display_kind(GdkDisplay* display);

// While it lives, the next window that comes forward on the display does so with the token; GTK
// 4.8 presents with the one its display holds. What the window did not use goes at the end, so that
// no later present carries a token the compositor has already taken.
class PresentationToken {
public:
    PresentationToken(GdkDisplay* display, std::optional<std::string> token);
    ~PresentationToken();
    PresentationToken(const PresentationToken&) = delete;
    PresentationToken& operator=(const PresentationToken&) = delete;

private:
    GdkDisplay* display_;
    bool set_ = false;
};

}  // namespace taviq::shell::gtk
