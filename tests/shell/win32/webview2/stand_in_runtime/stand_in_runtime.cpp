// A stand-in for the WebView2 runtime's client DLL, laid out as a fixed-version runtime folder
// (<folder>\EBWebView\x64\EmbeddedBrowserWebView.dll). It implements what the program calls, records
// every request in the journal, and on a test's command raises the page's events, recording how
// the program answered them. Completions and events arrive later, from the UI thread's message loop.
//
// As the runtime's browser process does, an environment holds its profile folder (a lock file in
// the folder's EBWebView) for as long as its process runs and a moment after: msedgewebview2.exe
// beside the runtime's folders keeps it TAVIQ_STAND_IN_LINGER milliseconds (1000 unless set) after
// the process has ended. Meanwhile an environment of another process on that folder started with
// the same options (browser arguments, with WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS added as the
// runtime adds them, language and target version) joins that browser process, and its views get
// BROWSER_PROCESS_EXITED when it ends; one with other options reports
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE), 0x8007139F.
//
// Environment: TAVIQ_STAND_IN_JOURNAL (the journal), TAVIQ_STAND_IN_COMMANDS (the command file),
// TAVIQ_STAND_IN_FAIL ("environment" or "controller": that step's completion reports
// TAVIQ_STAND_IN_FAIL_WITH, E_FAIL unless set, for the process's first TAVIQ_STAND_IN_FAIL_TIMES
// attempts, or every one when that is not set), TAVIQ_STAND_IN_HOLD ("controller": the process's
// first controller completion waits for the command complete-controller), TAVIQ_STAND_IN_LINGER,
// TAVIQ_STAND_IN_NETWORK (when set, every navigation completes: an http or https address on
// 127.0.0.1 is fetched from its server, any other host is not found, and a page that needs no
// network loads; one that fails for the network shows the runtime's own error page unless the
// program turned it off), TAVIQ_STAND_IN_OUTCOMES (lines of ADDRESS, a tab and how its load ends:
// "success", "http NNN" or the name of any COREWEBVIEW2_WEB_ERROR_STATUS, without the prefix),
// TAVIQ_STAND_IN_CRASH ("every-load": the page's process exits after every navigation that goes
// ahead, as under a page that brings its renderer down),
// TAVIQ_STAND_IN_RUNTIME ("old": a runtime without ICoreWebView2_19, which takes no memory target;
// "before-notifications": a runtime without ICoreWebView2_20 to _24, which shows the page's
// notifications itself).
//
// Journal entries, one per line, fields separated by tabs:
//   runtime-kind KIND | user-data-folder PATH exists|missing | browser-arguments TEXT | language TEXT
//   target-version TEXT | options2 E_NOINTERFACE|unexpected | create-controller visible|hidden
//   environment-completed S_OK|HRESULT | controller-completed S_OK|HRESULT | parent-moved
//   add EVENT | remove EVENT known|unknown | filter URI CONTEXT | bounds L,T,R,B | controller-visible 0|1
//   move-focus REASON (0 programmatic, 1 next, 2 previous) | close
//   navigate URI visible|hidden | script TEXT visible|hidden   (the parent window's state at the call)
//   navigation-starting URI proceeded|cancelled | frame-navigation-starting URI proceeded|cancelled
//   new-window URI handled|unhandled | response URI STATUS REASON HEADERS BODY | response URI network|none
//   get Settings | setting NAME 0|1 (a put_ of ICoreWebView2Settings)
//   host-object NAME | document-script TEXT | add WebMessageReceived   (a page bridge)
//   reload | navigate-to-string HTML | error-page URI
//   navigation-completed URI success|STATUS-NAME|http NNN | unreadable-outcome LINE
//   refused WHY (the creation export was called against its rules and failed at once)
//   process-failed KIND | dev-tools opened|refused
//   memory-level 0|1 (NORMAL, LOW) | try-suspend
//   misuse WHAT (the program called what the runtime's documentation forbids; the stand-in ends)
//   notification TAG Handled 1|0 (after the handlers ran) | notification-default-ui TAG (not taken)
//   notification-report TAG ReportShown|ReportClicked|ReportClosed [invalid-state]
//   close-requested TAG [unknown]   (the page closed or replaced a notification)
//   script-not-run unresponsive   (after the script entry of a script that a hung page cannot run)
//   runtime-folder PATH (the runtime folder whose copy of the stand-in the program started)
//   browser-process own|joined|ended | new-browser-version raised|unheard
//   responsive-again reload|navigate|itself   (a page that hung answers again)
//
// Commands, one per line: navigation-starting URI, frame-navigation-starting URI, new-window URI (a
// user's click: new input in the session, which tells one click from the next, then the event),
// new-windows N URI (one user's click whose handler asks for N windows, URI0 to URI<N-1>, journalled
// as new-window each), script-navigation-starting URI, script-new-window URI (a page's script: the
// args say IsUserInitiated FALSE; journalled under these names), resource URI, complete-controller,
// process-failed KIND (a COREWEBVIEW2_PROCESS_FAILED_KIND number), dev-tools (the user's F12 or
// the context menu's Inspect, which open the developer tools while the settings allow them),
// notification ORIGIN<tab>TAG<tab>SILENT<tab>TITLE<tab>BODY (the page's new Notification, SILENT 0 or
// 1), notification-close TAG (the page's close() of the one with that tag),
// refuse-creations N [HRESULT] (the next N environments fail, with E_FAIL unless given),
// new-browser-version (a newer runtime was installed: NewBrowserVersionAvailable), hang [SECONDS]
// (the page's renderer stops answering, for ever or for that long: RENDER_PROCESS_UNRESPONSIVE
// every five seconds until a reload or a navigation). A
// program's own Navigate, NavigateToString and Reload raise NavigationStarting as the runtime does,
// user-initiated as its documentation says of navigations through its API; the script
// "location.reload()" raises it too, not user-initiated, for the page's address (under the error
// page, the address that failed to load). All are journalled as navigation-starting.

// winsock2.h before windows.h, which would bring the older winsock.h.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "journal.hpp"
#include "stubs.hpp"
#include "win32/webview2/co_task_string.hpp"
#include "win32/webview2/com_ptr.hpp"
#include "win32/wide_text.hpp"

