#pragma once

#include <gtk/gtk.h>

#include <string>

namespace taviq::shell::gtk {

// Gives a widget the name that assistive technologies read, in place of the one GTK 4.8 makes up
// from the widget and its children: an icon's class name ("GtkImage"), or a mnemonic's underscore
// before the label's own text ("_Deny Deny").
void set_accessible_name(GtkWidget* widget, const std::string& name);

}  // namespace taviq::shell::gtk
