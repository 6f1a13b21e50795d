/*
 * Carries a launcher's token from the process environment to the GDK display. An environment block
 * is split into a LaunchTokens pair, token_for picks the one that suits the kind of display, and a
 * PresentationToken puts it on the GdkDisplay and clears it again when destroyed. An empty string
 * stands for "no token" throughout, up to token_for, which turns it into an empty optional.
 */
#include "gtk/activation.hpp"

#include <gdk/wayland/gdkwayland.h>
#include <gdk/x11/gdkx.h>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

std::optional<std::string> token_for(const LaunchTokens& tokens, DisplayKind display) {
    switch (display) {
        case DisplayKind::Wayland:
            if (!tokens.activation_token.empty())
                return tokens.activation_token;
            if (!tokens.startup_id.empty())
                return tokens.startup_id;
            return std::nullopt;
        case DisplayKind::X11:
            if (!tokens.startup_id.empty())
                return tokens.startup_id;
            return std::nullopt;
        case DisplayKind::Other:
            return std::nullopt;
    }
    return std::nullopt;
}

LaunchTokens launch_tokens_in(std::string_view block) {
    LaunchTokens tokens;
    while (!block.empty()) {
        const auto end = block.find('\0');
        // For the last entry, which may lack its NUL, `end` is npos and substr takes all that is
        // left.
        const std::string_view entry = block.substr(0, end);
        // The npos case is kept apart because npos + 1 wraps to 0: nothing would be removed and
        // the loop would not end.
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        // "DESKTOP_STARTUP_ID=abc" stores "abc" in startup_id; if a name occurs twice, the later
        // entry wins.
        for (auto [prefix, token] :
             {std::pair{std::string_view("XDG_ACTIVATION_TOKEN="), &tokens.activation_token},
              std::pair{std::string_view("DESKTOP_STARTUP_ID="), &tokens.startup_id}})
            if (entry.starts_with(prefix))
                *token = std::string(entry.substr(prefix.size()));
    }
    // Only text can travel as a string of the platform data.
    for (std::string* token : {&tokens.activation_token, &tokens.startup_id})
        if (!g_utf8_validate(token->data(), static_cast<gssize>(token->size()), nullptr) ||
            token->find('\0') != std::string::npos)
            token->clear();
    return tokens;
}

LaunchTokens launch_tokens_of_this_process() {
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents("/proc/self/environ", &contents, &length, nullptr))
        return {};
    // Frees the buffer on return; the tokens are copies, so they outlive it.
    GCharPtr owned(contents);
    return launch_tokens_in(std::string_view(contents, length));
}

DisplayKind display_kind(GdkDisplay* display) {
    if (display != nullptr && GDK_IS_WAYLAND_DISPLAY(display))
        return DisplayKind::Wayland;
    if (display != nullptr && GDK_IS_X11_DISPLAY(display))
        return DisplayKind::X11;
    return DisplayKind::Other;
}

PresentationToken::PresentationToken(GdkDisplay* display, std::optional<std::string> token)
    : display_(display) {
    // Without a token `set_` stays false, and the destructor leaves the display as it found it.
    if (!token)
        return;
    switch (display_kind(display)) {
        case DisplayKind::Wayland:
            gdk_wayland_display_set_startup_notification_id(display, token->c_str());
            set_ = true;
            break;
        case DisplayKind::X11:
            gdk_x11_display_set_startup_notification_id(display, token->c_str());
            set_ = true;
            break;
        case DisplayKind::Other:
            break;
    }
}

PresentationToken::~PresentationToken() {
    if (!set_)
        return;
    // `set_` is true only for a Wayland or an X11 display, so the other branch is X11.
    if (display_kind(display_) == DisplayKind::Wayland)
        gdk_wayland_display_set_startup_notification_id(display_, nullptr);
    else
        gdk_x11_display_set_startup_notification_id(display_, nullptr);
}

}  // namespace taviq::shell::gtk
