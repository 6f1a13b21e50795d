#include "gtk/features/context_menu.hpp"

#include <utility>
#include <vector>

namespace taviq::shell::gtk {

ContextMenu::ContextMenu(WebKitWebView* view, std::function<void(const std::string& address)> new_window)
    : new_window_(std::move(new_window)),
      open_in_new_window_(adopt(g_simple_action_new("open-in-new-window", G_VARIANT_TYPE_STRING))) {
    context_menu_ = SignalConnection(view, "context-menu", &on_context_menu, this);
    activated_ = SignalConnection(open_in_new_window_.get(), "activate", &on_open_in_new_window, this);
}

ContextMenu::~ContextMenu() = default;

gboolean ContextMenu::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult* hit,
                                      gpointer self) {
    auto* context_menu = static_cast<ContextMenu*>(self);
    std::vector<WebKitContextMenuItem*> items;
    for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next)
        items.push_back(WEBKIT_CONTEXT_MENU_ITEM(item->data));
    for (auto* item : items) {
        const char* address = nullptr;
        const char* label = nullptr;
        switch (webkit_context_menu_item_get_stock_action(item)) {
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
                address = webkit_hit_test_result_get_link_uri(hit);
                label = "Open Link in New _Window";
                break;
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
                address = webkit_hit_test_result_get_image_uri(hit);
                label = "Open _Image in New Window";
                break;
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
                address = webkit_hit_test_result_get_media_uri(hit);
                label = "Open in New _Window";
                break;
            default:
                continue;
        }
        if (address != nullptr) {
            auto* ours = webkit_context_menu_item_new_from_gaction(
                G_ACTION(context_menu->open_in_new_window_.get()), label, g_variant_new_string(address));
            webkit_context_menu_insert(menu, ours, g_list_index(webkit_context_menu_get_items(menu), item));
        }
        webkit_context_menu_remove(menu, item);
    }
    return FALSE;  // WebKit shows the menu
}

void ContextMenu::on_open_in_new_window(GSimpleAction*, GVariant* address, gpointer self) {
    static_cast<ContextMenu*>(self)->new_window_(g_variant_get_string(address, nullptr));
}

}  // namespace taviq::shell::gtk
