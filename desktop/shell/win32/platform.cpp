#include "win32/platform.hpp"

#include <windows.h>

#include <string>

#include "win32/app.hpp"
#include "win32/handles.hpp"
#include "win32/icons.hpp"
#include "win32/system_error.hpp"
#include "win32/wide_text.hpp"

namespace taviq::shell::win32 {
namespace {

DWORD WINAPI run_work(void* work) {
    (*static_cast<std::function<void()>*>(work))();
    return 0;
}

}  // namespace

Win32Platform::Win32Platform(const DpiAwarenessCalls& calls, TraySystem tray) : tray_(std::move(tray)) {
    // The manifest declares no awareness; without one Windows stretches every window, and the
    // page and tray icon with it, on a scaled display.
    declare_dpi_awareness(calls);
}

void Win32Platform::write_error(std::string_view line) {
    // A GUI program has no console of its own; the handle is whatever the starter redirected it to.
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE)
        return;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(stream, &mode)) {
        const std::wstring text = to_wide_lossy(line) + L"\r\n";
        WriteConsoleW(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string text = std::string(line) + "\n";
    WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

Result<> Win32Platform::run_on_thread(std::size_t stack_bytes, std::function<void()> work) {
    // STACK_SIZE_PARAM_IS_A_RESERVATION: the size is the stack's reserve, not only its first commit.
    const KernelHandle thread(
        CreateThread(nullptr, stack_bytes, run_work, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread)
        return std::unexpected(system_error("could not start a thread"));
    WaitForSingleObject(thread.get(), INFINITE);
    return {};
}

IconMetrics Win32Platform::icon_metrics() {
    return IconMetrics{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}

Result<IconBitmaps> Win32Platform::load_program_icon(int width, int height) {
    return win32::load_program_icon(width, height);
}

Result<std::unique_ptr<App>> Win32Platform::build(Builder builder, Context context) {
    auto app = std::make_unique<Win32App>(system_, std::move(builder), std::move(context), tray_);
    if (auto initialised = app->initialise(); !initialised)
        return pass_up(initialised);
    return std::unique_ptr<App>(std::move(app));
}

}  // namespace taviq::shell::win32
