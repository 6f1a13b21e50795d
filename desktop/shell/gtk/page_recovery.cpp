#include "gtk/page_recovery.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "taviq/shell/waiting_page.hpp"

namespace taviq::shell::gtk {

LoadFailure load_failure_of(const GError* error) {
    if (error == nullptr)
        return LoadFailure::Other;
    if (error->domain == G_RESOLVER_ERROR)
        return LoadFailure::Network;
    if (error->domain == G_TLS_ERROR)
        return LoadFailure::Certificate;
    if (error->domain == WEBKIT_POLICY_ERROR)
        return LoadFailure::Cancelled;
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        if (error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
            return LoadFailure::Cancelled;
        return error->code == WEBKIT_NETWORK_ERROR_TRANSPORT ? LoadFailure::Network : LoadFailure::Other;
    }
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_CONNECTION_REFUSED:
            case G_IO_ERROR_HOST_UNREACHABLE:
            case G_IO_ERROR_NETWORK_UNREACHABLE:
            case G_IO_ERROR_TIMED_OUT:
            case G_IO_ERROR_CONNECTION_CLOSED:
            case G_IO_ERROR_NOT_CONNECTED:
            case G_IO_ERROR_HOST_NOT_FOUND:
                return LoadFailure::Network;
            case G_IO_ERROR_CANCELLED:
                return LoadFailure::Cancelled;
            default:
                break;
        }
    }
    return LoadFailure::Other;
}

PageRecovery::PageRecovery(WebKitWebView* view, AssetLookup assets, const System& system,
                           std::function<void(const std::string&)> load)
    : view_(view), assets_(std::move(assets)), system_(system), load_(std::move(load)) {
    load_failed_ = SignalConnection(view, "load-failed", &on_load_failed, this);
    load_changed_ = SignalConnection(view, "load-changed", &on_load_changed, this);
    web_process_terminated_ =
        SignalConnection(view, "web-process-terminated", &on_web_process_terminated, this);
}

PageRecovery::~PageRecovery() {
    set_timer(std::nullopt);
}

void PageRecovery::navigation_requested() {
    carry_out(keeper_.navigation_requested());
}

bool PageRecovery::script_may_run() {
    const PageStep step = keeper_.script_requested();
    carry_out(step);
    return step.action != PageStep::Action::Load;
}

void PageRecovery::window_shown() {
    carry_out(keeper_.window_shown());
}

// Handled (true) only when the waiting page takes the place of WebKit's error page.
gboolean PageRecovery::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                      gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    if (uri == nullptr)
        return FALSE;
    const auto address = url::parse(uri);
    if (!address)
        return FALSE;
    const auto now = recovery->system_.now();
    return recovery->carry_out(recovery->keeper_.load_failed(*address, load_failure_of(error), now)) ? TRUE
                                                                                                     : FALSE;
}

// A load that commits got its answer from the server (the waiting page excepted): the network is up.
void PageRecovery::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    if (std::exchange(recovery->waiting_page_loading_, false))
        return;
    recovery->carry_out(recovery->keeper_.load_committed());
}

void PageRecovery::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                             gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    // A process ended on the program's own request is no failure.
    const EngineFailure failure =
        reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ? EngineFailure::Other : EngineFailure::PageProcessEnded;
    recovery->carry_out(recovery->keeper_.engine_failed(failure, recovery->system_.now()));
}

void PageRecovery::on_network_changed(GNetworkMonitor*, gboolean available, gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    if (available)
        recovery->carry_out(recovery->keeper_.connectivity_changed());
}

// GLib's NetworkManager monitor tells a change of connectivity only through the property.
void PageRecovery::on_connectivity_changed(GNetworkMonitor* monitor, GParamSpec*, gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    if (g_network_monitor_get_connectivity(monitor) == G_NETWORK_CONNECTIVITY_FULL)
        recovery->carry_out(recovery->keeper_.connectivity_changed());
}

gboolean PageRecovery::on_timer(gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    recovery->timer_ = 0;
    recovery->carry_out(recovery->keeper_.timer_fired(recovery->system_.now()));
    return G_SOURCE_REMOVE;
}

bool PageRecovery::carry_out(const PageStep& step) {
    set_timer(step.wake_at);
    if (keeper_.waiting_for_network() != network_changed_.connected()) {
        network_changed_.disconnect();
        connectivity_changed_.disconnect();
        if (GNetworkMonitor* monitor =
                keeper_.waiting_for_network() ? g_network_monitor_get_default() : nullptr) {
            network_changed_ = SignalConnection(monitor, "network-changed", &on_network_changed, this);
            connectivity_changed_ =
                SignalConnection(monitor, "notify::connectivity", &on_connectivity_changed, this);
        }
    }
    bool shown = false;
    switch (step.action) {
        case PageStep::Action::None:
        case PageStep::Action::Recreate:  // WebKit brings its own engine processes back
            break;
        case PageStep::Action::ShowWaitingPage:
            if (auto page = waiting_page(assets_, *step.address)) {
                waiting_page_loading_ = true;
                webkit_web_view_load_alternate_html(view_, page->c_str(), step.address->href().c_str(),
                                                    nullptr);
                shown = true;
            }
            break;
        case PageStep::Action::Load:
            load_(step.address->href());
            break;
        case PageStep::Action::Reload:
            webkit_web_view_reload(view_);
            break;
    }
    return shown;
}

void PageRecovery::set_timer(const std::optional<Instant>& wake_at) {
    if (timer_ != 0) {
        g_source_remove(timer_);
        timer_ = 0;
    }
    if (!wake_at)
        return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wake_at - system_.now());
    timer_ = g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 0)), &on_timer, this);
}

}  // namespace taviq::shell::gtk
