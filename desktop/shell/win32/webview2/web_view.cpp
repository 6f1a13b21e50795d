#include "win32/webview2/web_view.hpp"

#include <shlwapi.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "taviq/shell/assets.hpp"
#include "taviq/shell/creation_retry.hpp"
#include "taviq/shell/web_view_policy.hpp"
#include "win32/handles.hpp"
#include "win32/webview2/com_object.hpp"
#include "win32/webview2/com_ptr.hpp"
#include "win32/webview2/core_web_view2.hpp"
#include "win32/webview2/environment_options.hpp"
#include "win32/webview2/event_registration.hpp"
#include "win32/webview2/one_shot_timer.hpp"
#include "win32/webview2/page_recovery.hpp"
#include "win32/webview2/runtime_discovery.hpp"
#include "win32/webview2/runtime_missing_dialog.hpp"
#include "win32/webview2/user_actions.hpp"
#include "win32/wide_text.hpp"

namespace taviq::shell::win32 {

namespace {

// The program's local origin: requests to it are answered from the asset table, never the network.
constexpr wchar_t local_origin_filter[] = L"http://taviq.localhost/*";
// The script with which the program reloads a page that has been out of sight too long.
constexpr std::string_view page_reload_script = "location.reload()";

// CreateWebViewEnvironmentWithOptionsInternal of the runtime's client DLL.
using CreateEnvironment =
    HRESULT(STDMETHODCALLTYPE*)(bool, RuntimeKind, PCWSTR user_data_folder, IUnknown* options,
                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
// Its first parameter is undocumented; every loader passes true.
constexpr bool undocumented_first_argument = true;

std::string hresult_text(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// The address a runtime event reports, in UTF-8, freed as the runtime requires; empty when it
// reports none or text that is not valid UTF-16.
template <class Args>
std::string reported_text(Args* args) {
    LPWSTR raw = nullptr;
    const HRESULT got = args->get_Uri(&raw);
    const CoTaskString uri(raw);
    if (FAILED(got) || !uri)
        return {};
    return from_wide(uri.get()).value_or("");
}

template <class Args>
Gesture reported_gesture(Args* args) {
    BOOL user = FALSE;
    return SUCCEEDED(args->get_IsUserInitiated(&user)) && user ? Gesture::User : Gesture::None;
}

// The web view's state, shared with the runtime's callbacks, which hold it weakly: a callback that
// arrives after the view is gone does nothing.
struct ViewState {
    HWND parent = nullptr;
    std::wstring first_address;
    WebViewHooks hooks;
    AssetLookup assets;

    // The runtime that the last environment was made on, and what started it: each new environment
    // is made on the runtime installed then, which an update, a repair or a removal may have moved.
    std::wstring client_dll;
    CreateEnvironment create_environment = nullptr;
    RuntimeKind runtime_kind{};
    // A newer version of the runtime was installed: the page moves to it the next time the program
    // replaces the page anyway.
    bool newer_runtime = false;
    // Whether the first view has been made: only that one's failure ends the start-up.
    bool started = false;
    std::wstring user_data_folder;
    std::wstring browser_arguments;
    // Failed attempts in a row to create the view, and the wait before the next one.
    unsigned creation_failures = 0;
    std::unique_ptr<OneShotTimer> creation_timer;

    std::unique_ptr<PageRecovery> recovery;
    // The last web page the view went to, where a new view starts when the old one is lost.
    std::optional<url::Url> page;

    std::optional<RECT> bounds;
    bool focus_pending = false;
    // What the view was last told of its visibility; the runtime starts a view visible.
    bool visible = true;
    struct Pending {
        enum class Kind { Script, Navigation } kind;
        std::wstring text;
    };
    std::vector<Pending> pending;  // requested before the view existed, in order

    ComPtr<ICoreWebView2Environment> environment;
    ComPtr<ICoreWebView2Controller> controller;
    ComPtr<ICoreWebView2> core;
    ComPtr<ICoreWebView2_19> memory_target;  // null on a runtime too old to take a memory target
    EventRegistration<ICoreWebView2> navigation_starting;
    EventRegistration<ICoreWebView2> new_window_requested;
    EventRegistration<ICoreWebView2> web_resource_requested;
    EventRegistration<ICoreWebView2> process_failed;
    EventRegistration<ICoreWebView2Environment> new_browser_version;

    // The page's notifications that the program shows, until each has ended.
    url::Origin home_origin = url::Origin::opaque();
    EventRegistration<ICoreWebView2_24> notification_received;
    struct Notice {
        ComPtr<ICoreWebView2Notification> notification;
        EventRegistration<ICoreWebView2Notification> close_requested;
        bool ended = false;
    };
    std::map<BalloonId, Notice> notices;

    void detach() {
        navigation_starting = {};
        new_window_requested = {};
        web_resource_requested = {};
        process_failed = {};
        new_browser_version = {};
        notification_received = {};
        // A page that goes takes its notifications with it.
        for (auto& [id, notice] : notices)
            if (!notice.ended && hooks.withdraw_notice)
                hooks.withdraw_notice(id);
        notices.clear();
    }
};

// What the view is told when it goes out of sight or comes back: out of sight, the runtime may swap
// out what the page holds while its scripts and connections go on; it is set back before the view
// shows again, since it does not go back by itself.
void tell_visibility(ViewState& state) {
    if (state.visible && state.memory_target)
        state.memory_target->put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL);
    state.controller->put_IsVisible(state.visible ? TRUE : FALSE);
    if (!state.visible && state.memory_target)
        state.memory_target->put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW);
}

HRESULT run_script(ICoreWebView2& core, const std::wstring& script) {
    auto done =
        make_callback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) { return S_OK; });
    return core.ExecuteScript(script.c_str(), done.get());
}

