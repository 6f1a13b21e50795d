#pragma once

#include <span>
#include <string>
#include <string_view>

#include "taviq/shell/result.hpp"

namespace taviq::shell::win32 {

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring quote_argument(std::wstring_view argument);

// Starts this process's executable again with `arguments` (the program path excluded), marked in
// its environment as started by a restart (see started_by_restart).
Result<> start_again(std::span<const std::wstring> arguments);

// Whether this process was started by start_again. The mark is taken out of the environment, so
// that nothing this process starts inherits it; only the first call answers true.
bool started_by_restart();

}  // namespace taviq::shell::win32
