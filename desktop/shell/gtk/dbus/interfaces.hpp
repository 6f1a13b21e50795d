#pragma once

#include <gio/gio.h>

namespace taviq::shell::gtk {

// The description of a D-Bus interface that the program exports, read from its introspection file
// (dbus/<name>.xml, compiled into the program); null when there is none of that name. The caller
// owns the reference: an exporter reads its interface once and keeps it for the life of the process.
GDBusInterfaceInfo* exported_interface(const char* name);

}  // namespace taviq::shell::gtk