HRESULT run(ICoreWebView2& core, const ViewState::Pending& request) {
    return request.kind == ViewState::Pending::Kind::Script ? run_script(core, request.text)
                                                            : core.Navigate(request.text.c_str());
}

// The view as it stands goes: its events, its controller and its environment.
void let_go(ViewState& state) {
    state.detach();
    if (state.controller)
        state.controller->Close();
    state.controller = {};
    state.core = {};
    state.memory_target = {};
    state.environment = {};
}

void start_creation(const std::shared_ptr<ViewState>& state);

// What the runtime answers for a profile folder that the browser processes of a copy that has just
// ended still hold: "the requested resource is in use", or "invalid state". They let it go within
// moments.
bool profile_busy(HRESULT result) {
    return result == HRESULT_FROM_WIN32(ERROR_BUSY) || result == HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
}

// A creation refused for a busy profile is made again from a new environment for a while. Any other
// failure, or one that lasts, of the first view goes to the hook, once; after that, nothing ends the
// program: the view is tried again later, within the crash budget, and when the user comes back.
void creation_failed(const std::shared_ptr<ViewState>& state, HRESULT result) {
    let_go(*state);
    if (const auto wait =
            profile_busy(result) ? creation_retry_delay(++state->creation_failures) : std::nullopt) {
        std::weak_ptr<ViewState> weak = state;
        const bool waiting = state->creation_timer && state->creation_timer->start(*wait, [weak] {
            if (const auto view = weak.lock())
                start_creation(view);
        });
        if (waiting)
            return;
    }
    state->creation_failures = 0;
    if (state->started) {
        state->recovery->recreate_failed();
        return;
    }
    if (auto failed = std::exchange(state->hooks.on_creation_failed, nullptr))
        failed(Error{"the WebView2 web view could not be created (" + hresult_text(result) + ")"});
}

void serve_local(ViewState& state, ICoreWebView2WebResourceRequestedEventArgs& args) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args.get_Request(request.put())) || !request)
        return;
    const auto address = url::parse_address(reported_text(request.get()).c_str());
    const auto asset = address ? serve_asset(state.assets, address->pathname()) : std::nullopt;

    ComPtr<ICoreWebView2WebResourceResponse> response;
    if (asset) {
        auto stream = ComPtr<IStream>::adopt(SHCreateMemStream(
            reinterpret_cast<const BYTE*>(asset->bytes.data()), static_cast<UINT>(asset->bytes.size())));
        if (!stream)
            return;
        const std::wstring headers = L"Content-Type: " + to_wide_lossy(asset->content_type);
        state.environment->CreateWebResourceResponse(stream.get(), 200, L"OK", headers.c_str(), response.put());
    } else {
        state.environment->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", response.put());
    }
    if (response)
        args.put_Response(response.get());
}

