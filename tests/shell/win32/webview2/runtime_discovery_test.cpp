/*
 * Checks the search for an installed or fixed-version WebView2 runtime and the choice of the user
 * data folder, without touching the real machine. A Machine holds made-up environment variables,
 * registry values and files, and its sources() wraps them in the callbacks that find_runtime and
 * user_data_folder read from. Two tables of cases each pair a Machine with the expected answer,
 * and one parameterized test per table runs them.
 */
#include "win32/webview2/runtime_discovery.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace taviq::shell::win32;

namespace {

// The search reads the runtime's folder from the value EBWebView under this key.
constexpr wchar_t stable_state[] =
    L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t canary_state[] =
    L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{65C35B14-6C1D-4122-AC46-7148CC9D6497}";
// This key holds a version in the value pv but no folder, so an entry here alone must not count as
// a usable runtime.
constexpr wchar_t stable_clients[] =
    L"Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
// Ends in a backslash because the policy's name is appended to make the key. The value's name
// under that key is then an executable's name or "*" for every program.
constexpr wchar_t policies[] = L"Software\\Policies\\Microsoft\\Edge\\WebView2\\";
// Starts with a backslash, so it is appended to a folder that has none at its end.
constexpr wchar_t dll[] = L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";

// The last part of an installed runtime's folder is its version, here 131.0.2903.146, and the
// search judges the runtime by it.
constexpr wchar_t machine_runtime[] =
    L"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\131.0.2903.146";
constexpr wchar_t user_runtime[] =
    L"C:\\Users\\u\\AppData\\Local\\Microsoft\\EdgeWebView\\Application\\130.0.2849.80";
constexpr wchar_t canary_runtime[] =
    L"C:\\Users\\u\\AppData\\Local\\Microsoft\\Edge SxS\\Application\\133.0.3039.0";

// A machine as the search sees it.
struct Machine {
    std::map<std::wstring, std::wstring> environment;
    // Keyed by root, key and value name. The match is exact, case included, unlike the real
    // registry's, so the search must ask with the very spelling used here.
    std::map<std::tuple<RegistryRoot, std::wstring, std::wstring>, std::wstring> registry;
    // Full paths of the files that exist. Folders are not modelled: a runtime is there when its
    // DLL's path is in this set.
    std::set<std::wstring> files;

    // Returns the machine itself so that a case can chain its entries; a second entry for the same
    // root, key and name replaces the first.
    Machine& value(RegistryRoot root, std::wstring key, std::wstring name, std::wstring data) {
        registry[{root, std::move(key), std::move(name)}] = std::move(data);
        return *this;
    }
    // Registers a runtime and, unless told otherwise, puts its DLL in place. Without the DLL the
    // registry names a folder with nothing to load, as after a broken uninstall.
    Machine& runtime(RegistryRoot root, const wchar_t* key, std::wstring folder, bool with_dll = true) {
        // Must come before the return below, which moves the folder away.
        if (with_dll)
            files.insert(folder + dll);
        return value(root, key, L"EBWebView", std::move(folder));
    }
    Machine& variable(std::wstring name, std::wstring text) {
        environment[std::move(name)] = std::move(text);
        return *this;
    }
    Machine& file(std::wstring path) {
        files.insert(std::move(path));
        return *this;
    }

