/*
 * Runs a text search in a web view through WebKit's find controller and shows the result in a GTK
 * search bar. Typing starts a search and a separate count; WebKit answers later through signals,
 * which fill the count label. Enter and the buttons step through the matches of the current
 * search. Whichever way the bar closes, the change of its search mode ends the search, so cleanup
 * belongs in that one handler.
 */
#include "gtk/features/find_bar.hpp"

#include <string>
#include <utility>

#include "gtk/accessible_name.hpp"

namespace taviq::shell::gtk {

namespace {

// Bounds both the highlighting and the counting, so the text for too many matches quotes the same
// number.
constexpr guint max_matches = 1000;
constexpr guint32 find_options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

// WebKit reports G_MAXUINT when the count passes the limit it was given, so that value is tested
// before it could be printed as a number. Otherwise 0 gives "No matches", 1 gives "1 match" and 2
// gives "2 matches".
std::string matches_text(guint count) {
    if (count == G_MAXUINT)
        return "More than " + std::to_string(max_matches) + " matches";
    if (count == 0)
        return "No matches";
    return std::to_string(count) + (count == 1 ? " match" : " matches");
}

}  // namespace

// The bar and the buttons are sunk into references of our own, because signals are connected to
// them. The entry and the label are plain pointers: the row takes them over when they are appended
// and lives as long as bar_.
FindBar::FindBar(WebKitWebView* view)
    : view_(view),
      finder_(webkit_web_view_get_find_controller(view)),
      bar_(GTK_WIDGET(g_object_ref_sink(gtk_search_bar_new()))),
      entry_(gtk_search_entry_new()),
      count_(gtk_label_new("")),
      previous_button_(GTK_WIDGET(g_object_ref_sink(gtk_button_new_from_icon_name("go-up-symbolic")))),
      next_button_(GTK_WIDGET(g_object_ref_sink(gtk_button_new_from_icon_name("go-down-symbolic")))),
      close_button_(GTK_WIDGET(g_object_ref_sink(gtk_button_new_from_icon_name("window-close-symbolic")))) {
    set_accessible_name(entry_, "Find in page");
    for (auto [button, text] : {std::pair{previous_button_.get(), "Previous match"},
                                {next_button_.get(), "Next match"},
                                {close_button_.get(), "Close the find bar"}}) {
        gtk_widget_set_tooltip_text(button, text);
        set_accessible_name(button, text);
    }
    // Shown only while it counts something: empty, it would be read as a nameless label.
    gtk_widget_set_visible(count_, FALSE);
    // The bar's own close button cannot be named, so the bar gets one of ours.
    gtk_widget_set_valign(close_button_.get(), GTK_ALIGN_CENTER);
    gtk_widget_add_css_class(close_button_.get(), "flat");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_append(GTK_BOX(row), entry_);
    gtk_box_append(GTK_BOX(row), previous_button_.get());
    gtk_box_append(GTK_BOX(row), next_button_.get());
    gtk_box_append(GTK_BOX(row), count_);
    gtk_box_append(GTK_BOX(row), close_button_.get());
    gtk_search_bar_set_child(GTK_SEARCH_BAR(bar_.get()), row);
    // The entry sits inside a box rather than directly in the bar, so the bar has to be told about
    // it to close on Esc.
    gtk_search_bar_connect_entry(GTK_SEARCH_BAR(bar_.get()), GTK_EDITABLE(entry_));

    changed_ = SignalConnection(entry_, "search-changed", &on_search_changed, this);
    activate_ = SignalConnection(entry_, "activate", &on_next, this);
    // GtkSearchEntry emits these two for its own keys, Ctrl+G and Ctrl+Shift+G by default.
    next_match_ = SignalConnection(entry_, "next-match", &on_next, this);
    previous_match_ = SignalConnection(entry_, "previous-match", &on_previous, this);
    next_clicked_ = SignalConnection(next_button_.get(), "clicked", &on_next, this);
    previous_clicked_ = SignalConnection(previous_button_.get(), "clicked", &on_previous, this);
    close_clicked_ = SignalConnection(close_button_.get(), "clicked", &on_close, this);
    counted_ = SignalConnection(finder_, "counted-matches", &on_counted, this);
    not_found_ = SignalConnection(finder_, "failed-to-find-text", &on_not_found, this);
    mode_changed_ = SignalConnection(bar_.get(), "notify::search-mode-enabled", &on_mode_changed, this);
}

FindBar::~FindBar() = default;

void FindBar::open() {
    gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(bar_.get()), TRUE);
    gtk_widget_grab_focus(entry_);
    // Selects the text left from before (-1 means to its end), so that typing replaces it.
    gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
}

void FindBar::on_search_changed(GtkSearchEntry* entry, gpointer self) {
    auto* bar = static_cast<FindBar*>(self);
    const char* text = gtk_editable_get_text(GTK_EDITABLE(entry));
    // An emptied entry has nothing to search for: the highlights go and the label hides.
    if (text == nullptr || *text == '\0') {
        webkit_find_controller_search_finish(bar->finder_);
        bar->show_count("");
        return;
    }
    webkit_find_controller_search(bar->finder_, text, find_options, max_matches);
    // The search itself gives no total; this second request brings it through on_counted. Both
    // take the same options and limit, or the number would not fit the highlights.
    webkit_find_controller_count_matches(bar->finder_, text, find_options, max_matches);
}

void FindBar::on_next(GtkWidget*, gpointer self) {
    webkit_find_controller_search_next(static_cast<FindBar*>(self)->finder_);
}

void FindBar::on_previous(GtkWidget*, gpointer self) {
    webkit_find_controller_search_previous(static_cast<FindBar*>(self)->finder_);
}

// Only switches the mode off; on_mode_changed does the rest, as it does after Esc.
void FindBar::on_close(GtkWidget*, gpointer self) {
    gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(static_cast<FindBar*>(self)->bar_.get()), FALSE);
}

void FindBar::on_counted(WebKitFindController*, guint count, gpointer self) {
    static_cast<FindBar*>(self)->show_count(matches_text(count));
}

void FindBar::on_not_found(WebKitFindController*, gpointer self) {
    static_cast<FindBar*>(self)->show_count(matches_text(0));
}

void FindBar::show_count(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(count_), text.c_str());
    gtk_widget_set_visible(count_, !text.empty());
}

// Closing the bar (Esc, its close button) takes the highlights away and gives the page the keyboard.
void FindBar::on_mode_changed(GtkSearchBar* bar, GParamSpec*, gpointer self) {
    // The property also changes when the bar opens, which needs nothing here.
    if (!gtk_search_bar_get_search_mode(bar)) {
        auto* find_bar = static_cast<FindBar*>(self);
        webkit_find_controller_search_finish(find_bar->finder_);
        gtk_widget_grab_focus(GTK_WIDGET(find_bar->view_));
    }
}

}  // namespace taviq::shell::gtk
