/*
 * Builds the command line with which Windows is to start the program again and registers it,
 * calling the system only when the line differs from the last one it accepted.
 */
#include "win32/restart_registration.hpp"

#include <algorithm>

#include "win32/relaunch.hpp"

namespace taviq::shell::win32 {

std::wstring restart_command_line(std::span<const std::wstring> arguments,
                                  std::span<const std::wstring> hidden_start, bool hidden) {
    auto join = [](std::wstring& line, const std::wstring& argument) {
        line += (line.empty() ? L"" : L" ") + quote_argument(argument);
    };
    std::wstring tail;
    // Joined apart from the rest because it is also the answer when the whole line is too long.
    if (hidden)
        for (const auto& argument : hidden_start)
            join(tail, argument);
    std::wstring line;
    for (const auto& argument : arguments)
        if (std::find(hidden_start.begin(), hidden_start.end(), argument) == hidden_start.end())
            join(line, argument);
    if (!tail.empty())
        line += (line.empty() ? L"" : L" ") + tail;
    // RESTART_MAX_CMD_LINE counts the terminating NUL.
    return line.size() < RESTART_MAX_CMD_LINE ? line : tail;
}

void RestartRegistration::update(const std::wstring& command_line) {
    // registered_ starts without a value, so the first call registers even an empty line.
    if (registered_ == command_line)
        return;
    // A refusal is tried again at the next change; the program runs on either way.
    if (SUCCEEDED(register_(command_line.c_str(), flags)))
        registered_ = command_line;
}

}  // namespace taviq::shell::win32