    // The callbacks hold a pointer to this machine, so it must outlive the sources. The tests call
    // this on the case's own machine, which lives as long as the test runs.
    RuntimeSources sources() const {
        RuntimeSources sources;
        sources.environment = [this](std::wstring_view name) -> std::optional<std::wstring> {
            auto found = environment.find(std::wstring(name));
            // A variable that is set but empty comes back as an empty string, not as nullopt,
            // which leaves it to the code under test to treat the two alike.
            return found == environment.end() ? std::nullopt : std::optional(found->second);
        };
        sources.registry = [this](RegistryRoot root, std::wstring_view key,
                                  std::wstring_view name) -> std::optional<std::wstring> {
            auto found = registry.find({root, std::wstring(key), std::wstring(name)});
            return found == registry.end() ? std::nullopt : std::optional(found->second);
        };
        sources.file_exists = [this](const std::wstring& path) { return files.contains(path); };
        // The base for a relative browser folder: "runtime\" must resolve to C:\Program
        // Files\TAVIQ\runtime.
        sources.executable_folder = L"C:\\Program Files\\TAVIQ";
        // The value name under which a policy for this program alone is looked up.
        sources.executable_name = L"taviq.exe";
        return sources;
    }
};

struct SearchCase {
    const char* name;
    Machine machine;
    std::optional<std::wstring> client_dll;  // nullopt: no usable runtime
    // Installed unless a case says otherwise; the cases whose runtime comes from a browser folder
    // override expect FixedVersion.
    RuntimeKind kind = RuntimeKind::Installed;
};

std::wstring with_dll(std::wstring folder) {
    return folder + dll;
}

// The 32-bit view, where machine-wide runtimes are registered. The machine-wide policies in the
// cases are under RegistryRoot::LocalMachine instead, so the two roots are not interchangeable.
const RegistryRoot machine = RegistryRoot::LocalMachine32;
const RegistryRoot user = RegistryRoot::CurrentUser;

class RuntimeSearch : public testing::TestWithParam<SearchCase> {};

// Every failure must look the same to the caller, ERROR_FILE_NOT_FOUND as an HRESULT, whether no
// runtime is registered, its version is too old or malformed, or an override names a folder
// without one.
TEST_P(RuntimeSearch, FindsTheRuntimeTheOverridesAndTheRegistryName) {
    const auto& row = GetParam();
    const auto sources = row.machine.sources();
    const auto found = find_runtime(sources);
    if (!row.client_dll) {
        ASSERT_FALSE(found) << "found " << testing::PrintToString(found->client_dll);
        EXPECT_EQ(found.error(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        return;
    }
    // Stops the test here on failure, since the lines below read the result.
    ASSERT_TRUE(found) << std::hex << found.error();
    EXPECT_EQ(found->client_dll, *row.client_dll);
    EXPECT_EQ(found->kind, row.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSearch,
    testing::Values(
        SearchCase{"nothing_installed", Machine{}, std::nullopt},
        SearchCase{"machine_wide_only", Machine{}.runtime(machine, stable_state, machine_runtime),
                   with_dll(machine_runtime)},
        SearchCase{"per_user_only", Machine{}.runtime(user, stable_state, user_runtime),
                   with_dll(user_runtime)},
        SearchCase{
            "machine_wide_before_per_user",
            Machine{}.runtime(machine, stable_state, machine_runtime).runtime(user, stable_state, user_runtime),
            with_dll(machine_runtime)},
        SearchCase{"machine_wide_without_its_dll_falls_to_per_user",
                   Machine{}
                       .runtime(machine, stable_state, machine_runtime, false)
                       .runtime(user, stable_state, user_runtime),
                   with_dll(user_runtime)},
        // The updater writes the machine-wide key in the 32-bit view; the native view is not searched.
        SearchCase{"machine_wide_in_the_native_view_only",
                   Machine{}.runtime(RegistryRoot::LocalMachine, stable_state, machine_runtime), std::nullopt},
        SearchCase{"trailing_backslash_still_gives_the_version",
                   Machine{}
                       .runtime(machine, stable_state, std::wstring(machine_runtime) + L"\\")
                       .file(with_dll(machine_runtime)),
                   with_dll(machine_runtime)},
        SearchCase{"version_below_the_floor",
                   Machine{}.runtime(machine, stable_state, L"C:\\EdgeWebView\\Application\\85.0.564.40"),
                   std::nullopt},
        SearchCase{"version_at_the_floor",
                   Machine{}.runtime(machine, stable_state, L"C:\\EdgeWebView\\Application\\86.0.616.0"),
                   with_dll(L"C:\\EdgeWebView\\Application\\86.0.616.0")},
        SearchCase{"non_numeric_version",
                   Machine{}.runtime(machine, stable_state, L"C:\\EdgeWebView\\Application\\latest"),
                   std::nullopt},
        SearchCase{"version_of_three_parts",
                   Machine{}.runtime(machine, stable_state, L"C:\\EdgeWebView\\Application\\131.0.2903"),
                   std::nullopt},
        SearchCase{"only_a_version_under_clients",
                   Machine{}
                       .value(machine, stable_clients, L"pv", L"0.0.0.0")
                       .value(user, stable_clients, L"pv", L"131.0.2903.146"),
                   std::nullopt},
        SearchCase{"empty_registry_value", Machine{}.value(machine, stable_state, L"EBWebView", L""),
                   std::nullopt},
        // The release-channel preference puts the least stable channel first; any other value keeps the order.
        SearchCase{
            "stable_channel_first",
            Machine{}.runtime(user, canary_state, canary_runtime).runtime(user, stable_state, user_runtime),
            with_dll(user_runtime)},
        SearchCase{"channel_preference_reverses_the_order",
                   Machine{}
                       .runtime(user, canary_state, canary_runtime)
                       .runtime(user, stable_state, user_runtime)
                       .variable(L"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"1"),
                   with_dll(canary_runtime)},
        SearchCase{"channel_preference_zero_keeps_the_order",
                   Machine{}
                       .runtime(user, canary_state, canary_runtime)
                       .runtime(user, stable_state, user_runtime)
                       .variable(L"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"0"),
                   with_dll(user_runtime)},
        SearchCase{
            "channel_search_kind_policy_reverses_the_order",
            Machine{}
                .runtime(user, canary_state, canary_runtime)
                .runtime(user, stable_state, user_runtime)
                .value(RegistryRoot::LocalMachine, std::wstring(policies) + L"ChannelSearchKind", L"*", L"1"),
            with_dll(canary_runtime)},
        // The browser folder override replaces the installed runtime, whether or not it holds one.
        SearchCase{"browser_folder_variable",
                   Machine{}
                       .runtime(machine, stable_state, machine_runtime)
                       .variable(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"D:\\fixed\\131")
                       .file(with_dll(L"D:\\fixed\\131")),
                   with_dll(L"D:\\fixed\\131"), RuntimeKind::FixedVersion},
        SearchCase{"browser_folder_relative_to_the_executable",
                   Machine{}
                       .variable(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"runtime\\")
                       .file(with_dll(L"C:\\Program Files\\TAVIQ\\runtime")),
                   with_dll(L"C:\\Program Files\\TAVIQ\\runtime"), RuntimeKind::FixedVersion},
        SearchCase{"browser_folder_without_a_runtime",
                   Machine{}
                       .runtime(machine, stable_state, machine_runtime)
                       .variable(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"D:\\empty"),
                   std::nullopt},
        SearchCase{"empty_browser_folder_variable_is_unset",
                   Machine{}
                       .runtime(machine, stable_state, machine_runtime)
                       .variable(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L""),
                   with_dll(machine_runtime)},
        SearchCase{
            "browser_folder_policy_for_this_executable",
            Machine{}
                .value(user, std::wstring(policies) + L"BrowserExecutableFolder", L"taviq.exe", L"D:\\fixed")
                .value(user, std::wstring(policies) + L"BrowserExecutableFolder", L"*", L"D:\\other")
                .file(with_dll(L"D:\\fixed"))
                .file(with_dll(L"D:\\other")),
            with_dll(L"D:\\fixed"), RuntimeKind::FixedVersion},
        SearchCase{
            "browser_folder_policy_machine_wide_first",
            Machine{}
                .value(RegistryRoot::LocalMachine, std::wstring(policies) + L"BrowserExecutableFolder", L"*",
                       L"D:\\machine")
                .value(user, std::wstring(policies) + L"BrowserExecutableFolder", L"taviq.exe", L"D:\\user")
                .file(with_dll(L"D:\\machine"))
                .file(with_dll(L"D:\\user")),
            with_dll(L"D:\\machine"), RuntimeKind::FixedVersion},
        SearchCase{
            "browser_folder_policy_of_another_program",
            Machine{}
                .runtime(machine, stable_state, machine_runtime)
                .value(user, std::wstring(policies) + L"BrowserExecutableFolder", L"other.exe", L"D:\\fixed")
                .file(with_dll(L"D:\\fixed")),
            with_dll(machine_runtime)}),
    [](const testing::TestParamInfo<SearchCase>& row) { return std::string(row.param.name); });

// One machine and the folder that must be chosen on it when the program asks for its usual one.
struct FolderCase {
    const char* name;
    Machine machine;
    std::wstring expected;
};

class UserDataFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(UserDataFolder, IsTheRequestedOneUnlessAnOverrideNamesAnother) {
    const auto& row = GetParam();
    // The override's folder is not in the machine's files, so the cases also show that it is taken
    // without having to exist.
    EXPECT_EQ(user_data_folder(row.machine.sources(), L"C:\\Users\\u\\AppData\\Local\\com.orenvaltis.taviq"),
              row.expected);
}

// Unlike the browser folder policy, which honours "*", this one counts only under the executable's
// own name; with a wildcard alone the requested folder stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataFolder,
    testing::Values(
        FolderCase{"requested", Machine{}, L"C:\\Users\\u\\AppData\\Local\\com.orenvaltis.taviq"},
        FolderCase{"variable", Machine{}.variable(L"WEBVIEW2_USER_DATA_FOLDER", L"D:\\profile"),
                   L"D:\\profile"},
        FolderCase{"policy_for_this_executable",
                   Machine{}.value(RegistryRoot::LocalMachine, std::wstring(policies) + L"UserDataFolder",
                                   L"taviq.exe", L"E:\\profiles"),
                   L"E:\\profiles"},
        // A wildcard would put every program's profile in one folder, so the runtime ignores it.
        FolderCase{"wildcard_policy_is_not_honoured",
                   Machine{}.value(user, std::wstring(policies) + L"UserDataFolder", L"*", L"E:\\shared"),
                   L"C:\\Users\\u\\AppData\\Local\\com.orenvaltis.taviq"}),
    [](const testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.name); });

}  // namespace
