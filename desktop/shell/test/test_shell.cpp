/*
 * Runs the program's shell code with no real window, tray or message loop. The platform builds the
 * application and shares one journal with it and with the system, so the order of calls across all
 * three can be compared as a list of lines. Running the application performs the setup step, hands
 * control to the test's callback, and then works out the result from what was recorded meanwhile.
 * Events are plain calls that reach the program's hooks on the caller's stack, and operations
 * named as failing are recorded before they answer failure.
 */
#include "taviq/shell/test/test_shell.hpp"

#include <thread>
#include <utility>

#include "taviq/shell/registered_add_ons.hpp"
#include "taviq/shell/text.hpp"

namespace taviq::shell::test {

// ---- TestSystem

TestSystem::TestSystem()
    : arguments_{std::string("C:\\Program Files\\TAVIQ\\taviq.exe")}, now_(std::chrono::hours(1)) {}

// The lookup is recorded even when the variable is missing. A value that is not valid UTF-8
// answers like one that is not set.
std::optional<std::string> TestSystem::environment(std::string_view name) const {
    if (journal)
        journal->push_back("environment " + std::string(name));
    auto it = environment_.find(name);
    if (it == environment_.end() || !is_valid_utf8(it->second))
        return std::nullopt;
    return it->second;
}

// ---- TestWindow

TestWindow::TestWindow(WindowOptions options)
    : options_(std::move(options)),
      visible_(options_.visibility == Visibility::Shown),
      page_(options_.first_address.href()) {}

// Takes the operation apart from the recorded text because some calls carry an argument: "eval" in
// `failing` fails every script, whatever "eval <script>" line is recorded.
Result<> TestWindow::record(std::string call, std::string_view operation) {
    calls_.push_back(std::move(call));
    if (failing.contains(std::string(operation)))
        return failure(std::string(operation) + " failed");
    return {};
}

// The visible state changes only on success, so a failed show leaves the window as it was; hide
// and unminimize keep the same rule.
Result<> TestWindow::show() {
    auto result = record("show", "show");
    if (result)
        visible_ = true;
    return result;
}

Result<> TestWindow::hide() {
    auto result = record("hide", "hide");
    if (result)
        visible_ = false;
    return result;
}

Result<> TestWindow::unminimize() {
    auto result = record("unminimize", "unminimize");
    if (result)
        minimized_ = false;
    return result;
}

Result<> TestWindow::set_focus() {
    return record("set_focus", "set_focus");
}

Result<> TestWindow::eval(std::string_view script) {
    return record("eval " + std::string(script), "eval");
}

Result<> TestWindow::navigate(const url::Url& address) {
    auto result = record("navigate " + address.href(), "navigate");
    // The web view asks the navigation hook about the program's own navigations too.
    const std::string target = address.href();
    // A failed navigate never reaches the hook. When the hook refuses, the page stays but the
    // answer is still success: it tells that the operation was accepted, not that the page loaded.
    // The fields not given keep their defaults, so the hook sees no user's gesture.
    if (result && (!options_.on_navigation || options_.on_navigation({.target = target})))
        page_ = target;
    return result;
}

bool TestWindow::page_navigates(std::string_view address, Gesture gesture, Initiator initiator,
                                std::optional<UserAction> action) {
    // Without a hook every address loads. The counter moves only when a hook is asked and no
    // action is named: two plain calls carry 1 and 2, a call naming 2 joins the second action, and
    // the next plain call carries 3.
    const bool allowed = !options_.on_navigation ||
                         options_.on_navigation({.target = address,
                                                 .gesture = gesture,
                                                 .initiator = initiator,
                                                 .action = action ? *action : UserAction{++actions_}});
    if (allowed)
        page_ = address;
    return allowed;
}

bool TestWindow::page_opens_window(std::string_view address, Gesture gesture,
                                   std::optional<UserAction> action) {
    // Without a hook the request is refused, the reverse of a navigation. Both kinds of request
    // draw on one counter, so their actions stay in order among themselves.
    return options_.on_new_window &&
           options_.on_new_window(
               {.target = address, .gesture = gesture, .action = action ? *action : UserAction{++actions_}});
}

// ---- Menus, opener

Result<> TestOpener::open(std::string_view address) {
    // Recorded before the failure is decided, so `opened` also holds addresses that could not be
    // opened.
    opened.emplace_back(address);
    if (fail)
        return failure("no handler for the address");
    return {};
}

// ---- TestApp

namespace {

std::vector<std::string> launch_arguments(const Builder& builder) {
    const auto* start_at_login = registered_add_ons(builder.add_ons()).start_at_login;
    return start_at_login ? start_at_login->launch_arguments : std::vector<std::string>{};
}

}  // namespace

// Passes on a reference to own_journal_ before that member is constructed. This is allowed as long
// as the other constructor only binds it and writes nothing to it.
TestApp::TestApp(TestSystem& system, MemoryRegistry& registry, Builder builder, Context context,
                 std::string executable_path)
    : TestApp(system, registry, std::move(builder), std::move(context), std::move(executable_path),
              own_journal_) {}

// The builder and context have been moved into the base by the time the autostart is made, so its
// settings are read back through the accessors, not from the parameters. It is made even when the
// start-at-login add-on is not registered, then with no launch arguments.
TestApp::TestApp(TestSystem& system, MemoryRegistry& registry, Builder builder, Context context,
                 std::string executable_path, Journal& journal_to_use)
    : AppBase(std::move(builder), std::move(context)),
      journal(journal_to_use),
      system_(system),
      autostart_(RegistryAutostart(registry, {this->context().product_name, std::move(executable_path),
                                              launch_arguments(this->builder())}),
                 journal) {}

Result<int> TestApp::run() {
    if (!run_setup())
        return setup_failed_status;
    if (while_running)
        while_running(*this);
    // A late window failure outranks a status: a test that calls exit(0) and also lets a window
    // fail gets the failure.
    if (window_failure_)
        return std::unexpected(*window_failure_);
    if (exit_status_)
        return *exit_status_;
    return 255;
}

// The common gate of the operations that create something: it journals the line first, so a
// refused request still shows in the order of calls.
Result<> TestApp::check(std::string_view operation, std::string line) {
    journal.push_back(std::move(line));
    if (failing.contains(std::string(operation)))
        return failure(std::string(operation) + " failed");
    return {};
}

Result<> TestApp::create_window(WindowOptions options) {
    if (auto checked = check("create_window", "window " + options.label); !checked)
        return checked;
    if (on_create_window)
        on_create_window(*this, options);
    // Checked after the hook has run, so that a window the hook itself created under this label
    // counts.
    if (auto free = ensure_label_free(options.label); !free)
        return free;
    add_window(std::make_unique<TestWindow>(std::move(options)));
    return {};
}

Result<std::shared_ptr<MenuItem>> TestApp::create_item(std::string id, std::string text, Enabled enabled) {
    if (auto checked = check("create_item", "item " + id); !checked)
        return pass_up(checked);
    auto item = AppBase::create_item(std::move(id), std::move(text), enabled);
    // The cast relies on AppBase making its items as MenuEntry. Sharing ownership here keeps an
    // item findable by check_item even if the program drops it or puts it in no menu.
    items_.push_back(std::static_pointer_cast<MenuEntry>(*item));
    return item;
}

Result<std::shared_ptr<CheckItem>> TestApp::create_check_item(std::string id, std::string text, Enabled enabled,
                                                              Checked checked) {
    if (auto ok = check("create_check_item", "check item " + id); !ok)
        return pass_up(ok);
    auto item = std::static_pointer_cast<MenuEntry>(
        *AppBase::create_check_item(std::move(id), std::move(text), enabled, checked));
    // The menu that would show the mark; its failure is the test's to choose.
    item->listen([this](const MenuEntry&) -> Result<> {
        // Looked up at each change of the mark, not when the item is made, so a test can switch
        // the failure on and off later. The listener holds a plain pointer to the application, so
        // a mark must not change once that is gone.
        if (failing.contains("set_checked"))
            return failure("the check mark cannot be set");
        return {};
    });
    items_.push_back(item);
    return item;
}

Result<std::shared_ptr<MenuItem>> TestApp::create_separator() {
    if (auto checked = check("create_separator", "separator"); !checked)
        return pass_up(checked);
    auto item = AppBase::create_separator();
    items_.push_back(std::static_pointer_cast<MenuEntry>(*item));
    return item;
}

Result<std::shared_ptr<Menu>> TestApp::create_menu(std::vector<std::shared_ptr<MenuItem>> entries) {
    if (auto checked = check("create_menu", "menu"); !checked)
        return pass_up(checked);
    return AppBase::create_menu(std::move(entries));
}

Result<> TestApp::build_tray(TrayOptions options) {
    if (auto checked = check("build_tray", "tray " + options.id); !checked)
        return checked;
    // Stored only on success: after a refused tray, tray events and menu clicks reach nobody. A
    // second tray replaces the first.
    tray_ = std::move(options);
    return {};
}

const EntryMenu* TestApp::menu() const {
    // Null both when there is no tray and when its menu is absent or of another type.
    return tray_ ? dynamic_cast<const EntryMenu*>(tray_->menu.get()) : nullptr;
}

// The pointer is borrowed from items_ and lasts as long as the application. When two check items
// share an id, the one created first is found.
MenuEntry* TestApp::check_item(std::string_view id) const {
    for (const auto& item : items_)
        if (item->kind() == MenuEntry::Kind::Check && item->id() == id)
            return item.get();
    return nullptr;
}

// Only records the status and returns, so the caller's code runs on; when called again, the last
// status counts.
void TestApp::exit(int status) {
    journal.push_back("exit " + std::to_string(status));
    exit_status_ = status;
}

Result<> TestApp::restart() {
    journal.push_back("restart");
    if (restart_fails)
        return failure("could not start the program again");
    const auto& arguments = system_.arguments();
    // Skips the first argument, the program's own path: {"taviq.exe", "--x"} restarts with
    // {"--x"}. An empty list has nothing to skip, and stepping past its end would be undefined.
    restarted_with_.emplace(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    exit_status_ = 0;
    return {};
}

void TestApp::window_fails(std::string_view label, Error error) {
    journal.push_back("window failed " + std::string(label));
    remove_window(label);
    window_failure_ = std::move(error);
}

void TestApp::request_close(std::string_view label) {
    TestWindow* target = window(label);
    if (!target)
        return;
    WindowEvent event(WindowEvent::Kind::CloseRequested);
    report_window_event(*target, event);
    // The rule can only mark the event; the window is removed here, after the rule has returned,
    // so it still exists while the rule looks at it.
    if (!event.close_prevented())
        remove_window(label);
}

void TestApp::tray_event(TrayEvent event) {
    if (tray_ && tray_->on_tray_event)
        tray_->on_tray_event(*this, event);
}

void TestApp::menu_click(std::string_view id) {
    // The id is passed on without a lookup among the items, so an id that no entry has reaches the
    // handler too.
    if (tray_ && tray_->on_menu_event)
        tray_->on_menu_event(*this, id);
}

void TestApp::second_start(std::vector<std::string> arguments, std::string working_directory) {
    const auto* single_instance = registered_add_ons(builder().add_ons()).single_instance;
    if (single_instance && single_instance->on_second_start)
        single_instance->on_second_start(*this, arguments, working_directory);
}

// Like enable and disable, journals the call and then lets the registry-backed autostart do the
// work, so a test can check both the order of calls and what ended up in the memory registry.
Result<bool> TestApp::JournalingAutostart::is_enabled() {
    journal_.push_back("is_enabled");
    return autostart_.is_enabled();
}

Result<> TestApp::JournalingAutostart::enable() {
    journal_.push_back("enable");
    return autostart_.enable();
}

Result<> TestApp::JournalingAutostart::disable() {
    journal_.push_back("disable");
    return autostart_.disable();
}

// ---- TestPlatform

IconBitmaps solid_icon(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    IconBitmaps icon{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}, {}};
    // Four bytes a pixel against one mask entry a pixel: a 2x2 icon gets 16 bytes of colour and 4
    // zeros of mask.
    for (int i = 0; i < width * height; ++i)
        icon.bgra.insert(icon.bgra.end(), {b, g, r, a});
    icon.mask.assign(static_cast<std::size_t>(width * height), 0);
    return icon;
}

TestPlatform::TestPlatform()
    : program_icon([](int width, int height) -> Result<IconBitmaps> {
          return solid_icon(width, height, 0x30, 0x20, 0x10, 0xFF);
      }) {
    // The system points at this object's own journal, so the platform has to stay where it was
    // constructed: a copy's system would still write to the first one's journal.
    system_.journal = &journal;
}

void TestPlatform::write_error(std::string_view line) {
    journal.push_back("error " + std::string(line));
    errors.emplace_back(line);
}

Result<> TestPlatform::run_on_thread(std::size_t stack_bytes, std::function<void()> work) {
    journal.push_back("thread " + std::to_string(stack_bytes));
    if (thread_fails)
        return failure("the thread cannot be created");
    // Joined at once, so the work is finished on return and whatever it captured by reference is
    // still alive. The stack size is only journaled; the thread gets the default one.
    std::thread(std::move(work)).join();
    return {};
}

Result<IconBitmaps> TestPlatform::load_program_icon(int width, int height) {
    journal.push_back("program icon " + std::to_string(width) + "x" + std::to_string(height));
    return program_icon(width, height);
}

Result<std::unique_ptr<App>> TestPlatform::build(Builder builder, Context context) {
    std::string line = "build";
    const RegisteredAddOns add_ons = registered_add_ons(builder.add_ons());
    if (add_ons.single_instance)
        line += " single-instance";
    if (add_ons.start_at_login) {
        line += " start-at-login(";
        // Arguments are joined with nothing between them: {"--a", "--b"} reads
        // "start-at-login(--a--b)".
        for (const auto& argument : add_ons.start_at_login->launch_arguments)
            line += argument;
        line += ")";
    }
    if (add_ons.open_with_system)
        line += " open-with-system";
    journal.push_back(std::move(line));
    // The build line is already in the journal here, so a failed build still shows which add-ons
    // were asked for.
    if (build_failure)
        return std::unexpected(*build_failure);
    // Uses new because this constructor is private and open to the platform only as a friend,
    // which std::make_unique is not. The application keeps references to the platform's system,
    // registry and journal, so the platform must outlive it.
    auto app = std::unique_ptr<TestApp>(new TestApp(system_, registry, std::move(builder), std::move(context),
                                                    "C:\\Program Files\\TAVIQ\\taviq.exe", journal));
    // Set before on_build runs, so that on_build can still replace it for this application.
    app->while_running = while_running;
    if (on_build)
        on_build(*app);
    return app;
}

}  // namespace taviq::shell::test
