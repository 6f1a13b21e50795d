#pragma once

namespace taviq::shell {

// What every backend's web view allows the page, each in its own engine's terms.

// Media may start playing, sound and all, without a click or key on the page first.
enum class Autoplay { NeedsUserGesture, WithoutUserGesture };
inline constexpr Autoplay autoplay = Autoplay::WithoutUserGesture;

}  // namespace taviq::shell