// Both hooks and the local origin are in place before the first navigation.
HRESULT attach(const std::shared_ptr<ViewState>& state) {
    std::weak_ptr<ViewState> weak = state;
    const ComPtr<ICoreWebView2>& core = state->core;

    // Only the window's own page: frames report through FrameNavigationStarting, which is left alone.
    HRESULT result = subscribe(
        core, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
        state->navigation_starting, [weak](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            const auto view = weak.lock();
            if (!view || !args || !view->hooks.on_navigation)
                return S_OK;
            // Chromium itself refuses a frame of another origin moving the page without a gesture.
            const std::string text = reported_text(args);
            if (!view->hooks.on_navigation(
                    {.target = text, .gesture = reported_gesture(args), .action = latest_user_action()})) {
                args->put_Cancel(TRUE);
                return S_OK;
            }
            if (auto target = url::parse(text); target && url::is_web(*target))
                view->page = std::move(*target);
            return S_OK;
        });
    if (FAILED(result))
        return result;

    result = subscribe(
        core, &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
        state->new_window_requested, [weak](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            if (!args)
                return S_OK;
            // Always handled, so the runtime never opens a window of its own.
            args->put_Handled(TRUE);
            const auto view = weak.lock();
            if (!view || !view->hooks.on_new_window)
                return S_OK;
            const std::string target = reported_text(args);
            view->hooks.on_new_window(
                {.target = target, .gesture = reported_gesture(args), .action = latest_user_action()});
            return S_OK;
        });
    if (FAILED(result))
        return result;

    result = subscribe(core, &ICoreWebView2::add_WebResourceRequested,
                       &ICoreWebView2::remove_WebResourceRequested, state->web_resource_requested,
                       [weak](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                           const auto view = weak.lock();
                           if (view && args)
                               serve_local(*view, *args);
                           return S_OK;
                       });
    if (FAILED(result))
        return result;

    result =
        subscribe(core, &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
                  state->process_failed, [weak](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
                      const auto view = weak.lock();
                      COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                      if (view && args && SUCCEEDED(args->get_ProcessFailedKind(&kind)))
                          view->recovery->process_failed(kind);
                      return S_OK;
                  });
    if (FAILED(result))
        return result;
    return core->AddWebResourceRequestedFilter(local_origin_filter, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
}

std::wstring taken_text(LPWSTR text) {
    const CoTaskString owned(text);
    return owned ? owned.get() : L"";
}

// The page's notification of the home origin becomes the program's own, from its tray icon, and the
// page is told what became of it; one of any other origin is taken and shown nowhere. A notification
// that the program cannot show (no tray icon) is left to the runtime.
void notification_received(const std::shared_ptr<ViewState>& state,
                           ICoreWebView2NotificationReceivedEventArgs& args) {
    if (!state->hooks.show_notice)
        return;
    // Ended notices go once their own events are over.
    std::erase_if(state->notices, [](const auto& entry) { return entry.second.ended; });
    LPWSTR origin_text = nullptr;
    const std::wstring origin = SUCCEEDED(args.get_SenderOrigin(&origin_text)) ? taken_text(origin_text) : L"";
    const auto sender = url::parse(from_wide(origin).value_or(""));
    ComPtr<ICoreWebView2Notification> notification;
    if (FAILED(args.get_Notification(notification.put())) || !notification)
        return;
    if (!sender || !(url::origin_of(*sender) == state->home_origin)) {
        args.put_Handled(TRUE);
        notification->ReportClosed();
        return;
    }
    LPWSTR title = nullptr;
    LPWSTR body = nullptr;
    BOOL silent = FALSE;
    PageNotice notice{SUCCEEDED(notification->get_Title(&title)) ? taken_text(title) : L"",
                      SUCCEEDED(notification->get_Body(&body)) ? taken_text(body) : L"",
                      SUCCEEDED(notification->get_IsSilent(&silent)) && silent};

    // Each report finds its notice by the id the tray gave it; the id comes once the tray has
    // shown it, and a notice it replaces ends before then.
    auto id = std::make_shared<BalloonId>(0);
    std::weak_ptr<ViewState> weak = state;
    const auto with_notice = [weak, id](auto act) {
        return [weak, id, act] {
            const auto view = weak.lock();
            if (!view)
                return;
            const auto found = view->notices.find(*id);
            if (found != view->notices.end() && !found->second.ended)
                act(*view, found->second);
        };
    };
    BalloonReports reports{
        with_notice([](ViewState&, ViewState::Notice& shown) { shown.notification->ReportShown(); }),
        with_notice([](ViewState& view, ViewState::Notice& shown) {
            shown.notification->ReportClicked();
            if (view.hooks.on_notification_click)
                view.hooks.on_notification_click();
        }),
        with_notice([](ViewState&, ViewState::Notice& shown) {
            shown.ended = true;
            shown.notification->ReportClosed();
        }),
    };
    const auto shown = state->hooks.show_notice(notice, std::move(reports));
    if (!shown)
        return;
    args.put_Handled(TRUE);
    *id = *shown;
    ViewState::Notice& kept = state->notices[*shown] = ViewState::Notice{notification, {}};
    // The page closes it, or replaces it with another of its tag: the tray's is taken back.
    subscribe(notification, &ICoreWebView2Notification::add_CloseRequested,
              &ICoreWebView2Notification::remove_CloseRequested, kept.close_requested,
              [weak, shown = *shown](ICoreWebView2Notification*, IUnknown*) {
                  if (const auto view = weak.lock(); view && view->hooks.withdraw_notice)
                      view->hooks.withdraw_notice(shown);
                  return S_OK;
              });
}

// Settings apply to the navigations that follow: these come before the first.
HRESULT apply_settings(ICoreWebView2& core) {
    ComPtr<ICoreWebView2Settings> settings;
    if (HRESULT result = core.get_Settings(settings.put()); FAILED(result) || !settings)
        return FAILED(result) ? result : E_NOINTERFACE;
    if (HRESULT result = settings->put_AreDevToolsEnabled(developer_tools == DeveloperTools::On ? TRUE : FALSE);
        FAILED(result))
        return result;
    // No page bridge: the runtime would otherwise give every page window.chrome.webview, with its
    // messages and host objects.
    if (HRESULT result = settings->put_IsWebMessageEnabled(FALSE); FAILED(result))
        return result;
    return settings->put_AreHostObjectsAllowed(FALSE);
}

HRESULT on_controller_created(const std::shared_ptr<ViewState>& state, ICoreWebView2Controller* controller) {
    state->controller = ComPtr<ICoreWebView2Controller>::share(controller);
    if (HRESULT result = controller->get_CoreWebView2(state->core.put()); FAILED(result) || !state->core)
        return FAILED(result) ? result : E_NOINTERFACE;
    if (HRESULT result = apply_settings(*state->core.get()); FAILED(result))
        return result;
    if (HRESULT result = attach(state); FAILED(result))
        return result;
    state->memory_target = state->core.query<ICoreWebView2_19>();
    // A runtime without the event shows the page's notifications itself.
    if (const auto notifying = state->core.query<ICoreWebView2_24>()) {
        std::weak_ptr<ViewState> weak = state;
        subscribe(notifying, &ICoreWebView2_24::add_NotificationReceived,
                  &ICoreWebView2_24::remove_NotificationReceived, state->notification_received,
                  [weak](ICoreWebView2*, ICoreWebView2NotificationReceivedEventArgs* args) {
                      if (const auto view = weak.lock(); view && args)
                          notification_received(view, *args);
                      return S_OK;
                  });
    }

    if (!state->visible)
        tell_visibility(*state);
    RECT client{};
    if (!state->bounds && GetClientRect(state->parent, &client))
        state->bounds = client;
    if (state->bounds)
        controller->put_Bounds(*state->bounds);
    if (std::exchange(state->focus_pending, false))
        controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);

    if (HRESULT result = state->core->Navigate(state->first_address.c_str()); FAILED(result))
        return result;
    for (const auto& request : std::exchange(state->pending, {}))
        run(*state->core.get(), request);
    state->creation_failures = 0;
    state->started = true;
    state->recovery->engine_made();
    return S_OK;
}

