/*
 * Lets one copy of the program run per identifier and has later copies report to it. A copy that
 * gets the named mutex creates a receiving window and keeps both in its claim. A copy that finds
 * the mutex owned elsewhere looks the window up by class and title, sends its working directory
 * and arguments in a WM_COPYDATA message and exits. The window's procedure decodes that message
 * and calls the second-start callback; it also ends the program when the session ends. The
 * window's user data owns the callback's state from creation until WM_DESTROY.
 */
#include "win32/single_instance.hpp"

#include <cstdint>
#include <memory>
#include <span>

#include "taviq/shell/app.hpp"
#include "taviq/shell/second_copy_message.hpp"
#include "win32/wide_text.hpp"
#include "win32/window_class.hpp"

namespace taviq::shell::win32 {
namespace {

// The running copy takes the mutex before it creates its window, so a copy started at nearly the
// same moment may have to wait for the window. 40 looks with 39 sleeps of 25 ms between them come
// to about 975 ms.
constexpr int looks = 40;
constexpr DWORD look_interval_ms = 25;
// Bounds the wait for a running copy that does not answer, so that the second copy still ends.
constexpr UINT send_timeout_ms = 10'000;

std::wstring wide(const std::u16string& text) {
    return {text.begin(), text.end()};
}

// What the receiving window keeps in its user data while it exists.
struct Receiver {
    // Borrowed: the App must outlive the window.
    App* app;
    SecondStartCallback on_second_start;
};

LRESULT CALLBACK receiving_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            // Messages sent before WM_CREATE find no user data, which is why the other cases check
            // for null.
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return 0;
        }
        case WM_COPYDATA: {
            auto* receiver = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            if (receiver == nullptr || data == nullptr)
                return TRUE;
            const std::span<const std::uint8_t> payload(static_cast<const std::uint8_t*>(data->lpData),
                                                        data->lpData ? data->cbData : 0);
            // dwData names the payload's layout, as give_way set it. A payload that does not
            // decode is dropped, yet still answered with TRUE.
            if (auto decoded = decode_second_copy_payload(data->dwData, payload))
                receiver->on_second_start(*receiver->app, decoded->arguments, decoded->working_directory);
            return TRUE;
        }
        // The session ends, or an installer about to replace the program's files asks it to close
        // the way Windows' Restart Manager does: the program ends as after Quit.
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION: {
            auto* receiver = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            // wparam is FALSE when the end of the session was called off; the program then runs
            // on.
            if (wparam && receiver != nullptr)
                receiver->app->exit(0);
            return 0;
        }
        case WM_DESTROY:
            // The pointer is swapped for 0 before the delete, so a message that comes after this
            // one cannot reach the freed Receiver.
            delete reinterpret_cast<Receiver*>(SetWindowLongPtrW(window, GWLP_USERDATA, 0));
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

std::wstring current_directory() {
    std::wstring directory(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data());
        if (length == 0)
            return {};
        // On success the length leaves out the terminating NUL; when the buffer is too small it is
        // the size needed, NUL included. A directory of 300 characters gives 301 for the first
        // buffer of 260, then 300 for one of 301. The loop also covers a directory that changes
        // between two calls.
        if (length < directory.size()) {
            directory.resize(length);
            return directory;
        }
        directory.resize(length);
    }
}

[[noreturn]] void give_way(const SecondCopyNames& names, KernelHandle mutex,
                           const std::vector<std::wstring>& arguments) {
    const std::wstring window_class = wide(names.window_class);
    const std::wstring window_title = wide(names.window_title);
    HWND running = nullptr;
    for (int look = 0; look < looks; ++look) {
        running = FindWindowW(window_class.c_str(), window_title.c_str());
        if (running != nullptr || look + 1 == looks)
            break;
        Sleep(look_interval_ms);
    }
    if (running != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(running, &process);
        // Lets the running copy raise its window, which the foreground rules would otherwise refuse.
        if (process != 0)
            AllowSetForegroundWindow(process);

        std::vector<std::u16string> pieces;
        for (const auto& argument : arguments)
            pieces.push_back(to_u16(argument));
        const std::string payload = encode_second_copy_payload(to_u16(current_directory()), pieces);
        COPYDATASTRUCT data{};
        data.dwData = second_copy_layout;
        data.cbData = static_cast<DWORD>(payload.size());
        data.lpData = const_cast<char*>(payload.data());
        DWORD_PTR result = 0;
        // The send waits for the answer or the timeout, so payload and data, both locals, outlive
        // the receiver's use of them.
        SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                            send_timeout_ms, &result);
    }
    // ExitProcess does not unwind the stack, so no destructor would close the handle.
    mutex.reset();
    ExitProcess(0);
}

// Any process may hold the mutex open without owning it, and a copy that ended without letting it go
// leaves it abandoned: the claim is owning it, not its existence.
bool owned_by_none(HANDLE mutex) {
    if (mutex == nullptr)
        return false;
    // A timeout of 0 tests without waiting. Both accepted results make this thread the mutex's
    // owner, so success is the claim itself and not just a check.
    const DWORD waited = WaitForSingleObject(mutex, 0);
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

}  // namespace

void SingleInstanceClaim::release() {
    // Windows lets only the owning thread release a mutex and only the creating thread destroy a
    // window, so this belongs on the thread that made the claim. After an explicit call the
    // destructor finds nothing left to release.
    if (mutex_)
        ReleaseMutex(mutex_.get());
    mutex_.reset();
    window_.reset();
}

SingleInstanceClaim claim_single_instance(std::string_view identifier, App& app,
                                          SecondStartCallback on_second_start,
                                          const std::vector<std::wstring>& arguments) {
    const SecondCopyNames names = second_copy_names(identifier);
    const std::wstring mutex_name = wide(names.mutex);
    KernelHandle mutex(CreateMutexW(nullptr, TRUE, mutex_name.c_str()));
    // Asking for initial ownership has no effect on a mutex that already exists, so ownership is
    // then tried for separately. The error code must be read before another system call can change
    // it.
    if (GetLastError() == ERROR_ALREADY_EXISTS && !owned_by_none(mutex.get()))
        give_way(names, std::move(mutex), arguments);

    const std::wstring window_class = wide(names.window_class);
    const std::wstring window_title = wide(names.window_title);
    register_window_class(window_class.c_str(), receiving_window_procedure);

    auto receiver = std::make_unique<Receiver>(Receiver{&app, std::move(on_second_start)});
    // Top-level, so that FindWindowW finds it and the session's end reaches it, which a
    // message-only window would miss. It has no size, takes no activation and stays off the
    // taskbar.
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT,
                                  window_class.c_str(), window_title.c_str(), 0, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), receiver.get());
    if (window != nullptr) {
        receiver.release();  // WM_DESTROY deletes it
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    }
    return SingleInstanceClaim(std::move(mutex), window);
}

}  // namespace taviq::shell::win32
