#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "taviq/shell/add_ons.hpp"

namespace taviq::shell::gtk {

// Hands an address to the handler that GIO has registered for its scheme (for http and https,
// the user's default browser). No shell is involved.
class GioOpener final : public Opener {
public:
    // own_variables: what the program set in its environment for itself, which the handler must
    // not inherit.
    explicit GioOpener(std::vector<std::string> own_variables) : own_variables_(std::move(own_variables)) {}

    Result<> open(std::string_view address) override;

private:
    std::vector<std::string> own_variables_;
};

}  // namespace taviq::shell::gtk