HRESULT on_environment_created(const std::shared_ptr<ViewState>& state, ICoreWebView2Environment* environment) {
    state->environment = ComPtr<ICoreWebView2Environment>::share(environment);
    std::weak_ptr<ViewState> weak = state;
    // Without the notice the page stays on this version until the engine is made anew.
    subscribe(state->environment, &ICoreWebView2Environment::add_NewBrowserVersionAvailable,
              &ICoreWebView2Environment::remove_NewBrowserVersionAvailable, state->new_browser_version,
              [weak](ICoreWebView2Environment*, IUnknown*) {
                  if (const auto view = weak.lock())
                      view->newer_runtime = true;
                  return S_OK;
              });
    auto created = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [weak](HRESULT result, ICoreWebView2Controller* controller) {
            const auto view = weak.lock();
            if (!view)
                return S_OK;
            if (SUCCEEDED(result) && controller)
                result = on_controller_created(view, controller);
            if (FAILED(result) || !controller)
                creation_failed(view, FAILED(result) ? result : E_NOINTERFACE);
            return S_OK;
        });
    return environment->CreateCoreWebView2Controller(state->parent, created.get());
}

// The runtime installed now, loaded: the one found last, or the one an update, a repair or a removal
// put in its place. Kept loaded for the life of the process: the runtime's objects live in it. Its
// own dependencies are looked up beside it.
HRESULT load_runtime(ViewState& state) {
    const auto runtime = find_runtime(system_runtime_sources());
    if (!runtime)
        return runtime.error();
    if (runtime->client_dll == state.client_dll && runtime->kind == state.runtime_kind)
        return S_OK;
    const HMODULE client = LoadLibraryExW(runtime->client_dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!client)
        return HRESULT_FROM_WIN32(GetLastError());
    const auto create_environment = reinterpret_cast<CreateEnvironment>(
        reinterpret_cast<void*>(GetProcAddress(client, "CreateWebViewEnvironmentWithOptionsInternal")));
    if (!create_environment)
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    state.client_dll = runtime->client_dll;
    state.runtime_kind = runtime->kind;
    state.create_environment = create_environment;
    return S_OK;
}