namespace taviq::stand_in {

namespace {

using shell::win32::co_task_copy;
using shell::win32::ComPtr;

// Work done later on the UI thread, from its message loop, as the runtime delivers its completions
// and events: never inside the call that asked for it.
std::deque<std::function<void()>>& queue() {
    static std::deque<std::function<void()>> work;
    return work;
}

void CALLBACK run_queued(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    auto work = std::exchange(queue(), {});
    for (auto& item : work)
        item();
}

void later(std::function<void()> work) {
    queue().push_back(std::move(work));
    SetTimer(nullptr, 0, 10, run_queued);
}

std::map<UINT_PTR, std::function<void()>>& timed() {
    static std::map<UINT_PTR, std::function<void()>> work;
    return work;
}

void CALLBACK run_timed(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (auto found = timed().extract(timer))
        found.mapped()();
}

// Work done on the UI thread once `milliseconds` have passed.
void after(UINT milliseconds, std::function<void()> work) {
    if (const UINT_PTR timer = SetTimer(nullptr, 0, milliseconds, run_timed))
        timed()[timer] = std::move(work);
}

std::wstring visibility(HWND window) {
    return IsWindowVisible(window) ? L"visible" : L"hidden";
}

bool variable_is(const wchar_t* name, std::wstring_view step) {
    wchar_t value[32];
    const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    return length > 0 && length < std::size(value) && step == value;
}

std::optional<unsigned long> number_variable(const wchar_t* name) {
    wchar_t value[32];
    const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    if (length == 0 || length >= std::size(value))
        return std::nullopt;
    return std::wcstoul(value, nullptr, 0);
}

std::wstring hresult_text(HRESULT result) {
    wchar_t text[16];
    swprintf(text, std::size(text), L"0x%08lX", static_cast<unsigned long>(result));
    return result == S_OK ? L"S_OK" : text;
}

// How the attempt at a creation step ("environment" or "controller") ends, counting the attempts:
// TAVIQ_STAND_IN_FAIL names the step that fails, as a runtime that cannot start its browser does.
HRESULT attempt(std::wstring_view step, unsigned& attempts) {
    ++attempts;
    if (!variable_is(L"TAVIQ_STAND_IN_FAIL", step))
        return S_OK;
    if (const auto times = number_variable(L"TAVIQ_STAND_IN_FAIL_TIMES"); times && attempts > *times)
        return S_OK;
    return static_cast<HRESULT>(number_variable(L"TAVIQ_STAND_IN_FAIL_WITH").value_or(E_FAIL));
}

// The controller's completion, while TAVIQ_STAND_IN_HOLD=controller keeps the first one back.
std::function<void()>& held_controller() {
    static std::function<void()> completion;
    return completion;
}

// The profile folder's lock, taken by the process's first environment on it and kept for the
// process's life, and after it by the stand-in browser process, which inherits it.
std::map<std::wstring, HANDLE>& held_profiles() {
    static std::map<std::wstring, HANDLE> held;
    return held;
}

void write_file(const std::wstring& path, const std::wstring& text) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

std::wstring read_file(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    wchar_t buffer[4096];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
    CloseHandle(file);
    return std::wstring(buffer, read / sizeof(wchar_t));
}

std::wstring module_folder() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&held_profiles), &self);
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(self, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// The browser process of `folder`, which this process started: it inherits the profile's lock and
// keeps it a while after this process has ended. Its id and the options it was started with go
// beside the lock, for an environment of another process to join it.
void linger(const std::wstring& data, const std::wstring& options) {
    const unsigned long milliseconds = number_variable(L"TAVIQ_STAND_IN_LINGER").value_or(1000);
    write_file(data + L"\\options", options);
    if (milliseconds == 0)
        return;
    HANDLE host = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &host, SYNCHRONIZE,
                         TRUE, 0))
        return;
    // <runtime folder>\EBWebView\x64\this DLL; the browser process in the runtime folder.
    std::wstring runtime = module_folder();
    for (int up = 0; up < 2; ++up)
        runtime = runtime.substr(0, runtime.find_last_of(L'\\'));
    const std::wstring program = runtime + L"\\msedgewebview2.exe";
    std::wstring command = L"\"" + program + L"\" " + std::to_wstring(reinterpret_cast<ULONG_PTR>(host)) +
                           L" " + std::to_wstring(milliseconds);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        write_file(data + L"\\browser", std::to_wstring(process.dwProcessId));
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(host);
}

// What taking a profile folder gave: the lock of its own, or a browser process of another process
// that it joined, whose end takes the views with it.
struct Hold {
    HRESULT result = S_OK;
    HANDLE joined = nullptr;  // the joined browser process, owned by the environment
};

// Takes the profile folder for this process. Another process's browser process that holds it is
// joined when it was started with the same options, as the runtime's environments share one
// browser process; with other options it refuses with HRESULT_FROM_WIN32(ERROR_INVALID_STATE), and
// while it cannot be told, with ERROR_BUSY.
Hold hold_profile(const wchar_t* user_data_folder, const std::wstring& options) {
    if (!user_data_folder)
        return {};
    const std::wstring folder = user_data_folder;
    if (held_profiles().contains(folder))
        return {};
    const std::wstring data = folder + L"\\EBWebView";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW(data.c_str(), nullptr);
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    const HANDLE lock = CreateFileW((data + L"\\lockfile").c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherited,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (lock != INVALID_HANDLE_VALUE) {
        held_profiles()[folder] = lock;
        linger(data, options);
        record({L"browser-process", L"own"});
        return {};
    }
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION)
        return {HRESULT_FROM_WIN32(error)};
    if (read_file(data + L"\\options") != options)
        return {HRESULT_FROM_WIN32(ERROR_INVALID_STATE)};
    const HANDLE browser =
        OpenProcess(SYNCHRONIZE, FALSE,
                    static_cast<DWORD>(std::wcstoul(read_file(data + L"\\browser").c_str(), nullptr, 10)));
    if (browser == nullptr || WaitForSingleObject(browser, 0) != WAIT_TIMEOUT) {
        if (browser)
            CloseHandle(browser);
        return {HRESULT_FROM_WIN32(ERROR_BUSY)};
    }
    record({L"browser-process", L"joined"});
    return {S_OK, browser};
}

bool network() {
    return GetEnvironmentVariableW(L"TAVIQ_STAND_IN_NETWORK", nullptr, 0) > 0;
}

bool crashes_on_every_load() {
    return variable_is(L"TAVIQ_STAND_IN_CRASH", L"every-load");
}

// Every COREWEBVIEW2_WEB_ERROR_STATUS, under the name a test asks for it by.
constexpr std::pair<int, const wchar_t*> web_error_statuses[] = {
    {0, L"UNKNOWN"},
    {1, L"CERTIFICATE_COMMON_NAME_IS_INCORRECT"},
    {2, L"CERTIFICATE_EXPIRED"},
    {3, L"CLIENT_CERTIFICATE_CONTAINS_ERRORS"},
    {4, L"CERTIFICATE_REVOKED"},
    {5, L"CERTIFICATE_IS_INVALID"},
    {6, L"SERVER_UNREACHABLE"},
    {7, L"TIMEOUT"},
    {8, L"ERROR_HTTP_INVALID_SERVER_RESPONSE"},
    {9, L"CONNECTION_ABORTED"},
    {10, L"CONNECTION_RESET"},
    {11, L"DISCONNECTED"},
    {12, L"CANNOT_CONNECT"},
    {13, L"HOST_NAME_NOT_RESOLVED"},
    {14, L"OPERATION_CANCELED"},
    {15, L"REDIRECT_FAILED"},
    {16, L"UNEXPECTED_ERROR"},
    {17, L"VALID_AUTHENTICATION_CREDENTIALS_REQUIRED"},
    {18, L"VALID_PROXY_AUTHENTICATION_REQUIRED"},
};

bool runtime_is(std::wstring_view kind) {
    return variable_is(L"TAVIQ_STAND_IN_RUNTIME", kind);
}

// How a load ended: success, a failure of the network (a COREWEBVIEW2_WEB_ERROR_STATUS name, and
// the runtime shows its own error page), or an answer of the server with an HTTP error status
// (the server's own page shows).
struct Outcome {
    enum class Kind { Success, WebError, HttpStatus } kind = Kind::Success;
    std::wstring name;  // the status's name, or the HTTP status
};

Outcome web_error(const wchar_t* name) {
    return {Outcome::Kind::WebError, name};
}

