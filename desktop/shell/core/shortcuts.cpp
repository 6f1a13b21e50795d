#include "taviq/shell/shortcuts.hpp"

#include <array>

namespace taviq::shell {
namespace {

struct Shortcut {
    Key key;
    Modifiers modifiers;
    Command command;
};

constexpr auto ctrl = Modifiers::Ctrl;
constexpr auto ctrl_shift = Modifiers::Ctrl | Modifiers::Shift;

constexpr std::array shortcuts{
    Shortcut{Key::F5, Modifiers::None, Command::Reload},
    Shortcut{Key::R, ctrl, Command::Reload},
    Shortcut{Key::R, ctrl_shift, Command::ReloadBypassingCache},
    Shortcut{Key::F5, ctrl, Command::ReloadBypassingCache},
    Shortcut{Key::F5, Modifiers::Shift, Command::ReloadBypassingCache},
    Shortcut{Key::Plus, ctrl, Command::ZoomIn},
    Shortcut{Key::Plus, ctrl_shift, Command::ZoomIn},
    Shortcut{Key::Equal, ctrl, Command::ZoomIn},
    Shortcut{Key::KeypadAdd, ctrl, Command::ZoomIn},
    Shortcut{Key::Minus, ctrl, Command::ZoomOut},
    Shortcut{Key::KeypadSubtract, ctrl, Command::ZoomOut},
    Shortcut{Key::Digit0, ctrl, Command::ZoomReset},
    Shortcut{Key::Keypad0, ctrl, Command::ZoomReset},
    Shortcut{Key::Left, Modifiers::Alt, Command::Back},
    Shortcut{Key::Right, Modifiers::Alt, Command::Forward},
    Shortcut{Key::F, ctrl, Command::Find},
    Shortcut{Key::P, ctrl, Command::Print},
};

}  // namespace

std::optional<Command> shortcut_command(Key key, Modifiers modifiers) {
    for (const auto& shortcut : shortcuts)
        if (shortcut.key == key && shortcut.modifiers == modifiers)
            return shortcut.command;
    return std::nullopt;
}

Command mouse_command(HistoryButton button) {
    return button == HistoryButton::Back ? Command::Back : Command::Forward;
}

}  // namespace taviq::shell
