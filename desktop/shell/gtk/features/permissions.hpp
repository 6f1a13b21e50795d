#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <list>
#include <memory>
#include <string>

#include "gtk/gobject.hpp"
#include "taviq/shell/permission_decision.hpp"
#include "taviq/url/origin.hpp"

namespace taviq::shell::gtk {

// The user's answers to the pages' permission requests, for the program's life. The home origin's
// answer about notifications is also kept in a file of the program's own and handed to WebKit
// whenever it starts a web process, so that the site keeps its notification permission across
// restarts. What the file says of any other origin (left by a run on another home address, or put
// there by hand) is ignored and goes with the next write: WebKit would grant it to that origin's
// frames inside the page.
class PermissionStore {
public:
    PermissionStore(WebKitWebContext* context, std::string file, const url::Origin& home);
    ~PermissionStore();
    PermissionStore(const PermissionStore&) = delete;
    PermissionStore& operator=(const PermissionStore&) = delete;

    const PermissionMemory& memory() const { return memory_; }
    void remember(const url::Origin& origin, PermissionKind kind, PermissionAnswer answer);

private:
    static void on_initialize_notification_permissions(WebKitWebContext* context, gpointer self);
    void save() const;

    std::string file_;
    PermissionMemory memory_;
    SignalConnection initialize_;
};

// Answers one web view's permission requests: a modal prompt in its window names the site and what
// it asks for, unless the decision is already made.
class PermissionPrompts {
public:
    PermissionPrompts(GtkWindow* window, WebKitWebView* view, url::Origin home, PermissionStore& store);
    ~PermissionPrompts();
    PermissionPrompts(const PermissionPrompts&) = delete;
    PermissionPrompts& operator=(const PermissionPrompts&) = delete;

private:
    struct Prompt;
    static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer self);
    static gboolean on_query_permission_state(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer self);
    static void on_response(GtkDialog* dialog, int response, gpointer prompt);
    url::Origin page_origin() const;

    GtkWindow* window_;
    WebKitWebView* view_;
    url::Origin home_;
    PermissionStore& store_;
    std::list<std::unique_ptr<Prompt>> prompts_;
    SignalConnection permission_request_;
    SignalConnection query_permission_state_;
};

}  // namespace taviq::shell::gtk
