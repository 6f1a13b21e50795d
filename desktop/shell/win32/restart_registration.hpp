#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>

namespace taviq::shell::win32 {

// The command line, without the program path, with which Windows' Restart Manager starts the
// program again after an update or an installer closed it: the arguments it was started with, the
// hidden start's taken out and put back at the end only when no window of it can be seen, so that
// it comes back as it was. A line longer than the system takes keeps only the hidden start's part.
std::wstring restart_command_line(std::span<const std::wstring> arguments,
                                  std::span<const std::wstring> hidden_start, bool hidden);

// The program's registration with Restart Manager, kept to the latest command line. Only a close
// by Restart Manager (an update, an installer) brings the program back: not a crash or a hang,
// whose restarts by Windows Error Reporting would start a program that keeps failing again and
// again.
class RestartRegistration {
public:
    using Register = HRESULT(WINAPI*)(PCWSTR command_line, DWORD flags);
    static constexpr DWORD flags = RESTART_NO_CRASH | RESTART_NO_HANG;

    explicit RestartRegistration(Register call = RegisterApplicationRestart) : register_(call) {}

    // Registers `command_line` unless it is the one registered last.
    void update(const std::wstring& command_line);

private:
    Register register_;
    std::optional<std::wstring> registered_;
};

}  // namespace taviq::shell::win32
