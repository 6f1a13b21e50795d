#include "app.hpp"

#include <span>
#include <variant>

#include "relaunch.hpp"
#include "taviq/shell/registry_autostart.hpp"
#include "wide_text.hpp"

namespace taviq::shell::win32 {

Win32App::Win32App(ProcessSystem& system, Builder builder, Context context)
    : system_(system), builder_(std::move(builder)), context_(std::move(context)) {}

Win32App::~Win32App() {
    clean_up();
}

Result<> Win32App::initialise() {
    if (!com_.initialised())
        return failure("could not join a single-threaded COM apartment");
    for (const AddOn& add_on : builder_.add_ons()) {
        if (const auto* single = std::get_if<SingleInstance>(&add_on)) {
            claim_.emplace(claim_single_instance(context_.identifier, *this, single->on_second_start,
                                                 system_.wide_arguments()));
        } else if (const auto* login = std::get_if<StartAtLogin>(&add_on)) {
            auto path = executable_path();
            if (!path)
                return std::unexpected(path.error());
            autostart_ = std::make_unique<RegistryAutostart>(
                registry_, RegistryAutostart::Settings{context_.product_name, from_wide_lossy(*path),
                                                       login->launch_arguments});
        }
        // Opening with the system needs no initialisation.
    }
    return {};
}

int Win32App::run() {
    if (const auto& setup = builder_.setup_step()) {
        // The program has written its line about the failure.
        if (!setup(*this))
            return 1;
    }
    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got < 0 ? 1 : static_cast<int>(message.wParam);
}

Result<> Win32App::create_window(WindowOptions options) {
    if (window(options.label) != nullptr)
        return failure("a window labelled " + options.label + " exists already");
    auto created = MainWindow::create(
        std::move(options),
        MainWindow::Setup{this, &builder_.window_event_rule(), context_.identifier, context_.assets});
    if (!created)
        return std::unexpected(created.error());
    windows_.push_back(std::move(*created));
    return {};
}

Window* Win32App::window(std::string_view label) {
    for (const auto& window : windows_) {
        if (window->label() == label)
            return window.get();
    }
    return nullptr;
}

Result<std::shared_ptr<MenuItem>> Win32App::create_item(std::string id, std::string text, bool enabled) {
    return std::make_shared<PlainEntry>(MenuEntry{MenuEntry::Kind::Item, std::move(id), to_wide_lossy(text),
                                                  enabled, false, next_menu_command()});
}

Result<std::shared_ptr<CheckItem>> Win32App::create_check_item(std::string id, std::string text, bool enabled,
                                                               bool checked) {
    return std::make_shared<CheckEntry>(MenuEntry{MenuEntry::Kind::Check, std::move(id), to_wide_lossy(text),
                                                  enabled, checked, next_menu_command()});
}

Result<std::shared_ptr<MenuItem>> Win32App::create_separator() {
    MenuEntry separator;
    separator.kind = MenuEntry::Kind::Separator;
    return std::make_shared<PlainEntry>(std::move(separator));
}

Result<std::shared_ptr<Menu>> Win32App::create_menu(std::vector<std::shared_ptr<MenuItem>> entries) {
    auto menu = PopupMenu::create(std::move(entries));
    if (!menu)
        return std::unexpected(menu.error());
    return std::shared_ptr<Menu>(std::move(*menu));
}

Result<> Win32App::build_tray(TrayOptions options) {
    auto tray = TrayIcon::create(*this, std::move(options));
    if (!tray)
        return std::unexpected(tray.error());
    tray_ = std::move(*tray);
    return {};
}

void Win32App::exit(int status) {
    PostQuitMessage(status);
}

void Win32App::clean_up() {
    tray_.reset();
    claim_.reset();
}

void Win32App::restart() {
    clean_up();
    const auto& arguments = system_.wide_arguments();
    // Without an executable to start there is nothing to leave running: this copy ends all the same.
    start_again(std::span(arguments).subspan(arguments.empty() ? 0 : 1));
    ExitProcess(0);
}

}  // namespace taviq::shell::win32
