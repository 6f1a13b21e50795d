#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "taviq/shell/result.hpp"
#include "win32/handles.hpp"

namespace taviq::shell::win32 {

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring quote_argument(std::wstring_view argument);

// A new copy of the program whose main thread has not run yet: it begins its start-up once resumed,
// and is ended when it is let go of without that.
class SuspendedCopy {
public:
    SuspendedCopy(KernelHandle process, KernelHandle thread)
        : process_(std::move(process)), thread_(std::move(thread)) {}
    SuspendedCopy(SuspendedCopy&&) = default;
    SuspendedCopy& operator=(SuspendedCopy&&) = delete;
    ~SuspendedCopy();

    bool resume();

private:
    KernelHandle process_;
    KernelHandle thread_;
};

// Starts this process's executable again with `arguments` (the program path excluded), suspended:
// a restart lets it run only once this copy has given up its claim, so that it never meets it.
Result<SuspendedCopy> start_again(std::span<const std::wstring> arguments);

}  // namespace taviq::shell::win32
