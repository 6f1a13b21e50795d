// The installer's own steps, as custom actions of the MSI: ask a running TAVIQ to close before its
// files are replaced (the installer starts the new version afterwards), tell the user when the
// WebView2 runtime is missing, and remove the start-at-login registration when the program is
// removed for good. No step stops the installation. The library uses no C++ runtime of its own (the MSI stores
// it uncompressed): only fixed buffers and the facts the program shares as constants.
#include <windows.h>

#include <msiquery.h>

#include <string_view>

#include "taviq/shell/registry_autostart.hpp"
#include "win32/webview2/runtime_discovery.hpp"

namespace {

constexpr DWORD close_wait_ms = 10'000;
constexpr UINT message_timeout_ms = 5'000;
constexpr const wchar_t* runtime_missing =
    L"TAVIQ needs the WebView2 Runtime, which is not installed for this account. Download it from "
    L"https://developer.microsoft.com/microsoft-edge/webview2/consumer/ before you start TAVIQ.";

// Text in a buffer of fixed size; what does not fit makes it unusable rather than cut short.
template <std::size_t N>
class Text {
public:
    template <class View>
    Text& operator+=(const View& view) {
        for (auto c : view) {
            if (length_ + 1 >= N) {
                overflow_ = true;
                return *this;
            }
            buffer_[length_++] = static_cast<wchar_t>(c);
        }
        buffer_[length_] = L'\0';
        return *this;
    }
    const wchar_t* c_str() const { return buffer_; }
    wchar_t* data() { return buffer_; }
    std::wstring_view view() const { return {buffer_, length_}; }
    bool ok() const { return !overflow_; }
    void set_length(std::size_t length) {
        length_ = length < N ? length : N - 1;
        buffer_[length_] = L'\0';
    }

private:
    wchar_t buffer_[N]{};
    std::size_t length_ = 0;
    bool overflow_ = false;
};

using Path = Text<MAX_PATH * 4>;

void report(MSIHANDLE install, INSTALLMESSAGE kind, const wchar_t* text) {
    PMSIHANDLE record = MsiCreateRecord(0);  // closed when it goes out of scope
    MsiRecordSetStringW(record, 0, text);
    MsiProcessMessage(install, kind, record);
}

struct ProcessHandle {
    HANDLE handle;
    explicit ProcessHandle(HANDLE process) : handle(process) {}
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle() {
        if (handle != nullptr)
            CloseHandle(handle);
    }
};

// The folder that one updater client recorded, when it is recent enough and holds the client DLL.
bool client_is_installed(HKEY hive, DWORD view, std::wstring_view client) {
    using namespace taviq::shell::win32;
    Path key;
    key += client_state_key;
    key += client;
    Path folder;
    DWORD size = sizeof(wchar_t) * (MAX_PATH * 4 - 1);
    if (!key.ok() || RegGetValueW(hive, key.c_str(), L"EBWebView", RRF_RT_REG_SZ | view, nullptr, folder.data(),
                                  &size) != ERROR_SUCCESS)
        return false;
    folder.set_length(size < sizeof(wchar_t) ? 0 : size / sizeof(wchar_t) - 1);
    auto trimmed = folder.view();
    while (!trimmed.empty() && (trimmed.back() == L'\\' || trimmed.back() == L'/'))
        trimmed.remove_suffix(1);
    // The folder's last component is the runtime's version.
    auto version_text = trimmed;
    if (const auto separator = trimmed.find_last_of(L"\\/"); separator != std::wstring_view::npos)
        version_text.remove_prefix(separator + 1);
    const auto version = parse_version(version_text);
    if (!version || *version < *parse_version(minimum_runtime_version))
        return false;
    Path dll;
    dll += trimmed;
    dll += client_dll_path;
    const DWORD attributes = GetFileAttributesW(dll.c_str());
    return dll.ok() && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The installer's key in the user's hive (the component's key path), and the value in it by which a
// newer version that is removing this one says so.
constexpr const wchar_t* installer_key = L"Software\\" TAVIQ_PUBLISHER_W L"\\" TAVIQ_PRODUCT_NAME_W;
constexpr const wchar_t* upgrade_note = L"UpgradingTo";
constexpr DWORD product_code_length = 39;  // "{…}" with its NUL

bool own_product_code(MSIHANDLE install, wchar_t (&code)[product_code_length]) {
    DWORD size = product_code_length;
    return MsiGetPropertyW(install, L"ProductCode", code, &size) == ERROR_SUCCESS;
}

// A newer version noted in the user's hive that it is removing this one. A note of this very
// product, left by an upgrade to it that stopped half-way, is no such note.
bool upgrade_in_progress(MSIHANDLE install) {
    wchar_t own[product_code_length]{};
    wchar_t noted[product_code_length]{};
    DWORD size = sizeof noted;
    if (!own_product_code(install, own) || RegGetValueW(HKEY_CURRENT_USER, installer_key, upgrade_note,
                                                        RRF_RT_REG_SZ, nullptr, noted, &size) != ERROR_SUCCESS)
        return false;
    return CompareStringOrdinal(noted, -1, own, -1, TRUE) != CSTR_EQUAL;
}

}  // namespace

// The running copy owns the single-instance window. It is told that its session ends, as Windows'
// Restart Manager tells a program whose files an installer replaces, and ends as after Quit. The
// property ClosedRunningCopy says so to StartAgainHidden, which starts the new version once the
// installation is done.
extern "C" __declspec(dllexport) UINT __stdcall close_running_program(MSIHANDLE install) {
    const HWND window = FindWindowW(TAVIQ_IDENTIFIER_W L"-sic", TAVIQ_IDENTIFIER_W L"-siw");
    if (window == nullptr)
        return ERROR_SUCCESS;
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    const ProcessHandle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG,
                        message_timeout_ms, &answer);
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, message_timeout_ms,
                        &answer);
    const bool closed =
        process.handle != nullptr && WaitForSingleObject(process.handle, close_wait_ms) == WAIT_OBJECT_0;
    if (closed)
        MsiSetPropertyW(install, L"ClosedRunningCopy", L"1");
    report(install, INSTALLMESSAGE_INFO,
           closed ? L"Closed the running TAVIQ." : L"The running TAVIQ did not close.");
    return ERROR_SUCCESS;
}