HRESULT start_environment(const std::shared_ptr<ViewState>& state) {
    if (HRESULT result = load_runtime(*state); FAILED(result))
        return result;
    state->newer_runtime = false;
    std::weak_ptr<ViewState> weak = state;
    auto created = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [weak](HRESULT result, ICoreWebView2Environment* environment) {
            const auto view = weak.lock();
            if (!view)
                return S_OK;
            if (SUCCEEDED(result) && environment)
                result = on_environment_created(view, environment);
            if (FAILED(result) || !environment)
                creation_failed(view, FAILED(result) ? result : E_NOINTERFACE);
            return S_OK;
        });
    const auto options = make_environment_options(state->browser_arguments);
    const std::wstring& folder = state->user_data_folder;
    return state->create_environment(undocumented_first_argument, state->runtime_kind,
                                     folder.empty() ? nullptr : folder.c_str(), options.get(), created.get());
}

void start_creation(const std::shared_ptr<ViewState>& state) {
    if (HRESULT result = start_environment(state); FAILED(result))
        creation_failed(state, result);
}

// The browser process is gone and every view of it, or a newer runtime waits: a new environment on
// the same profile and arguments, and a new view with the same hooks, on `page` or back on the page
// it showed.
void recreate(const std::shared_ptr<ViewState>& state, std::optional<url::Url> page) {
    if (page)
        state->page = std::move(page);
    state->creation_timer->stop();
    let_go(*state);
    if (state->page) {
        if (auto address = to_wide(state->page->serialize()))
            state->first_address = std::move(*address);
    }
    start_creation(state);
}

class RuntimeWebView final : public WebView {
public:
    explicit RuntimeWebView(std::shared_ptr<ViewState> state) : state_(std::move(state)) {}
    ~RuntimeWebView() override {
        state_->creation_timer.reset();
        state_->detach();
        if (state_->controller)
            state_->controller->Close();
    }

    void resize(const RECT& client) override {
        state_->bounds = client;
        if (state_->controller)
            state_->controller->put_Bounds(client);
    }

    Result<> eval(std::string_view script) override {
        // The program's reload of a stale page: with a newer runtime waiting, the same load on it.
        if (script == page_reload_script && state_->newer_runtime && state_->core) {
            recreate(state_, std::nullopt);
            return {};
        }
        return request(ViewState::Pending::Kind::Script, script);
    }

