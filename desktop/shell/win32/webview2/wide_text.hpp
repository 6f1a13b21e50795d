#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taviq::shell::win32 {

// UTF-8 and the UTF-16 of the runtime's strings. Invalid input (an unpaired surrogate, a broken
// sequence) gives nullopt.
std::optional<std::wstring> widen(std::string_view utf8);
std::optional<std::string> narrow(std::wstring_view utf16);

// A copy in memory from CoTaskMemAlloc, which is how COM strings are handed out; nullptr when memory
// runs out.
wchar_t* co_task_copy(std::wstring_view text);

}  // namespace taviq::shell::win32
