// The rules every backend's application shares, on the test shell's.

#include <gtest/gtest.h>

#include "taviq/shell/test/test_shell.hpp"

namespace taviq::shell {
namespace {

// app is built from the other two and must stay last: members are constructed in the order of
// declaration and destroyed in reverse, so both outlive it.
struct Fixture {
    test::TestSystem system;
    test::MemoryRegistry registry;
    test::TestApp app{system, registry};
};

TEST(AppBase, GivesEachLabelOneWindow) {
    Fixture f;
    WindowOptions options;
    options.label = "main";
    options.first_address = *url::parse("https://room.test/");
    ASSERT_TRUE(f.app.create_window(options));
    const auto again = f.app.create_window(options);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "a window labelled main exists already");
    // The address stays the same for all three calls; the new label alone makes this one succeed.
    options.label = "other";
    EXPECT_TRUE(f.app.create_window(options));
    EXPECT_TRUE(f.app.window("main") && f.app.window("other") && !f.app.window("third"));
}

TEST(AppBase, MakesMenusOfItsOwnEntriesOnly) {
    Fixture f;
    struct Foreign final : MenuItem {};
    const auto room = *f.app.create_item("room", "Open the room", Enabled::Yes);
    EXPECT_TRUE(f.app.create_menu({room, *f.app.create_separator()}));
    // An entry of a foreign type and a null pointer are refused with the same error, and the good
    // entry beside them makes no difference.
    for (const auto& stranger :
         {std::shared_ptr<MenuItem>(std::make_shared<Foreign>()), std::shared_ptr<MenuItem>()}) {
        const auto menu = f.app.create_menu({room, stranger});
        ASSERT_FALSE(menu);
        EXPECT_EQ(menu.error().message, "a menu entry was not made by this shell");
    }
}

// set_checked calls the listener, and the new mark lasts only if that call succeeds. The refused
// change is counted too, hence told is 2 while the mark stays on. A plain item cannot be checked
// and fails even with no listener set.
TEST(MenuEntry, KeepsItsMarkWhenTheMenuCannotShowTheChange) {
    MenuEntry boot(MenuEntry::Kind::Check, "boot", "Start at login", Enabled::Yes, Checked::No);
    bool refuse = false;
    int told = 0;
    boot.listen([&](const MenuEntry&) -> Result<> {
        ++told;
        return refuse ? failure("no such item") : Result<>{};
    });
    EXPECT_TRUE(boot.set_checked(true));
    EXPECT_TRUE(boot.checked());
    refuse = true;
    EXPECT_FALSE(boot.set_checked(false));
    EXPECT_TRUE(boot.checked());
    EXPECT_EQ(told, 2);

    MenuEntry room(MenuEntry::Kind::Item, "room", "Open the room", Enabled::Yes, Checked::No);
    EXPECT_FALSE(room.set_checked(true));
    EXPECT_FALSE(room.checked());
}

}  // namespace
}  // namespace taviq::shell
