#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <vector>

#include "taviq/shell/result.hpp"

namespace taviq::shell::gtk {

// A new copy of the program held at a gate between the start of its process and its start-up: it
// runs this executable once the gate opens, or once this process ends, and never if it is let go of
// unopened.
class GatedCopy {
public:
    GatedCopy(pid_t process, int gate) : process_(process), gate_(gate) {}
    GatedCopy(GatedCopy&& other) noexcept;
    GatedCopy& operator=(GatedCopy&&) = delete;
    ~GatedCopy();

    void open();

private:
    pid_t process_;
    int gate_;  // the write end of the pipe the copy waits on; -1 once opened
};

// Starts this process's executable again, with `program_path` as its program path and `arguments`
// after it, and this process's environment without the variables `dropped`, held at its gate: a
// restart lets it go on only once this copy has given up its claim, so that it never meets it.
// Nothing of this process changes, so a failure leaves it as it was.
Result<GatedCopy> start_again(const std::string& program_path, std::span<const std::string> arguments,
                              const std::vector<std::string>& dropped);

}  // namespace taviq::shell::gtk