// "success", "http NNN" or a status name; nothing for what is none of them.
std::optional<Outcome> parse_outcome(const std::wstring& text) {
    if (text == L"success")
        return Outcome{};
    if (text.starts_with(L"http ") && text.size() == 8 && _wtoi(text.c_str() + 5) >= 100)
        return Outcome{Outcome::Kind::HttpStatus, text.substr(5)};
    for (const auto& [value, name] : web_error_statuses)
        if (text == name)
            return web_error(name);
    return std::nullopt;
}

// TAVIQ_STAND_IN_OUTCOMES: lines of ADDRESS, a tab and an outcome, for the loads a test decides;
// a line the stand-in cannot read ends it, so that a test cannot ask for a status that is not there.
const std::map<std::wstring, Outcome>& asked_outcomes() {
    static const std::map<std::wstring, Outcome> table = [] {
        std::map<std::wstring, Outcome> out;
        const DWORD length = GetEnvironmentVariableW(L"TAVIQ_STAND_IN_OUTCOMES", nullptr, 0);
        if (length == 0)
            return out;
        std::wstring text(length, L'\0');
        text.resize(GetEnvironmentVariableW(L"TAVIQ_STAND_IN_OUTCOMES", text.data(), length));
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find(L'\n', start), text.size());
            const std::wstring line = text.substr(start, end - start);
            start = end + 1;
            const auto tab = line.find(L'\t');
            const auto outcome = tab == std::wstring::npos ? std::nullopt : parse_outcome(line.substr(tab + 1));
            if (!outcome) {
                record({L"unreadable-outcome", line});
                ExitProcess(3);
            }
            out[line.substr(0, tab)] = *outcome;
        }
        return out;
    }();
    return table;
}

// How a load of `uri` ends: as the test asked, or else as its address makes it. An http or https
// address on 127.0.0.1 is fetched from its server (over plain HTTP: the stand-in takes every
// certificate for valid), any other host is not found, and a page that needs no network loads.
Outcome fetch(const std::wstring& uri) {
    if (const auto asked = asked_outcomes().find(uri); asked != asked_outcomes().end())
        return asked->second;
    const auto scheme_end = uri.find(L"://");
    const std::wstring scheme = scheme_end == std::wstring::npos ? L"" : uri.substr(0, scheme_end);
    if (scheme != L"http" && scheme != L"https")
        return {};
    const auto host_start = scheme_end + 3;
    const auto path_start = uri.find_first_of(L"/?#", host_start);
    const std::wstring authority = uri.substr(host_start, path_start - host_start);
    const auto colon = authority.rfind(L':');
    const std::wstring host = authority.substr(0, colon);
    const int port =
        colon == std::wstring::npos ? (scheme == L"https" ? 443 : 80) : _wtoi(authority.c_str() + colon + 1);
    if (host != L"127.0.0.1" && host != L"taviq.localhost")
        return web_error(L"HOST_NAME_NOT_RESOLVED");
    if (host == L"taviq.localhost")
        return {};  // the program's own origin, answered by its filter

    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        return web_error(L"UNEXPECTED_ERROR");
    const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        closesocket(connection);
        return web_error(L"CANNOT_CONNECT");
    }
    std::string target;
    for (wchar_t c : path_start == std::wstring::npos ? std::wstring(L"/") : uri.substr(path_start))
        target += static_cast<char>(c);
    if (target.front() != '/')
        target.insert(0, "/");
    if (const auto fragment = target.find('#'); fragment != std::string::npos)
        target.erase(fragment);
    const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    send(connection, request.data(), static_cast<int>(request.size()), 0);
    const DWORD patience = 5000;
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&patience), sizeof(patience));
    char answer[64] = {};
    int got = 0;
    for (int read = 0; got < 12 && (read = recv(connection, answer + got, 12 - got, 0)) > 0;)
        got += read;
    closesocket(connection);
    if (got < 12)
        return web_error(L"CONNECTION_RESET");
    // "HTTP/1.x NNN": the server answered; an error status still shows its page.
    const int status = std::atoi(answer + 9);
    if (status >= 400)
        return {Outcome::Kind::HttpStatus, std::to_wstring(status)};
    return {};
}

HRESULT copy_out(const std::wstring& text, LPWSTR* value) {
    if (!value)
        return E_POINTER;
    *value = co_task_copy(text);
    return *value ? S_OK : E_OUTOFMEMORY;
}

// A string getter of the options, called twice as the runtime may: each answer must be a copy of
// its own that the caller frees with CoTaskMemFree. Gives the text ("(null)" for NULL), or nothing
// when the getter fails or hands out the same or foreign memory.
std::optional<std::wstring> options_string(
    ICoreWebView2EnvironmentOptions& options,
    HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*getter)(LPWSTR*)) {
    LPWSTR first = nullptr;
    LPWSTR second = nullptr;
    const bool answered = SUCCEEDED((options.*getter)(&first)) && SUCCEEDED((options.*getter)(&second));
    ComPtr<IMalloc> allocator;
    CoGetMalloc(1, allocator.put());
    auto ours = [&](LPWSTR text) { return text == nullptr || !allocator || allocator->DidAlloc(text) != 0; };
    const bool fresh =
        (first == nullptr && second == nullptr) || (first != second && ours(first) && ours(second));
    std::wstring text = text_or_null(first);
    if (fresh) {
        CoTaskMemFree(first);
        CoTaskMemFree(second);
    }
    if (!answered || !fresh)
        return std::nullopt;
    return text;
}

// Line breaks and tabs written as \r, \n and \t, so that an entry stays one line.
std::wstring escaped_wide(std::wstring_view text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\r') {
            out += L"\\r";
        } else if (c == L'\n') {
            out += L"\\n";
        } else if (c == L'\t') {
            out += L"\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// Bytes as Latin-1, escaped the same way.
std::wstring escaped(std::string_view bytes) {
    std::wstring text;
    for (char c : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return escaped_wide(text);
}

template <class Handler>
class Handlers {
public:
    HRESULT add(std::wstring_view event, Handler* handler, EventRegistrationToken* token) {
        if (!handler || !token)
            return E_POINTER;
        token->value = ++next_;
        handlers_[token->value] = ComPtr<Handler>::share(handler);
        record({L"add", event});
        return S_OK;
    }
    HRESULT remove(std::wstring_view event, EventRegistrationToken token) {
        record({L"remove", event, handlers_.erase(token.value) ? L"known" : L"unknown"});
        return S_OK;
    }
    template <class Sender, class Args>
    void raise(Sender* sender, Args* args) {
        for (auto& [token, handler] : std::map(handlers_))
            handler->Invoke(sender, args);
    }
    bool empty() const { return handlers_.empty(); }

private:
    std::map<INT64, ComPtr<Handler>> handlers_;
    INT64 next_ = 0;
};

HRESULT answer(BOOL* out, BOOL value) {
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

class NavigationArgs final : public NavigationStartingEventArgsStub {
public:
    NavigationArgs(std::wstring uri, UINT64 id, BOOL user) : uri_(std::move(uri)), id_(id), user_(user) {}
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
        if (!id)
            return E_POINTER;
        *id = id_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return copy_out(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return answer(value, user_); }
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override { return answer(value, FALSE); }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override { return answer(value, cancel_); }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
        cancel_ = cancel;
        return S_OK;
    }
    bool cancelled() const { return cancel_; }

private:
    std::wstring uri_;
    UINT64 id_;
    BOOL user_;
    BOOL cancel_ = FALSE;
};

class ProcessFailedArgs final : public shell::win32::ComObject<ICoreWebView2ProcessFailedEventArgs> {
public:
    explicit ProcessFailedArgs(int kind) : kind_(kind) {}
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
        if (!kind)
            return E_POINTER;
        *kind = static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(kind_);
        return S_OK;
    }

private:
    int kind_;
};

class NewWindowArgs final : public NewWindowRequestedEventArgsStub {
public:
    NewWindowArgs(std::wstring uri, BOOL user) : uri_(std::move(uri)), user_(user) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return copy_out(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return answer(value, user_); }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        handled_ = handled;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        if (!handled)
            return E_POINTER;
        *handled = handled_;
        return S_OK;
    }
    bool handled() const { return handled_; }

private:
    std::wstring uri_;
    BOOL user_;
    BOOL handled_ = FALSE;
};

