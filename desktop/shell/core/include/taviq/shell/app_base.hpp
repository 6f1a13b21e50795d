#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "taviq/shell/app.hpp"
#include "taviq/shell/builder.hpp"
#include "taviq/shell/menu_entry.hpp"
#include "taviq/shell/result.hpp"
#include "taviq/shell/window.hpp"

namespace taviq::shell {

// What every backend's application shares: the builder and context it was made from, its windows by
// label, the setup step, the window-event rule, and menu entries (which a backend's tray shows its own
// way). A backend adds its event loop, the making of its windows and tray, and its add-ons. `W` is
// the backend's window type.
template <class W>
class AppBase : public App {
public:
    // What run() returns when the setup step failed.
    static constexpr int setup_failed_status = 1;

    W* window(std::string_view label) override {
        auto it = windows_.find(label);
        return it == windows_.end() ? nullptr : it->second.get();
    }

    const Builder& builder() const { return builder_; }
    const Context& context() const { return context_; }
    const Image* default_window_icon() const override {
        return context_.default_window_icon ? &*context_.default_window_icon : nullptr;
    }

    Result<std::shared_ptr<MenuItem>> create_item(std::string id, std::string text, Enabled enabled) override {
        return std::make_shared<MenuEntry>(MenuEntry::Kind::Item, std::move(id), std::move(text), enabled,
                                           Checked::No);
    }
    Result<std::shared_ptr<CheckItem>> create_check_item(std::string id, std::string text, Enabled enabled,
                                                         Checked checked) override {
        return std::make_shared<MenuEntry>(MenuEntry::Kind::Check, std::move(id), std::move(text), enabled,
                                           checked);
    }
    Result<std::shared_ptr<MenuItem>> create_separator() override {
        return std::make_shared<MenuEntry>(MenuEntry::Kind::Separator, "", "", Enabled::Yes, Checked::No);
    }
    Result<std::shared_ptr<Menu>> create_menu(std::vector<std::shared_ptr<MenuItem>> items) override {
        std::vector<std::shared_ptr<MenuEntry>> entries;
        for (auto& item : items) {
            auto entry = std::dynamic_pointer_cast<MenuEntry>(item);
            if (!entry)
                return failure("a menu entry was not made by this shell");
            entries.push_back(std::move(entry));
        }
        return std::make_shared<EntryMenu>(std::move(entries));
    }

protected:
    AppBase(Builder builder, Context context) : builder_(std::move(builder)), context_(std::move(context)) {}

    // Runs the setup step, if there is one; false when it failed. The program has written its line
    // about the failure, so the shell writes nothing.
    bool run_setup() {
        const SetupStep& setup = builder_.setup_step();
        return !setup || setup(*this).has_value();
    }

    // Hands a window event to the program's window-event rule, if there is one.
    void report_window_event(W& window, WindowEvent& event) {
        if (const WindowEventRule& rule = builder_.window_event_rule())
            rule(*this, window, event);
    }

    // Labels name one window each: checked before a window is made.
    Result<> ensure_label_free(std::string_view label) const {
        if (windows_.contains(label))
            return failure("a window labelled " + std::string(label) + " exists already");
        return {};
    }
    void add_window(std::unique_ptr<W> window) {
        std::string label(window->label());
        windows_.emplace(std::move(label), std::move(window));
    }
    void remove_window(std::string_view label) {
        if (auto it = windows_.find(label); it != windows_.end())
            windows_.erase(it);
    }
    template <class Test>
    bool any_window(Test test) const {
        return std::any_of(
            windows_.begin(), windows_.end(), [&](const auto& entry) { return test(*entry.second); });
    }

    // A backend whose windows must go before its other members (the web views before the COM
    // apartment, say) removes them in its destructor.
    void remove_windows() { windows_.clear(); }

private:
    Builder builder_;
    Context context_;
    std::map<std::string, std::unique_ptr<W>, std::less<>> windows_;
};

}  // namespace taviq::shell
