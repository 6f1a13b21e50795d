#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::shell {

// A reading of the monotonic clock. It counts time spent asleep, so a page left hidden overnight
// is stale when the machine wakes up.
using Instant = std::chrono::nanoseconds;

// What the process was started with, and the clock. Tests drive all three.
class System {
public:
    virtual ~System() = default;
    // The command line, program path first; an argument that is not valid text is nullopt.
    virtual const std::vector<std::optional<std::string>>& arguments() const = 0;
    // A variable looked up the way the platform compares names; nullopt when unset or not valid text.
    virtual std::optional<std::string> environment(std::string_view name) const = 0;
    virtual Instant now() const = 0;
};

}  // namespace taviq::shell