class Request final : public WebResourceRequestStub {
public:
    explicit Request(std::wstring uri) : uri_(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return copy_out(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override { return copy_out(L"GET", method); }

private:
    std::wstring uri_;
};

class Response final : public WebResourceResponseStub {
public:
    Response(IStream* content, int status, std::wstring reason, std::wstring headers)
        : content_(ComPtr<IStream>::share(content)),
          status_(status),
          reason_(std::move(reason)),
          headers_(std::move(headers)) {}
    HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override {
        if (!status)
            return E_POINTER;
        *status = status_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason) override { return copy_out(reason_, reason); }
    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
        if (!content)
            return E_POINTER;
        *content = ComPtr<IStream>(content_).detach();
        return S_OK;
    }

    void describe(const std::wstring& uri) const {
        std::string body;
        if (content_) {
            content_->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
            char buffer[4096];
            ULONG read = 0;
            while (SUCCEEDED(content_->Read(buffer, sizeof(buffer), &read)) && read > 0)
                body.append(buffer, read);
        }
        record({L"response", uri, std::to_wstring(status_), reason_, headers_, escaped(body)});
    }

private:
    ComPtr<IStream> content_;
    int status_;
    std::wstring reason_;
    std::wstring headers_;
};

class ResourceArgs final : public WebResourceRequestedEventArgsStub {
public:
    explicit ResourceArgs(std::wstring uri)
        : request_(ComPtr<ICoreWebView2WebResourceRequest>::adopt(new Request(uri))) {}
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
        if (!request)
            return E_POINTER;
        *request = ComPtr(request_).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
        response_ = ComPtr<ICoreWebView2WebResourceResponse>::share(response);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override {
        if (!response)
            return E_POINTER;
        *response = ComPtr(response_).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override {
        if (!context)
            return E_POINTER;
        *context = static_cast<COREWEBVIEW2_WEB_RESOURCE_CONTEXT>(1);  // a document
        return S_OK;
    }
    ICoreWebView2WebResourceResponse* response() const { return response_.get(); }

private:
    ComPtr<ICoreWebView2WebResourceRequest> request_;
    ComPtr<ICoreWebView2WebResourceResponse> response_;
};

// A filter "scheme://host/*" matches the addresses that start with what precedes the star.
bool matches(const std::wstring& filter, const std::wstring& uri) {
    if (filter.ends_with(L'*'))
        return uri.starts_with(std::wstring_view(filter).substr(0, filter.size() - 1));
    return uri == filter;
}

// The view's settings, each at the runtime's default (all on); every change is journalled.
class Settings final : public shell::win32::ComObject<ICoreWebView2Settings> {
public:
    enum Setting {
        Script,
        WebMessage,
        ScriptDialogs,
        StatusBar,
        DevTools,
        ContextMenus,
        HostObjects,
        Zoom,
        ErrorPage
    };

    HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* value) override { return get(Script, value); }
    HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL value) override { return put(Script, value); }
    HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* value) override { return get(WebMessage, value); }
    HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) override { return put(WebMessage, value); }
    HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* value) override {
        return get(ScriptDialogs, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL value) override {
        return put(ScriptDialogs, value);
    }
    HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* value) override { return get(StatusBar, value); }
    HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) override { return put(StatusBar, value); }
    HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* value) override { return get(DevTools, value); }
    HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) override { return put(DevTools, value); }
    HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* value) override {
        return get(ContextMenus, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL value) override {
        return put(ContextMenus, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* value) override {
        return get(HostObjects, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL value) override { return put(HostObjects, value); }
    HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* value) override { return get(Zoom, value); }
    HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) override { return put(Zoom, value); }
    HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* value) override {
        return get(ErrorPage, value);
    }
    HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL value) override {
        return put(ErrorPage, value);
    }

    bool on(Setting setting) const { return values_[setting]; }

private:
    static constexpr const wchar_t* names[] = {
        L"IsScriptEnabled",       L"IsWebMessageEnabled",  L"AreDefaultScriptDialogsEnabled",
        L"IsStatusBarEnabled",    L"AreDevToolsEnabled",   L"AreDefaultContextMenusEnabled",
        L"AreHostObjectsAllowed", L"IsZoomControlEnabled", L"IsBuiltInErrorPageEnabled"};

    HRESULT get(Setting setting, BOOL* value) const { return answer(value, values_[setting]); }
    HRESULT put(Setting setting, BOOL value) {
        values_[setting] = value;
        record({L"setting", names[setting], value ? L"1" : L"0"});
        return S_OK;
    }

    BOOL values_[std::size(names)] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
};

// A page's notification. What the host reports of it is journalled; a report before the host took the
// notification (Handled TRUE) is refused, as the runtime refuses it.
class Notification final : public NotificationStub {
public:
    Notification(std::wstring tag, std::wstring title, std::wstring body, BOOL silent)
        : tag_(std::move(tag)), title_(std::move(title)), body_(std::move(body)), silent_(silent) {}

