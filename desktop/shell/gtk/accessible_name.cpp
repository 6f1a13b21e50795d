#include "gtk/accessible_name.hpp"

namespace taviq::shell::gtk {

void set_accessible_name(GtkWidget* widget, const std::string& name) {
    // A button made from an icon is labelled by its image; the name below is all it needs.
    gtk_accessible_reset_relation(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_RELATION_LABELLED_BY);
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL, name.c_str(), -1);
}

}  // namespace taviq::shell::gtk
