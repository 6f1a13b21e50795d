#pragma once

#include <optional>

namespace taviq::shell {

// The keys a shortcut is made of, as far as the window's shortcuts need them.
enum class Key {
    F5,
    R,
    Plus,
    Equal,
    Minus,
    Digit0,
    KeypadAdd,
    KeypadSubtract,
    Keypad0,
    Left,
    Right,
    F,
    P,
    Other
};

// Held modifiers, any combination.
enum class Modifiers : unsigned { None = 0, Ctrl = 1, Shift = 2, Alt = 4 };
constexpr Modifiers operator|(Modifiers a, Modifiers b) {
    return static_cast<Modifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// What the window does for a shortcut, as a browser does.
enum class Command {
    Reload,
    ReloadBypassingCache,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Back,
    Forward,
    Find,
    Print,
};

// The command of a key pressed with exactly these modifiers, if any. Plus and minus count on
// their own keys and on the keypad, with or without the Shift that some layouts need for them.
std::optional<Command> shortcut_command(Key key, Modifiers modifiers);

// The mouse's own back and forward buttons.
enum class HistoryButton { Back, Forward };
Command mouse_command(HistoryButton button);

}  // namespace taviq::shell
