/*
 * Runs RegistryAutostart against an in-memory registry to check how the program is registered to
 * start at logon. enable() writes a run value to the machine hive, or to the user's hive if access
 * is refused, and sets the approval value where the approval key exists. is_enabled() needs a run
 * value in either hive and no approval value that turns it off. disable() removes run values only.
 * Results carry either an answer or an error, and the tests keep "no" apart from "could not tell".
 */
#include "taviq/shell/registry_autostart.hpp"

#include <gtest/gtest.h>

#include "taviq/shell/test/memory_registry.hpp"

namespace taviq::shell {
namespace {

const std::vector<std::uint8_t> approved{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Off because of the nonzero bytes among the last eight; the differing first byte alone would not
// do it, as the approval cases below show.
const std::vector<std::uint8_t> turned_off{3, 0, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x01};

// Builds the data as the registry stores strings: each UTF-16 unit low byte first, with a two-byte
// terminator counted in the size. The type can be changed for REG_EXPAND_SZ.
RegistryValue utf16_string(std::u16string_view text, ValueType type = ValueType::String) {
    RegistryValue value{type, {}};
    for (char16_t unit : text) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    return value;
}

class RegistryAutostartTest : public ::testing::Test {
protected:
    // Must be declared before autostart, which is constructed from it; members are initialised in
    // the order of declaration.
    test::MemoryRegistry registry;
    RegistryAutostart autostart{registry, {"TAVIQ", "C:\\Program Files\\TAVIQ\\taviq.exe", {"--hidden"}}};

    // An ordinary user: HKLM is readable but not writable; both approval keys exist, as after
    // Explorer has run once.
    void ordinary_user() {
        registry.deny_writes(Hive::LocalMachine);
        registry.create_key(Hive::LocalMachine, approval_key);
        registry.create_key(Hive::CurrentUser, approval_key);
    }
    // Gives nullopt when the hive has no such value, so the tests can check absence as well as
    // content.
    std::optional<RegistryValue> run_value(Hive hive) { return registry.get(hive, run_key, u"TAVIQ"); }
    std::optional<RegistryValue> approval_value(Hive hive) {
        return registry.get(hive, approval_key, u"TAVIQ");
    }
};

TEST_F(RegistryAutostartTest, NeverRegisteredIsNo) {
    // Comparing with false also requires that there is an answer: a missing run key is a plain
    // "no", not an error.
    EXPECT_EQ(autostart.is_enabled(), false);
}

TEST_F(RegistryAutostartTest, EnableFallsBackToTheCurrentUserWhenTheMachineRefuses) {
    ordinary_user();
    ASSERT_TRUE(autostart.enable());
    EXPECT_FALSE(run_value(Hive::LocalMachine));
    // The quoted path keeps a path with spaces one argument at logon.
    EXPECT_EQ(run_value(Hive::CurrentUser), utf16_string(u"\"C:\\Program Files\\TAVIQ\\taviq.exe\" --hidden"));
    // The command line has 43 UTF-16 units of two bytes each, plus two bytes for the terminator:
    // 88.
    EXPECT_EQ(run_value(Hive::CurrentUser)->data.size(), 2 * 43 + 2);
    EXPECT_EQ(approval_value(Hive::CurrentUser)->type, ValueType::Binary);
    EXPECT_EQ(approval_value(Hive::CurrentUser)->data, approved);
    EXPECT_EQ(autostart.is_enabled(), true);
}

// Nothing denies writes here, so the machine hive is tried first and its success leaves the user's
// hive untouched.
TEST_F(RegistryAutostartTest, EnableWritesMachineWideWhenPermitted) {
    ASSERT_TRUE(autostart.enable());
    EXPECT_TRUE(run_value(Hive::LocalMachine));
    EXPECT_FALSE(run_value(Hive::CurrentUser));
    // No approval key: only the run value is written, and the entry counts as approved.
    EXPECT_FALSE(registry.has_key(Hive::LocalMachine, approval_key));
    EXPECT_EQ(autostart.is_enabled(), true);
}

TEST_F(RegistryAutostartTest, OtherFailuresOfTheMachineHiveAreNotRetriedForTheUser) {
    // The error kind decides: only a refusal of access leads on to the user's hive. Any other
    // failure ends enable() with the registry's own message, and disable() and is_enabled() report
    // it as well.
    registry.fail(Hive::LocalMachine, {"The device is not ready.", Error::Kind::Platform});
    const auto enabled = autostart.enable();
    ASSERT_FALSE(enabled);
    EXPECT_EQ(enabled.error().message, "The device is not ready.");
    EXPECT_FALSE(run_value(Hive::CurrentUser));
    EXPECT_FALSE(autostart.disable());
    EXPECT_EQ(autostart.is_enabled().error().message, "The device is not ready.");
}

TEST_F(RegistryAutostartTest, TurnedOffInTheStartupSettingsThenEnabledAgain) {
    ordinary_user();
    ASSERT_TRUE(autostart.enable());
    registry.set(Hive::CurrentUser, approval_key, u"TAVIQ", {ValueType::Binary, turned_off});
    // The run value is still there; the approval value alone switches the entry off. That is why
    // enable() has to rewrite the approval value too, not just the run value.
    EXPECT_EQ(autostart.is_enabled(), false);
    ASSERT_TRUE(autostart.enable());
    EXPECT_EQ(approval_value(Hive::CurrentUser)->data, approved);
    EXPECT_EQ(autostart.is_enabled(), true);
}

TEST_F(RegistryAutostartTest, ApprovalValuesOfBothHivesCountWhicheverHoldsTheRunValue) {
    struct Case {
        const char* name;
        Hive approval_hive;
        std::vector<std::uint8_t> data;
        bool enabled;
    };
    // Only the last eight bytes count, and any nonzero one means off. In the twelve-byte value
    // that starts with 3, bytes 4 to 11 are zero, so the entry stays on. Seven bytes hold no full
    // group of eight, so their ones are ignored.
    const Case cases[] = {
        {"machine turns the user's entry off", Hive::LocalMachine, turned_off, false},
        {"user turns it off", Hive::CurrentUser, turned_off, false},
        {"last 8 bytes zero", Hive::LocalMachine, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"shorter than 8 bytes", Hive::CurrentUser, {3, 1, 1, 1, 1, 1, 1}, true},
        {"exactly 8 bytes, one set", Hive::CurrentUser, {0, 0, 0, 0, 0, 0, 0, 1}, false},
        {"empty", Hive::LocalMachine, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryRegistry fresh;
        RegistryAutostart user{fresh, {"TAVIQ", "C:\\taviq.exe", {"--hidden"}}};
        // The path differs from the configured one on purpose: the entry is found by its name, not
        // by its command.
        fresh.set(Hive::CurrentUser, run_key, u"TAVIQ", utf16_string(u"\"C:\\elsewhere\\taviq.exe\" --hidden"));
        fresh.set(c.approval_hive, approval_key, u"TAVIQ", {ValueType::Binary, c.data});
        EXPECT_EQ(user.is_enabled(), c.enabled);
    }
}

TEST_F(RegistryAutostartTest, ReadsRunValuesByTypeAndText) {
    struct Case {
        const char* name;
        RegistryValue value;
        std::optional<bool> enabled;  // nullopt: failure
    };
    // String data is read leniently: a missing terminator or a stray last byte does no harm. A
    // value of another type, or text that is not valid UTF-16, is an error and not a "no", since
    // something is registered under the name.
    const Case cases[] = {
        {"REG_SZ pointing elsewhere", utf16_string(u"\"D:\\old\\taviq.exe\""), true},
        {"REG_EXPAND_SZ", utf16_string(u"%ProgramFiles%\\taviq.exe", ValueType::ExpandString), true},
        {"without terminating NUL", {ValueType::String, {'a', 0}}, true},
        {"odd trailing byte", {ValueType::String, {'a', 0, 0, 0, 7}}, true},
        {"REG_DWORD", {ValueType::Dword, {1, 0, 0, 0}}, std::nullopt},
        {"REG_BINARY", {ValueType::Binary, {'a', 0, 0, 0}}, std::nullopt},
        {"unpaired surrogate", {ValueType::String, {0x00, 0xD8, 0, 0}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryRegistry fresh;
        RegistryAutostart user{fresh, {"TAVIQ", "C:\\taviq.exe", {"--hidden"}}};
        fresh.set(Hive::LocalMachine, run_key, u"taviq", c.value);  // names compare without case
        const auto enabled = user.is_enabled();
        if (c.enabled) {
            EXPECT_EQ(enabled, *c.enabled);
        } else {
            // Tests for an error, not for the answer false: in a condition the result tells
            // whether it holds a value.
            EXPECT_FALSE(enabled);
        }
    }
}

TEST_F(RegistryAutostartTest, EnableReplacesADwordRunValue) {
    registry.set(Hive::LocalMachine, run_key, u"TAVIQ", {ValueType::Dword, {1, 0, 0, 0}});
    // This too expects a failure to read, not "no". enable() must not depend on reading the old
    // value, or a broken entry could never be repaired.
    EXPECT_FALSE(autostart.is_enabled());
    ASSERT_TRUE(autostart.enable());
    EXPECT_EQ(run_value(Hive::LocalMachine)->type, ValueType::String);
    EXPECT_EQ(autostart.is_enabled(), true);
}

TEST_F(RegistryAutostartTest, DisableRemovesRunValuesAndLeavesApprovalValues) {
    ordinary_user();
    ASSERT_TRUE(autostart.enable());
    ASSERT_TRUE(autostart.disable());
    EXPECT_FALSE(run_value(Hive::CurrentUser));
    // The approval value stays behind, but without a run value it enables nothing.
    EXPECT_EQ(approval_value(Hive::CurrentUser)->data, approved);
    EXPECT_EQ(autostart.is_enabled(), false);
    // Nothing to remove is no failure either.
    EXPECT_TRUE(autostart.disable());
}

TEST_F(RegistryAutostartTest, AMachineWideRegistrationOutlivesAnOrdinaryUsersDisable) {
    registry.set(Hive::LocalMachine, run_key, u"TAVIQ", utf16_string(u"\"C:\\taviq.exe\" --hidden"));
    registry.set(Hive::CurrentUser, run_key, u"TAVIQ", utf16_string(u"\"C:\\taviq.exe\" --hidden"));
    ordinary_user();
    // The machine hive refuses the removal, yet this counts as success. A caller who wants to know
    // whether autostart is now off must ask is_enabled(), which still finds the machine's value.
    EXPECT_TRUE(autostart.disable());
    EXPECT_TRUE(run_value(Hive::LocalMachine));
    EXPECT_FALSE(run_value(Hive::CurrentUser));
    EXPECT_EQ(autostart.is_enabled(), true);
}

TEST_F(RegistryAutostartTest, ReadFailuresOtherThanMissingAreFailures) {
    registry.set(Hive::CurrentUser, run_key, u"TAVIQ", utf16_string(u"x"));
    // A refusal is forgiven when writing to the machine hive, but not when reading: taking it for
    // "not registered" would hide an existing entry.
    registry.fail(Hive::CurrentUser, {"Access is denied.", Error::Kind::AccessDenied});
    const auto enabled = autostart.is_enabled();
    ASSERT_FALSE(enabled);
    EXPECT_EQ(enabled.error().message, "Access is denied.");
}

}  // namespace
}  // namespace taviq::shell
