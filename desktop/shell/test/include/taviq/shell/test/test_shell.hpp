#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/app_base.hpp"
#include "taviq/shell/platform.hpp"
#include "taviq/shell/registry_autostart.hpp"
#include "taviq/shell/test/memory_registry.hpp"

namespace taviq::shell::test {

// Everything the program asked of the shell, in order, as short lines ("window main",
// "is_enabled", "item room", "tray taviq", "error ...").
using Journal = std::vector<std::string>;

// The process's arguments, environment and monotonic clock, all set by the test.
class TestSystem final : public System {
public:
    TestSystem();

    const std::vector<std::optional<std::string>>& arguments() const override { return arguments_; }
    // Values are raw bytes, as a process inherits them; one that is not UTF-8 is not valid text.
    std::optional<std::string> environment(std::string_view name) const override;
    Instant now() const override { return now_; }

    void set_arguments(std::vector<std::optional<std::string>> arguments) { arguments_ = std::move(arguments); }
    void set_environment(std::string name, std::string value) {
        environment_[std::move(name)] = std::move(value);
    }
    void advance(std::chrono::nanoseconds by) { now_ += by; }

    Journal* journal = nullptr;

private:
    std::vector<std::optional<std::string>> arguments_;
    std::map<std::string, std::string, std::less<>> environment_;
    Instant now_;
};

// A window with its web view. Operations named in `failing` answer failure (and are still recorded).
class TestWindow final : public Window {
public:
    explicit TestWindow(WindowOptions options);

    std::string_view label() const override { return options_.label; }
    Result<> show() override;
    Result<> hide() override;
    Result<> unminimize() override;
    Result<> set_focus() override;
    Result<> eval(std::string_view script) override;
    Result<> navigate(const url::Url& address) override;

    const WindowOptions& options() const { return options_; }
    bool visible() const { return visible_; }
    bool minimized() const { return minimized_; }
    // The address of the page the web view shows.
    const std::string& page() const { return page_; }
    // "show", "hide", "unminimize", "set_focus", "eval <script>", "navigate <address>", in order.
    const std::vector<std::string>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }

    // What the page does: a navigation of the window's own page (a link, a form, a script), or a
    // request for a new window, with the address as the engine reports it. Answers whether the
    // load proceeds. By default a user's action in the page itself, each call an action of its own
    // unless `action` names one.
    bool page_navigates(std::string_view address, Gesture gesture = Gesture::User,
                        Initiator initiator = Initiator::Page, std::optional<UserAction> action = {});
    bool page_opens_window(std::string_view address, Gesture gesture = Gesture::User,
                           std::optional<UserAction> action = {});
    void minimize() { minimized_ = true; }

    std::set<std::string> failing;

private:
    Result<> record(std::string call, std::string_view operation);

    WindowOptions options_;
    bool visible_;
    bool minimized_ = false;
    std::string page_;
    std::vector<std::string> calls_;
    std::uint64_t actions_ = 0;  // the user's actions so far
};

class TestOpener final : public Opener {
public:
    Result<> open(std::string_view address) override;
    std::vector<std::string> opened;
    bool fail = false;
};

// The application. `run` runs the setup step, then `while_running`, the test's stand-in for
// the events the loop would deliver; it returns the status of exit or restart, 1 when the setup
// step failed, the failure of a window that failed late, and 255 when nothing ended the loop.
class TestApp final : public AppBase<TestWindow> {
public:
    TestApp(TestSystem& system, MemoryRegistry& registry, Builder builder = {}, Context context = {},
            std::string executable_path = "C:\\Program Files\\TAVIQ\\taviq.exe");

    Result<int> run() override;
    System& system() override { return system_; }
    Result<> create_window(WindowOptions options) override;
    Result<std::shared_ptr<MenuItem>> create_item(std::string id, std::string text, Enabled enabled) override;
    Result<std::shared_ptr<CheckItem>> create_check_item(std::string id, std::string text, Enabled enabled,
                                                         Checked checked) override;
    Result<std::shared_ptr<MenuItem>> create_separator() override;
    Result<std::shared_ptr<Menu>> create_menu(std::vector<std::shared_ptr<MenuItem>> entries) override;
    Result<> build_tray(TrayOptions options) override;
    Autostart& autostart() override { return autostart_; }
    Opener& opener() override { return opener_; }
    void exit(int status) override;
    Result<> restart() override;

