#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/result.hpp"
#include "taviq/shell/system.hpp"

namespace taviq::shell::win32 {

// The process's command line, environment and clock, read the Windows way.
class ProcessSystem final : public System {
public:
    // The arguments are split from this command line the way CommandLineToArgvW splits it.
    explicit ProcessSystem(const wchar_t* command_line = GetCommandLineW());

    const std::vector<std::optional<std::string>>& arguments() const override { return arguments_; }
    std::optional<std::string> environment(std::string_view name) const override;
    Instant now() const override;

    // The arguments exactly as CommandLineToArgvW split them, program path first: what a restart
    // passes on and a second copy hands over.
    const std::vector<std::wstring>& wide_arguments() const { return wide_arguments_; }

private:
    std::vector<std::wstring> wide_arguments_;
    std::vector<std::optional<std::string>> arguments_;
};

// The full path of this process's executable (GetModuleFileNameW).
Result<std::wstring> executable_path();

}  // namespace taviq::shell::win32
