#include "gtk/tray_menu.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gtk/dbus/interfaces.hpp"

namespace taviq::shell::gtk {
namespace {

using Kind = MenuEntry::Kind;

EntryMenu sample_menu() {
    return EntryMenu({
        std::make_shared<MenuEntry>(Kind::Item, "show", "Show _TAVIQ", Enabled::Yes, Checked::No),
        std::make_shared<MenuEntry>(Kind::Separator, "", "", Enabled::Yes, Checked::No),
        std::make_shared<MenuEntry>(Kind::Check, "autostart", "Start at login", Enabled::Yes, Checked::Yes),
        std::make_shared<MenuEntry>(Kind::Item, "quit", "Quit", Enabled::No, Checked::No),
    });
}

std::optional<std::string> string_property(GVariant* properties, const char* name) {
    const char* value = nullptr;
    if (!g_variant_lookup(properties, name, "&s", &value))
        return std::nullopt;
    return value;
}

TEST(TrayMenuTest, LabelsDoubleUnderscoresSoThatNoneMarksAMnemonic) {
    struct Case {
        const char* text;
        const char* label;
    } cases[] = {
        {"Quit", "Quit"}, {"Show _TAVIQ", "Show __TAVIQ"}, {"__", "____"}, {"_a_b_", "__a__b__"}, {"", ""},
        {"Über", "Über"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbusmenu::label(c.text), c.label) << c.text;
}

TEST(TrayMenuTest, LayoutGivesEntryIOfTheMenuTheIdIPlusOneUnderTheRoot) {
    const EntryMenu menu = sample_menu();
    const GVariantPtr layout = sink(dbusmenu::layout(menu));
    gint32 root = -1;
    GVariant* raw_root_properties = nullptr;
    GVariantIter* raw_children = nullptr;
    g_variant_get(layout.get(), "(i@a{sv}av)", &root, &raw_root_properties, &raw_children);
    const GVariantPtr root_properties(raw_root_properties);
    const GVariantIterPtr children(raw_children);
    EXPECT_EQ(root, 0);
    EXPECT_EQ(string_property(root_properties.get(), "children-display"), "submenu");

    struct Expected {
        gint32 id;
        std::optional<std::string> type;
        std::optional<std::string> label;
        std::optional<bool> enabled;
        std::optional<gint32> toggle_state;
    };
    const std::vector<Expected> expected = {
        {1, std::nullopt, "Show __TAVIQ", true, std::nullopt},
        {2, "separator", std::nullopt, std::nullopt, std::nullopt},
        {3, std::nullopt, "Start at login", true, 1},
        {4, std::nullopt, "Quit", false, std::nullopt},
    };
    ASSERT_EQ(g_variant_iter_n_children(children.get()), expected.size());
    for (const auto& want : expected) {
        GVariant* raw_child = nullptr;
        ASSERT_TRUE(g_variant_iter_next(children.get(), "v", &raw_child));
        const GVariantPtr child(raw_child);
        gint32 id = -1;
        GVariant* raw_properties = nullptr;
        GVariantIter* raw_grandchildren = nullptr;
        g_variant_get(child.get(), "(i@a{sv}av)", &id, &raw_properties, &raw_grandchildren);
        const GVariantPtr owned_properties(raw_properties);
        const GVariantIterPtr grandchildren(raw_grandchildren);
        GVariant* properties = owned_properties.get();
        EXPECT_EQ(id, want.id);
        EXPECT_EQ(g_variant_iter_n_children(grandchildren.get()), 0u) << id;
        EXPECT_EQ(string_property(properties, "type"), want.type) << id;
        EXPECT_EQ(string_property(properties, "label"), want.label) << id;
        gboolean enabled = FALSE;
        EXPECT_EQ(g_variant_lookup(properties, "enabled", "b", &enabled) ? std::optional<bool>(enabled != FALSE)
                                                                         : std::nullopt,
                  want.enabled)
            << id;
        gint32 state = 0;
        EXPECT_EQ(g_variant_lookup(properties, "toggle-state", "i", &state) ? std::optional<gint32>(state)
                                                                            : std::nullopt,
                  want.toggle_state)
            << id;
        EXPECT_EQ(string_property(properties, "toggle-type"),
                  want.toggle_state ? std::optional<std::string>("checkmark") : std::nullopt)
            << id;
    }
}

TEST(TrayMenuTest, OnlyAClickOnAnEntryThatCanBeClickedNamesTheEntry) {
    const EntryMenu menu = sample_menu();
    struct Case {
        gint32 id;
        const char* event;
        std::optional<std::string> entry;
    } cases[] = {
        {1, "clicked", "show"},        {3, "clicked", "autostart"},  {4, "clicked", "quit"},
        {2, "clicked", std::nullopt},  // a separator
        {0, "clicked", std::nullopt},  // the root
        {5, "clicked", std::nullopt},  // past the last entry
        {-1, "clicked", std::nullopt}, {1, "hovered", std::nullopt}, {1, "opened", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbusmenu::clicked_entry(menu, c.id, c.event), c.entry) << c.id << " " << c.event;
}

TEST(TrayMenuTest, BothExportedInterfacesAreCompiledIn) {
    struct Case {
        const char* interface;
        const char* method;
    } cases[] = {
        {"org.kde.StatusNotifierItem", "Activate"},
        {"com.canonical.dbusmenu", "EventGroup"},
    };
    for (const auto& c : cases) {
        GDBusInterfaceInfo* info = exported_interface(c.interface);
        ASSERT_NE(info, nullptr) << c.interface;
        EXPECT_STREQ(info->name, c.interface);
        EXPECT_NE(g_dbus_interface_info_lookup_method(info, c.method), nullptr) << c.interface;
        g_dbus_interface_info_unref(info);
    }
    EXPECT_EQ(exported_interface("org.example.None"), nullptr);
}

}  // namespace
}  // namespace taviq::shell::gtk
