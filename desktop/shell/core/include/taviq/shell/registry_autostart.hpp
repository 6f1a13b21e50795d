#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/add_ons.hpp"
#include "taviq/shell/registry.hpp"

namespace taviq::shell {

// The keys that hold the two values, under either hive; the uninstaller removes the values too.
inline constexpr std::u16string_view run_key = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::u16string_view approval_key =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// Start at login as a pair of values in the registry: the run value (the quoted executable path
// and the launch arguments) in the Run key, and the approval value in Explorer's
// StartupApproved\Run key, with which the user's startup settings turn the entry off. Machine-wide
// when the process may write there, the current user's otherwise.
class RegistryAutostart final : public Autostart {
public:
    struct Settings {
        std::string value_name;       // the product name
        std::string executable_path;  // full path, as text
        std::vector<std::string> launch_arguments;
    };

    RegistryAutostart(Registry& registry, Settings settings);

    Result<bool> is_enabled() override;
    Result<> enable() override;
    Result<> disable() override;

    // The run value's data: "\"<path>\" <arguments joined by spaces>".
    std::string command_line() const;

private:
    Registry& registry_;
    Settings settings_;
    std::u16string value_name_;
};

}  // namespace taviq::shell
