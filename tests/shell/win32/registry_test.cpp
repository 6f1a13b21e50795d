// Start at login against Wine's real registry, as an ordinary user: the machine-wide keys refuse
// writing, so every registration lands under HKEY_CURRENT_USER. The value has a name of its own, so
// that tests running taviq.exe in copies of the same prefix never see it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "taviq/shell/registry_autostart.hpp"
#include "win32/registry.hpp"

namespace taviq::shell::win32 {
namespace {

constexpr wchar_t run_key[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t approval_key[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr wchar_t value_name[] = L"TAVIQ-test";
constexpr char executable[] = "C:\\Program Files\\TAVIQ\\taviq.exe";

// HKEY_LOCAL_MACHINE as a user without administrator rights sees it: readable, not writable.
class UserRegistry final : public Registry {
public:
    Result<std::unique_ptr<RegistryKey>> open(Hive hive, std::u16string_view path, std::uint32_t access,
                                              Disposition disposition) override {
        if (hive == Hive::LocalMachine && (access & ~static_cast<std::uint32_t>(KeyRead)) != 0) {
            return failure(Error::Kind::AccessDenied, "Access denied.");
        }
        return real_.open(hive, path, access, disposition);
    }

private:
    Win32Registry real_;
};

struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Reads a value with the registry functions themselves; nullopt when key or value is missing.
std::optional<RawValue> read_raw(HKEY hive, const wchar_t* key, const wchar_t* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(hive, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(opened, name, nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        status = RegQueryValueExW(opened, name, nullptr, &value.type, value.data.data(), &size);
    }
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void write_raw(HKEY hive, const wchar_t* key, const wchar_t* name, DWORD type, std::vector<BYTE> data) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(hive, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(opened, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(opened);
}

class StartAtLoginInWineRegistry : public testing::Test {
protected:
    void SetUp() override {
        // A fresh prefix has no registration and no approval key; start from there every time.
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            RegDeleteKeyValueW(hive, run_key, value_name);
            RegDeleteKeyW(hive, approval_key);
        }
    }

    void TearDown() override { SetUp(); }

    UserRegistry registry_;
    RegistryAutostart autostart_{registry_, {"TAVIQ-test", executable, {"--hidden"}}};
};

const std::vector<BYTE> approved{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST_F(StartAtLoginInWineRegistry, RegistersUnderTheCurrentUserAndReadsItBack) {
    EXPECT_EQ(autostart_.is_enabled(), false);

    ASSERT_TRUE(autostart_.enable());
    EXPECT_EQ(autostart_.is_enabled(), true);
    EXPECT_FALSE(read_raw(HKEY_LOCAL_MACHINE, run_key, value_name));

    const auto run = read_raw(HKEY_CURRENT_USER, run_key, value_name);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->type, static_cast<DWORD>(REG_SZ));
    const std::wstring expected = L"\"C:\\Program Files\\TAVIQ\\taviq.exe\" --hidden";
    // UTF-16LE with its terminating NUL.
    ASSERT_EQ(run->data.size(), expected.size() * 2 + 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(run->data.data())), expected);
    // No approval key, so no approval value was written.
    EXPECT_FALSE(read_raw(HKEY_CURRENT_USER, approval_key, value_name));
}

TEST_F(StartAtLoginInWineRegistry, ApprovalValueTurnsTheEntryOffUntilEnabledAgain) {
    ASSERT_TRUE(autostart_.enable());
    write_raw(HKEY_CURRENT_USER, approval_key, value_name, REG_BINARY,
              {3, 0, 0, 0, 0x5d, 0x2a, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(autostart_.is_enabled(), false);

    ASSERT_TRUE(autostart_.enable());
    EXPECT_EQ(autostart_.is_enabled(), true);
    const auto approval = read_raw(HKEY_CURRENT_USER, approval_key, value_name);
    ASSERT_TRUE(approval);
    EXPECT_EQ(approval->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(approval->data, approved);
}

TEST_F(StartAtLoginInWineRegistry, DwordRunValueFailsTheQueryAndEnableReplacesIt) {
    write_raw(HKEY_CURRENT_USER, run_key, value_name, REG_DWORD, {1, 0, 0, 0});
    EXPECT_FALSE(autostart_.is_enabled().has_value());

    ASSERT_TRUE(autostart_.enable());
    EXPECT_EQ(autostart_.is_enabled(), true);
    EXPECT_EQ(read_raw(HKEY_CURRENT_USER, run_key, value_name)->type, static_cast<DWORD>(REG_SZ));
}

TEST_F(StartAtLoginInWineRegistry, DisableRemovesTheRunValueAndLeavesTheApprovalValue) {
    write_raw(HKEY_CURRENT_USER, approval_key, value_name, REG_BINARY, approved);
    ASSERT_TRUE(autostart_.enable());
    ASSERT_TRUE(autostart_.disable());

    EXPECT_EQ(autostart_.is_enabled(), false);
    EXPECT_FALSE(read_raw(HKEY_CURRENT_USER, run_key, value_name));
    EXPECT_EQ(read_raw(HKEY_CURRENT_USER, approval_key, value_name)->data, approved);
    // Nothing left to remove still succeeds.
    EXPECT_TRUE(autostart_.disable());
}

TEST(Win32Registry, TellsMissingKeysAndValuesFromOtherErrors) {
    Win32Registry registry;
    const auto missing_key = registry.open(Hive::CurrentUser, u"Software\\taviq-test-no-such-key", KeyRead,
                                           Disposition::OpenExisting);
    ASSERT_FALSE(missing_key);
    EXPECT_EQ(missing_key.error().kind, Error::Kind::NotFound);
    EXPECT_FALSE(missing_key.error().message.empty());

    auto key = registry.open(Hive::CurrentUser, u"Software\\taviq-test", KeyRead | KeyWrite,
                             Disposition::CreateIfMissing);
    ASSERT_TRUE(key);
    const auto missing_value = (*key)->read(u"absent");
    ASSERT_FALSE(missing_value);
    EXPECT_EQ(missing_value.error().kind, Error::Kind::NotFound);
    EXPECT_EQ((*key)->remove(u"absent").error().kind, Error::Kind::NotFound);

    // A name is NUL-terminated for the system: the view's bytes after its end must not leak in.
    const std::u16string names = u"firstsecond";
    const RegistryValue stored{ValueType::Binary, {1, 2, 3}};
    ASSERT_TRUE((*key)->write(std::u16string_view(names).substr(0, 5), stored));
    const auto read = (*key)->read(u"first");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, ValueType::Binary);
    EXPECT_EQ(read->data, stored.data);
    EXPECT_TRUE((*key)->remove(u"first"));
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\taviq-test");

    // Writing under a key opened only for reading is refused as access denied, the one error the
    // start-at-login registration falls back on.
    auto read_only = registry.open(Hive::CurrentUser, u"Software", KeyRead, Disposition::OpenExisting);
    ASSERT_TRUE(read_only);
    const auto refused = (*read_only)->write(u"taviq-test", stored);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Error::Kind::AccessDenied);
}

}  // namespace
}  // namespace taviq::shell::win32
