#pragma once

namespace taviq::shell {

// What every backend's web view allows the page, each in its own engine's terms.

// Media may start playing, sound and all, without a click or key on the page first.
enum class Autoplay { NeedsUserGesture, WithoutUserGesture };
inline constexpr Autoplay autoplay = Autoplay::WithoutUserGesture;

// The engine's developer tools (its inspector, with the keys and the menu entry that open it) are
// for a build made to debug the program, never for one shipped to users.
enum class DeveloperTools { Off, On };
inline constexpr DeveloperTools developer_tools =
    TAVIQ_DEVELOPER_TOOLS ? DeveloperTools::On : DeveloperTools::Off;

}  // namespace taviq::shell
