#pragma once

#include <span>
#include <string>
#include <string_view>

#include "taviq/shell/result.hpp"

namespace taviq::shell::win32 {

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring quote_argument(std::wstring_view argument);

// Starts this process's executable again with `arguments` (the program path excluded).
Result<> start_again(std::span<const std::wstring> arguments);

}  // namespace taviq::shell::win32
