/*
 * Settles which client DLL to load and which user-data folder to use, reading the machine only
 * through the functions and names in RuntimeSources. find_runtime asks for a folder override first
 * and takes it as final; without one it walks the updater's channels until a recorded folder
 * passes the version and file checks. system_runtime_sources supplies the real environment,
 * registry and file lookups. Nothing is kept between calls, so a later search sees what was
 * installed or removed since.
 */
#include "win32/webview2/runtime_discovery.hpp"

#include <shobjidl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "win32/handles.hpp"

namespace taviq::shell::win32 {

namespace {

constexpr std::wstring_view policy_key = L"Software\\Policies\\Microsoft\\Edge\\WebView2\\";

enum class Wildcard { Allowed, NotAllowed };

// An empty value counts as unset, so the search goes on to the next source instead of taking an
// empty folder or preference.
std::optional<std::wstring> non_empty(std::optional<std::wstring> value) {
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// An override: its environment variable, else its policy value, machine-wide before per-user, named
// by the app user model id, else the executable's name, else "*".
std::optional<std::wstring> override_value(const RuntimeSources& sources, std::wstring_view variable,
                                           std::wstring_view policy, Wildcard wildcard) {
    if (auto value = non_empty(sources.environment(variable)))
        return value;
    std::vector<std::wstring_view> names;
    if (!sources.app_user_model_id.empty())
        names.push_back(sources.app_user_model_id);
    if (!sources.executable_name.empty())
        names.push_back(sources.executable_name);
    if (wildcard == Wildcard::Allowed)
        names.push_back(L"*");
    // The policy is the key and the program's name is the value under it, such as "taviq.exe"
    // under ...\WebView2\BrowserExecutableFolder.
    const std::wstring key = std::wstring(policy_key) + std::wstring(policy);
    // The root is the outer loop, so a machine-wide "*" wins over a per-user value that names this
    // very program.
    for (auto root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
        for (auto name : names)
            if (auto value = non_empty(sources.registry(root, key, name)))
                return value;
    }
    return std::nullopt;
}

// "C:\x", "C:/x" and "\\server\share" are absolute; "C:x" and "\x" are not, and find_runtime puts
// the executable's folder before them.
bool is_absolute(std::wstring_view path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    return drive || path.starts_with(L"\\\\");
}

// client_dll_path starts with its own backslash, so "D:\rt\" has to become "D:\rt" before the two
// are joined. A root such as "C:\" becomes "C:" and gets its separator back in the same way.
std::wstring_view without_trailing_separators(std::wstring_view path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.remove_suffix(1);
    return path;
}

// The runtime folder an updater client recorded, when its version is recent enough and its DLL is there.
std::optional<std::wstring> installed_client_dll(const RuntimeSources& sources, RegistryRoot root,
                                                 std::wstring_view client) {
    const std::wstring key = std::wstring(client_state_key) + std::wstring(client);
    const auto folder = sources.registry(root, key, L"EBWebView");
    if (!folder)
        return std::nullopt;
    // A view into `folder`, which must outlive it. The last component is the version:
    // "...\131.0.2903.146\" yields "131.0.2903.146".
    const auto trimmed = without_trailing_separators(*folder);
    const auto separator = trimmed.find_last_of(L"\\/");
    const auto version =
        parse_version(separator == std::wstring_view::npos ? trimmed : trimmed.substr(separator + 1));
    if (!version || *version < *parse_version(minimum_runtime_version))
        return std::nullopt;
    std::wstring dll = std::wstring(trimmed) + std::wstring(client_dll_path);
    if (!sources.file_exists(dll))
        return std::nullopt;
    return dll;
}

}  // namespace

std::expected<RuntimeLocation, HRESULT> find_runtime(const RuntimeSources& sources) {
    if (auto folder = override_value(sources, L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"BrowserExecutableFolder",
                                     Wildcard::Allowed)) {
        std::wstring base = is_absolute(*folder) ? std::wstring{} : sources.executable_folder + L"\\";
        std::wstring dll =
            base + std::wstring(without_trailing_separators(*folder)) + std::wstring(client_dll_path);
        // A named folder without the DLL ends the search with an error: an installed runtime never
        // stands in for an override. Its version is not checked either.
        if (!sources.file_exists(dll))
            return std::unexpected(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        return RuntimeLocation{std::move(dll), RuntimeKind::FixedVersion};
    }

    std::vector<std::wstring_view> clients(channel_clients.begin(), channel_clients.end());
    // "1" in either the older preference or the newer search kind puts the least stable channel first.
    const auto preference = override_value(sources, L"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE",
                                           L"ReleaseChannelPreference", Wildcard::Allowed);
    const auto search_kind =
        override_value(sources, L"WEBVIEW2_CHANNEL_SEARCH_KIND", L"ChannelSearchKind", Wildcard::Allowed);
    // An unset override is an empty optional, which never equals "1". A registry DWORD of 1 does
    // match, since it is read as text.
    if (preference == L"1" || search_kind == L"1")
        std::reverse(clients.begin(), clients.end());

    // The channel is the outer loop: in the usual order, a per-user stable runtime comes before a
    // machine-wide Beta.
    for (auto client : clients) {
        for (auto root : {RegistryRoot::LocalMachine32, RegistryRoot::CurrentUser})
            if (auto dll = installed_client_dll(sources, root, client))
                return RuntimeLocation{std::move(*dll), RuntimeKind::Installed};
    }
    return std::unexpected(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

std::wstring user_data_folder(const RuntimeSources& sources, std::wstring requested) {
    // A user-data folder policy cannot apply to every program, so it has no "*" value.
    if (auto folder =
            override_value(sources, L"WEBVIEW2_USER_DATA_FOLDER", L"UserDataFolder", Wildcard::NotAllowed))
        return *folder;
    return requested;
}

RuntimeSources system_runtime_sources() {
    RuntimeSources sources;
    sources.environment = [](std::wstring_view name) -> std::optional<std::wstring> {
        const std::wstring variable(name);
        // With no buffer the call returns the size including the terminator, and 0 for an absent
        // variable.
        const DWORD length = GetEnvironmentVariableW(variable.c_str(), nullptr, 0);
        if (length == 0)
            return std::nullopt;
        std::wstring value(length, L'\0');
        const DWORD written = GetEnvironmentVariableW(variable.c_str(), value.data(), length);
        // On success the count leaves out the terminator: "1" gives a length of 2, then 1 written.
        // A count of `length` or more means the variable grew between the calls; it is then
        // treated as absent.
        if (written == 0 || written >= length)
            return std::nullopt;
        value.resize(written);
        return value;
    };
    sources.registry = [](RegistryRoot root, std::wstring_view key,
                          std::wstring_view name) -> std::optional<std::wstring> {
        const HKEY hive = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_DWORD |
                            (root == RegistryRoot::LocalMachine32 ? RRF_SUBKEY_WOW6432KEY : 0);
        const std::wstring key_text(key);
        const std::wstring name_text(name);
        DWORD type = 0;
        DWORD size = 0;
        if (RegGetValueW(hive, key_text.c_str(), name_text.c_str(), flags, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        std::vector<BYTE> data(size + sizeof(wchar_t));
        // `size` still holds the first call's answer and serves as the capacity, so a value that
        // grew in between fails here and counts as absent.
        if (RegGetValueW(hive, key_text.c_str(), name_text.c_str(), flags, &type, data.data(), &size) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        if (type == REG_DWORD) {
            DWORD number = 0;
            std::memcpy(&number, data.data(), sizeof(number));
            return std::to_wstring(number);
        }
        // `size` is in bytes and includes the stored terminator: "1" takes 4 bytes, hence two
        // characters. The null is stripped, or the text would not equal L"1" and a path built from
        // it would break off there.
        std::wstring value(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        while (!value.empty() && value.back() == L'\0')
            value.pop_back();
        return value;
    };
    sources.file_exists = [](const std::wstring& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // A directory with the DLL's name does not count as the file.
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };

    std::wstring executable(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, executable.data(), static_cast<DWORD>(executable.size()));
        if (length == 0) {
            executable.clear();
            break;
        }
        // A truncated path returns the full buffer size, so only a smaller length is a whole path.
        // Otherwise the buffer doubles, from 260 to 520 and so on, and the call is repeated.
        if (length < executable.size()) {
            executable.resize(length);
            break;
        }
        executable.resize(executable.size() * 2);
    }
    const auto separator = executable.find_last_of(L"\\/");
    // If the path could not be read, both fields stay empty, and override_value leaves the
    // executable's name out of its lookup.
    if (separator != std::wstring::npos) {
        sources.executable_folder = executable.substr(0, separator);
        sources.executable_name = executable.substr(separator + 1);
    }

    PWSTR raw_app_id = nullptr;
    const HRESULT got = GetCurrentProcessExplicitAppUserModelID(&raw_app_id);
    // Takes ownership before the result is checked, so the string is released on either path.
    const CoTaskString app_id(raw_app_id);
    if (SUCCEEDED(got) && app_id)
        sources.app_user_model_id = app_id.get();
    return sources;
}

}  // namespace taviq::shell::win32
