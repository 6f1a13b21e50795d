/*
 * Reads the command line, environment, clock and executable path through Win32. The constructor
 * splits the command line once and keeps each argument both as UTF-16 and as UTF-8; the two
 * functions that fetch text of unknown length retry with a larger buffer until it fits.
 */
#include "win32/system.hpp"

#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <memory>

#include "win32/handles.hpp"
#include "win32/system_error.hpp"
#include "win32/wide_text.hpp"

namespace taviq::shell::win32 {

ProcessSystem::ProcessSystem(const wchar_t* command_line) {
    int count = 0;
    const std::unique_ptr<wchar_t*, FreeLocal> argv(CommandLineToArgvW(command_line, &count));
    // A failed split gives a null argv and leaves both lists empty.
    for (int i = 0; argv && i < count; ++i) {
        wide_arguments_.emplace_back(argv.get()[i]);
        // An argument that is not valid UTF-16 is stored as nullopt, not skipped, so an index
        // means the same argument in both lists.
        arguments_.push_back(from_wide(wide_arguments_.back()));
    }
}

std::optional<std::string> ProcessSystem::environment(std::string_view name) const {
    // GetEnvironmentVariableW compares names without regard to case.
    const std::wstring wide_name = to_wide_lossy(name);
    std::wstring value(64, L'\0');
    for (;;) {
        // A variable set to an empty value also gives length 0; clearing the error first keeps an
        // older code from being taken for "not found".
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
                return std::nullopt;
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            return from_wide(value);
        }
        value.resize(length);  // the size needed, terminating NUL included
    }
}

// GetTickCount64 goes on counting while the machine sleeps.
Instant ProcessSystem::now() const {
    return std::chrono::milliseconds(GetTickCount64());
}

Result<std::wstring> executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::unexpected(system_error("could not find the executable's path"));
        // A truncated path returns the full buffer size, not the size needed, so the buffer
        // doubles: 260, 520, 1040.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);  // truncated: try a larger buffer
    }
}

}  // namespace taviq::shell::win32