    HRESULT STDMETHODCALLTYPE add_CloseRequested(ICoreWebView2NotificationCloseRequestedEventHandler* handler,
                                                 EventRegistrationToken* token) override {
        return close_requested_.add(L"CloseRequested", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_CloseRequested(EventRegistrationToken token) override {
        return close_requested_.remove(L"CloseRequested", token);
    }
    HRESULT STDMETHODCALLTYPE ReportShown() override { return report(L"ReportShown"); }
    HRESULT STDMETHODCALLTYPE ReportClicked() override { return report(L"ReportClicked"); }
    HRESULT STDMETHODCALLTYPE ReportClosed() override { return report(L"ReportClosed"); }
    HRESULT STDMETHODCALLTYPE get_Body(LPWSTR* value) override { return copy_out(body_, value); }
    HRESULT STDMETHODCALLTYPE get_Tag(LPWSTR* value) override { return copy_out(tag_, value); }
    HRESULT STDMETHODCALLTYPE get_Title(LPWSTR* value) override { return copy_out(title_, value); }
    HRESULT STDMETHODCALLTYPE get_IsSilent(BOOL* value) override { return answer(value, silent_); }

    void take() { handled_ = true; }
    // The page closes the notification, or replaces it with another of the same tag.
    void request_close() {
        record({L"close-requested", tag_});
        close_requested_.raise(static_cast<ICoreWebView2Notification*>(this), static_cast<IUnknown*>(nullptr));
    }
    const std::wstring& tag() const { return tag_; }

private:
    HRESULT report(const wchar_t* what) {
        if (!handled_) {
            record({L"notification-report", tag_, what, L"invalid-state"});
            return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
        }
        record({L"notification-report", tag_, what});
        return S_OK;
    }

    std::wstring tag_;
    std::wstring title_;
    std::wstring body_;
    BOOL silent_;
    bool handled_ = false;
    Handlers<ICoreWebView2NotificationCloseRequestedEventHandler> close_requested_;
};

class NotificationArgs final : public ComObject<ICoreWebView2NotificationReceivedEventArgs> {
public:
    NotificationArgs(std::wstring origin, ComPtr<Notification> notification)
        : origin_(std::move(origin)), notification_(std::move(notification)) {}
    HRESULT STDMETHODCALLTYPE get_SenderOrigin(LPWSTR* value) override { return copy_out(origin_, value); }
    HRESULT STDMETHODCALLTYPE get_Notification(ICoreWebView2Notification** value) override {
        if (!value)
            return E_POINTER;
        notification_->AddRef();
        *value = notification_.get();
        return S_OK;
    }
    // Once taken, a notification stays the host's.
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
        if (value) {
            handled_ = TRUE;
            notification_->take();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override { return answer(value, handled_); }
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return E_NOTIMPL; }
    bool handled() const { return handled_; }

private:
    std::wstring origin_;
    ComPtr<Notification> notification_;
    BOOL handled_ = FALSE;
};

class WebView final : public WebViewStub {
public:
    explicit WebView(HWND parent) : parent_(parent), settings_(ComPtr<Settings>::adopt(new Settings)) {}

    // The newer interfaces are the same object, unless the runtime is too old to have them.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID requested, void** object) override {
        if (!object)
            return E_POINTER;
        static constexpr const IID* newer[] = {
            &ICoreWebView2_2::iid,  &ICoreWebView2_3::iid,  &ICoreWebView2_4::iid,  &ICoreWebView2_5::iid,
            &ICoreWebView2_6::iid,  &ICoreWebView2_7::iid,  &ICoreWebView2_8::iid,  &ICoreWebView2_9::iid,
            &ICoreWebView2_10::iid, &ICoreWebView2_11::iid, &ICoreWebView2_12::iid, &ICoreWebView2_13::iid,
            &ICoreWebView2_14::iid, &ICoreWebView2_15::iid, &ICoreWebView2_16::iid, &ICoreWebView2_17::iid,
            &ICoreWebView2_18::iid};
        // The page's notifications for the host came later than the rest.
        static constexpr const IID* newest[] = {&ICoreWebView2_20::iid, &ICoreWebView2_21::iid,
                                                &ICoreWebView2_22::iid, &ICoreWebView2_23::iid,
                                                &ICoreWebView2_24::iid};
        const auto among = [&](const auto& iids) {
            return std::ranges::any_of(iids, [&](const IID* known) { return IsEqualIID(requested, *known); });
        };
        const bool is_newer = among(newer) ||
                              (IsEqualIID(requested, ICoreWebView2_19::iid) && !runtime_is(L"old")) ||
                              (among(newest) && !runtime_is(L"old") && !runtime_is(L"before-notifications"));
        if (IsEqualIID(requested, IID_IUnknown) || IsEqualIID(requested, ICoreWebView2::iid) || is_newer) {
            AddRef();
            *object = static_cast<ICoreWebView2_24*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    // The runtime's documentation: a host either suspends a hidden page or lowers its memory target,
    // never both. A program that mixes them ends here, failing its test.
    HRESULT STDMETHODCALLTYPE TrySuspend(ICoreWebView2TrySuspendCompletedHandler* done) override {
        if (!done)
            return E_POINTER;
        record({L"try-suspend"});
        suspend_asked_ = true;
        refuse_mixing();
        later([done = ComPtr<ICoreWebView2TrySuspendCompletedHandler>::share(done)] {
            done->Invoke(S_OK, TRUE);
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL* level) override {
        if (!level)
            return E_POINTER;
        *level = memory_level_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) override {
        record({L"memory-level", std::to_wstring(static_cast<int>(level))});
        memory_level_ = level;
        level_set_ = true;
        refuse_mixing();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_NotificationReceived(ICoreWebView2NotificationReceivedEventHandler* handler,
                                                       EventRegistrationToken* token) override {
        return notification_received_.add(L"NotificationReceived", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_NotificationReceived(EventRegistrationToken token) override {
        return notification_received_.remove(L"NotificationReceived", token);
    }
    // The page makes a notification. One with the tag of one still showing replaces it: the old one is
    // asked to close first. One the host does not take goes to the runtime's own notifications.
    void notify(const std::wstring& origin, const std::wstring& tag, BOOL silent, const std::wstring& title,
                const std::wstring& body) {
        if (const auto old = live_notifications_.find(tag); !tag.empty() && old != live_notifications_.end()) {
            const ComPtr<Notification> replaced = old->second;
            live_notifications_.erase(old);
            replaced->request_close();
        }
        auto notification = ComPtr<Notification>::adopt(new Notification(tag, title, body, silent));
        auto args = ComPtr<NotificationArgs>::adopt(new NotificationArgs(origin, notification));
        notification_received_.raise(static_cast<ICoreWebView2*>(this), args.get());
        record({L"notification", tag, args->handled() ? L"Handled 1" : L"Handled 0"});
        if (!args->handled()) {
            record({L"notification-default-ui", tag});
            return;
        }
        live_notifications_[tag] = notification;
    }
    void close_notification(const std::wstring& tag) {
        const auto found = live_notifications_.find(tag);
        if (found == live_notifications_.end()) {
            record({L"close-requested", tag, L"unknown"});
            return;
        }
        const ComPtr<Notification> closing = found->second;
        live_notifications_.erase(found);
        closing->request_close();
    }

    // The same object each time, as the runtime's.
    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
        record({L"get", L"Settings"});
        if (!settings)
            return E_POINTER;
        *settings = ComPtr<ICoreWebView2Settings>::share(settings_.get()).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override { return copy_out(source_, uri); }
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
        if (!uri)
            return E_INVALIDARG;
        record({L"navigate", uri, visibility(parent_)});
        answer_again(L"navigate");
        later([self = ComPtr<WebView>::share(this), address = std::wstring(uri)] {
            self->start_navigation(address, TRUE, L"navigation-starting");
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override {
        if (!html)
            return E_INVALIDARG;
        record({L"navigate-to-string", escaped_wide(html)});
        later([self = ComPtr<WebView>::share(this)] {
            self->start_navigation(L"about:blank", TRUE, L"navigation-starting");
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reload() override {
        record({L"reload"});
        answer_again(L"reload");
        later([self = ComPtr<WebView>::share(this)] {
            self->start_navigation(self->source_, TRUE, L"navigation-starting");
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                                EventRegistrationToken* token) override {
        return process_failed_.add(L"ProcessFailed", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) override {
        return process_failed_.remove(L"ProcessFailed", token);
    }
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler* done) override {
        record({L"script", text_or_null(script), visibility(parent_)});
        // A page that hangs runs no script.
        if (hung_) {
            record({L"script-not-run", L"unresponsive"});
            return S_OK;
        }
        if (text_or_null(script) == L"location.reload()")
            later([self = ComPtr<WebView>::share(this)] {
                self->start_navigation(self->source_, FALSE, L"navigation-starting");
            });
        later([done = ComPtr<ICoreWebView2ExecuteScriptCompletedHandler>::share(done)] {
            if (done)
                done->Invoke(S_OK, L"null");
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                     EventRegistrationToken* token) override {
        return navigation_starting_.add(L"NavigationStarting", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) override {
        return navigation_starting_.remove(L"NavigationStarting", token);
    }
    HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                          EventRegistrationToken* token) override {
        return frame_navigation_starting_.add(L"FrameNavigationStarting", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken token) override {
        return frame_navigation_starting_.remove(L"FrameNavigationStarting", token);
    }
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                     EventRegistrationToken* token) override {
        return new_window_requested_.add(L"NewWindowRequested", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken token) override {
        return new_window_requested_.remove(L"NewWindowRequested", token);
    }
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                       EventRegistrationToken* token) override {
        return web_resource_requested_.add(L"WebResourceRequested", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) override {
        return web_resource_requested_.remove(L"WebResourceRequested", token);
    }
    HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
        if (!uri)
            return E_INVALIDARG;
        record({L"filter", uri, std::to_wstring(static_cast<int>(context))});
        filters_.emplace_back(uri);
        return S_OK;
    }
    // A page bridge: the program must never open one.
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler*,
                                                     EventRegistrationToken*) override {
        record({L"add", L"WebMessageReceived"});
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT*) override {
        record({L"host-object", text_or_null(name)});
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*) override {
        record({L"document-script", text_or_null(script)});
        return E_NOTIMPL;
    }

    // The test's commands.
    void start_navigation(const std::wstring& uri, BOOL user, std::wstring_view entry) {
        const UINT64 id = ++navigations_;
        auto args = ComPtr<NavigationArgs>::adopt(new NavigationArgs(uri, id, user));
        navigation_starting_.raise(this, args.get());
        record({entry, uri, args->cancelled() ? L"cancelled" : L"proceeded"});
        if (args->cancelled())
            return;
        source_ = uri;
        if (network())
            later([self = ComPtr<WebView>::share(this), uri] { self->complete_navigation(uri); });
        if (crashes_on_every_load())
            later([self = ComPtr<WebView>::share(this)] {
                self->fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
            });
    }
    void complete_navigation(const std::wstring& uri) {
        const Outcome outcome = fetch(uri);
        switch (outcome.kind) {
            case Outcome::Kind::Success:
                record({L"navigation-completed", uri, L"success"});
                break;
            case Outcome::Kind::HttpStatus:
                record({L"navigation-completed", uri, L"http " + outcome.name});
                break;
            case Outcome::Kind::WebError:
                record({L"navigation-completed", uri, outcome.name});
                if (settings_->on(Settings::ErrorPage))
                    record({L"error-page", uri});
                break;
        }
    }
    void open_dev_tools() {
        record({L"dev-tools", settings_->on(Settings::DevTools) ? L"opened" : L"refused"});
    }
    // The page's script keeps its renderer busy for `seconds` (for ever with 0): the runtime reports
    // it unresponsive every few seconds until it answers again, at the end, or when the host
    // reloads the page or navigates away.
    void hang(unsigned seconds) {
        hung_ = true;
        const unsigned hang = ++hangs_;
        report_unresponsive(hang, seconds == 0 ? ~0ull : GetTickCount64() + seconds * 1000ull);
    }
    void close() { closed_ = true; }
    bool closed() const { return closed_; }
    void fail_process(int kind) {
        record({L"process-failed", std::to_wstring(kind)});
        auto args = ComPtr<ProcessFailedArgs>::adopt(new ProcessFailedArgs(kind));
        process_failed_.raise(this, args.get());
    }
    void start_frame_navigation(const std::wstring& uri) {
        auto args = ComPtr<NavigationArgs>::adopt(new NavigationArgs(uri, ++navigations_, TRUE));
        frame_navigation_starting_.raise(this, args.get());
        record({L"frame-navigation-starting", uri, args->cancelled() ? L"cancelled" : L"proceeded"});
    }
    void request_new_window(const std::wstring& uri, BOOL user, std::wstring_view entry) {
        auto args = ComPtr<NewWindowArgs>::adopt(new NewWindowArgs(uri, user));
        new_window_requested_.raise(this, args.get());
        record({entry, uri, args->handled() ? L"handled" : L"unhandled"});
    }
    void request_resource(const std::wstring& uri) {
        bool filtered = false;
        for (const auto& filter : filters_)
            filtered = filtered || matches(filter, uri);
        if (!filtered) {
            record({L"response", uri, L"network"});
            return;
        }
        auto args = ComPtr<ResourceArgs>::adopt(new ResourceArgs(uri));
        web_resource_requested_.raise(this, args.get());
        if (auto* response = static_cast<Response*>(args->response())) {
            response->describe(uri);
        } else {
            record({L"response", uri, L"none"});
        }
    }

private:
    void refuse_mixing() const {
        if (suspend_asked_ && level_set_) {
            record({L"misuse", L"TrySuspend and MemoryUsageTargetLevel"});
            ExitProcess(3);
        }
    }

    static constexpr UINT unresponsive_every_ms = 5000;

    void report_unresponsive(unsigned hang, ULONGLONG until) {
        if (!hung_ || hang != hangs_)
            return;
        if (GetTickCount64() >= until) {
            answer_again(L"itself");
            return;
        }
        fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE);
        after(unresponsive_every_ms,
              [self = ComPtr<WebView>::share(this), hang, until] { self->report_unresponsive(hang, until); });
    }
    void answer_again(std::wstring_view by) {
        if (std::exchange(hung_, false))
            record({L"responsive-again", by});
    }

    HWND parent_;
    ComPtr<Settings> settings_;
    COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL memory_level_ = COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL;
    bool level_set_ = false;
    bool suspend_asked_ = false;
    bool hung_ = false;
    unsigned hangs_ = 0;
    bool closed_ = false;
    std::wstring source_ = L"about:blank";
    Handlers<ICoreWebView2NotificationReceivedEventHandler> notification_received_;
    std::map<std::wstring, ComPtr<Notification>> live_notifications_;  // by tag, while the page may close them
    Handlers<ICoreWebView2NavigationStartingEventHandler> navigation_starting_;
    Handlers<ICoreWebView2NavigationStartingEventHandler> frame_navigation_starting_;
    Handlers<ICoreWebView2NewWindowRequestedEventHandler> new_window_requested_;
    Handlers<ICoreWebView2WebResourceRequestedEventHandler> web_resource_requested_;
    Handlers<ICoreWebView2ProcessFailedEventHandler> process_failed_;
    std::vector<std::wstring> filters_;
    UINT64 navigations_ = 0;
};

// The view that the test's commands reach: the last one created.
ComPtr<WebView>& current_view() {
    static ComPtr<WebView> view;
    return view;
}

class Controller final : public ControllerStub {
public:
    Controller(HWND parent, ComPtr<WebView> view) : parent_(parent), view_(std::move(view)) {}
    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override {
        if (!visible)
            return E_POINTER;
        *visible = visible_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
        visible_ = visible;
        record({L"controller-visible", visible ? L"1" : L"0"});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override {
        if (!bounds)
            return E_POINTER;
        *bounds = bounds_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
        bounds_ = bounds;
        record({L"bounds", std::to_wstring(bounds.left) + L"," + std::to_wstring(bounds.top) + L"," +
                               std::to_wstring(bounds.right) + L"," + std::to_wstring(bounds.bottom)});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override {
        if (!parent)
            return E_POINTER;
        *parent = parent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
        record({L"parent-moved"});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override {
        record({L"move-focus", std::to_wstring(static_cast<int>(reason))});
        return S_OK;
    }
    // TAVIQ_STAND_IN_SLOW_CLOSE: milliseconds a close takes, as a runtime whose processes are slow
    // to end.
    HRESULT STDMETHODCALLTYPE Close() override {
        record({L"close"});
        view_->close();
        Sleep(number_variable(L"TAVIQ_STAND_IN_SLOW_CLOSE").value_or(0));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) override {
        if (!view)
            return E_POINTER;
        *view = ComPtr<ICoreWebView2>::share(view_.get()).detach();
        return S_OK;
    }

private:
    HWND parent_;
    ComPtr<WebView> view_;
    RECT bounds_{};
    BOOL visible_ = TRUE;
};

class Environment;

// The environment that the test's commands reach: the last one created.
ComPtr<Environment>& current_environment() {
    static ComPtr<Environment> environment;
    return environment;
}

class Environment final : public EnvironmentStub {
public:
    // `joined`: the browser process of another process that this environment shares, or null.
    explicit Environment(HANDLE joined) : joined_(joined) {
        if (joined_)
            watch(ComPtr<Environment>::share(this));
    }
    ~Environment() override {
        if (joined_)
            CloseHandle(joined_);
    }

    HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
        ICoreWebView2NewBrowserVersionAvailableEventHandler* handler, EventRegistrationToken* token) override {
        return new_version_.add(L"NewBrowserVersionAvailable", handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken token) override {
        return new_version_.remove(L"NewBrowserVersionAvailable", token);
    }
    // A newer version of the runtime was installed beside the running one.
    void new_version_installed() {
        record({L"new-browser-version", new_version_.empty() ? L"unheard" : L"raised"});
        new_version_.raise(static_cast<ICoreWebView2Environment*>(this), static_cast<IUnknown*>(nullptr));
    }

    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done) override {
        if (!done)
            return E_POINTER;
        record({L"create-controller", visibility(parent)});
        auto complete = [parent, self = ComPtr<Environment>::share(this),
                         done =
                             ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::share(done)] {
            static unsigned attempts = 0;
            const HRESULT result = attempt(L"controller", attempts);
            record({L"controller-completed", hresult_text(result)});
            if (FAILED(result)) {
                done->Invoke(result, nullptr);
                return;
            }
            current_view() = ComPtr<WebView>::adopt(new WebView(parent));
            self->views_.push_back(current_view());
            auto controller = ComPtr<ICoreWebView2Controller>::adopt(new Controller(parent, current_view()));
            done->Invoke(S_OK, controller.get());
        };
        static bool held_once = false;
        if (variable_is(L"TAVIQ_STAND_IN_HOLD", L"controller") && !std::exchange(held_once, true)) {
            held_controller() = std::move(complete);
        } else {
            later(std::move(complete));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                                        LPCWSTR headers,
                                                        ICoreWebView2WebResourceResponse** response) override {
        if (!response)
            return E_POINTER;
        *response = new Response(content, status, text_or_null(reason), text_or_null(headers));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override {
        return copy_out(L"120.0.2210.91", version);
    }

private:
    // When the joined browser process ends, every view of this environment goes with it. Once the
    // host has closed them all, there is nothing left to end.
    static void watch(ComPtr<Environment> environment) {
        after(100, [environment] {
            const auto& views = environment->views_;
            if (!views.empty() && std::ranges::all_of(views, [](const auto& view) { return view->closed(); }))
                return;
            if (WaitForSingleObject(environment->joined_, 0) == WAIT_TIMEOUT) {
                watch(environment);
                return;
            }
            record({L"browser-process", L"ended"});
            for (auto& view : environment->views_)
                view->fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
        });
    }

    HANDLE joined_;
    std::vector<ComPtr<WebView>> views_;
    Handlers<ICoreWebView2NewBrowserVersionAvailableEventHandler> new_version_;
};

// A user's click as the session sees it: input after any before it (a pointer's move by nothing).
void user_input() {
    LASTINPUTINFO before{.cbSize = sizeof(before), .dwTime = 0};
    GetLastInputInfo(&before);
    LASTINPUTINFO after = before;
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    for (int tries = 0; tries < 100 && after.dwTime == before.dwTime; ++tries) {
        if (tries > 0)
            Sleep(1);  // the tick the input is stamped with may not have moved yet
        SendInput(1, &move, sizeof(move));
        GetLastInputInfo(&after);
    }
}

// How many of the next environments fail, and with what.
struct Refusals {
    unsigned left = 0;
    HRESULT result = E_FAIL;
};

Refusals& refusals() {
    static Refusals next;
    return next;
}

void run_command(const std::wstring& line) {
    const auto space = line.find(L' ');
    const std::wstring command = line.substr(0, space);
    const std::wstring argument = space == std::wstring::npos ? L"" : line.substr(space + 1);
    auto& view = current_view();
    if (command == L"complete-controller") {
        if (auto complete = std::exchange(held_controller(), nullptr))
            later(std::move(complete));
    } else if (command == L"refuse-creations") {
        wchar_t* rest = nullptr;
        refusals().left = static_cast<unsigned>(std::wcstoul(argument.c_str(), &rest, 10));
        refusals().result = *rest ? static_cast<HRESULT>(std::wcstoul(rest, nullptr, 0)) : E_FAIL;
    } else if (command == L"new-browser-version") {
        if (current_environment())
            current_environment()->new_version_installed();
    } else if (!view) {
        record({L"command-without-view", line});
    } else if (command == L"navigation-starting" || command == L"script-navigation-starting") {
        const bool user = command == L"navigation-starting";
        if (user)
            user_input();
        view->start_navigation(argument, user, command);
    } else if (command == L"frame-navigation-starting") {
        view->start_frame_navigation(argument);
    } else if (command == L"new-window" || command == L"script-new-window") {
        const bool user = command == L"new-window";
        if (user)
            user_input();
        view->request_new_window(argument, user, command);
    } else if (command == L"new-windows") {
        const auto gap = argument.find(L' ');
        const int count = _wtoi(argument.substr(0, gap).c_str());
        const std::wstring uri = gap == std::wstring::npos ? L"" : argument.substr(gap + 1);
        user_input();
        for (int i = 0; i < count; ++i)
            view->request_new_window(uri + std::to_wstring(i), TRUE, L"new-window");
    } else if (command == L"resource") {
        view->request_resource(argument);
    } else if (command == L"process-failed") {
        view->fail_process(_wtoi(argument.c_str()));
    } else if (command == L"dev-tools") {
        view->open_dev_tools();
    } else if (command == L"notification") {
        // ORIGIN, TAG, SILENT (0 or 1), TITLE and BODY, separated by tabs.
        std::vector<std::wstring> fields;
        for (std::size_t start = 0;;) {
            const auto tab = argument.find(L'\t', start);
            fields.push_back(
                argument.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
            if (tab == std::wstring::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() != 5)
            record({L"unknown-command", line});
        else
            view->notify(fields[0], fields[1], fields[2] == L"1", fields[3], fields[4]);
    } else if (command == L"notification-close") {
        view->close_notification(argument);
    } else if (command == L"hang") {
        view->hang(static_cast<unsigned>(_wtoi(argument.c_str())));
    } else {
        record({L"unknown-command", line});
    }
}

// The test appends one command per line to the file that TAVIQ_STAND_IN_COMMANDS names; the UI
// thread reads what is new on a timer and runs each complete line.
void CALLBACK poll_commands(HWND, UINT, UINT_PTR, DWORD);

// A process that moved to another runtime folder has the stand-in loaded twice: only the copy that
// made the last environment runs the commands, and a copy loaded later than another only those
// given from then on. The process's environment names the active copy.
std::wstring active_copy_name() {
    return std::to_wstring(GetCurrentProcessId()) + L"|" + module_folder();
}

std::wstring active_copy() {
    wchar_t active[MAX_PATH * 4];
    const DWORD length =
        GetEnvironmentVariableW(L"TAVIQ_STAND_IN_ACTIVE", active, static_cast<DWORD>(std::size(active)));
    return length > 0 && length < std::size(active) ? std::wstring(active, length) : L"";
}

LONGLONG& command_offset() {
    static LONGLONG offset = 0;
    return offset;
}

// Makes this copy the one that runs the commands.
void activate() {
    static bool polling = false;
    if (!std::exchange(polling, true)) {
        const std::wstring before = active_copy();
        if (before.starts_with(std::to_wstring(GetCurrentProcessId()) + L"|")) {
            WIN32_FILE_ATTRIBUTE_DATA file{};
            wchar_t path[MAX_PATH * 4];
            const DWORD length =
                GetEnvironmentVariableW(L"TAVIQ_STAND_IN_COMMANDS", path, static_cast<DWORD>(std::size(path)));
            if (length > 0 && length < std::size(path) &&
                GetFileAttributesExW(path, GetFileExInfoStandard, &file))
                command_offset() = static_cast<LONGLONG>(file.nFileSizeHigh) << 32 | file.nFileSizeLow;
        }
        SetTimer(nullptr, 0, 50, poll_commands);
    }
    SetEnvironmentVariableW(L"TAVIQ_STAND_IN_ACTIVE", active_copy_name().c_str());
}

void CALLBACK poll_commands(HWND, UINT, UINT_PTR, DWORD) {
    static std::string pending;
    LONGLONG& offset = command_offset();
    wchar_t path[MAX_PATH * 4];
    const DWORD length =
        GetEnvironmentVariableW(L"TAVIQ_STAND_IN_COMMANDS", path, static_cast<DWORD>(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return;
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        pending.append(buffer, read);
        offset += read;
    }
    CloseHandle(file);
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (auto wide = shell::win32::to_wide(line);
            wide && !wide->empty() && active_copy() == active_copy_name())
            run_command(*wide);
    }
}

}  // namespace

}  // namespace taviq::stand_in

using namespace taviq::stand_in;

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool first, int kind, PCWSTR user_data_folder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
    if (!done)
        return E_POINTER;
    // The environment's completion comes on the calling thread, which must be a single-threaded apartment.
    APTTYPE apartment{};
    APTTYPEQUALIFIER qualifier{};
    const HRESULT in_apartment = CoGetApartmentType(&apartment, &qualifier);
    if (FAILED(in_apartment)) {
        record({L"refused", L"no COM apartment"});
        return CO_E_NOTINITIALIZED;
    }
    if (apartment != APTTYPE_STA && apartment != APTTYPE_MAINSTA) {
        record({L"refused", L"not a single-threaded apartment"});
        return RPC_E_CHANGED_MODE;
    }
    // What the loaders that reach this export pass: true, then 0 (installed) or 1 (a fixed-version folder).
    if (!first || (kind != 0 && kind != 1)) {
        record({L"refused", L"arguments " + std::to_wstring(first) + L" " + std::to_wstring(kind)});
        return E_INVALIDARG;
    }
    record({L"runtime-kind", std::to_wstring(kind)});
    std::wstring runtime = module_folder();
    for (int up = 0; up < 2; ++up)
        runtime = runtime.substr(0, runtime.find_last_of(L'\\'));
    record({L"runtime-folder", runtime});
    if (user_data_folder && *user_data_folder == L'\0') {
        record({L"refused", L"an empty user-data folder"});
        return E_INVALIDARG;
    }
    const DWORD attributes = user_data_folder ? GetFileAttributesW(user_data_folder) : INVALID_FILE_ATTRIBUTES;
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    record({L"user-data-folder", text_or_null(user_data_folder), exists ? L"exists" : L"missing"});

    // What another process's environment on the same folder must have been started with to share
    // its browser process.
    std::wstring identity = L"(no options)";
    ComPtr<ICoreWebView2EnvironmentOptions> settings;
    if (options && FAILED(options->QueryInterface(ICoreWebView2EnvironmentOptions::iid,
                                                  reinterpret_cast<void**>(settings.put())))) {
        record({L"refused", L"options without ICoreWebView2EnvironmentOptions"});
        return E_INVALIDARG;
    }
    if (settings) {
        std::wstring refusal;
        auto read = [&](auto getter, const wchar_t* name) {
            const auto text = options_string(*settings.get(), getter);
            if (!text.has_value() && refusal.empty())
                refusal = std::wstring(name) + L" is not a fresh CoTaskMemAlloc copy";
            return text.value_or(L"");
        };
        const std::wstring arguments = read(&ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments,
                                            L"AdditionalBrowserArguments");
        const std::wstring language = read(&ICoreWebView2EnvironmentOptions::get_Language, L"Language");
        const std::wstring version = read(&ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion,
                                          L"TargetCompatibleBrowserVersion");
        if (refusal.empty() && version == L"(null)")
            refusal = L"no TargetCompatibleBrowserVersion";
        if (!refusal.empty()) {
            record({L"refused", refusal});
            return E_INVALIDARG;
        }
        record({L"browser-arguments", arguments});
        record({L"language", language});
        record({L"target-version", version});
        // The runtime adds the arguments of its documented variable to the program's.
        wchar_t more[1024];
        const DWORD length = GetEnvironmentVariableW(L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", more,
                                                     static_cast<DWORD>(std::size(more)));
        identity = arguments + L" " + std::wstring(more, length < std::size(more) ? length : 0) + L"\n" +
                   language + L"\n" + version;
        // A newer options interface the program does not implement: ff85c98a-1ba7-4a6b-90c8-2b752c89e9e2.
        constexpr IID options2{0xff85c98a, 0x1ba7, 0x4a6b, {0x90, 0xc8, 0x2b, 0x75, 0x2c, 0x89, 0xe9, 0xe2}};
        void* newer = reinterpret_cast<void*>(1);
        const HRESULT answer = settings->QueryInterface(options2, &newer);
        record({L"options2", answer == E_NOINTERFACE && !newer ? L"E_NOINTERFACE" : L"unexpected"});
    } else {
        record({L"options", L"none"});
    }

    activate();
    later([done = ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::share(done),
           folder = user_data_folder ? std::optional<std::wstring>(user_data_folder) : std::nullopt, identity] {
        static unsigned attempts = 0;
        Hold hold;
        if (refusals().left > 0) {
            --refusals().left;
            hold.result = refusals().result;
        } else {
            hold = hold_profile(folder ? folder->c_str() : nullptr, identity);
        }
        if (SUCCEEDED(hold.result))
            hold.result = attempt(L"environment", attempts);
        record({L"environment-completed", hresult_text(hold.result)});
        if (FAILED(hold.result)) {
            if (hold.joined)
                CloseHandle(hold.joined);
            done->Invoke(hold.result, nullptr);
            return;
        }
        current_environment() = ComPtr<Environment>::adopt(new Environment(hold.joined));
        done->Invoke(S_OK, current_environment().get());
    });
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    return S_FALSE;
}
