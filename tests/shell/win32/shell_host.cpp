// A small program on the Win32 shell without a main window: the single-instance claim, start at
// login and the tray with its seven entries. It writes what the shell delivers to the error stream,
// one line an event, for the test scripts to read.

#include <windows.h>

#include <string>
#include <vector>

#include "taviq/shell/app.hpp"
#include "win32/platform.hpp"

namespace {

using namespace taviq::shell;

// The separator goes in only once something has been collected, so {"a", "b"} gives "a|b" and an
// empty list gives an empty string. An empty piece in the middle still shows, as in "a||b", but
// empty pieces at the front leave no mark.
std::string join(const std::vector<std::string>& pieces) {
    std::string joined;
    for (const auto& piece : pieces)
        joined += (joined.empty() ? "" : "|") + piece;
    return joined;
}

// The kind and the button serve as indexes into the two tables, so the words must stay in the
// order of the enumerators. A left button going down gives "tray click left pressed", a double
// click "tray double-click left" and the pointer's arrival "tray enter".
std::string describe(const TrayEvent& event) {
    static constexpr const char* kinds[] = {"click", "double-click", "enter", "move", "leave"};
    static constexpr const char* buttons[] = {"left", "right", "middle"};
    std::string text = std::string("tray ") + kinds[static_cast<int>(event.kind)];
    if (event.kind == TrayEvent::Kind::Click || event.kind == TrayEvent::Kind::DoubleClick) {
        text += std::string(" ") + buttons[static_cast<int>(event.button)];
    }
    if (event.kind == TrayEvent::Kind::Click) {
        text += event.state == ButtonState::Pressed ? " pressed" : " released";
    }
    return text;
}

// A 16-pixel square, opaque in its middle.
Image icon() {
    // Zeroed bytes have alpha 0, so whatever the loops leave alone is transparent.
    Image image{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0)};
    for (std::uint32_t y = 4; y < 12; ++y) {
        for (std::uint32_t x = 4; x < 12; ++x) {
            // Rows follow one another at four bytes a pixel: the first one painted, x 4 and y 4,
            // starts at byte (4 * 16 + 4) * 4 = 272. Red and alpha are set; green and blue stay 0.
            std::uint8_t* pixel = &image.rgba[(y * 16 + x) * 4];
            pixel[0] = 200;
            pixel[3] = 255;
        }
    }
    return image;
}

}  // namespace

// The exit code tells the scripts how far the program came: 2 when the build failed, 1 when the
// run ended in an error, otherwise the value of the run. The handlers hold references to locals of
// this function, so those are declared before the app and outlive it.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    taviq::shell::win32::Win32Platform platform;
    auto say = [&platform](const std::string& line) { platform.write_error(line); };
    const Image image = icon();

    Builder builder;
    builder.add_on(
        SingleInstance{[&](App&, const std::vector<std::string>& arguments, const std::string& directory) {
            say("second-start directory=" + directory + " arguments=" + join(arguments));
        }});
    builder.add_on(StartAtLogin{{"--hidden"}});
    builder.add_on(OpenWithSystem{});
    builder.setup([&](App& app) -> Result<> {
        std::vector<std::shared_ptr<MenuItem>> entries;
        std::shared_ptr<CheckItem> boot;
        // A row with an empty id stands for a separator; the rows are in the order of the menu.
        for (const auto& [id, text] :
             std::vector<std::pair<std::string, std::string>>{{"room", "Open the room"},
                                                              {"lees", "Open Read"},
                                                              {"", ""},
                                                              {"boot", "Start with Windows"},
                                                              {"", ""},
                                                              {"restart", "Restart TAVIQ"},
                                                              {"quit", "Quit TAVIQ"}}) {
            if (id.empty()) {
                entries.push_back(*app.create_separator());
            } else if (id == "boot") {
                // The first mark comes from the registration itself; a query that fails counts as
                // off.
                boot = *app.create_check_item(
                    id, text, Enabled::Yes,
                    app.autostart().is_enabled().value_or(false) ? Checked::Yes : Checked::No);
                entries.push_back(boot);
            } else {
                entries.push_back(*app.create_item(id, text, Enabled::Yes));
            }
        }
        auto menu = app.create_menu(std::move(entries));
        if (!menu)
            return pass_up(menu);
        TrayOptions tray;
        tray.id = "taviq";
        // The tray gets a pointer, not a copy, so the image has to stay in the frame of wWinMain
        // and not in this lambda.
        tray.icon = &image;
        tray.tooltip = "TAVIQ: the room of Oren Valtis";
        tray.menu = *menu;
        tray.on_tray_event = [&](App&, const TrayEvent& event) {
            if (event.kind != TrayEvent::Kind::Move)
                say(describe(event));
        };
        // The check item is captured by value because the local pointer ends with the setup, while
        // the handler runs later.
        tray.on_menu_event = [&, boot](App& handler_app, std::string_view id) {
            say("menu " + std::string(id));
            if (id == "quit")
                handler_app.exit(0);
            if (id == "restart")
                (void)handler_app.restart();
            if (id == "boot") {
                auto& autostart = handler_app.autostart();
                // The click asks for the opposite of the registered state, not of the mark. A
                // failed query reads as off, so the click then enables.
                const bool on = !autostart.is_enabled().value_or(false);
                (void)(on ? autostart.enable() : autostart.disable());
                // The mark follows what is registered after the attempt: if enabling failed and
                // the query says off, it stays off. The wished state counts only when the query
                // itself fails.
                boot->set_checked(autostart.is_enabled().value_or(on));
            }
        };
        if (auto built = app.build_tray(std::move(tray)); !built)
            return built;
        std::vector<std::string> arguments;
        for (const auto& argument : app.system().arguments())
            arguments.push_back(argument.value_or("<invalid>"));
        // This line comes after the tray is built, so a script that has read it can count on the
        // icon and its menu.
        say("ready arguments=" + join(arguments));
        return {};
    });

    auto app = platform.build(std::move(builder), Context{"TAVIQ", "1.0.4", "com.orenvaltis.taviq", {}, image});
    if (!app) {
        say("could not build: " + app.error().message);
        return 2;
    }
    // No window here can fail late.
    return (*app)->run().value_or(1);
}