    // Events, delivered as the loop would deliver them.
    // A window failing after the setup step made it (a web view made asynchronously): the window
    // goes, and the loop ends with the failure.
    void window_fails(std::string_view label, Error error);
    // A close request through the window-event rule; a close that is not prevented destroys the window.
    void request_close(std::string_view label);
    void tray_event(TrayEvent event);
    void left_click() { tray_event({TrayEvent::Kind::Click, MouseButton::Left, ButtonState::Released}); }
    // A click on a menu entry delivers its id; a separator delivers nothing.
    void menu_click(std::string_view id);
    void second_start(std::vector<std::string> arguments, std::string working_directory);

    TestSystem& test_system() { return system_; }
    const std::optional<TrayOptions>& tray() const { return tray_; }
    const EntryMenu* menu() const;
    MenuEntry* check_item(std::string_view id) const;
    std::optional<int> exit_status() const { return exit_status_; }
    // Set: restart fails as a process that cannot be started does.
    bool restart_fails = false;
    // The arguments the new copy was started with.
    const std::optional<std::vector<std::optional<std::string>>>& restarted_with() const {
        return restarted_with_;
    }

    Journal& journal;
    TestOpener& open_with_system() { return opener_; }
    // Operations that answer failure: "create_window", "create_item", "create_check_item",
    // "create_separator", "create_menu", "build_tray", and "set_checked" (a check item's mark).
    std::set<std::string> failing;
    std::function<void(TestApp&)> while_running;
    // Called as a window is created, before it exists.
    std::function<void(TestApp&, const WindowOptions&)> on_create_window;

private:
    class JournalingAutostart final : public Autostart {
    public:
        JournalingAutostart(RegistryAutostart autostart, Journal& journal)
            : autostart_(std::move(autostart)), journal_(journal) {}
        Result<bool> is_enabled() override;
        Result<> enable() override;
        Result<> disable() override;

    private:
        RegistryAutostart autostart_;
        Journal& journal_;
    };

    Result<> check(std::string_view operation, std::string line);

    Journal own_journal_;
    TestSystem& system_;
    JournalingAutostart autostart_;
    TestOpener opener_;
    std::vector<std::shared_ptr<MenuEntry>> items_;
    std::optional<TrayOptions> tray_;
    std::optional<int> exit_status_;
    std::optional<Error> window_failure_;
    std::optional<std::vector<std::optional<std::string>>> restarted_with_;

    friend class TestPlatform;
    TestApp(TestSystem& system, MemoryRegistry& registry, Builder builder, Context context,
            std::string executable_path, Journal& journal);
};

// The platform before the application exists. The app it builds is driven through `on_build`
// (called before the loop runs) and `while_running`.
class TestPlatform final : public Platform {
public:
    TestPlatform();

    System& system() override { return system_; }
    void write_error(std::string_view line) override;
    Result<> run_on_thread(std::size_t stack_bytes, std::function<void()> work) override;
    IconMetrics icon_metrics() override { return metrics; }
    Result<IconBitmaps> load_program_icon(int width, int height) override;
    Result<std::unique_ptr<App>> build(Builder builder, Context context) override;

    TestSystem system_;
    MemoryRegistry registry;
    Journal journal;
    std::vector<std::string> errors;  // every line written to the error stream

    bool thread_fails = false;
    IconMetrics metrics{32, 32};
    // The program icon, by size; nullopt: it cannot be loaded. By default a drawn icon with alpha.
    std::function<Result<IconBitmaps>(int width, int height)> program_icon;
    std::optional<Error> build_failure;

    std::function<void(TestApp&)> on_build;
    std::function<void(TestApp&)> while_running;
};

// A program icon of the given size whose pixels are all one BGRA colour, with an empty mask.
IconBitmaps solid_icon(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a);

}  // namespace taviq::shell::test
