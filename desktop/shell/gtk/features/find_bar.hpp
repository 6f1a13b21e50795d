#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// A search bar over the page: it finds the text typed in it, tells how many matches the page has,
// steps to the next and previous one, and closes on Esc.
class FindBar {
public:
    explicit FindBar(WebKitWebView* view);
    ~FindBar();
    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;

    // The bar, for the top of the window.
    GtkWidget* widget() const { return bar_.get(); }
    // Shows the bar with the keyboard in its entry.
    void open();

private:
    static void on_search_changed(GtkSearchEntry* entry, gpointer self);
    static void on_next(GtkWidget*, gpointer self);
    static void on_previous(GtkWidget*, gpointer self);
    static void on_close(GtkWidget*, gpointer self);
    static void on_counted(WebKitFindController*, guint count, gpointer self);
    static void on_not_found(WebKitFindController*, gpointer self);
    static void on_mode_changed(GtkSearchBar* bar, GParamSpec*, gpointer self);
    void show_count(const std::string& text);

    WebKitWebView* view_;
    WebKitFindController* finder_;  // the view's own
    // Held until the handlers are gone, even when the window went first.
    GObjectPtr<GtkWidget> bar_;
    GtkWidget* entry_;
    GtkWidget* count_;
    GObjectPtr<GtkWidget> previous_button_;
    GObjectPtr<GtkWidget> next_button_;
    GObjectPtr<GtkWidget> close_button_;
    SignalConnection changed_, activate_, next_match_, previous_match_, next_clicked_, previous_clicked_,
        close_clicked_;
    SignalConnection counted_, not_found_, mode_changed_;
};

}  // namespace taviq::shell::gtk
