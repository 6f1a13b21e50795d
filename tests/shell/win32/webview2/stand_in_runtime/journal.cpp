#include "journal.hpp"

#include <windows.h>

#include <string>

#include "win32/wide_text.hpp"

namespace taviq::stand_in {

namespace {

std::wstring journal_path() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length =
        GetEnvironmentVariableW(L"TAVIQ_STAND_IN_JOURNAL", path, static_cast<DWORD>(std::size(path)));
    // Zero means unset or empty; a length not below the buffer's size means the path did not fit.
    // Both give an empty path, which turns the journal off.
    return length > 0 && length < std::size(path) ? std::wstring(path, length) : std::wstring{};
}

}  // namespace

void record(std::initializer_list<std::wstring_view> fields) {
    // Read once, at the first entry; a later change of the variable has no effect.
    static const std::wstring path = journal_path();
    if (path.empty())
        return;
    std::wstring line;
    for (auto field : fields) {
        if (!line.empty())
            line += L'\t';
        line += field;
    }
    line += L'\n';
    const auto bytes = shell::win32::from_wide(line).value_or("(invalid text)\n");
    // With append access alone, each write lands at the file's end, and the sharing lets a reader
    // or another writer keep it open.
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring text_or_null(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring(L"(null)");
}

}  // namespace taviq::stand_in