// The program's own search of the installed runtime, machine-wide and then the user's: a warning,
// which the user sees as a message box and a quiet installation writes to its log.
extern "C" __declspec(dllexport) UINT __stdcall check_web_view_runtime(MSIHANDLE install) {
    for (auto client : taviq::shell::win32::channel_clients)
        if (client_is_installed(HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6432KEY, client) ||
            client_is_installed(HKEY_CURRENT_USER, 0, client))
            return ERROR_SUCCESS;
    report(install, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_WARNING | MB_OK | MB_ICONWARNING),
           runtime_missing);
    return ERROR_SUCCESS;
}

// An upgrade removes the older version before it installs anything, so that version's removal must
// know it is not for good. Windows Installer tells it with UPGRADINGPRODUCTCODE; not every
// implementation does (Wine's does not), so the newer version also notes itself in the user's hive
// while it removes the older one.
extern "C" __declspec(dllexport) UINT __stdcall note_upgrade(MSIHANDLE install) {
    wchar_t own[product_code_length]{};
    if (own_product_code(install, own))
        RegSetKeyValueW(HKEY_CURRENT_USER, installer_key, upgrade_note, REG_SZ, own,
                        static_cast<DWORD>((lstrlenW(own) + 1) * sizeof(wchar_t)));
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall forget_upgrade(MSIHANDLE) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, installer_key, upgrade_note);
    return ERROR_SUCCESS;
}

// Both values under the product name, in every hive the installer may change: the user's, and the
// machine's where the program had the rights to register itself there. They stay when a newer
// version removes this one.
extern "C" __declspec(dllexport) UINT __stdcall remove_start_at_login(MSIHANDLE install) {
    if (upgrade_in_progress(install))
        return ERROR_SUCCESS;
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (auto key : {taviq::shell::run_key, taviq::shell::approval_key}) {
            Path path;
            path += key;
            RegDeleteKeyValueW(hive, path.c_str(), TAVIQ_PRODUCT_NAME_W);
        }
    }
    return ERROR_SUCCESS;
}
