/*
 * Checks how the desktop's colour scheme is read from a GVariant and then weighed against GTK's
 * own dark setting to decide whether the program is dark.
 */
#include "gtk/appearance.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace taviq::shell::gtk {
namespace {

TEST(AppearanceTest, ThePortalsValueInAsManyVariantsAsItsVersionWrapsItIn) {
    // Wrapping is peeled off to any depth tried here, but what is inside must be a uint32 from 0
    // to 2: the int32 1 is refused although the uint32 1 means dark.
    struct Case {
        const char* name;
        GVariant* value;
        std::optional<ColorScheme> scheme;
    } cases[] = {
        {"plain", g_variant_new_uint32(1), ColorScheme::PreferDark},
        {"in a variant", g_variant_new_variant(g_variant_new_uint32(2)), ColorScheme::PreferLight},
        {"in two", g_variant_new_variant(g_variant_new_variant(g_variant_new_uint32(0))),
         ColorScheme::NoPreference},
        {"a value the portal does not define", g_variant_new_uint32(3), std::nullopt},
        {"another type", g_variant_new_variant(g_variant_new_string("prefer-dark")), std::nullopt},
        {"an int32", g_variant_new_int32(1), std::nullopt},
    };
    for (const auto& c : cases) {
        // The g_variant_new functions return floating references. Sinking turns that into a full
        // reference, which the smart pointer then owns and releases at the end of the pass.
        const GVariantPtr value(g_variant_ref_sink(c.value));
        EXPECT_EQ(color_scheme_of(value.get()), c.scheme) << c.name;
    }
    EXPECT_EQ(color_scheme_of(nullptr), std::nullopt);
}

TEST(AppearanceTest, TheDesktopsPreferenceOverGtksOwnUnlessItHasNone) {
    // Both values of GTK's setting are tried with each preference, and they change the answer
    // under NoPreference alone.
    struct Case {
        ColorScheme desktop;
        bool gtk_own;
        bool dark;
    } cases[] = {
        {ColorScheme::PreferDark, false, true},  {ColorScheme::PreferDark, true, true},
        {ColorScheme::PreferLight, true, false}, {ColorScheme::PreferLight, false, false},
        {ColorScheme::NoPreference, true, true}, {ColorScheme::NoPreference, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefers_dark(c.desktop, c.gtk_own), c.dark)
            << static_cast<int>(c.desktop) << " over " << c.gtk_own;
}

}  // namespace
}  // namespace taviq::shell::gtk
