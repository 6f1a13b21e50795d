/*
 * Keeps GTK's dark preference in step with the desktop's colour scheme. The constructor remembers
 * GTK's own setting, subscribes to the portal's changes and asks for the current value without
 * waiting. Both answers, the first reading and each later change, end in apply(), which decodes
 * the variant and writes the GTK property. The connection and the settings are held as plain
 * pointers and must outlive the object.
 */
#include "gtk/appearance.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* settings_interface = "org.freedesktop.portal.Settings";
constexpr const char* appearance_namespace = "org.freedesktop.appearance";
constexpr const char* color_scheme_key = "color-scheme";
constexpr const char* dark_preference = "gtk-application-prefer-dark-theme";

}  // namespace

std::optional<ColorScheme> color_scheme_of(GVariant* value) {
    // Takes a reference of its own, so that each unwrapping step can release what it held while
    // the caller's value stays untouched.
    GVariantPtr held(value != nullptr ? g_variant_ref(value) : nullptr);
    // Read answers the value inside a second variant; ReadOne and SettingChanged inside one.
    while (held && g_variant_is_of_type(held.get(), G_VARIANT_TYPE_VARIANT))
        held.reset(g_variant_get_variant(held.get()));
    // Checked before the number is read, as g_variant_get_uint32 must not be called on another
    // type. A uint32 1 inside two variants is unwrapped twice and gives PreferDark.
    if (!held || !g_variant_is_of_type(held.get(), G_VARIANT_TYPE_UINT32))
        return std::nullopt;
    switch (g_variant_get_uint32(held.get())) {
        case 0:
            return ColorScheme::NoPreference;
        case 1:
            return ColorScheme::PreferDark;
        case 2:
            return ColorScheme::PreferLight;
        // An unknown number, such as 3, gives nothing, and apply() then leaves the current
        // preference alone.
        default:
            return std::nullopt;
    }
}

bool prefers_dark(ColorScheme desktop, bool gtk_own) {
    switch (desktop) {
        case ColorScheme::PreferDark:
            return true;
        case ColorScheme::PreferLight:
            return false;
        case ColorScheme::NoPreference:
            break;
    }
    return gtk_own;
}

DesktopAppearance::DesktopAppearance(GDBusConnection* bus, GtkSettings* settings)
    : bus_(bus), settings_(settings), reading_(adopt(g_cancellable_new())) {
    // A gboolean, not a bool: g_object_get writes a whole int through the pointer.
    gboolean own = FALSE;
    g_object_get(settings_, dark_preference, &own, nullptr);
    // Must be read before the first apply() overwrites the property. If GTK's own value is false,
    // scheme 1 sets TRUE, and a later 0 returns to FALSE instead of finding the value written
    // here.
    gtk_own_ = own != FALSE;
    // Subscribed before the value is asked for, so that a change in between is not missed.
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_, portal_name, settings_interface, "SettingChanged", portal_path, appearance_namespace,
        G_DBUS_SIGNAL_FLAGS_NONE, &on_setting_changed, this, nullptr);
    // The portal started on demand may take a moment: the window follows when the answer comes.
    g_dbus_connection_call(bus_, portal_name, portal_path, settings_interface, "Read",
                           g_variant_new("(ss)", appearance_namespace, color_scheme_key), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, reading_.get(), &on_read, this);
}

DesktopAppearance::~DesktopAppearance() {
    // The pending call still ends in on_read, but with an error, so it does not touch this object.
    g_cancellable_cancel(reading_.get());
    g_dbus_connection_signal_unsubscribe(bus_, subscription_);
}

void DesktopAppearance::on_read(GObject* bus, GAsyncResult* result, gpointer self) {
    GError* failure = nullptr;
    // The connection comes from the callback's own argument, since `self` may not be used until
    // the call is known to have succeeded.
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &failure));
    // Without a portal, or one that does not know the setting, GTK keeps its own.
    if (!reply) {
        const GErrorPtr error(failure);
        return;  // also when cancelled: `self` may be gone
    }
    GVariantPtr value(g_variant_get_child_value(reply.get(), 0));
    static_cast<DesktopAppearance*>(self)->apply(value.get());
}

void DesktopAppearance::on_setting_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                                           GVariant* parameters, gpointer self) {
    const char* space = nullptr;
    const char* key = nullptr;
    GVariant* value = nullptr;
    // g_variant_get needs a value that matches its format, so a signal of another shape is dropped
    // first.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)")))
        return;
    g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
    // "&s" only borrows from `parameters`, but "v" hands out a new reference, which is released
    // here.
    const GVariantPtr owned(value);
    // The subscription filters by namespace alone, so changes to its other keys arrive here too.
    if (g_strcmp0(space, appearance_namespace) == 0 && g_strcmp0(key, color_scheme_key) == 0)
        static_cast<DesktopAppearance*>(self)->apply(value);
}

void DesktopAppearance::apply(GVariant* value) {
    if (const auto scheme = color_scheme_of(value))
        g_object_set(settings_, dark_preference, prefers_dark(*scheme, gtk_own_) ? TRUE : FALSE, nullptr);
}

}  // namespace taviq::shell::gtk
