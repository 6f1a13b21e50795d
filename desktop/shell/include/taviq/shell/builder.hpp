#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "taviq/shell/add_ons.hpp"
#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"
#include "taviq/shell/window.hpp"

namespace taviq::shell {

class App;

// Runs once, when the event loop is ready. On failure the loop ends at once and run() returns a
// non-zero status; the program has already written its one line through Platform::write_error, so
// the shell writes nothing more.
using SetupStep = std::function<Result<>(App&)>;
using WindowEventRule = std::function<void(App&, Window&, WindowEvent&)>;
// Decompressed bytes of an embedded file by its key ("/index.html"), or nullopt.
using AssetLookup = std::function<std::optional<std::string>(std::string_view key)>;

// What the application is built from, besides the builder: made on the context thread.
struct Context {
    std::string product_name;  // "TAVIQ": the start-at-login value name
    std::string version;
    std::string identifier;  // names the single-instance objects and the profile folder
    AssetLookup assets;
    std::optional<Image> default_window_icon;
};

// Collects the add-ons and the handlers. The add-ons are initialised single instance first, so that a
// second copy hands over before anything else starts.
class Builder {
public:
    // Made in place: g++ 12 takes the inactive members of a moved AddOn for uninitialised.
    template <class T>
    Builder& add_on(T add_on) {
        add_ons_.emplace_back(std::in_place_type<T>, std::move(add_on));
        return *this;
    }
    Builder& setup(SetupStep step) {
        setup_ = std::move(step);
        return *this;
    }
    Builder& on_window_event(WindowEventRule rule) {
        window_event_rule_ = std::move(rule);
        return *this;
    }

    const std::vector<AddOn>& add_ons() const { return add_ons_; }
    const SetupStep& setup_step() const { return setup_; }
    const WindowEventRule& window_event_rule() const { return window_event_rule_; }

private:
    std::vector<AddOn> add_ons_;
    SetupStep setup_;
    WindowEventRule window_event_rule_;
};

}  // namespace taviq::shell
