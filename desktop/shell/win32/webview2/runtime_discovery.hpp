#pragma once

// Finding the WebView2 runtime without the platform's loader: the installed runtime from the
// registry, or the folder that the runtime's documented overrides name instead.

#include <windows.h>

#include <array>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::shell::win32 {

enum class RegistryRoot {
    LocalMachine,    // HKEY_LOCAL_MACHINE, native view
    LocalMachine32,  // HKEY_LOCAL_MACHINE, 32-bit view (KEY_WOW64_32KEY), where the updater writes
    CurrentUser,
};

// What the search reads of the machine, injected so that it can be tested without one.
struct RuntimeSources {
    std::function<std::optional<std::wstring>(std::wstring_view name)> environment;
    // A string value (a DWORD comes as its decimal text); nullopt when the key or value is absent.
    std::function<std::optional<std::wstring>(RegistryRoot root, std::wstring_view key, std::wstring_view name)>
        registry;
    std::function<bool(const std::wstring& path)> file_exists;
    std::wstring executable_folder;  // a relative browser folder is taken from here
    std::wstring executable_name;    // "taviq.exe": names the policy values, after the app user model id
    std::wstring app_user_model_id;  // empty when the process has none
};

// The second argument of the client DLL's creation export.
enum class RuntimeKind : int { Installed = 0, FixedVersion = 1 };

struct RuntimeLocation {
    std::wstring client_dll;  // <runtime folder>\EBWebView\x64\EmbeddedBrowserWebView.dll
    RuntimeKind kind = RuntimeKind::Installed;
};

// The oldest runtime whose interfaces match the ones declared here.
inline constexpr std::wstring_view minimum_runtime_version = L"86.0.616.0";

// The runtime's updater clients, most stable first: the WebView2 Runtime, then the Beta, Dev and
// Canary channels. Each records its versioned runtime folder as the value "EBWebView" of its key
// under client_state_key (HKLM's 32-bit view, or HKCU). The installer looks for the same.
inline constexpr std::array<std::wstring_view, 4> channel_clients{
    L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",
    L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",
    L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",
    L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}",
};
inline constexpr std::wstring_view client_state_key = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\";
inline constexpr std::wstring_view client_dll_path = L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";

// A version of four dot-separated decimal numbers, such as "131.0.2903.146".
std::optional<std::array<unsigned, 4>> parse_version(std::wstring_view text);

// The folder that WEBVIEW2_BROWSER_EXECUTABLE_FOLDER or its policy names, else the installed runtime
// (machine-wide before per-user, stable channel first unless the release-channel preference reverses
// the order). HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no usable runtime exists.
std::expected<RuntimeLocation, HRESULT> find_runtime(const RuntimeSources& sources);

// The user-data folder the runtime is to use: WEBVIEW2_USER_DATA_FOLDER or its policy, else `requested`.
std::wstring user_data_folder(const RuntimeSources& sources, std::wstring requested);

// The sources of this process and machine.
RuntimeSources system_runtime_sources();

}  // namespace taviq::shell::win32
