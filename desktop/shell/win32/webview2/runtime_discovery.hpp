#pragma once

// Finding the WebView2 runtime without the platform's loader: the installed runtime from the
// registry, or the folder that the runtime's documented overrides name instead.

#include <windows.h>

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

// The folder that WEBVIEW2_BROWSER_EXECUTABLE_FOLDER or its policy names, else the installed runtime
// (machine-wide before per-user, stable channel first unless the release-channel preference reverses
// the order). HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no usable runtime exists.
std::expected<RuntimeLocation, HRESULT> find_runtime(const RuntimeSources& sources);

// The user-data folder the runtime is to use: WEBVIEW2_USER_DATA_FOLDER or its policy, else `requested`.
std::wstring user_data_folder(const RuntimeSources& sources, std::wstring requested);

// The sources of this process and machine.
RuntimeSources system_runtime_sources();

}  // namespace taviq::shell::win32
