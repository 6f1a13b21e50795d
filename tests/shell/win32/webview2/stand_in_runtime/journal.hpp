#pragma once

#include <string>
#include <string_view>

namespace taviq::stand_in {

// What the program asked of the runtime, one tab-separated line per request or event, appended to
// the file that TAVIQ_STAND_IN_JOURNAL names (UTF-8), flushed at once so that a test can follow it.
void record(std::initializer_list<std::wstring_view> fields);

std::wstring text_or_null(const wchar_t* text);

}  // namespace taviq::stand_in
