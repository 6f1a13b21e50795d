#include "gtk/dbus/interfaces.hpp"

#include <string>

// Made by glib-compile-resources from dbus/interfaces.gresource.xml, registered as the program loads.
extern "C" GResource* taviq_dbus_get_resource();

namespace taviq::shell::gtk {

GDBusInterfaceInfo* exported_interface(const char* name) {
    const std::string path = std::string("/taviq/dbus/") + name + ".xml";
    GBytes* bytes =
        g_resource_lookup_data(taviq_dbus_get_resource(), path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (bytes == nullptr)
        return nullptr;
    // A resource's data always ends in a NUL byte.
    GDBusNodeInfo* node =
        g_dbus_node_info_new_for_xml(static_cast<const char*>(g_bytes_get_data(bytes, nullptr)), nullptr);
    g_bytes_unref(bytes);
    if (node == nullptr)
        return nullptr;
    GDBusInterfaceInfo* info = g_dbus_node_info_lookup_interface(node, name);
    if (info != nullptr)
        g_dbus_interface_info_ref(info);
    g_dbus_node_info_unref(node);
    return info;
}

}  // namespace taviq::shell::gtk
