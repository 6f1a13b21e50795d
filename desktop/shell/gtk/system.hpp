#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/system.hpp"

namespace taviq::shell::gtk {

// The process's command line, its environment and the boot-time clock.
class ProcessSystem final : public System {
public:
    ProcessSystem(int argc, char** argv);

    const std::vector<std::optional<std::string>>& arguments() const override { return arguments_; }
    std::optional<std::string> environment(std::string_view name) const override;
    Instant now() const override;

private:
    std::vector<std::optional<std::string>> arguments_;
};

}  // namespace taviq::shell::gtk
