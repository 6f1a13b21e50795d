#include "win32/relaunch.hpp"

#include <windows.h>

#include "win32/handles.hpp"
#include "win32/system.hpp"
#include "win32/system_error.hpp"

namespace taviq::shell::win32 {

// The rules CommandLineToArgvW reads: backslashes are literal unless they precede a quotation
// mark, where each pair stands for one backslash and an odd one escapes the mark.
std::wstring quote_argument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

SuspendedCopy::~SuspendedCopy() {
    if (process_)
        TerminateProcess(process_.get(), 1);
}

bool SuspendedCopy::resume() {
    if (ResumeThread(thread_.get()) == static_cast<DWORD>(-1))
        return false;
    process_.reset();
    thread_.reset();
    return true;
}

Result<SuspendedCopy> start_again(std::span<const std::wstring> arguments) {
    auto path = executable_path();
    if (!path)
        return pass_up(path);
    // The program path in first position is always quoted: it is read up to the next quotation mark.
    std::wstring command_line = L"\"" + *path + L"\"";
    for (const auto& argument : arguments)
        command_line += L" " + quote_argument(argument);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path->c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process))
        return std::unexpected(system_error("could not start the program again"));
    return SuspendedCopy(KernelHandle(process.hProcess), KernelHandle(process.hThread));
}

}  // namespace taviq::shell::win32
