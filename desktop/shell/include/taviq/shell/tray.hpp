#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"

namespace taviq::shell {

class App;

enum class Enabled { No, Yes };
enum class Checked { No, Yes };

// Menu entries are shared by reference between the menu, the tray icon and the program.
class MenuItem {
public:
    virtual ~MenuItem() = default;
};

class CheckItem : public MenuItem {
public:
    virtual Result<> set_checked(bool checked) = 0;
};

class Menu {
public:
    virtual ~Menu() = default;
};

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Pressed, Released };

struct TrayEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    Kind kind = Kind::Click;
    MouseButton button = MouseButton::Left;     // Click and DoubleClick
    ButtonState state = ButtonState::Released;  // Click

    bool operator==(const TrayEvent&) const = default;
};

using MenuEventHandler = std::function<void(App&, std::string_view id)>;
using TrayEventHandler = std::function<void(App&, const TrayEvent&)>;

enum class MenuOnLeftClick { No, Yes };

struct TrayOptions {
    std::string id;
    const Image* icon = nullptr;
    std::string tooltip;
    std::shared_ptr<Menu> menu;
    MenuOnLeftClick menu_on_left_click = MenuOnLeftClick::No;
    MenuEventHandler on_menu_event;
    TrayEventHandler on_tray_event;
};

}  // namespace taviq::shell
