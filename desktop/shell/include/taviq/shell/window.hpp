#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"
#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"

namespace taviq::shell {

struct LogicalSize {
    unsigned width = 0;
    unsigned height = 0;
};

// Whether a user's click or key started a load or a request for a new window.
enum class Gesture { None, User };

// Which of the user's actions (a click, a key) a load or a request under a user's gesture belongs to,
// as far as the backend can tell: every request of one action carries the same value, and a later
// action a greater one. The engine marks everything a page's handler does as the user's: this is how
// the program tells one action that opens a hundred windows from a hundred clicks.
enum class UserAction : std::uint64_t {};

// Who asked for a move of the window's page, as far as the web view can tell: an engine that
// refuses such moves by frames of another origin on its own reports them all as the page's.
enum class Initiator { Page, FrameOfAnotherOrigin };

// The address as the engine reported it, in UTF-8, unparsed; empty when it reported none or text
// that is not valid. Deciding what an address that does not parse means is the program's.
struct Navigation {
    std::string_view target;
    Gesture gesture = Gesture::None;
    Initiator initiator = Initiator::Page;
    UserAction action{};  // with a user's gesture only
};

struct NewWindowRequest {
    std::string_view target;
    Gesture gesture = Gesture::None;
    UserAction action{};  // with a user's gesture only
};

// Decides whether the window's own page may load an address; false cancels the load.
using NavigationHook = std::function<bool(const Navigation& navigation)>;
// Decides a page's request for a new window; false refuses it (the platform then opens nothing).
using NewWindowHook = std::function<bool(const NewWindowRequest& request)>;
// Called when the user clicks a desktop notification that the window's page showed through the shell
// (where the web view leaves showing them to the shell).
using NotificationClickHook = std::function<void()>;

enum class Visibility { Shown, Hidden };

struct WindowOptions {
    std::string label;
    std::string title;
    url::Url first_address;
    // The origin the program keeps the page on, as its navigation hook decides: the web view's own
    // rules for frames and permissions take it from here.
    url::Origin home_origin = url::Origin::opaque();
    LogicalSize inner_size;
    LogicalSize min_inner_size;
    Visibility visibility = Visibility::Shown;
    const Image* icon = nullptr;
    NavigationHook on_navigation;
    NewWindowHook on_new_window;
    NotificationClickHook on_notification_click;
};

// A top-level window with one web view. Every operation answers success or failure.
class Window {
public:
    virtual ~Window() = default;
    virtual std::string_view label() const = 0;
    virtual Result<> show() = 0;
    virtual Result<> hide() = 0;
    virtual Result<> unminimize() = 0;
    virtual Result<> set_focus() = 0;
    virtual Result<> eval(std::string_view script) = 0;
    virtual Result<> navigate(const url::Url& address) = 0;
};

// What the window-event rule sees of a window event. Only a close request can be acted on.
class WindowEvent {
public:
    enum class Kind { CloseRequested, Other };

    explicit WindowEvent(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    void prevent_close() { close_prevented_ = true; }
    bool close_prevented() const { return close_prevented_; }

private:
    Kind kind_;
    bool close_prevented_ = false;
};

}  // namespace taviq::shell