    Result<> navigate(const url::Url& address) override {
        if (state_->recovery->navigation_requested(address))
            return {};
        if (state_->newer_runtime && state_->core) {
            recreate(state_, address);
            return {};
        }
        return request(ViewState::Pending::Kind::Navigation, address.serialize());
    }

    void focus() override {
        if (state_->controller)
            state_->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        else
            state_->focus_pending = true;
    }

    void shown() override { state_->recovery->window_shown(); }

    void set_visible(bool visible) override {
        if (visible == std::exchange(state_->visible, visible) || !state_->controller)
            return;
        tell_visibility(*state_);
    }

    void parent_moved() override {
        if (state_->controller)
            state_->controller->NotifyParentWindowPositionChanged();
    }

private:
    Result<> request(ViewState::Pending::Kind kind, std::string_view text) {
        auto wide = to_wide(text);
        if (!wide)
            return failure("the text is not valid UTF-8");
        ViewState::Pending pending{kind, std::move(*wide)};
        if (!state_->core) {
            // A view still being made loads its page afresh: a reload on top would load it twice.
            if (text != page_reload_script)
                state_->pending.push_back(std::move(pending));
            return {};
        }
        if (HRESULT result = run(*state_->core.get(), pending); FAILED(result))
            return failure("the web view refused the request (" + hresult_text(result) + ")");
        return {};
    }

    std::shared_ptr<ViewState> state_;
};

}  // namespace

Result<std::unique_ptr<WebView>> WebView::create(HWND parent, const System& system,
                                                 const url::Url& first_address, WebViewHooks hooks,
                                                 WebViewSettings settings) {
    const RuntimeSources sources = system_runtime_sources();
    const auto runtime = find_runtime(sources);
    if (!runtime) {
        show_runtime_missing_dialog();
        return failure("the WebView2 Runtime was not found (" + hresult_text(runtime.error()) + ")");
    }

    // Kept loaded for the life of the process: the runtime's objects live in it. Its own dependencies
    // are looked up beside it.
    const HMODULE client = LoadLibraryExW(runtime->client_dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!client) {
        return failure("the WebView2 Runtime could not be loaded (" +
                       hresult_text(HRESULT_FROM_WIN32(GetLastError())) + ")");
    }
    const auto create_environment = reinterpret_cast<CreateEnvironment>(
        reinterpret_cast<void*>(GetProcAddress(client, "CreateWebViewEnvironmentWithOptionsInternal")));
    if (!create_environment)
        return failure("the WebView2 Runtime has no entry point to start it");

    auto first = to_wide(first_address.serialize());
    if (!first)
        return failure("the first address is not valid text");

    auto state = std::make_shared<ViewState>();
    state->parent = parent;
    state->first_address = std::move(*first);
    state->hooks = std::move(hooks);
    state->assets = std::move(settings.assets);
    state->home_origin = std::move(settings.home_origin);
    state->client_dll = runtime->client_dll;
    state->create_environment = create_environment;
    state->runtime_kind = runtime->kind;
    state->user_data_folder = user_data_folder(sources, std::move(settings.user_data_folder));
    state->browser_arguments = std::move(settings.browser_arguments);
    std::weak_ptr<ViewState> weak = state;
    state->recovery = std::make_unique<PageRecovery>(system, PageRecovery::Actions{
                                                                 [weak] {
                                                                     const auto view = weak.lock();
                                                                     if (view && view->core)
                                                                         view->core->Reload();
                                                                 },
                                                                 [weak](std::optional<url::Url> page) {
                                                                     if (const auto view = weak.lock())
                                                                         recreate(view, std::move(page));
                                                                 },
                                                                 [weak](std::chrono::milliseconds wait) {
                                                                     const auto view = weak.lock();
                                                                     if (!view)
                                                                         return;
                                                                     view->creation_timer->start(wait, [weak] {
                                                                         if (const auto later = weak.lock())
                                                                             recreate(later, std::nullopt);
                                                                     });
                                                                 },
                                                             });
    state->creation_timer = std::make_unique<OneShotTimer>();

    // From here on a failure comes after `create` has returned, as a failed asynchronous step does.
    start_creation(state);
    return std::make_unique<RuntimeWebView>(std::move(state));
}

}  // namespace taviq::shell::win32
