#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "taviq/shell/result.hpp"

namespace taviq::shell::win32 {

// The system's own text for an error code (FormatMessageW), without its line break.
std::string system_message(DWORD code);

// The kind of failure an error code tells of.
Error::Kind kind_of(DWORD code);

// `what` followed by ": " and the text of the code (GetLastError() by default), of the code's kind.
Error system_error(std::string_view what, DWORD code = GetLastError());

}  // namespace taviq::shell::win32
