/*
 * Passes an address, converted from UTF-8, to the shell's "open" verb and turns a refusal into an
 * error.
 */
#include "win32/opener.hpp"

#include <windows.h>

#include <shellapi.h>

#include "win32/system_error.hpp"
#include "win32/wide_text.hpp"

namespace taviq::shell::win32 {

Result<> ShellOpener::open(std::string_view address) {
    const auto target = to_wide(address);
    if (!target)
        return failure("the address is not valid UTF-8");
    // The returned HINSTANCE is really a number: 2, for example, means file not found and goes to
    // system_error as that code.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW answers a value above 32 on success, an error code otherwise.
    if (result <= 32)
        return std::unexpected(
            system_error("could not open " + std::string(address), static_cast<DWORD>(result)));
    return {};
}

}  // namespace taviq::shell::win32
