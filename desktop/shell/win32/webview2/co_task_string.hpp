#pragma once

#include <string_view>

namespace taviq::shell::win32 {

// A copy in memory from CoTaskMemAlloc, which is how COM strings are handed out; nullptr when memory
// runs out.
wchar_t* co_task_copy(std::wstring_view text);

}  // namespace taviq::shell::win32
