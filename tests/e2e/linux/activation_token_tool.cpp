// Asks the Wayland compositor for an xdg-activation token, as a launcher does before it starts a
// program, and prints it: the token a test hands to the program as a launcher or a panel would.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "xdg-activation-v1-client-protocol.h"

namespace {

struct Globals {
    xdg_activation_v1* activation = nullptr;
};

// Runs inside wl_display_roundtrip, once for each global the compositor announces. The interface
// is matched by name, and version 1 is bound whatever higher version is on offer.
void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        static_cast<Globals*>(data)->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

void on_done(void* data, xdg_activation_token_v1*, const char* token) {
    *static_cast<std::string*>(data) = token;
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    // Static because libwayland keeps the pointer to the listener and does not copy it.
    static const wl_registry_listener registry_listener{on_global, on_global_remove};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    // The roundtrip returns once the compositor has handled the registry request, so its first
    // list of globals has gone through on_global. Only then does a null activation mean that the
    // protocol is not offered.
    wl_display_roundtrip(display);
    if (globals.activation == nullptr) {
        std::fprintf(stderr, "the compositor offers no xdg-activation\n");
        return 1;
    }
    std::string token;
    static const xdg_activation_token_v1_listener token_listener{on_done};
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(globals.activation);
    xdg_activation_token_v1_add_listener(request, &token_listener, &token);
    // The token is made on commit, so without this request the loop below would wait for a done
    // event that never comes.
    xdg_activation_token_v1_commit(request);
    // Dispatch blocks until events arrive, and on_done fills the token. A broken connection gives
    // -1 and leaves the token empty, which makes the exit status 1.
    while (token.empty() && wl_display_dispatch(display) != -1) {
    }
    std::printf("%s\n", token.c_str());
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(globals.activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return token.empty() ? 1 : 0;
}
